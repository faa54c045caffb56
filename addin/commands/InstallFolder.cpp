#include "addin/commands/InstallFolder.h"

#include <array>
#include <cstddef>
#include <cstring>

#include "platform/Platform.h"

namespace vellicor {

namespace {

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

bool IsUsablePath(std::u16string_view path) {
  // The long-path prefix \\?\ is the one place where '?' belongs.
  std::size_t start = path.starts_with(u"\\\\?\\") ? 4 : 0;
  std::size_t drive = path.size() >= start + 2 && path[start + 1] == u':' ? start + 1 : std::u16string_view::npos;
  for (std::size_t i = start; i < path.size(); ++i) {
    char16_t c = path[i];
    if (c < 0x20 || c == u'<' || c == u'>' || c == u'"' || c == u'|' || c == u'*' || c == u'?') return false;
    if (c == u':' && i != drive) return false;
  }
  return true;
}

// The installer's value as text, or nothing when the key or value is missing, is not text,
// or does not fit the buffer with its terminator.
std::optional<std::u16string> ReadInstallValue() {
  auto* registry = platform::Current().registry;
  if (!registry) return std::nullopt;
  platform::RegKey key = 0;
  if (registry->OpenKey(platform::reg::LocalMachine, kInstallKey, platform::reg::KeyRead, key) != status::Success)
    return std::nullopt;
  std::array<char16_t, kInstallPathCapacity> buffer{};
  std::uint32_t type = platform::reg::None;
  auto size = static_cast<std::uint32_t>(sizeof buffer);
  LSTATUS status = registry->QueryValue(key, kInstallValue, &type, reinterpret_cast<std::byte*>(buffer.data()), &size);
  registry->CloseKey(key);
  if (status != status::Success) return std::nullopt;
  // A number or binary data read as text would name a folder nobody chose.
  if (type != platform::reg::Sz && type != platform::reg::ExpandSz) return std::nullopt;
  std::size_t units = size / sizeof(char16_t);
  std::size_t length = 0;
  while (length < units && buffer[length] != 0) ++length;
  if (length == kInstallPathCapacity) return std::nullopt;  // no room left for the terminator
  return std::u16string(buffer.data(), length);
}

}  // namespace

std::u16string_view WindowsDriveAndFolder(std::u16string_view path) {
  std::size_t driveEnd = path.size() >= 2 && path[1] == u':' ? 2 : 0;
  std::size_t folderEnd = driveEnd;
  for (std::size_t i = driveEnd; i < path.size(); ++i)
    if (IsSeparator(path[i])) folderEnd = i + 1;
  return path.substr(0, folderEnd);
}

std::u16string WithTrailingBackslash(std::u16string_view folder) {
  std::u16string result(folder);
  if (!result.empty() && !IsSeparator(result.back())) result += u'\\';
  return result;
}

std::optional<std::u16string> InstallFolderFromValue(std::u16string_view value) {
  if (value.empty() || !IsUsablePath(value)) return std::nullopt;
  std::u16string_view folder = WindowsDriveAndFolder(value);
  if (folder.empty()) return std::nullopt;
  return WithTrailingBackslash(folder);
}

std::u16string GetInstallFolder() {
  if (auto value = ReadInstallValue()) {
    if (auto folder = InstallFolderFromValue(*value)) return *folder;
  }
  auto* shell = platform::Current().shell;
  std::u16string module = shell ? shell->ModulePath() : std::u16string();
  return WithTrailingBackslash(WindowsDriveAndFolder(module));
}

}  // namespace vellicor
