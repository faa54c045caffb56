/*
 * Builds a classic in-memory dialog template as a flat run of 16-bit units. Writer appends words,
 * dwords, shorts and zero-terminated strings. WriteControl emits one item after padding to a dword
 * boundary. The constructor writes the header, caption and optional font, then the dialog's own
 * controls followed by `extra`, and copies the units into a dword vector so the block starts
 * dword-aligned.
 */
#include "platform/win32/DialogTemplate.h"

#include <cstring>
#include <string_view>

namespace vellicor::platform::win32 {

namespace {

class Writer {
 public:
  void Word(std::uint16_t w) { units_.push_back(w); }
  // Low word first, so the two units lie in memory as one little-endian DWORD.
  void Dword(std::uint32_t d) {
    Word(static_cast<std::uint16_t>(d & 0xFFFF));
    Word(static_cast<std::uint16_t>(d >> 16));
  }
  void Short(std::int16_t s) { Word(static_cast<std::uint16_t>(s)); }
  void Text(std::u16string_view s) {
    for (char16_t c : s) Word(c);
    Word(0);
  }
  // Units are two bytes each, so an odd count would start the next item mid-dword; after 13 units
  // one zero word makes 14, and the item starts at byte 28.
  void AlignDword() {
    if (units_.size() % 2) Word(0);
  }
  const std::vector<std::uint16_t>& Units() const { return units_; }

 private:
  std::vector<std::uint16_t> units_;
};

void WriteControl(Writer& w, const resources::ControlTemplate& c, std::u16string_view text) {
  w.AlignDword();
  w.Dword(c.style | kWsChild);
  w.Dword(0);  // extended style
  w.Short(c.x);
  w.Short(c.y);
  w.Short(c.width);
  w.Short(c.height);
  w.Word(static_cast<std::uint16_t>(c.id));  // the classic template has 16-bit ids (-1 is 0xFFFF)
  w.Text(c.className);
  w.Text(text);
  w.Word(0);  // no creation data
}

}  // namespace

DialogTemplateBytes::DialogTemplateBytes(const resources::DialogTemplate& dialog, resources::Language language,
                                         std::span<const resources::ControlTemplate> extra) {
  Writer w;
  w.Dword(dialog.style);
  w.Dword(0);  // extended style
  // The item count is a single word, so totals above 65535 are cut to their low 16 bits.
  w.Word(static_cast<std::uint16_t>(dialog.controls.size() + extra.size()));
  w.Short(0);  // x, y: the window is placed by its owner
  w.Short(0);
  w.Short(dialog.width);
  w.Short(dialog.height);
  w.Word(0);  // no menu
  w.Word(0);  // the predefined dialog class
  w.Text(resources::Caption(dialog, language));
  // Point size and face are written only with DS_SETFONT, because the system reads them only when
  // that style is set.
  if (dialog.style & kDsSetFont) {
    w.Short(resources::FontPoints(dialog, language));
    w.Text(resources::FontName(dialog, language));
  }
  for (const auto& c : dialog.controls) WriteControl(w, c, resources::Text(c, language));
  for (const auto& c : extra) WriteControl(w, c, c.text);

  const auto& units = w.Units();
  size_ = units.size() * sizeof(std::uint16_t);
  // Rounds up: 7 units need 4 dwords, the last half left zero, while size_ stays 14 bytes.
  words_.assign((units.size() + 1) / 2, 0);
  std::memcpy(words_.data(), units.data(), size_);
}

}  // namespace vellicor::platform::win32
