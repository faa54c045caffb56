/*
 * Keeps the registry location used by every CRegistry call in one global root, a hive and a maker
 * folder, set by SetRootKey and cleared by ResetRoot. Each read or write opens
 * software\<maker>[\<subKey>] afresh through the platform registry API, creating missing keys, and
 * closes it before returning. Reads return the caller's default when the API is absent, the root
 * is unset or the value cannot be read; writes return false in those cases. Reals are kept as
 * text: they are written with "%g" and read back through ParseLeadingNumber.
 */
#include "options/SettingsStore.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "base/text/Utf16.h"
#include "platform/Platform.h"

namespace vellicor {

namespace {

// A zero hive or an empty folder means unset, and OpenValueKey then refuses every key.
struct Root {
  platform::RegKey hive = 0;
  std::u16string makerFolder;
};
// State shared by every CRegistry call; SetRootKey must run before any read or write can reach the
// registry.
Root g_root;

// Keys are opened for both reading and writing, even when they are only read.
constexpr std::uint32_t kAccess = platform::reg::KeyRead | platform::reg::KeyWrite;

// Opens the key that holds the values: software\<maker>[\<subKey>], creating the maker folder
// and the sub-key when missing. Returns 0 on failure.
platform::RegKey OpenValueKey(platform::RegistryApi& reg, std::u16string_view subKey) {
  if (g_root.makerFolder.empty() || !g_root.hive) return 0;
  platform::RegKey software = 0;
  if (reg.OpenKey(g_root.hive, u"software", kAccess, software) != status::Success) return 0;
  platform::RegKey maker = 0;
  LSTATUS status = reg.CreateKey(software, g_root.makerFolder, kAccess, maker);
  // The software key is closed whether or not the create succeeded; the caller owns the returned
  // key and must close it.
  reg.CloseKey(software);
  if (status != status::Success) return 0;
  if (subKey.empty()) return maker;
  platform::RegKey sub = 0;
  status = reg.CreateKey(maker, subKey, kAccess, sub);
  // The maker key is closed once the sub-key is open; only the sub-key is returned.
  reg.CloseKey(maker);
  return status == status::Success ? sub : 0;
}

platform::RegistryApi* Api() { return platform::Current().registry; }

}  // namespace

void CRegistry::SetRootKey(platform::RegKey hive, std::u16string_view makerFolder) {
  g_root.hive = hive;
  g_root.makerFolder = std::u16string(makerFolder);
}

void CRegistry::ResetRoot() { g_root = Root{}; }

std::int32_t CRegistry::ReadDword(std::u16string_view subKey, std::u16string_view name, std::int32_t def) {
  auto* reg = Api();
  if (!reg) return def;
  platform::RegKey key = OpenValueKey(*reg, subKey);
  if (!key) return def;
  // The stored type is not checked: any data of at most four bytes is taken as it lies.
  std::byte buffer[4] = {};
  std::uint32_t size = sizeof buffer;
  LSTATUS status = reg->QueryValue(key, name, nullptr, buffer, &size);
  reg->CloseKey(key);
  if (status != status::Success) return def;
  std::int32_t value;
  // The zero-filled buffer supplies any bytes a shorter value does not cover.
  std::memcpy(&value, buffer, sizeof value);
  return value;
}

std::u16string CRegistry::ReadString(std::u16string_view subKey, std::u16string_view name, std::u16string_view def) {
  auto* reg = Api();
  if (!reg) return std::u16string(def);
  platform::RegKey key = OpenValueKey(*reg, subKey);
  if (!key) return std::u16string(def);
  std::uint32_t size = 0;
  // The first query passes no buffer and asks only for the size in bytes; the second fills the
  // buffer, and an empty value skips it.
  LSTATUS status = reg->QueryValue(key, name, nullptr, nullptr, &size);
  std::vector<std::byte> data(size);
  if (status == status::Success && size) status = reg->QueryValue(key, name, nullptr, data.data(), &size);
  reg->CloseKey(key);
  if (status != status::Success) return std::u16string(def);
  // The byte count is halved to UTF-16 units, which drops an odd last byte. The text is then cut
  // at its first NUL, which also removes the stored terminator, so 10 bytes holding "abcd" and a
  // NUL give "abcd".
  std::u16string text(size / 2, u'\0');
  if (!text.empty()) std::memcpy(text.data(), data.data(), text.size() * 2);
  auto nul = text.find(u'\0');
  if (nul != std::u16string::npos) text.resize(nul);
  return text;
}

bool CRegistry::WriteDword(std::u16string_view subKey, std::u16string_view name, std::int32_t value) {
  auto* reg = Api();
  if (!reg) return false;
  platform::RegKey key = OpenValueKey(*reg, subKey);
  if (!key) return false;
  std::byte data[4];
  std::memcpy(data, &value, sizeof data);
  LSTATUS status = reg->SetValue(key, name, platform::reg::Dword, data, sizeof data);
  reg->CloseKey(key);
  return status == status::Success;
}

bool CRegistry::WriteString(std::u16string_view subKey, std::u16string_view name, std::u16string_view value) {
  auto* reg = Api();
  if (!reg) return false;
  platform::RegKey key = OpenValueKey(*reg, subKey);
  if (!key) return false;
  std::u16string terminated(value);
  // The terminator is stored as well, so "ab" writes 6 bytes.
  terminated.push_back(u'\0');
  LSTATUS status = reg->SetValue(key, name, platform::reg::Sz, reinterpret_cast<const std::byte*>(terminated.data()),
                                 static_cast<std::uint32_t>(terminated.size() * 2));
  reg->CloseKey(key);
  return status == status::Success;
}

double CRegistry::ParseLeadingNumber(std::u16string_view text) {
  // The leading decimal number: blanks, sign, digits with at most one point, an exponent when
  // digits follow it. Hexadecimal, "inf" and "nan" are not numbers here, and a value too large
  // for a double reads as 0 like any text that is no number.
  auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
  std::size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) ++i;
  std::string number;
  // Only a minus sign is copied, because from_chars takes no leading plus; " +1.5mm" becomes "1.5"
  // and reads 1.5.
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    if (text[i] == u'-') number.push_back('-');
    ++i;
  }
  std::size_t digits = 0;
  for (; i < text.size() && isDigit(text[i]); ++i, ++digits) number.push_back(static_cast<char>(text[i]));
  if (i < text.size() && text[i] == u'.') {
    number.push_back('.');
    for (++i; i < text.size() && isDigit(text[i]); ++i, ++digits) number.push_back(static_cast<char>(text[i]));
  }
  // A sign or a point with no digit, such as "-" or ".", returns 0 here.
  if (digits == 0) return 0.0;
  // The exponent is kept only when digits follow it, so "2e" reads 2 and "2e3x" reads 2000.
  if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
    std::size_t j = i + 1;
    std::string exponent = "e";
    if (j < text.size() && (text[j] == u'+' || text[j] == u'-')) exponent.push_back(static_cast<char>(text[j++]));
    std::size_t expDigits = 0;
    for (; j < text.size() && isDigit(text[j]); ++j, ++expDigits) exponent.push_back(static_cast<char>(text[j]));
    if (expDigits) number += exponent;
  }
  double value = 0.0;
  // Out of range reads as 0 too: too small is 0 anyway, too large is no usable setting.
  auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  return ec == std::errc() ? value : 0.0;
}

double CRegistry::ReadReal(std::u16string_view subKey, std::u16string_view name, std::u16string_view def) {
  // The default text goes through the same parser, so a default of "72" gives 72.0, and a stored
  // text that is no number gives 0.
  return ParseLeadingNumber(ReadString(subKey, name, def));
}

bool CRegistry::WriteReal(std::u16string_view subKey, std::u16string_view name, double value) {
  return WriteString(subKey, name, text::Format(u"%g", {value}));
}

}  // namespace vellicor
