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

// Button styles the frameworks look at.
constexpr std::uint32_t BS_PUSHBUTTON = 0x0;
constexpr std::uint32_t BS_DEFPUSHBUTTON = 0x1;
constexpr std::uint32_t WS_TABSTOP = 0x00010000u;
constexpr std::uint32_t WS_VISIBLE = 0x10000000u;
constexpr std::uint32_t WS_DISABLED = 0x08000000u;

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

}  // namespace vellicor::resources
