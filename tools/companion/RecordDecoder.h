// Decodes what the add-in sends the companion into JSON objects: the two framing messages and
// every record of WM_COPYDATA, each field under its name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace vellicor::companion {

std::string DecodeTableSize(std::int64_t rows, std::int64_t columns);
std::string DecodeStatus(std::int64_t code);
// A data block: 13,320 bytes decode as a cell record, 5,072 bytes as a drawing-object record;
// other sizes are named by size only.
// With `raw`, the object also carries the received bytes in base64.
std::string DecodeCopyData(std::span<const std::byte> data, bool raw);
// The same line appended to `out`: a caller that reuses its buffer decodes without allocating.
void AppendCopyData(std::string& out, std::span<const std::byte> data, bool raw);

}  // namespace vellicor::companion
