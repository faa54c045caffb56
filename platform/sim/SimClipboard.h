// The in-process clipboard: what the last Place put there, offered as registered formats (ids
// from 0xC000, one per name, in the order names were first registered) followed by the metafile
// picture format when the content has a metafile.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clipboard.h"

namespace vellicor::platform::sim {

namespace cf {
constexpr std::uint32_t MetafilePict = 3;
}  // namespace cf
constexpr std::uint32_t kFirstRegisteredFormat = 0xC000;

class SimClipboard final : public Clipboard {
 public:
  bool Place(const ClipboardContent& content) override;
  bool Open() override;
  void Close() override;
  std::vector<std::uint32_t> Formats() override;
  std::optional<std::u16string> FormatName(std::uint32_t format) override;
  // For CF_METAFILEPICT: the metafile's bytes.
  std::optional<std::vector<std::uint8_t>> Data(std::uint32_t format) override;
  bool SaveMetafile(std::u16string_view path) override;

  // The id of a registered format name, registering it if new (RegisterClipboardFormat).
  std::uint32_t Register(std::u16string_view name);

  std::optional<ClipboardContent> content;  // what is on the clipboard
  bool open = false;

  // Test switches.
  bool refuseOpen = false;    // Open and SaveMetafile fail: another program holds the clipboard
  int delayedFormats = 0;     // Data gives nothing for each format this many times first
  int placeCount = 0;         // Place calls so far

 private:
  std::vector<std::u16string> names_;           // registered names; id = 0xC000 + index
  std::map<std::uint32_t, int> dataRequests_;   // per format, since the last Place
};

}  // namespace vellicor::platform::sim
