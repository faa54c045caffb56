#include "tools/companion/RecordDecoder.h"

#include <cstring>

#include "drawing/ShapeRecord.h"
#include "import/CellRecord.h"
#include "import/RecordFields.h"
#include "tools/companion/Json.h"

namespace vellicor::companion {

namespace {

template <typename T>
T Read(const std::byte* at) {
  T v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

// Every field but the reserved bytes, as `"name":value` pairs separated by commas; a nested record
// is an object of its own fields.
void WriteFields(JsonWriter& w, std::span<const record::Field> fields, const std::byte* record, bool first) {
  for (const record::Field& f : fields) {
    if (f.kind == record::FieldKind::Reserved) continue;
    w.Key(f.name, first);
    first = false;
    const std::byte* at = record + f.offset;
    switch (f.kind) {
      case record::FieldKind::U8: w.Number(std::int64_t{Read<std::uint8_t>(at)}); break;
      case record::FieldKind::I32: w.Number(std::int64_t{Read<std::int32_t>(at)}); break;
      case record::FieldKind::U32: w.Number(std::int64_t{Read<std::uint32_t>(at)}); break;
      case record::FieldKind::F64: w.Number(Read<double>(at)); break;
      case record::FieldKind::Text: w.StringFromBytes(at, f.count); break;
      case record::FieldKind::Record:
        w.Raw('{');
        WriteFields(w, f.nested, at, true);
        w.Raw('}');
        break;
      case record::FieldKind::Reserved: break;
    }
  }
}

}  // namespace

std::string DecodeTableSize(std::int64_t rows, std::int64_t columns) {
  return JsonObject().Add("message", "MSG_TABLE_SIZE").Add("rows", rows).Add("columns", columns).Text();
}

std::string DecodeStatus(std::int64_t code) {
  return JsonObject().Add("message", "MSG_IMPORT_STATUS").Add("code", code).Text();
}

void AppendCopyData(std::string& out, std::span<const std::byte> data, bool raw) {
  JsonWriter w(out);
  // The companion tells the records apart by their length alone.
  std::span<const record::Field> fields;
  std::string_view head = R"({"message":"WM_COPYDATA","record":"unknown","cbData":)";
  if (data.size() == CellRecord::kSize) {
    fields = record::Layout<CellRecord>::fields;
    head = R"({"message":"WM_COPYDATA","record":"CellRecord","cbData":)";
  } else if (data.size() == static_cast<std::size_t>(ShapeRecord::kSize)) {
    fields = record::Layout<ShapeRecord>::fields;
    head = R"({"message":"WM_COPYDATA","record":"ShapeRecord","cbData":)";
  }
  w.Raw(head);
  w.Number(static_cast<std::int64_t>(data.size()));
  if (!fields.empty()) WriteFields(w, fields, data.data(), false);
  if (raw) {
    w.Raw(std::string_view(R"(,"raw":")"));
    w.Base64(data.data(), data.size());
    w.Raw('"');
  }
  w.Raw('}');
}

std::string DecodeCopyData(std::span<const std::byte> data, bool raw) {
  std::string out;
  AppendCopyData(out, data, raw);
  return out;
}

}  // namespace vellicor::companion
