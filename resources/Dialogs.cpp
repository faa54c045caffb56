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
