// The dialog templates of the add-in, declared once; both platform backends build their windows
// from this table (the Windows resource script is generated from it). Each template and control
// carries its English and its Japanese text: the library holds every dialog in both languages
// with the same control numbers, and the platform backends build the English one.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace vellicor::resources {

// Window classes of the controls, as the Windows resource script names them.
inline constexpr std::u16string_view kButtonClass = u"Button";
inline constexpr std::u16string_view kStaticClass = u"Static";
inline constexpr std::u16string_view kEditClass = u"Edit";
inline constexpr std::u16string_view kComboBoxClass = u"ComboBox";
inline constexpr std::u16string_view kListViewClass = u"SysListView32";

// Window, button, combo-box and edit styles the frameworks look at (the system's values).
namespace style {
constexpr std::uint32_t PushButton = 0x0;
constexpr std::uint32_t DefPushButton = 0x1;
constexpr std::uint32_t AutoCheckBox = 0x3;
constexpr std::uint32_t GroupBox = 0x7;
constexpr std::uint32_t AutoRadioButton = 0x9;
constexpr std::uint32_t ComboDropDown = 0x2;
constexpr std::uint32_t ComboDropDownList = 0x3;
constexpr std::uint32_t ComboTypeMask = 0x3;
constexpr std::uint32_t ComboOwnerDrawFixed = 0x10;
constexpr std::uint32_t ComboAutoHScroll = 0x40;
constexpr std::uint32_t ComboSort = 0x100;
constexpr std::uint32_t ComboHasStrings = 0x200;
constexpr std::uint32_t EditAutoHScroll = 0x80;
constexpr std::uint32_t ListReport = 0x1;
constexpr std::uint32_t ListShowSelAlways = 0x8;
constexpr std::uint32_t TabStop = 0x00010000u;
constexpr std::uint32_t Group = 0x00020000u;
constexpr std::uint32_t VScroll = 0x00200000u;
constexpr std::uint32_t Border = 0x00800000u;
constexpr std::uint32_t Visible = 0x10000000u;
constexpr std::uint32_t Disabled = 0x08000000u;
}  // namespace style

// One control of a dialog template. Geometry in dialog units.
struct ControlTemplate {
  std::int32_t id;                // control id; IDOK 1 and IDCANCEL 2 for the dialog's own buttons
  std::u16string_view className;  // kButtonClass, kStaticClass, ...
  std::u16string_view text;       // initial text
  std::int16_t x, y, width, height;
  std::uint32_t style;            // window and control style bits
  std::u16string_view japanese = {};  // the text in the Japanese resources
};

struct DialogTemplate {
  std::u16string_view name;     // template name, for example "IDD_1BB651A6_..."; empty for a numbered one
  std::u16string_view caption;
  std::int16_t width, height;   // dialog units
  std::u16string_view fontName;
  std::int16_t fontPoints;
  std::uint32_t style;          // window style bits
  std::span<const ControlTemplate> controls = {};
  std::uint16_t number = 0;     // resource id of a numbered template (0 for a named one)
  std::u16string_view japaneseCaption = {};
};

// The languages of the library's resources, as Windows language ids.
enum class Language : std::uint16_t { English = 1033, Japanese = 1041 };
inline constexpr Language kLanguages[] = {Language::English, Language::Japanese};

// Japanese templates that carry a font use the Japanese UI font.
inline constexpr std::u16string_view kJapaneseFontName = u"MS UI Gothic";
constexpr std::int16_t kJapaneseFontPoints = 9;

// A template's texts in one language; a text the table lacks in Japanese falls back to English.
std::u16string_view Caption(const DialogTemplate& dialog, Language language);
std::u16string_view Text(const ControlTemplate& control, Language language);
std::u16string_view FontName(const DialogTemplate& dialog, Language language);
std::int16_t FontPoints(const DialogTemplate& dialog, Language language);

std::span<const DialogTemplate> Dialogs();
const DialogTemplate* FindDialog(std::u16string_view name);
const DialogTemplate* FindDialog(std::uint16_t number);

// The document-store confirmation (resource 215) and its controls.
inline constexpr std::uint16_t IDD_PW_CONFIRM = 215;
constexpr std::int32_t IDC_PW_DOCUMENT = 219;      // "Document: <workbook name>"
constexpr std::int32_t IDC_PW_UPDATE_SERVER = 238;  // "Update Server Copy"
constexpr std::int32_t IDC_PW_FREE = 240;           // "Free"

// The pages of the options sheet, by template name (tab captions are the templates' captions).
inline constexpr std::u16string_view kLayerColorPageName = u"A1346D70-03DD-4abf-86FC-E8E3EE16685E";
inline constexpr std::u16string_view kScalePageName = u"IDD_C6490801_37B6_4520_B168_398E08615BCF";
inline constexpr std::u16string_view kObjectPageName = u"BE29A112-E337-44f9-B850-1574A9C68CD4";
inline constexpr std::u16string_view kOtherPageName = u"E801CC5F-DFC6-4A46-AEBC-7F5BE9ADC46A";

// "Layer && Color" page.
constexpr std::int32_t IDC_BORDER_LAYER = 1016;
constexpr std::int32_t IDC_TEXT_LAYER = 248;
constexpr std::int32_t IDC_SHAPE_LAYER = 257;
constexpr std::int32_t IDC_IMAGE_LAYER = 260;
constexpr std::int32_t IDC_FILL_LAYER = 204;
constexpr std::int32_t IDC_FILL_BY_LAYER = 206;
constexpr std::int32_t IDC_LINE_BY_LAYER = 1018;
constexpr std::int32_t IDC_LINE_CONVERT = 1019;
constexpr std::int32_t IDC_LINE_BY_WEIGHT = 239;
constexpr std::int32_t IDC_THIN_COLOUR = 242;
constexpr std::int32_t IDC_THICK_COLOUR = 243;
constexpr std::int32_t IDC_TEXT_BY_LAYER = 1023;
constexpr std::int32_t IDC_TEXT_CONVERT = 1024;
constexpr std::int32_t IDC_TEXT_BY_STYLE = 241;
constexpr std::int32_t IDC_REGULAR_COLOUR = 244;
constexpr std::int32_t IDC_BOLD_COLOUR = 245;

