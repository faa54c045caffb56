// The registry export text ("Windows Registry Editor Version 5.00"), both ways, over a
// RegistryTree. Written as UTF-16LE with a byte-order mark and CRLF line ends; read from that or
// from UTF-8 (with or without a byte-order mark). Any value type and raw bytes survive a round
// trip unchanged: data that the plain "text" or dword: forms cannot carry exactly is written as
// a hex(N): list.
//
// Reading refuses what it does not understand instead of guessing, since the store that uses it
// must never run on a half-read tree. Key deletion lines ([-KEY]) are refused for the same
// reason; "Name"=- removes a value set earlier in the same file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/sim/RegistryTree.h"

namespace vellicor::platform::sim {

constexpr std::size_t kRegFileMaxBytes = 16u * 1024u * 1024u;  // whole file, in bytes
constexpr std::size_t kRegMaxKeyNameLength = 255;              // one key name, in UTF-16 units
constexpr std::size_t kRegMaxValueNameLength = 16383;          // one value name, in UTF-16 units
constexpr std::size_t kRegMaxKeyDepth = 512;                   // keys below the hive
// Keys and values together: without it a file of tiny keys would cost some 20 times its size.
constexpr std::size_t kRegMaxEntries = 131072;

struct RegFileStatus {
  bool ok = true;
  std::size_t line = 0;  // 1-based line of a reading fault; 0 when the fault has no line
  std::string error;     // UTF-8, starting with "line N: " when `line` is set

  explicit operator bool() const { return ok; }
};

// Parses export text (raw file bytes). On success replaces `tree`; on failure leaves it as it
// was. Memory use stays within a fixed multiple of kRegFileMaxBytes whatever the file says.
RegFileStatus ParseRegFile(std::string_view bytes, RegistryTree& tree);

// Writes the whole tree as export bytes: the header, then every key (empty ones included,
// parents before children) with its values. Fails, leaving `bytes` empty, for a tree that the
// parser would refuse (over-long or unwritable names, too deep, too many entries, output too
// large), so that a written file can always be read back.
RegFileStatus FormatRegFile(const RegistryTree& tree, std::string& bytes);

}  // namespace vellicor::platform::sim
