// The system clipboard: what the host puts there when it copies a drawing object, and what the
// add-in reads back to write picture files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellicor::platform {

// What a copy places on the clipboard: data under registered format names ("PNG", "JFIF",
// "GIF"), in the order offered, and optionally a metafile picture (CF_METAFILEPICT).
struct ClipboardContent {
  struct Named {
    std::u16string name;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Named> named;
  // A standard Windows metafile (the bytes a metafile file holds after any placeable header),
  // with its mapping mode and extents (MM_ANISOTROPIC, 0.01 mm units).
  std::vector<std::uint8_t> metafile;
  std::int32_t mapMode = 8, xExt = 0, yExt = 0;
};

class Clipboard {
 public:
  virtual ~Clipboard() = default;

  // Replaces the clipboard's content (the host's Copy). False when it cannot be opened.
  virtual bool Place(const ClipboardContent& content) = 0;

  // Reading, between Open and Close. Open is false when another program holds the clipboard.
  virtual bool Open() = 0;
  virtual void Close() = 0;
  // The formats in the order the clipboard offers them.
  virtual std::vector<std::uint32_t> Formats() = 0;
  // The registered name of a format; nothing for the predefined formats.
  virtual std::optional<std::u16string> FormatName(std::uint32_t format) = 0;
  // The data of a format as one memory block; nothing when it is not (yet) available.
  virtual std::optional<std::vector<std::uint8_t>> Data(std::uint32_t format) = 0;
  // Copies the metafile picture on the clipboard into a metafile file at `path`; false when the
  // clipboard holds none or the copy failed. Opens and closes the clipboard itself.
  virtual bool SaveMetafile(std::u16string_view path) = 0;
};

}  // namespace vellicor::platform