// "Scale" page.
constexpr std::int32_t IDC_CELL_AUTOFIT = 1029;
constexpr std::int32_t IDC_CELL_SCALE = 1030;
constexpr std::int32_t IDC_CELL_SCALE_LIST = 1031;
constexpr std::int32_t IDC_CELL_DRAWING_UNITS = 1032;
constexpr std::int32_t IDC_CELL_EXCEL_POINTS = 1033;
constexpr std::int32_t IDC_DEFINE_CELL_SIZES = 270;
constexpr std::int32_t IDC_CELL_SIZES_BUTTON = 272;
constexpr std::int32_t IDC_FONT_AUTOFIT = 1034;
constexpr std::int32_t IDC_FONT_SCALE = 1035;
constexpr std::int32_t IDC_FONT_SCALE_LIST = 1037;
constexpr std::int32_t IDC_FONT_DRAWING_UNITS = 1038;
constexpr std::int32_t IDC_FONT_EXCEL_POINTS = 1039;
constexpr std::int32_t IDC_DEFINE_FONT_SIZES = 271;
constexpr std::int32_t IDC_FONT_SIZES_BUTTON = 273;

// "Object && Font Map" page.
constexpr std::int32_t IDC_ANONYMOUS_BLOCK = 1000;
constexpr std::int32_t IDC_AUTOCAD_TABLE = 1002;
constexpr std::int32_t IDC_POLYLINE = 1003;
constexpr std::int32_t IDC_LINE = 1004;
constexpr std::int32_t IDC_AUTOCAD_FONT = 205;
constexpr std::int32_t IDC_EXCEL_FONT = 203;
constexpr std::int32_t IDC_TEXT_OBJECT = 1028;
constexpr std::int32_t IDC_MASK_TEXT = 207;
constexpr std::int32_t IDC_IMPORT_BORDER = 1007;
constexpr std::int32_t IDC_IMPORT_WHITE_BORDER = 264;
constexpr std::int32_t IDC_IMPORT_TEXT = 1008;
constexpr std::int32_t IDC_IMPORT_PATTERN = 202;
constexpr std::int32_t IDC_IMPORT_SHADING = 1009;
constexpr std::int32_t IDC_IMPORT_WHITE_SHADING = 265;
constexpr std::int32_t IDC_IMPORT_CHART = 231;
constexpr std::int32_t IDC_IMPORT_PICTURE = 230;
constexpr std::int32_t IDC_IMPORT_AUTOSHAPE = 220;
constexpr std::int32_t IDC_IMPORT_FORM_CONTROL = 263;
constexpr std::int32_t IDC_TABLE_HAS_TITLE = 266;
constexpr std::int32_t IDC_TABLE_HAS_HEADER = 267;
constexpr std::int32_t IDC_TABLE_STYLE_ALIGN = 268;

// "Other" page.
constexpr std::int32_t IDC_ROTATION = 225;
constexpr std::int32_t IDC_PICTURES_FOLDER = 227;
constexpr std::int32_t IDC_BROWSE_FOLDER = 228;
constexpr std::int32_t IDC_LINK_PATH_TYPE = 232;
constexpr std::int32_t IDC_HAS_SHIFT_CHAR = 233;
constexpr std::int32_t IDC_SHIFT_CHAR = 234;
constexpr std::int32_t IDC_SHIFT_POINTS = 235;
constexpr std::int32_t IDC_ONLY_PRINT_AREA = 221;
constexpr std::int32_t IDC_USE_RANGE_NAME = 222;
constexpr std::int32_t IDC_EMBED_WORKBOOK = 223;
constexpr std::int32_t IDC_PARAGRAPH = 262;
constexpr std::int32_t IDC_LINE_SPACING = 211;
constexpr std::int32_t IDC_INSERTION_POINT = 269;

// "Set the column widths and row heights" (resource 217).
inline constexpr std::uint16_t IDD_TABLE_SIZE = 217;
constexpr std::int32_t IDC_SIZE_VALUE = 249;     // the width or height to add, drawing units
constexpr std::int32_t IDC_WIDTH_ADD = 253;      // "+" and "-" of the column widths
constexpr std::int32_t IDC_WIDTH_REMOVE = 250;
constexpr std::int32_t IDC_HEIGHT_ADD = 255;     // "+" and "-" of the row heights
constexpr std::int32_t IDC_HEIGHT_REMOVE = 251;
constexpr std::int32_t IDC_WIDTH_LIST = 246;     // "Column", "Width"
constexpr std::int32_t IDC_HEIGHT_LIST = 247;    // "Row", "Height"

// "Font Size Map" (resource 218).
inline constexpr std::uint16_t IDD_FONT_SIZES = 218;
constexpr std::int32_t IDC_FONT_POINTS = 252;    // Excel font size, points
constexpr std::int32_t IDC_FONT_HEIGHT = 254;    // text height, drawing units
constexpr std::int32_t IDC_FONT_WIDTH = 261;     // text width, drawing units
constexpr std::int32_t IDC_FONT_ADD = 256;
constexpr std::int32_t IDC_FONT_REMOVE = 258;
constexpr std::int32_t IDC_FONT_LIST = 259;      // "Excel Points", "Height", "Width"

}  // namespace vellicor::resources
