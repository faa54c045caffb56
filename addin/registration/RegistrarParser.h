// The registrar script language (the .rgs form of the COM registrar): hive blocks of nested keys,
// each key with an optional default value, named values ("val"), and the removal markers
// ForceRemove and NoRemove.
//
//   HKCR
//   {
//     NoRemove CLSID
//     {
//       ForceRemove {87FCAF06-...} = s 'Vellicor2025 Class'
//       {
//         InprocServer32 = s '%MODULE%'
//         {
//           val ThreadingModel = s 'Apartment'
//         }
//       }
//     }
//   }
//
// Tokens are separated by white space; a quoted text is '...' with '' for one quote. Values are
// s (REG_SZ) or d (REG_DWORD, decimal or 0x hex). Keywords ignore case.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/Registry.h"

namespace vellicor::registration {

struct ScriptValue {
  std::u16string name;  // empty: the key's default value
  std::uint32_t type = platform::reg::Sz;
  std::u16string text;  // REG_SZ
  std::uint32_t number = 0;  // REG_DWORD
};

enum class KeyMarker : std::uint8_t { None, ForceRemove, NoRemove };

struct ScriptKey {
  std::u16string name;
  KeyMarker marker = KeyMarker::None;
  std::optional<ScriptValue> defaultValue;
  std::vector<ScriptValue> values;  // "val" entries, in script order
  std::vector<ScriptKey> keys;      // subkeys, in script order
};

struct ScriptHive {
  platform::RegKey hive = 0;
  std::vector<ScriptKey> keys;
};

struct Script {
  std::vector<ScriptHive> hives;
};

// A refused script: the line (1-based) and what was wrong.
struct ScriptError {
  std::size_t line = 0;
  std::u16string message;
};

// Limits that keep a hostile or broken script in bounded memory.
constexpr std::size_t kMaxScriptLength = 64 * 1024;  // characters, after replacement
constexpr std::size_t kMaxKeyDepth = 32;

// A replacement variable: %NAME% inside a quoted text.
struct Replacement {
  std::u16string_view name;   // compared ignoring case, for example u"MODULE"
  std::u16string_view value;  // for example the library's full path
};

// Replaces each %NAME% inside quoted texts with its value, a single quote written doubled so
// that it reads back as one; %% is one %. A variable outside a quoted text, an unknown name or
// an unclosed % is refused: the values cannot change the script's structure.
std::variant<std::u16string, ScriptError> ExpandReplacements(std::u16string_view script,
                                                             std::span<const Replacement> replacements);

std::variant<Script, ScriptError> ParseScript(std::u16string_view script);

}  // namespace vellicor::registration
