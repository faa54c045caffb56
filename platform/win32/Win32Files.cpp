/*
 * Opens files for writing as OutputFile objects, checks and creates paths, and gives the local
 * time and a sleep on Windows. Each Win32File owns its handle and closes it when destroyed; writes
 * go straight to the system with no buffering here. The clock fills a std::tm from GetLocalTime,
 * working out the day of the year itself.
 */
#include "platform/win32/Win32Files.h"

#include <algorithm>

#include "platform/win32/Module.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32.h"

namespace vellicor::platform::win32 {

namespace {

class Win32File final : public OutputFile {
 public:
  explicit Win32File(HANDLE file) : file_(file) {}
  ~Win32File() override { CloseHandle(file_); }

  bool Write(const void* data, std::size_t size) override {
    auto* p = static_cast<const char*>(data);
    while (size > 0) {
      // WriteFile takes a DWORD count, so writes go in pieces of at most 1 GiB and short writes
      // continue from where they stopped: 3 GiB takes three calls. A write of 0 bytes counts as
      // failure so the loop cannot spin.
      DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
      DWORD written = 0;
      if (!WriteFile(file_, p, chunk, &written, nullptr) || written == 0) return false;
      p += written;
      size -= written;
    }
    return true;
  }
  // Every Write already reached the system; forcing the disk on each log line is not wanted.
  bool Flush() override { return true; }

 private:
  HANDLE file_;
};

}  // namespace

std::unique_ptr<OutputFile> Win32Files::CreateExclusive(std::u16string_view path, std::u16string& error) {
  // Share mode 0 keeps other opens out while the file is held; CREATE_ALWAYS empties an existing
  // file.
  HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    DWORD code = GetLastError();
    error = SystemText(code);
    // When the system has no text for the code, the number itself is given, as in "error 5".
    if (error.empty()) error = u"error " + FromWide(std::to_wstring(code));
    return nullptr;
  }
  return std::make_unique<Win32File>(file);
}

std::unique_ptr<OutputFile> Win32Files::CreateTruncate(std::u16string_view path, std::uint32_t& lastError) {
  HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    lastError = GetLastError();
    return nullptr;
  }
  return std::make_unique<Win32File>(file);
}

bool Win32Files::OpenExistingForWrite(std::u16string_view path) {
  HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  // Only probes: a missing file gives false and nothing is created, and a file that opens is
  // closed again at once.
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

bool Win32Files::FileExists(std::u16string_view path) {
  DWORD attributes = GetFileAttributesW(Wide(path).c_str());
  // A missing or unreadable path yields INVALID_FILE_ATTRIBUTES and so counts as absent.
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Win32Files::DirectoryExists(std::u16string_view path) {
  DWORD attributes = GetFileAttributesW(Wide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

DirectoryResult Win32Files::CreateDirectory(std::u16string_view path) {
  if (CreateDirectoryW(Wide(path).c_str(), nullptr)) return DirectoryResult::Created;
  // GetLastError is read straight after the failed call, before anything else can change it.
  switch (GetLastError()) {
    case ERROR_ALREADY_EXISTS: return DirectoryResult::AlreadyExists;
    case ERROR_PATH_NOT_FOUND: return DirectoryResult::PathNotFound;
    default: return DirectoryResult::Failed;
  }
}

void Win32Clock::Sleep(std::uint32_t milliseconds) { ::Sleep(milliseconds); }

std::tm Win32Clock::LocalTime() {
  SYSTEMTIME st{};
  GetLocalTime(&st);
  std::tm t{};
  // std::tm counts years from 1900 and months from 0.
  t.tm_year = st.wYear - 1900;
  t.tm_mon = st.wMonth - 1;
  t.tm_mday = st.wDay;
  t.tm_hour = st.wHour;
  t.tm_min = st.wMinute;
  t.tm_sec = st.wSecond;
  t.tm_wday = st.wDayOfWeek;
  static constexpr int kDaysBefore[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  bool leap = (st.wYear % 4 == 0 && st.wYear % 100 != 0) || st.wYear % 400 == 0;
  // Days before the month, plus the day, plus one after February in leap years: 1 March 2024 gives
  // 59 + 1 − 1 + 1 = 60.
  t.tm_yday = kDaysBefore[t.tm_mon] + st.wDay - 1 + (leap && t.tm_mon > 1 ? 1 : 0);
  // GetLocalTime gives no daylight-saving flag, so it is marked unknown.
  t.tm_isdst = -1;
  return t;
}

}  // namespace vellicor::platform::win32
