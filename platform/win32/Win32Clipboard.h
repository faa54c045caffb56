// The system clipboard on Windows: what the host's Copy places there and what the add-in reads
// back to write picture files.
//
//   Win32Clipboard clipboard;
//   clipboard.Place({.named = {{u"PNG", png}}});       // the stand-in host's Copy
//   if (clipboard.Open()) {
//     for (std::uint32_t f : clipboard.Formats()) ... clipboard.FormatName(f), clipboard.Data(f)
//     clipboard.Close();
//   }
//
// Placing needs an owner window: opened without one, EmptyClipboard leaves the clipboard with no
// owner and Windows then refuses SetClipboardData (Wine accepts it, so tests there would not
// tell). Each Place makes a hidden message-only window of its own, owns the clipboard through it
// for the call and destroys it again, which leaves the data in place. Reading opens the clipboard
// with no owner. All calls belong to one thread, the host's user-interface thread.
#pragma once

#include "platform/Clipboard.h"

namespace vellicor::platform::win32 {

class Win32Clipboard final : public Clipboard {
 public:
  // OpenClipboard (a few tries, another program may hold it), EmptyClipboard, then one global
  // memory block per named entry under RegisterClipboardFormatW(name) in their order, then the
  // metafile picture (SetMetaFileBitsEx into a METAFILEPICT block) under CF_METAFILEPICT.
  // False when the clipboard cannot be opened, a name cannot be registered, an entry has no
  // bytes, a block cannot be made or placed, or the metafile bytes are no Windows metafile.
  bool Place(const ClipboardContent& content) override;

  bool Open() override;   // OpenClipboard with no owner window
  void Close() override;  // CloseClipboard
  // EnumClipboardFormats, in the clipboard's order (the system's synthesised formats included).
  std::vector<std::uint32_t> Formats() override;
  // GetClipboardFormatNameW, at most 260 characters; nothing for the predefined formats.
  std::optional<std::u16string> FormatName(std::uint32_t format) override;
  // GetClipboardData's global memory block, copied (GlobalSize bytes, possibly 0); nothing when
  // the format is absent or its data is a GDI handle (bitmaps, palettes, enhanced metafiles).
  std::optional<std::vector<std::uint8_t>> Data(std::uint32_t format) override;
  // CF_METAFILEPICT's metafile copied to `path` with CopyMetaFileW.
  bool SaveMetafile(std::u16string_view path) override;
};

}  // namespace vellicor::platform::win32
