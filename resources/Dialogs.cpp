#include "resources/Dialogs.h"

namespace vellicor::resources {

namespace {

// Modal dialogs: popup, caption, system menu, modal frame, set-font.
constexpr std::uint32_t kModalStyle = 0x80C800C0u;
constexpr std::uint32_t kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr std::uint32_t kDefaultButton = WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;

constexpr ControlTemplate kPwConfirmControls[] = {
    {IDC_PW_DOCUMENT, kStaticClass, u"Document:", 7, 7, 232, 18, WS_VISIBLE, u"ドキュメント:"},
    {1, kButtonClass, u"Check In", 7, 32, 56, 14, kDefaultButton, u"チェックイン"},
    {IDC_PW_UPDATE_SERVER, kButtonClass, u"Update Server Copy", 67, 32, 76, 14, kButton, u"サーバーコピー更新"},
    {IDC_PW_FREE, kButtonClass, u"Free", 147, 32, 44, 14, kButton, u"解放"},
    {2, kButtonClass, u"Cancel", 195, 32, 44, 14, kButton, u"キャンセル"},
};

// Property pages: child, caption (the tab's text), disabled until the sheet shows them, set-font.
constexpr std::uint32_t kPageStyle = 0x48C00040u;
constexpr std::uint32_t kLabel = WS_VISIBLE;
constexpr std::uint32_t kHiddenLabel = 0;
constexpr std::uint32_t kGroupBox = WS_VISIBLE | BS_GROUPBOX;
constexpr std::uint32_t kCheck = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr std::uint32_t kFirstRadio = WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON;
constexpr std::uint32_t kRadio = WS_VISIBLE | BS_AUTORADIOBUTTON;
constexpr std::uint32_t kEdit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
constexpr std::uint32_t kLayerBox = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_SORT | CBS_AUTOHSCROLL;
constexpr std::uint32_t kList = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
constexpr std::uint32_t kColourPicker =
    WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;

// Labels and group boxes have ids of their own (from 1200), so that every control can be found.
constexpr ControlTemplate kLayerColorControls[] = {
    {1200, kButtonClass, u"Layer", 7, 7, 238, 96, kGroupBox, u"画層"},
    {1201, kStaticClass, u"Border:", 14, 21, 40, 8, kLabel, u"罫線:"},
    {IDC_BORDER_LAYER, kComboBoxClass, u"", 58, 19, 180, 100, kLayerBox | WS_GROUP},
    {1202, kStaticClass, u"Text:", 14, 36, 40, 8, kLabel, u"文字:"},
    {IDC_TEXT_LAYER, kComboBoxClass, u"", 58, 34, 180, 100, kLayerBox},
    {1203, kStaticClass, u"Shape:", 14, 51, 40, 8, kLabel, u"図形:"},
    {IDC_SHAPE_LAYER, kComboBoxClass, u"", 58, 49, 180, 100, kLayerBox},
    {1204, kStaticClass, u"Image:", 14, 66, 40, 8, kLabel, u"画像:"},
    {IDC_IMAGE_LAYER, kComboBoxClass, u"", 58, 64, 180, 100, kLayerBox},
    {1205, kStaticClass, u"Fill:", 14, 81, 40, 8, kLabel, u"塗り潰し:"},
    {IDC_FILL_LAYER, kComboBoxClass, u"", 58, 79, 100, 100,
     WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_SORT},
    {IDC_FILL_BY_LAYER, kButtonClass, u"Fill Color By Layer", 162, 81, 80, 10, kCheck, u"塗り潰し色を画層で"},
    {1206, kButtonClass, u"Border Color", 7, 107, 117, 88, kGroupBox, u"罫線の色"},
    {IDC_LINE_BY_LAYER, kButtonClass, u"By Layer", 14, 119, 100, 10, kFirstRadio, u"画層別"},
    {IDC_LINE_CONVERT, kButtonClass, u"Convert to AutoCAD Color", 14, 131, 106, 10, kRadio, u"AutoCAD の色に変換"},
    {IDC_LINE_BY_WEIGHT, kButtonClass, u"By Border Lineweight", 14, 143, 106, 10, kRadio, u"罫線の太さ別"},
    {1207, kStaticClass, u"Thin:", 14, 159, 28, 8, kLabel | WS_GROUP, u"細線:"},
    {IDC_THIN_COLOUR, kComboBoxClass, u"", 44, 157, 74, 120, kColourPicker},
    {1208, kStaticClass, u"Thick:", 14, 176, 28, 8, kLabel, u"太線:"},
    {IDC_THICK_COLOUR, kComboBoxClass, u"", 44, 174, 74, 120, kColourPicker},
    {1209, kButtonClass, u"Text Color", 128, 107, 117, 88, kGroupBox, u"文字の色"},
    {IDC_TEXT_BY_LAYER, kButtonClass, u"By Layer", 135, 119, 100, 10, kFirstRadio, u"画層別"},
    {IDC_TEXT_CONVERT, kButtonClass, u"Convert to AutoCAD Color", 135, 131, 106, 10, kRadio, u"AutoCAD の色に変換"},
    {IDC_TEXT_BY_STYLE, kButtonClass, u"By Font Style", 135, 143, 106, 10, kRadio, u"フォント スタイル別"},
    {1210, kStaticClass, u"Regular:", 135, 159, 30, 8, kLabel | WS_GROUP, u"標準:"},
    {IDC_REGULAR_COLOUR, kComboBoxClass, u"", 167, 157, 72, 120, kColourPicker},
    {1211, kStaticClass, u"Bold:", 135, 176, 30, 8, kLabel, u"太字:"},
    {IDC_BOLD_COLOUR, kComboBoxClass, u"", 167, 174, 72, 120, kColourPicker},
};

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
    {IDC_SHIFT_POINTS, kEditClass, u"", 182, 62, 40, 12, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {IDC_ONLY_PRINT_AREA, kButtonClass, u"Import the print area only", 7, 82, 200, 10, kCheck, u"印刷範囲のみ読み込む"},
    {IDC_USE_RANGE_NAME, kButtonClass, u"Use Range Name", 7, 96, 200, 10, kCheck, u"範囲名を使う"},
    {IDC_EMBED_WORKBOOK, kButtonClass, u"Embed Workbook", 7, 110, 200, 10, kCheck, u"ブックを埋め込む"},
    {IDC_PARAGRAPH, kButtonClass, u"Paragraph", 7, 127, 60, 10, kCheck, u"段落"},
    {1216, kStaticClass, u"Line Spacing:", 80, 128, 56, 8, kLabel, u"行間隔:"},
    {IDC_LINE_SPACING, kEditClass, u"", 138, 126, 50, 12, kEdit},
    {1217, kStaticClass, u"Insertion Point:", 7, 146, 74, 8, kHiddenLabel, u"挿入基点:"},
    {IDC_INSERTION_POINT, kComboBoxClass, u"", 84, 144, 90, 60, WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST},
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
    // The options sheet's pages; the Scale and Object pages have no controls yet.
    {kLayerColorPageName, u"Layer && Color", 252, 200, u"MS Shell Dlg", 8, kPageStyle, kLayerColorControls, 0,
     u"画層と色"},
    {kScalePageName, u"Scale", 252, 200, u"MS Shell Dlg", 8, kPageStyle, {}, 0, u"尺度"},
    {kObjectPageName, u"Object && Font Map", 252, 200, u"MS Shell Dlg", 8, kPageStyle, {}, 0,
     u"オブジェクトとフォント"},
    {kOtherPageName, u"Other", 252, 200, u"MS Shell Dlg", 8, kPageStyle, kOtherControls, 0, u"その他"},
};

}  // namespace

std::span<const DialogTemplate> Dialogs() { return kDialogs; }

const DialogTemplate* FindDialog(std::u16string_view name) {
  if (name.empty()) return nullptr;
  for (const auto& d : kDialogs)
    if (d.name == name) return &d;
  return nullptr;
}

const DialogTemplate* FindDialog(std::uint16_t number) {
  if (number == 0) return nullptr;
  for (const auto& d : kDialogs)
    if (d.number == number) return &d;
  return nullptr;
}

std::u16string_view Caption(const DialogTemplate& dialog, Language language) {
  if (language == Language::Japanese && !dialog.japaneseCaption.empty()) return dialog.japaneseCaption;
  return dialog.caption;
}

std::u16string_view Text(const ControlTemplate& control, Language language) {
  if (language == Language::Japanese && !control.japanese.empty()) return control.japanese;
  return control.text;
}

std::u16string_view FontName(const DialogTemplate& dialog, Language language) {
  return language == Language::Japanese && !dialog.fontName.empty() ? kJapaneseFontName : dialog.fontName;
}

std::int16_t FontPoints(const DialogTemplate& dialog, Language language) {
  return language == Language::Japanese && !dialog.fontName.empty() ? kJapaneseFontPoints : dialog.fontPoints;
}

}  // namespace vellicor::resources
