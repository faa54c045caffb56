#include "drawing/ClipboardPictures.h"

#include <optional>
#include <vector>

#include "addin/log/Reports.h"
#include "base/text/Utf16.h"
#include "platform/Platform.h"

namespace vellicor {

namespace {

using host::Member;

constexpr std::uint32_t kFormatWaitMs = 1000;   // a format whose data is not rendered yet
constexpr std::uint32_t kAttemptWaitMs = 2000;  // between reads of a copied picture
constexpr int kAttempts = 3;
constexpr std::size_t kMaxFormatName = 260;

void Wait(std::uint32_t milliseconds) {
  if (auto* clock = platform::Current().clock) clock->Sleep(milliseconds);
}

// The extension of the clipboard formats that hold a whole image file, by registered name.
std::optional<std::u16string_view> ImageExtension(std::u16string_view formatName) {
  if (formatName == u"JFIF") return u".jpg";
  if (formatName == u"PNG") return u".png";
  if (formatName == u"GIF") return u".gif";
  return std::nullopt;
}

// Writes the block to base + extension. The path, or empty after a report.
std::u16string WriteImageFile(std::u16string_view base, std::u16string_view extension,
                              const std::vector<std::uint8_t>& bytes) {
  if (bytes.empty()) return {};
  std::u16string path = std::u16string(base) + std::u16string(extension);
  auto* files = platform::Current().files;
  if (!files) return {};
  std::uint32_t lastError = 0;
  std::unique_ptr<platform::OutputFile> file = files->CreateTruncate(path, lastError);
  if (!file) {
    // A file held open by the program that shows it stays as it is and still serves.
    if (files->FileExists(path)) return path;
    ShowReport(text::Format(u"Failed to save the picture file: %s. Error Code: %d.",
                            {std::u16string_view(path), static_cast<std::int64_t>(lastError)}));
    return {};
  }
  // A file cut short is no picture: the attempt fails rather than pass its path on.
  if (!file->Write(bytes.data(), bytes.size())) return {};
  return path;
}

class ClipboardOpen {
 public:
  explicit ClipboardOpen(platform::Clipboard& clipboard) : clipboard_(clipboard), open_(clipboard.Open()) {}
  ~ClipboardOpen() {
    if (open_) clipboard_.Close();
  }
  explicit operator bool() const { return open_; }

 private:
  platform::Clipboard& clipboard_;
  bool open_;
};

}  // namespace

std::u16string SaveClipboardPicture(std::u16string_view base) {
  auto* clipboard = platform::Current().clipboard;
  std::optional<ClipboardOpen> open;
  if (clipboard) open.emplace(*clipboard);
  if (!open || !*open) {
    ShowReport(u"Failed to read the picture data.");
    return {};
  }
  for (std::uint32_t format : clipboard->Formats()) {
    std::optional<std::u16string> name = clipboard->FormatName(format);
    if (!name) continue;
    if (name->size() > kMaxFormatName) name->resize(kMaxFormatName);
    std::optional<std::u16string_view> extension = ImageExtension(*name);
    if (!extension) continue;
    std::optional<std::vector<std::uint8_t>> data = clipboard->Data(format);
    if (!data) {
      Wait(kFormatWaitMs);
      continue;
    }
    return WriteImageFile(base, *extension, *data);
  }
  return {};
}

bool SaveClipboardMetafile(std::u16string_view path) {
  auto* clipboard = platform::Current().clipboard;
  if (path.empty() || !clipboard) return false;
  return clipboard->SaveMetafile(path);
}

std::u16string WritePictureFile(Dispatch& shape, std::u16string_view base) {
  shape.Call(Member::Copy);
  std::u16string result;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    result = SaveClipboardPicture(base);
    if (!result.empty()) break;
    Wait(kAttemptWaitMs);
  }
  return result;
}

void WriteChartFile(Dispatch& shape, std::u16string_view path) {
  try {
    DispatchPtr chart = shape.GetObject(Member::Chart);
    if (chart) chart->Call(Member::Export, {Variant::String(std::u16string(path)), Variant::String(u"png"), Variant::Missing()});
  } catch (const ComError&) {
    // The companion is given the path anyway; a missing file is its to notice.
  }
}

}  // namespace vellicor
