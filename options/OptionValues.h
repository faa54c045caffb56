// Every persistent setting of the add-in: value name, key, type and default, declared once.
// Other code names a setting by its value name through this table.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vellicor::options {

inline constexpr std::u16string_view kMakerFolder = u"Zemtra";
inline constexpr std::u16string_view kProductKey = u"Vellicor";
// "%s\CurrentOptions" filled with the product key: the per-table option set.
std::u16string CurrentTableKey();

enum class KeyKind : std::uint8_t {
  Product,         // always the product key
  Option,          // the option key chosen by the mode rules below
  InsertionPoint,  // loaded from the product key, stored into the option key (see the Other page)
};
enum class ValueType : std::uint8_t { Dword, String, Real };  // Real: REG_SZ written with "%g"

struct OptionValue {
  std::u16string_view name;
  KeyKind key;
  ValueType type;
  std::int32_t dwordDefault;        // for Dword
  std::u16string_view textDefault;  // for String and Real
};

std::span<const OptionValue> AllOptionValues();
// The entry of a value name (case-insensitive), if the name is one of the add-in's settings.
const OptionValue* FindOptionValue(std::u16string_view name);

// Bits of ImportObj.
enum ImportObjBits : std::int32_t {
  kImportBorder = 1,
  kImportText = 2,
  kImportPattern = 4,
  kImportShading = 8,
  kImportAutoShape = 16,  // the import reads the sheet's drawing objects only with this bit
  kImportPicture = 32,
  kImportChart = 64,
  kImportMaskText = 128,
  kImportFormControl = 256,
  kImportWhiteBorder = 512,
  kImportWhiteShading = 1024,
};

// The option key of an import: the current-table key in mode 2, and in mode 1 unless the
// companion asked for the global options; the product key otherwise.
std::u16string ImportOptionKey(std::int32_t funcState, std::int32_t useGlobalOption);
// The option key of the options sheet and its dialogs: the current-table key only in mode 1
// without global options.
std::u16string SheetOptionKey(std::int32_t funcState, std::int32_t useGlobalOption);

// Reads a setting from the registry by its table entry and the key the caller chose.
std::int32_t ReadDwordOption(std::u16string_view name, std::u16string_view key);
std::u16string ReadStringOption(std::u16string_view name, std::u16string_view key);
// The import's rule for the product key's mode values, read afresh.
std::int32_t ReadFuncState();
std::int32_t ReadUseGlobalOption();

}  // namespace vellicor::options
