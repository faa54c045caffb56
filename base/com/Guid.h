// A GUID with the memory layout of the Windows GUID (Data1..Data4), so the Windows layer can
// copy one into the other; written and parsed in registry form "{87FCAF06-B162-41D8-9E69-...}".
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vellicor {

struct Guid {
  std::uint32_t data1 = 0;
  std::uint16_t data2 = 0;
  std::uint16_t data3 = 0;
  std::array<std::uint8_t, 8> data4{};

  friend constexpr bool operator==(const Guid&, const Guid&) = default;

  // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (braces required, either letter case); nothing for
  // any other text.
  static constexpr std::optional<Guid> Parse(std::u16string_view text);
  // Upper-case registry form with braces.
  std::u16string ToString() const;
};

constexpr std::optional<Guid> Guid::Parse(std::u16string_view t) {
  if (t.size() != 38 || t[0] != u'{' || t[37] != u'}' || t[9] != u'-' || t[14] != u'-' || t[19] != u'-' ||
      t[24] != u'-')
    return std::nullopt;
  auto hex = [&](std::size_t pos, std::size_t count, std::uint64_t& out) {
    out = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
      char16_t c = t[i];
      int v = c >= u'0' && c <= u'9' ? c - u'0' : c >= u'a' && c <= u'f' ? c - u'a' + 10 : c >= u'A' && c <= u'F' ? c - u'A' + 10 : -1;
      if (v < 0) return false;
      out = out * 16 + static_cast<std::uint64_t>(v);
    }
    return true;
  };
  Guid g;
  std::uint64_t v = 0;
  if (!hex(1, 8, v)) return std::nullopt;
  g.data1 = static_cast<std::uint32_t>(v);
  if (!hex(10, 4, v)) return std::nullopt;
  g.data2 = static_cast<std::uint16_t>(v);
  if (!hex(15, 4, v)) return std::nullopt;
  g.data3 = static_cast<std::uint16_t>(v);
  constexpr std::size_t kPos[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (std::size_t i = 0; i < 8; ++i) {
    if (!hex(kPos[i], 2, v)) return std::nullopt;
    g.data4[i] = static_cast<std::uint8_t>(v);
  }
  return g;
}

// A GUID literal checked at compile time.
consteval Guid MakeGuid(std::u16string_view text) {
  auto g = Guid::Parse(text);
  if (!g) throw "malformed GUID literal";
  return *g;
}

}  // namespace vellicor
