// Wire records declared once, as a list of fields, from which the struct, the checks of its
// layout and the field table that decoders walk are all generated.
//
// A record type lists its fields in an X-macro, in layout order, with no gap the compiler would
// fill (padding is declared as a Reserved field):
//
//   #define MY_RECORD_FIELDS(X)
//     X(std::uint32_t, cbSize, 1, 0, "always 8")
//     X(Reserved, reserved, 4, 4, "zero")
//
//   struct MyRecord { VELLICOR_RECORD_MEMBERS(MY_RECORD_FIELDS) };
//   VELLICOR_RECORD_LAYOUT(MyRecord, 8, MY_RECORD_FIELDS);
//
// X(type, name, count, offset, note): count is the array length (1 for a plain member, which is
// then declared without brackets), offset the byte offset in the record, note what the field
// holds. VELLICOR_RECORD_LAYOUT checks every offset, that the fields cover the record without a
// gap, and the record's size, and defines record::Layout<MyRecord>::fields.
//
// Field types: std::uint8_t, std::int32_t, std::uint32_t, double (one each), char16_t arrays
// (zero-terminated UTF-16 text, count = capacity in code units), Reserved arrays (zero, not
// decoded), and any record type that has a layout itself (decoded as a nested object).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

namespace vellicor::record {

// Bytes that are sent as zero and carry nothing.
enum class Reserved : std::uint8_t {};

enum class FieldKind : std::uint8_t { U8, I32, U32, F64, Text, Reserved, Record };

struct Field {
  std::string_view name;
  std::size_t offset;  // bytes from the start of the record
  std::size_t count;   // array length; Text: capacity in code units, terminator included
  std::size_t size;    // bytes
  FieldKind kind;
  std::span<const Field> nested;  // Record: the fields of the nested record
  std::string_view note;
};

// Specialised by VELLICOR_RECORD_LAYOUT with `static constexpr Field fields[]`.
template <class Record>
struct Layout {};

template <class T>
concept HasLayout = requires { Layout<T>::fields; };

namespace detail {

template <class T, std::size_t N>
struct Storage {
  using type = T[N];
};
template <class T>
struct Storage<T, 1> {
  using type = T;
};

template <class T, std::size_t N>
consteval FieldKind KindOf() {
  if constexpr (std::is_same_v<T, char16_t>) {
    static_assert(N > 1, "text needs room for its terminator");
    return FieldKind::Text;
  } else if constexpr (std::is_same_v<T, Reserved>) {
    return FieldKind::Reserved;
  } else {
    static_assert(N == 1, "arrays are text or reserved bytes only");
    if constexpr (std::is_same_v<T, std::uint8_t>) return FieldKind::U8;
    else if constexpr (std::is_same_v<T, std::int32_t>) return FieldKind::I32;
    else if constexpr (std::is_same_v<T, std::uint32_t>) return FieldKind::U32;
    else if constexpr (std::is_same_v<T, double>) return FieldKind::F64;
    else {
      static_assert(HasLayout<T>, "a field type the decoders do not know");
      return FieldKind::Record;
    }
  }
}

template <class T>
consteval std::span<const Field> NestedOf() {
  if constexpr (HasLayout<T>) return Layout<T>::fields;
  else return {};
}

// True when the fields follow each other with no gap or overlap and end at `size`.
consteval bool Covers(std::span<const Field> fields, std::size_t size) {
  std::size_t end = 0;
  for (const Field& f : fields) {
    if (f.offset != end) return false;
    end += f.size;
  }
  return end == size;
}

}  // namespace detail

template <class T, std::size_t N>
using Storage = typename detail::Storage<T, N>::type;

}  // namespace vellicor::record

#define VELLICOR_RECORD_MEMBER_(type, name, count, offset, note) ::vellicor::record::Storage<type, count> name;

#define VELLICOR_RECORD_FIELD_(type, name, count, offset, note)                                              \
  ::vellicor::record::Field{#name,                                                                           \
                            offset,                                                                          \
                            count,                                                                           \
                            sizeof(type) * (count),                                                          \
                            ::vellicor::record::detail::KindOf<type, count>(),                               \
                            ::vellicor::record::detail::NestedOf<type>(),                                    \
                            note},

#define VELLICOR_RECORD_OFFSET_CHECK_(type, name, count, offset, note) \
  static_assert(offsetof(R, name) == (offset), "field " #name " must lie at byte " #offset);

// The data members of a record, inside its struct.
#define VELLICOR_RECORD_MEMBERS(FIELDS) FIELDS(VELLICOR_RECORD_MEMBER_)

// The layout checks and field table of a record; at namespace scope of the record's namespace,
// or one enclosing it.
#define VELLICOR_RECORD_LAYOUT(Record, Size, FIELDS)                                              \
  template <>                                                                                     \
  struct vellicor::record::Layout<Record> {                                                       \
    using R = Record;                                                                             \
    static constexpr std::size_t size = Size;                                                     \
    static constexpr ::vellicor::record::Field fields[] = {FIELDS(VELLICOR_RECORD_FIELD_)};       \
    FIELDS(VELLICOR_RECORD_OFFSET_CHECK_)                                                         \
  };                                                                                              \
  static_assert(sizeof(Record) == (Size), #Record " must be " #Size " bytes");                   \
  static_assert(::vellicor::record::detail::Covers(::vellicor::record::Layout<Record>::fields, Size), \
                #Record ": the fields must follow each other with no gap and fill the record")
