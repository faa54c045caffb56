/*
 * Keeps the content of the last Place and offers it the way the system clipboard does: named
 * formats get stable registered ids, and the metafile goes out under the picture format. Formats
 * and Data answer only while the clipboard is open and holds content. Place resets the per-format
 * request counts, which let delayedFormats make data appear late.
 */
#include "platform/sim/SimClipboard.h"

#include "platform/Platform.h"

namespace vellicor::platform::sim {

// Never fails; registering every name here fixes the ids before anyone asks for Formats.
bool SimClipboard::Place(const ClipboardContent& c) {
  ++placeCount;
  content = c;
  for (const auto& named : c.named) Register(named.name);
  dataRequests_.clear();
  return true;
}

bool SimClipboard::Open() {
  if (refuseOpen) return false;
  open = true;
  return true;
}

void SimClipboard::Close() { open = false; }

// Linear search, so an id never changes once given: the first name gets 0xC000, the second 0xC001,
// and registering the first again gives 0xC000.
std::uint32_t SimClipboard::Register(std::u16string_view name) {
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return kFirstRegisteredFormat + static_cast<std::uint32_t>(i);
  names_.emplace_back(name);
  return kFirstRegisteredFormat + static_cast<std::uint32_t>(names_.size() - 1);
}

std::vector<std::uint32_t> SimClipboard::Formats() {
  std::vector<std::uint32_t> formats;
  if (!open || !content) return formats;
  // content is a public field that can be set without Place, so names not yet seen are registered
  // here.
  for (const auto& named : content->named) formats.push_back(Register(named.name));
  if (!content->metafile.empty()) formats.push_back(cf::MetafilePict);
  return formats;
}

std::optional<std::u16string> SimClipboard::FormatName(std::uint32_t format) {
  // The lower bound is checked first, so the unsigned subtraction cannot wrap.
  if (format < kFirstRegisteredFormat || format - kFirstRegisteredFormat >= names_.size()) return std::nullopt;
  return names_[format - kFirstRegisteredFormat];
}

std::optional<std::vector<std::uint8_t>> SimClipboard::Data(std::uint32_t format) {
  if (!open || !content) return std::nullopt;
  // The count rises even on the calls that fail: with delayedFormats = 2, the first two requests
  // for a format give nothing and the third gives the bytes.
  if (dataRequests_[format]++ < delayedFormats) return std::nullopt;  // not rendered yet
  if (format == cf::MetafilePict) {
    if (content->metafile.empty()) return std::nullopt;
    return content->metafile;
  }
  auto name = FormatName(format);
  if (!name) return std::nullopt;
  for (const auto& named : content->named)
    if (named.name == *name) return named.bytes;
  return std::nullopt;
}

// Opens the clipboard itself and always closes it at the end; saved stays false when there is no
// metafile, no file system, or creating, writing or flushing the file fails.
bool SimClipboard::SaveMetafile(std::u16string_view path) {
  if (path.empty() || !Open()) return false;
  bool saved = false;
  if (content && !content->metafile.empty()) {
    std::u16string error;
    FileSystem* files = Current().files;
    if (auto file = files ? files->CreateExclusive(path, error) : nullptr)
      saved = file->Write(content->metafile.data(), content->metafile.size()) && file->Flush();
  }
  Close();
  return saved;
}

}  // namespace vellicor::platform::sim
