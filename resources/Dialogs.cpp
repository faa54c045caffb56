#include "resources/Dialogs.h"

namespace vellicor::resources {

namespace {
constexpr DialogTemplate kDialogs[] = {
    // The hidden window the companion finds by its caption: popup, caption, system menu, modal
    // frame, set-font; never visible.
    {u"IDD_1BB651A6_7851_4B35_88D0_5E157812D3A4", u"185BC96D-0FF0-4E68-A86B-734520C6C697", 223, 132,
     u"MS Sans Serif", 8, 0x80C800C0u},
    // The import's progress window: a text line and a progress bar.
    {u"IDD_877DD189_4E3A_4AAB_AFAA_6A3F3478573F", u"Vellicor", 220, 60, u"MS Shell Dlg", 8, 0x80C800C0u},
};
}  // namespace

std::span<const DialogTemplate> Dialogs() { return kDialogs; }

const DialogTemplate* FindDialog(std::u16string_view name) {
  for (const auto& d : kDialogs)
    if (d.name == name) return &d;
  return nullptr;
}

}  // namespace vellicor::resources
