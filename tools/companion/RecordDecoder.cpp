#include "tools/companion/RecordDecoder.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string>
#include <vector>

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

// How a record's line is written: every field but the reserved bytes as `"name":value`, separated
// by commas, a nested record as an object of its own fields. The names, commas and braces are the
// same in every line, so they are put together once per record type, each run of them with the
// value it leads to; a line is then those runs copied and the values written between them.
constexpr std::size_t kLeadRoom = 48;    // a lead up to this long is copied as one block
constexpr std::size_t kNumberRoom = 24;  // the text of any integer field

struct Step {
  std::string lead;  // the text before the value: `,"name":`, with any braces
  record::FieldKind kind = record::FieldKind::Reserved;  // Reserved: no value (the closing text)
  std::size_t offset = 0;                                // of the value, from the record's start
  std::size_t count = 0;                                 // Text: capacity in code units
  std::array<char, kLeadRoom> block{};                   // the lead, when it fits, padded
};

void Plan(std::vector<Step>& steps, std::string& pending, std::span<const record::Field> fields, std::size_t base,
          bool first) {
  for (const record::Field& f : fields) {
    if (f.kind == record::FieldKind::Reserved) continue;
    if (!first) pending += ',';
    first = false;
    pending += '"';
    pending += f.name;
    pending += "\":";
    if (f.kind == record::FieldKind::Record) {
      pending += '{';
      Plan(steps, pending, f.nested, base + f.offset, true);
      pending += '}';
      continue;
    }
    steps.push_back({std::move(pending), f.kind, base + f.offset, f.count});
    pending.clear();
  }
}

std::vector<Step> PlanOf(std::span<const record::Field> fields) {
  std::vector<Step> steps;
  std::string pending;
  Plan(steps, pending, fields, 0, false);
  steps.push_back({std::move(pending), record::FieldKind::Reserved, 0, 0});
  for (Step& s : steps)
    if (s.lead.size() <= kLeadRoom) std::copy(s.lead.begin(), s.lead.end(), s.block.begin());
  return steps;
}

template <class Record>
const std::vector<Step>& PlanFor() {
  static const std::vector<Step> steps = PlanOf(record::Layout<Record>::fields);
  return steps;
}

template <typename T>
char* PutInteger(char* p, const std::byte* at) {
  return std::to_chars(p, p + kNumberRoom, Read<T>(at)).ptr;
}

void WriteFields(JsonWriter& w, const std::vector<Step>& steps, const std::byte* record) {
  for (const Step& s : steps) {
    char* p;
    if (s.lead.size() <= kLeadRoom) {
      p = w.Reserve(kLeadRoom + kNumberRoom);
      std::memcpy(p, s.block.data(), kLeadRoom);
      p += s.lead.size();
    } else {
      w.Raw(s.lead);
      p = w.Reserve(kNumberRoom);
    }
    const std::byte* at = record + s.offset;
    switch (s.kind) {
      case record::FieldKind::U8: w.Advance(PutInteger<std::uint8_t>(p, at)); break;
      case record::FieldKind::I32: w.Advance(PutInteger<std::int32_t>(p, at)); break;
      case record::FieldKind::U32: w.Advance(PutInteger<std::uint32_t>(p, at)); break;
      case record::FieldKind::F64:
        w.Advance(p);
        w.Number(Read<double>(at));
        break;
      case record::FieldKind::Text:
        if (Read<char16_t>(at) == 0) {  // most text fields are empty
          *p++ = '"';
          *p++ = '"';
          w.Advance(p);
        } else {
          w.Advance(p);
          w.StringFromBytes(at, s.count);
        }
        break;
      case record::FieldKind::Record: case record::FieldKind::Reserved: w.Advance(p); break;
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
  const std::vector<Step>* steps = nullptr;
  std::string_view head = R"({"message":"WM_COPYDATA","record":"unknown","cbData":)";
  if (data.size() == CellRecord::kSize) {
    steps = &PlanFor<CellRecord>();
    head = R"({"message":"WM_COPYDATA","record":"CellRecord","cbData":)";
  } else if (data.size() == static_cast<std::size_t>(ShapeRecord::kSize)) {
    steps = &PlanFor<ShapeRecord>();
    head = R"({"message":"WM_COPYDATA","record":"ShapeRecord","cbData":)";
  }
  w.Raw(head);
  w.Number(static_cast<std::int64_t>(data.size()));
  if (steps) WriteFields(w, *steps, data.data());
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
