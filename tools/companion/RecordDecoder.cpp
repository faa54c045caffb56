#include "tools/companion/RecordDecoder.h"

#include <cstring>
#include <string_view>

#include "import/CellRecord.h"
#include "tools/companion/Json.h"

namespace vellicor::companion {

namespace {

template <typename T>
T Read(std::span<const std::byte> data, std::size_t offset) {
  T v;
  std::memcpy(&v, data.data() + offset, sizeof v);
  return v;
}

std::u16string ReadText(std::span<const std::byte> data, std::size_t offset, std::size_t capacity) {
  std::u16string text;
  for (std::size_t i = 0; i < capacity; ++i) {
    auto c = Read<char16_t>(data, offset + 2 * i);
    if (c == 0) break;
    text.push_back(c);
  }
  return text;
}

JsonObject Line(std::span<const std::byte> data, std::size_t offset, bool withFlag) {
  JsonObject o;
  o.Add("lineStyle", std::int64_t{Read<std::int32_t>(data, offset)});
  o.Add("weight", std::int64_t{Read<std::int32_t>(data, offset + 4)});
  o.Add("color", std::int64_t{Read<std::int32_t>(data, offset + 8)});
  if (withFlag) o.Add("fromCondition", std::int64_t{Read<std::uint8_t>(data, offset + 12)});
  return o;
}

}  // namespace

std::string DecodeTableSize(std::int64_t rows, std::int64_t columns) {
  return JsonObject().Add("message", "MSG_TABLE_SIZE").Add("rows", rows).Add("columns", columns).Text();
}

std::string DecodeStatus(std::int64_t code) {
  return JsonObject().Add("message", "MSG_IMPORT_STATUS").Add("code", code).Text();
}

std::string DecodeCopyData(std::span<const std::byte> data, bool raw) {
  JsonObject o;
  o.Add("message", "WM_COPYDATA");
  if (data.size() == CellRecord::kSize) {
    o.Add("record", "CellRecord");
    o.Add("cbData", static_cast<std::int64_t>(data.size()));
    for (const RecordField& f : CellRecordFields()) {
      switch (f.type) {
        case FieldType::U32: o.Add(f.name, std::int64_t{Read<std::uint32_t>(data, f.offset)}); break;
        case FieldType::I32: o.Add(f.name, std::int64_t{Read<std::int32_t>(data, f.offset)}); break;
        case FieldType::F64: o.Add(f.name, Read<double>(data, f.offset)); break;
        case FieldType::U8: o.Add(f.name, std::int64_t{Read<std::uint8_t>(data, f.offset)}); break;
        case FieldType::Edge: o.AddObject(f.name, Line(data, f.offset, true)); break;
        case FieldType::Diagonal: o.AddObject(f.name, Line(data, f.offset, false)); break;
        case FieldType::Text: o.AddUtf16(f.name, ReadText(data, f.offset, f.capacity)); break;
      }
    }
  } else {
    o.Add("record", "unknown");
    o.Add("cbData", static_cast<std::int64_t>(data.size()));
  }
  if (raw) o.Add("raw", Base64(data.data(), data.size()));
  return o.Text();
}

}  // namespace vellicor::companion
