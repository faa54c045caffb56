/*
 * Holds the constant table of dialog templates with their controls, and the lookups that pick a
 * template and its language-dependent texts and font. Each ControlTemplate gives an id, a window
 * class, English text, position and size in dialog units, a style built from the style constants
 * and, where present, Japanese text. Each DialogTemplate gives a name, a caption, a size, a font,
 * a style, its controls, a number and a Japanese caption. Named templates carry number 0 and the
 * rest have an empty name; FindDialog refuses both an empty name and 0. Caption, Text, FontName
 * and FontPoints fall back to the English values where no Japanese one applies.
 */
#include "resources/Dialogs.h"

namespace vellicor::resources {

namespace {

// Modal dialogs: popup, caption, system menu, modal frame, set-font.
constexpr std::uint32_t kModalStyle = 0x80C800C0u;
// Push buttons in the tab order; kDefaultButton differs only in making its button the default,
// which Enter activates.
constexpr std::uint32_t kButton = style::Visible | style::TabStop | style::PushButton;
constexpr std::uint32_t kDefaultButton = style::Visible | style::TabStop | style::DefPushButton;

// The Document line spans 7 to 239 across the 246-unit dialog. Ids 1 and 2 are the standard OK and
// Cancel ids, so Enter chooses Check In and Escape chooses Cancel. The buttons share y = 32 with
// 4-unit gaps: 7 + 56 + 4 = 67, 67 + 76 + 4 = 147, 147 + 44 + 4 = 195, and 195 + 44 = 239 leaves
// the same 7-unit margin on the right.
constexpr ControlTemplate kPwConfirmControls[] = {
    {IDC_PW_DOCUMENT, kStaticClass, u"Document:", 7, 7, 232, 18, style::Visible, u"ドキュメント:"},
    {1, kButtonClass, u"Check In", 7, 32, 56, 14, kDefaultButton, u"チェックイン"},
    {IDC_PW_UPDATE_SERVER, kButtonClass, u"Update Server Copy", 67, 32, 76, 14, kButton, u"サーバーコピー更新"},
    {IDC_PW_FREE, kButtonClass, u"Free", 147, 32, 44, 14, kButton, u"解放"},
    {2, kButtonClass, u"Cancel", 195, 32, 44, 14, kButton, u"キャンセル"},
};

// Property pages: child, caption (the tab's text), disabled until the sheet shows them, set-font.
constexpr std::uint32_t kPageStyle = 0x48C00040u;
// Visible static labels; kHiddenLabel lacks the visible style, so its static exists and can be
// found by id but is not shown.
constexpr std::uint32_t kLabel = style::Visible;
constexpr std::uint32_t kHiddenLabel = 0;
// A group box is a button-class control with the group box style; it only draws a frame and a
// caption.
constexpr std::uint32_t kGroupBox = style::Visible | style::GroupBox;
// Check boxes that toggle themselves when clicked and take part in the tab order.
constexpr std::uint32_t kCheck = style::Visible | style::TabStop | style::AutoCheckBox;
// The first radio of each set starts a group and holds the tab stop; the others (kRadio) have
// neither, so Tab enters the set once and the arrow keys move within it. The next group then needs
// style::Group on its first control, which is why the labels after a radio set add it.
constexpr std::uint32_t kFirstRadio = style::Visible | style::TabStop | style::Group | style::AutoRadioButton;
constexpr std::uint32_t kRadio = style::Visible | style::AutoRadioButton;
// Bordered edit fields that scroll sideways, so text longer than the field can still be typed.
constexpr std::uint32_t kEdit = style::Visible | style::TabStop | style::Border | style::EditAutoHScroll;
// Layer boxes are sorted drop-downs with an edit part, so a layer can be picked or typed, and they
// scroll sideways while typing; the fill layer box on the Layer page leaves out the sideways
// scrolling.
constexpr std::uint32_t kLayerBox = style::Visible | style::TabStop | style::VScroll | style::ComboDropDown | style::ComboSort | style::ComboAutoHScroll;
// A drop-down list without an edit part, so only listed entries can be chosen.
constexpr std::uint32_t kList = style::Visible | style::TabStop | style::VScroll | style::ComboDropDownList;
// Owner-drawn lists with a fixed item height that still keep their item strings, so the owner
// paints each item while the text stays retrievable by index.
constexpr std::uint32_t kColourPicker =
    style::Visible | style::TabStop | style::VScroll | style::ComboDropDownList | style::ComboOwnerDrawFixed | style::ComboHasStrings;

// Labels and group boxes have ids of their own (from 1200), so that every control can be found.
constexpr ControlTemplate kLayerColorControls[] = {
    {1200, kButtonClass, u"Layer", 7, 7, 238, 96, kGroupBox, u"画層"},
    {1201, kStaticClass, u"Border:", 14, 21, 40, 8, kLabel, u"罫線:"},
    {IDC_BORDER_LAYER, kComboBoxClass, u"", 58, 19, 180, 100, kLayerBox | style::Group},
    {1202, kStaticClass, u"Text:", 14, 36, 40, 8, kLabel, u"文字:"},
    {IDC_TEXT_LAYER, kComboBoxClass, u"", 58, 34, 180, 100, kLayerBox},
    {1203, kStaticClass, u"Shape:", 14, 51, 40, 8, kLabel, u"図形:"},
    {IDC_SHAPE_LAYER, kComboBoxClass, u"", 58, 49, 180, 100, kLayerBox},
    {1204, kStaticClass, u"Image:", 14, 66, 40, 8, kLabel, u"画像:"},
    {IDC_IMAGE_LAYER, kComboBoxClass, u"", 58, 64, 180, 100, kLayerBox},
    {1205, kStaticClass, u"Fill:", 14, 81, 40, 8, kLabel, u"塗り潰し:"},
    {IDC_FILL_LAYER, kComboBoxClass, u"", 58, 79, 100, 100,
     style::Visible | style::TabStop | style::VScroll | style::ComboDropDown | style::ComboSort},
    {IDC_FILL_BY_LAYER, kButtonClass, u"Fill Color By Layer", 162, 81, 80, 10, kCheck, u"塗り潰し色を画層で"},
    {1206, kButtonClass, u"Border Color", 7, 107, 117, 88, kGroupBox, u"罫線の色"},
    {IDC_LINE_BY_LAYER, kButtonClass, u"By Layer", 14, 119, 100, 10, kFirstRadio, u"画層別"},
    {IDC_LINE_CONVERT, kButtonClass, u"Convert to AutoCAD Color", 14, 131, 106, 10, kRadio, u"AutoCAD の色に変換"},
    {IDC_LINE_BY_WEIGHT, kButtonClass, u"By Border Lineweight", 14, 143, 106, 10, kRadio, u"罫線の太さ別"},
    {1207, kStaticClass, u"Thin:", 14, 159, 28, 8, kLabel | style::Group, u"細線:"},
    {IDC_THIN_COLOUR, kComboBoxClass, u"", 44, 157, 74, 120, kColourPicker},
    {1208, kStaticClass, u"Thick:", 14, 176, 28, 8, kLabel, u"太線:"},
    {IDC_THICK_COLOUR, kComboBoxClass, u"", 44, 174, 74, 120, kColourPicker},
    {1209, kButtonClass, u"Text Color", 128, 107, 117, 88, kGroupBox, u"文字の色"},
    {IDC_TEXT_BY_LAYER, kButtonClass, u"By Layer", 135, 119, 100, 10, kFirstRadio, u"画層別"},
    {IDC_TEXT_CONVERT, kButtonClass, u"Convert to AutoCAD Color", 135, 131, 106, 10, kRadio, u"AutoCAD の色に変換"},
    {IDC_TEXT_BY_STYLE, kButtonClass, u"By Font Style", 135, 143, 106, 10, kRadio, u"フォント スタイル別"},
    {1210, kStaticClass, u"Regular:", 135, 159, 30, 8, kLabel | style::Group, u"標準:"},
    {IDC_REGULAR_COLOUR, kComboBoxClass, u"", 167, 157, 72, 120, kColourPicker},
    {1211, kStaticClass, u"Bold:", 135, 176, 30, 8, kLabel, u"太字:"},
    {IDC_BOLD_COLOUR, kComboBoxClass, u"", 167, 174, 72, 120, kColourPicker},
};

// The two groups have the same rows: the autofit choice, a list of common scales, a ratio typed
// by hand, and the switch and button of the explicit sizes.
constexpr ControlTemplate kScaleControls[] = {
    {1300, kButtonClass, u"Cell Scale", 7, 7, 238, 92, kGroupBox, u"セルの尺度"},
    {IDC_CELL_AUTOFIT, kButtonClass, u"Autofit cell to font height", 14, 19, 200, 10, kFirstRadio,
     u"セルをフォントの高さに合わせる"},
    {IDC_CELL_SCALE, kButtonClass, u"Scale", 14, 31, 100, 10, kRadio, u"尺度"},
    {1301, kStaticClass, u"Scale:", 24, 46, 36, 8, kLabel | style::Group, u"尺度:"},
    {IDC_CELL_SCALE_LIST, kComboBoxClass, u"", 62, 44, 100, 150, kList},
    {1302, kStaticClass, u"Custom:", 12, 64, 36, 8, kLabel, u"カスタム:"},
    {IDC_CELL_DRAWING_UNITS, kEditClass, u"", 50, 62, 28, 12, kEdit},
    {1303, kStaticClass, u"drawing units = ", 80, 64, 58, 8, kLabel, u"図面単位 = "},
    {IDC_CELL_EXCEL_POINTS, kEditClass, u"", 140, 62, 28, 12, kEdit},
    {1304, kStaticClass, u"Excel points", 170, 64, 72, 8, kLabel, u"Excel ポイント"},
    {IDC_DEFINE_CELL_SIZES, kButtonClass, u"Set the column widths and row heights.", 14, 81, 180, 10, kCheck,
     u"列の幅と行の高さを設定する。"},
    {IDC_CELL_SIZES_BUTTON, kButtonClass, u"...", 200, 79, 40, 14, kButton, u"設定..."},
    {1305, kButtonClass, u"Text Height", 7, 105, 238, 92, kGroupBox, u"文字の高さ"},
    {IDC_FONT_AUTOFIT, kButtonClass, u"Autofit font height to cell", 14, 117, 200, 10, kFirstRadio,
     u"文字の高さをセルに合わせる"},
    {IDC_FONT_SCALE, kButtonClass, u"Scale", 14, 129, 100, 10, kRadio, u"尺度"},
    {1306, kStaticClass, u"Scale:", 24, 144, 36, 8, kLabel | style::Group, u"尺度:"},
    {IDC_FONT_SCALE_LIST, kComboBoxClass, u"", 62, 142, 100, 150, kList},
    {1307, kStaticClass, u"Custom:", 12, 162, 36, 8, kLabel, u"カスタム:"},
    {IDC_FONT_DRAWING_UNITS, kEditClass, u"", 50, 160, 28, 12, kEdit},
    {1308, kStaticClass, u"drawing units = ", 80, 162, 58, 8, kLabel, u"図面単位 = "},
    {IDC_FONT_EXCEL_POINTS, kEditClass, u"", 140, 160, 28, 12, kEdit},
    {1309, kStaticClass, u"Excel font points", 170, 162, 72, 8, kLabel, u"Excel 文字ポイント"},
    {IDC_DEFINE_FONT_SIZES, kButtonClass, u"Set the text heights.", 14, 179, 180, 10, kCheck,
     u"文字の高さを設定する。"},
    {IDC_FONT_SIZES_BUTTON, kButtonClass, u"...", 200, 177, 40, 14, kButton, u"設定..."},
};

// The table-row check boxes (266 to 268) lie where "Border", "White Border" and "Shading" are:
// the table kind shows one set or the other. "Mask Text" is never shown.
constexpr ControlTemplate kObjectControls[] = {
    {1320, kButtonClass, u"Table", 7, 7, 118, 42, kGroupBox, u"表"},
    {IDC_ANONYMOUS_BLOCK, kButtonClass, u"Anonymous Block", 14, 19, 106, 10, kFirstRadio, u"無名ブロック"},
    {IDC_AUTOCAD_TABLE, kButtonClass, u"AutoCAD Table", 14, 32, 106, 10, kRadio, u"AutoCAD テーブル"},
    {1321, kButtonClass, u"Border", 128, 7, 117, 42, kGroupBox | style::Group, u"罫線"},
    {IDC_POLYLINE, kButtonClass, u"Polyline", 135, 19, 100, 10, kFirstRadio, u"ポリライン"},
    {IDC_LINE, kButtonClass, u"Line", 135, 32, 100, 10, kRadio, u"線分"},
    {1322, kButtonClass, u"Font", 7, 53, 238, 42, kGroupBox | style::Group, u"フォント"},
    {IDC_AUTOCAD_FONT, kButtonClass, u"AutoCAD Font", 14, 65, 90, 10, kFirstRadio, u"AutoCAD フォント"},
    {IDC_EXCEL_FONT, kButtonClass, u"Excel Font", 14, 78, 90, 10, kRadio, u"Excel フォント"},
    {1323, kStaticClass, u"Text Object:", 110, 66, 70, 8, kLabel | style::Group, u"文字オブジェクト:"},
    {IDC_TEXT_OBJECT, kComboBoxClass, u"", 182, 64, 58, 60, kList | style::ComboSort},
    {IDC_MASK_TEXT, kButtonClass, u"Mask Text", 110, 79, 100, 10, style::TabStop | style::AutoCheckBox, u"文字のマスク"},
    {1324, kButtonClass, u"Import Object", 7, 99, 238, 94, kGroupBox, u"読み込むオブジェクト"},
    {IDC_IMPORT_BORDER, kButtonClass, u"Border", 14, 111, 100, 10, kCheck | style::Group, u"罫線"},
    {IDC_IMPORT_WHITE_BORDER, kButtonClass, u"White Border", 24, 123, 90, 10, kCheck, u"白い罫線"},
    {IDC_IMPORT_TEXT, kButtonClass, u"Text", 14, 135, 100, 10, kCheck, u"文字"},
    {IDC_IMPORT_PATTERN, kButtonClass, u"Pattern", 14, 147, 100, 10, kCheck, u"パターン"},
    {IDC_IMPORT_SHADING, kButtonClass, u"Shading", 14, 159, 100, 10, kCheck, u"網掛け"},
    {IDC_IMPORT_WHITE_SHADING, kButtonClass, u"White Shading", 24, 171, 90, 10, kCheck, u"白い網掛け"},
    {IDC_IMPORT_CHART, kButtonClass, u"Chart", 130, 111, 100, 10, kCheck, u"グラフ"},
    {IDC_IMPORT_PICTURE, kButtonClass, u"Picture", 130, 123, 100, 10, kCheck, u"画像"},
    {IDC_IMPORT_AUTOSHAPE, kButtonClass, u"AutoShape", 130, 135, 100, 10, kCheck, u"オートシェイプ"},
    {IDC_IMPORT_FORM_CONTROL, kButtonClass, u"Form Control", 130, 147, 100, 10, kCheck, u"フォーム コントロール"},
    {IDC_TABLE_HAS_TITLE, kButtonClass, u"Has Title Row", 14, 111, 100, 10, style::TabStop | style::AutoCheckBox,
     u"タイトル行あり"},
    {IDC_TABLE_HAS_HEADER, kButtonClass, u"Has Header Row", 24, 123, 100, 10, style::TabStop | style::AutoCheckBox,
     u"見出し行あり"},
    {IDC_TABLE_STYLE_ALIGN, kButtonClass, u"Apply Table Style's Text Alignment", 14, 159, 200, 10,
     style::TabStop | style::AutoCheckBox, u"表スタイルの文字配置を適用"},
};

// The Other page: one row per setting, with labels at x = 7 and most fields at x = 84; the first
// three rows are 18 units apart. The Points label and edit, and the Insertion Point label and
// list, have no visible style, so both rows start hidden.
constexpr ControlTemplate kOtherControls[] = {
    {1212, kStaticClass, u"Rotation Degree:", 7, 10, 74, 8, kLabel, u"回転角度:"},
    {IDC_ROTATION, kEditClass, u"", 84, 8, 50, 12, kEdit},
    {1213, kStaticClass, u"Pictures Folder:", 7, 28, 74, 8, kLabel, u"画像フォルダー:"},
    {IDC_PICTURES_FOLDER, kEditClass, u"", 84, 26, 122, 12, kEdit},
    {IDC_BROWSE_FOLDER, kButtonClass, u"...", 208, 26, 36, 12, kButton, u"参照..."},
    {1214, kStaticClass, u"Link Path Type:", 7, 46, 74, 8, kLabel, u"リンク パスの種類:"},
    {IDC_LINK_PATH_TYPE, kComboBoxClass, u"", 84, 44, 90, 60, kList},
    {IDC_HAS_SHIFT_CHAR, kButtonClass, u"Offset Decenders:", 7, 63, 80, 10, kCheck, u"ディセンダーを補正:"},
    {IDC_SHIFT_CHAR, kEditClass, u"", 90, 62, 50, 12, kEdit},
    {1215, kStaticClass, u"Points:", 144, 64, 36, 8, kHiddenLabel, u"ポイント:"},
    {IDC_SHIFT_POINTS, kEditClass, u"", 182, 62, 40, 12, style::TabStop | style::Border | style::EditAutoHScroll},
    {IDC_ONLY_PRINT_AREA, kButtonClass, u"Import the print area only", 7, 82, 200, 10, kCheck, u"印刷範囲のみ読み込む"},
    {IDC_USE_RANGE_NAME, kButtonClass, u"Use Range Name", 7, 96, 200, 10, kCheck, u"範囲名を使う"},
    {IDC_EMBED_WORKBOOK, kButtonClass, u"Embed Workbook", 7, 110, 200, 10, kCheck, u"ブックを埋め込む"},
    {IDC_PARAGRAPH, kButtonClass, u"Paragraph", 7, 127, 60, 10, kCheck, u"段落"},
    {1216, kStaticClass, u"Line Spacing:", 80, 128, 56, 8, kLabel, u"行間隔:"},
    {IDC_LINE_SPACING, kEditClass, u"", 138, 126, 50, 12, kEdit},
    {1217, kStaticClass, u"Insertion Point:", 7, 146, 74, 8, kHiddenLabel, u"挿入基点:"},
    {IDC_INSERTION_POINT, kComboBoxClass, u"", 84, 144, 90, 60, style::TabStop | style::VScroll | style::ComboDropDownList},
};

// The map dialogs: report lists whose selection stays visible while a button has the focus.
constexpr std::uint32_t kReportList = style::Visible | style::TabStop | style::Border | style::ListReport | style::ListShowSelAlways;
// The map dialogs' edit fields use the same style bits as kEdit on the pages.
constexpr std::uint32_t kModalEdit = style::Visible | style::TabStop | style::Border | style::EditAutoHScroll;

// Font Size Map: three rows of label, field and unit, then Add and Remove above the report list,
// then OK and Cancel (ids 1 and 2) at y = 187. 179 + 50 = 229 matches the list's right edge (7 +
// 222) and leaves a 7-unit margin in the 236-unit width; 187 + 14 + 7 = 208 is the dialog's
// height.
constexpr ControlTemplate kFontSizesControls[] = {
    {1330, kStaticClass, u"Font Size in Excel:", 7, 9, 100, 8, style::Visible, u"Excel のフォント サイズ:"},
    {IDC_FONT_POINTS, kComboBoxClass, u"", 110, 7, 50, 120, style::Visible | style::TabStop | style::VScroll | style::ComboDropDown},
    {1331, kStaticClass, u"Points", 164, 9, 60, 8, style::Visible, u"ポイント"},
    {1332, kStaticClass, u"Text Height in AutoCAD:", 7, 27, 100, 8, style::Visible, u"AutoCAD の文字高さ:"},
    {IDC_FONT_HEIGHT, kEditClass, u"", 110, 25, 50, 12, kModalEdit},
    {1333, kStaticClass, u"Drawing Units", 164, 27, 60, 8, style::Visible, u"図面単位"},
    {1334, kStaticClass, u"Text Width in AutoCAD:", 7, 45, 100, 8, style::Visible, u"AutoCAD の文字幅:"},
    {IDC_FONT_WIDTH, kEditClass, u"", 110, 43, 50, 12, kModalEdit},
    {1335, kStaticClass, u"Drawing Units", 164, 45, 60, 8, style::Visible, u"図面単位"},
    {IDC_FONT_ADD, kButtonClass, u"Add", 7, 63, 50, 14, kButton, u"追加"},
    {IDC_FONT_REMOVE, kButtonClass, u"Remove", 61, 63, 50, 14, kButton, u"削除"},
    {IDC_FONT_LIST, kListViewClass, u"", 7, 81, 222, 100, kReportList},
    {1, kButtonClass, u"OK", 125, 187, 50, 14, kDefaultButton, u"OK"},
    {2, kButtonClass, u"Cancel", 179, 187, 50, 14, kButton, u"キャンセル"},
};

// Table size: two report lists side by side, 108 units wide, at x = 7 and x = 121. Each list's +
// and - buttons end flush with its right edge: 99 + 16 = 115 = 7 + 108 and 213 + 16 = 229 = 121 +
// 108. OK and Cancel sit at y = 179, 14 units high, so 193 + 7 = 200 is the dialog's height.
constexpr ControlTemplate kTableSizeControls[] = {
    {1340, kStaticClass, u"Width / Height in AutoCAD:", 7, 9, 100, 8, style::Visible, u"AutoCAD の幅 / 高さ:"},
    {IDC_SIZE_VALUE, kEditClass, u"", 110, 7, 50, 12, kModalEdit},
    {1341, kStaticClass, u"Drawing Units", 164, 9, 60, 8, style::Visible, u"図面単位"},
    {1342, kStaticClass, u"Column Widths:", 7, 27, 70, 8, style::Visible, u"列幅:"},
    {IDC_WIDTH_ADD, kButtonClass, u"+", 81, 25, 16, 12, kButton, u"+"},
    {IDC_WIDTH_REMOVE, kButtonClass, u"-", 99, 25, 16, 12, kButton, u"-"},
    {IDC_WIDTH_LIST, kListViewClass, u"", 7, 41, 108, 130, kReportList},
    {1343, kStaticClass, u"Row Heights:", 121, 27, 70, 8, style::Visible, u"行高さ:"},
    {IDC_HEIGHT_ADD, kButtonClass, u"+", 195, 25, 16, 12, kButton, u"+"},
    {IDC_HEIGHT_REMOVE, kButtonClass, u"-", 213, 25, 16, 12, kButton, u"-"},
    {IDC_HEIGHT_LIST, kListViewClass, u"", 121, 41, 108, 130, kReportList},
    {1, kButtonClass, u"OK", 125, 179, 50, 14, kDefaultButton, u"OK"},
    {2, kButtonClass, u"Cancel", 179, 179, 50, 14, kButton, u"キャンセル"},
};

// The last field of each template is its Japanese caption; product names and the hidden window's
// identity stay as they are in every language.
constexpr DialogTemplate kDialogs[] = {
    // The hidden window the companion finds by its caption: popup, caption, system menu, modal
    // frame, set-font; never visible.
    {u"IDD_1BB651A6_7851_4B35_88D0_5E157812D3A4", u"185BC96D-0FF0-4E68-A86B-734520C6C697", 223, 132,
     u"MS Sans Serif", 8, 0x80C800C0u, {}, 0, u"185BC96D-0FF0-4E68-A86B-734520C6C697"},
    // The import's progress window: a text line and a progress bar.
    {u"IDD_877DD189_4E3A_4AAB_AFAA_6A3F3478573F", u"Vellicor", 220, 60, u"MS Shell Dlg", 8, 0x80C800C0u, {}, 0,
     u"Vellicor"},
    // How a document-store workbook goes back to the store.
    {u"", u"Vellicor for ProjectWise", 246, 53, u"MS Shell Dlg", 8, kModalStyle, kPwConfirmControls, IDD_PW_CONFIRM,
     u"Vellicor for ProjectWise"},
    // The options sheet's pages.
    {kLayerColorPageName, u"Layer && Color", 252, 200, u"MS Shell Dlg", 8, kPageStyle, kLayerColorControls, 0,
     u"画層と色"},
    {kScalePageName, u"Scale", 252, 200, u"MS Shell Dlg", 8, kPageStyle, kScaleControls, 0, u"尺度"},
    {kObjectPageName, u"Object && Font Map", 252, 200, u"MS Shell Dlg", 8, kPageStyle, kObjectControls, 0,
     u"オブジェクトとフォント"},
    {kOtherPageName, u"Other", 252, 200, u"MS Shell Dlg", 8, kPageStyle, kOtherControls, 0, u"その他"},
    // The map dialogs of the "Scale" page.
    {u"", u"Set the column widths and row heights", 236, 200, u"MS Shell Dlg", 8, kModalStyle, kTableSizeControls,
     IDD_TABLE_SIZE, u"列幅と行高さの設定"},
    {u"", u"Font Size Map", 236, 208, u"MS Shell Dlg", 8, kModalStyle, kFontSizesControls, IDD_FONT_SIZES,
     u"フォント サイズ対応表"},
};

}  // namespace

// The whole table in declaration order; the span refers to static storage and stays valid.
std::span<const DialogTemplate> Dialogs() { return kDialogs; }

const DialogTemplate* FindDialog(std::u16string_view name) {
  // An empty name returns null at once; otherwise it would match the first unnamed template, which
  // is one of the modal dialogs.
  if (name.empty()) return nullptr;
  // A linear search in which the first template with the name wins.
  for (const auto& d : kDialogs)
    if (d.name == name) return &d;
  return nullptr;
}

const DialogTemplate* FindDialog(std::uint16_t number) {
  // 0 is refused for the same reason: every named template carries number 0, and the first of them
  // is the hidden window.
  if (number == 0) return nullptr;
  for (const auto& d : kDialogs)
    if (d.number == number) return &d;
  return nullptr;
}

std::u16string_view Caption(const DialogTemplate& dialog, Language language) {
  // The Japanese caption is used only for Japanese and only when present; the hidden window's
  // Japanese caption repeats the English one, so its caption is the same in both languages.
  if (language == Language::Japanese && !dialog.japaneseCaption.empty()) return dialog.japaneseCaption;
  return dialog.caption;
}

std::u16string_view Text(const ControlTemplate& control, Language language) {
  // Edit fields and combo boxes give only an empty English text, so they show nothing in either
  // language.
  if (language == Language::Japanese && !control.japanese.empty()) return control.japanese;
  return control.text;
}

std::u16string_view FontName(const DialogTemplate& dialog, Language language) {
  // For Japanese, the template's font is replaced by kJapaneseFontName, but only when the template
  // names one; an empty font name stays empty in every language.
  return language == Language::Japanese && !dialog.fontName.empty() ? kJapaneseFontName : dialog.fontName;
}

std::int16_t FontPoints(const DialogTemplate& dialog, Language language) {
  // The point size follows the same test, so name and size switch together: a Japanese template
  // with a font gets kJapaneseFontPoints, and any other keeps its own size.
  return language == Language::Japanese && !dialog.fontName.empty() ? kJapaneseFontPoints : dialog.fontPoints;
}

}  // namespace vellicor::resources
