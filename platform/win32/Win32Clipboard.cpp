#include "platform/win32/Win32Clipboard.h"

#include <cstddef>
#include <cstring>

#include "platform/win32/WideText.h"
#include "platform/win32/Win32.h"

namespace vellicor::platform::win32 {

namespace {

// The metafile header as SetMetaFileBitsEx reads it (sizes in 16-bit words).
static_assert(sizeof(METAHEADER) == 18);
static_assert(offsetof(METAHEADER, mtType) == 0);
static_assert(offsetof(METAHEADER, mtHeaderSize) == 2);
static_assert(offsetof(METAHEADER, mtVersion) == 4);
static_assert(offsetof(METAHEADER, mtSize) == 6);
static_assert(offsetof(METAHEADER, mtNoObjects) == 10);
static_assert(offsetof(METAHEADER, mtMaxRecord) == 12);
static_assert(offsetof(METAHEADER, mtNoParameters) == 16);

constexpr int kOpenTries = 5;
constexpr DWORD kOpenPause = 20;  // ms: another program holding the clipboard lets go quickly
constexpr std::size_t kFormatNameMax = 260;
constexpr std::size_t kMaxFormats = 0x10000;  // every format number there is

// Some other program may hold the clipboard for a moment.
bool OpenWithTries(HWND owner) {
  for (int i = 0; i < kOpenTries; ++i) {
    if (OpenClipboard(owner)) return true;
    Sleep(kOpenPause);
  }
  return false;
}

// A memory metafile header (type 1 or 2, nine words) whose stated size fits the bytes.
bool IsWindowsMetafile(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < sizeof(METAHEADER)) return false;
  METAHEADER header;
  std::memcpy(&header, bytes.data(), sizeof header);
  if (header.mtType != 1 && header.mtType != 2) return false;
  if (header.mtHeaderSize != sizeof(METAHEADER) / 2) return false;
  std::uint64_t words = header.mtSize;
  return words * 2 >= sizeof(METAHEADER) && words * 2 <= bytes.size();
}

// Data of these formats is a GDI object or a private handle, not a global memory block.
bool IsHandleFormat(UINT format) {
  switch (format) {
    case CF_BITMAP:
    case CF_PALETTE:
    case CF_ENHMETAFILE:
    case CF_OWNERDISPLAY:
    case CF_DSPBITMAP:
    case CF_DSPENHMETAFILE:
      return true;
    default:
      return format >= CF_PRIVATEFIRST && format <= CF_GDIOBJLAST;
  }
}

// A movable global block holding `size` (> 0) bytes from `data`; null on failure.
HGLOBAL NewBlock(const void* data, std::size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!block) return nullptr;
  void* p = GlobalLock(block);
  if (!p) {
    GlobalFree(block);
    return nullptr;
  }
  std::memcpy(p, data, size);
  GlobalUnlock(block);
  return block;
}

// The hidden owner of the clipboard for one Place.
class OwnerWindow {
 public:
  OwnerWindow()
      : hwnd_(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr),
                              nullptr)) {}
  ~OwnerWindow() {
    if (hwnd_) DestroyWindow(hwnd_);
  }
  OwnerWindow(const OwnerWindow&) = delete;
  OwnerWindow& operator=(const OwnerWindow&) = delete;
  HWND Get() const { return hwnd_; }

 private:
  HWND hwnd_;
};

bool PlaceNamed(const ClipboardContent::Named& entry) {
  // A block of no bytes is refused here rather than by some systems only (Wine's SetClipboardData
  // fails on it, Windows keeps it).
  if (entry.bytes.empty()) return false;
  UINT format = RegisterClipboardFormatW(Wide(entry.name).c_str());
  if (!format) return false;
  HGLOBAL block = NewBlock(entry.bytes.data(), entry.bytes.size());
  if (!block) return false;
  if (!SetClipboardData(format, block)) {
    GlobalFree(block);
    return false;
  }
  return true;
}

bool PlaceMetafile(const ClipboardContent& content) {
  if (!IsWindowsMetafile(content.metafile)) return false;
  HMETAFILE metafile = SetMetaFileBitsEx(static_cast<UINT>(content.metafile.size()), content.metafile.data());
  if (!metafile) return false;
  METAFILEPICT picture{content.mapMode, content.xExt, content.yExt, metafile};
  HGLOBAL block = NewBlock(&picture, sizeof picture);
  if (!block) {
    DeleteMetaFile(metafile);
    return false;
  }
  if (!SetClipboardData(CF_METAFILEPICT, block)) {
    GlobalFree(block);
    DeleteMetaFile(metafile);
    return false;
  }
  return true;
}

}  // namespace

bool Win32Clipboard::Place(const ClipboardContent& content) {
  OwnerWindow owner;
  if (!owner.Get()) return false;
  if (!OpenWithTries(owner.Get())) return false;
  bool placed = EmptyClipboard() != FALSE;
  for (const auto& entry : content.named) {
    if (!placed) break;
    placed = PlaceNamed(entry);
  }
  if (placed && !content.metafile.empty()) placed = PlaceMetafile(content);
  CloseClipboard();
  return placed;
}

bool Win32Clipboard::Open() { return OpenClipboard(nullptr) != FALSE; }

void Win32Clipboard::Close() { CloseClipboard(); }

std::vector<std::uint32_t> Win32Clipboard::Formats() {
  std::vector<std::uint32_t> formats;
  for (UINT format = EnumClipboardFormats(0); format != 0 && formats.size() < kMaxFormats;
       format = EnumClipboardFormats(format))
    formats.push_back(format);
  return formats;
}

std::optional<std::u16string> Win32Clipboard::FormatName(std::uint32_t format) {
  wchar_t name[kFormatNameMax + 1];
  int length = GetClipboardFormatNameW(format, name, static_cast<int>(kFormatNameMax + 1));
  if (length <= 0) return std::nullopt;
  return FromWide(name, static_cast<std::size_t>(length));
}

std::optional<std::vector<std::uint8_t>> Win32Clipboard::Data(std::uint32_t format) {
  if (IsHandleFormat(format)) return std::nullopt;
  HANDLE data = GetClipboardData(format);
  if (!data) return std::nullopt;
  SIZE_T size = GlobalSize(data);
  if (size == 0) return std::vector<std::uint8_t>();
  std::vector<std::uint8_t> copy(size);  // before the lock: an allocation failure leaves it unlocked
  const void* p = GlobalLock(data);
  if (!p) return std::nullopt;
  std::memcpy(copy.data(), p, size);
  GlobalUnlock(data);
  return copy;
}

bool Win32Clipboard::SaveMetafile(std::u16string_view path) {
  if (path.empty() || !IsClipboardFormatAvailable(CF_METAFILEPICT)) return false;
  if (!OpenWithTries(nullptr)) return false;
  bool saved = false;
  if (HANDLE data = GetClipboardData(CF_METAFILEPICT)) {
    if (GlobalSize(data) >= sizeof(METAFILEPICT)) {
      if (const auto* picture = static_cast<const METAFILEPICT*>(GlobalLock(data))) {
        if (HMETAFILE copy = CopyMetaFileW(picture->hMF, Wide(path).c_str())) {
          DeleteMetaFile(copy);
          saved = true;
        }
        GlobalUnlock(data);
      }
    }
  }
  CloseClipboard();
  return saved;
}

}  // namespace vellicor::platform::win32
