// The record in which one drawing object travels to the companion: 5,072 bytes, little-endian,
// sent as the data of one WM_COPYDATA message (the length tells it apart from a cell record).
// Lengths are in points, angles in degrees, colours 0x00BBGGRR, three-state flags -1 true and 0
// false; strings are zero-terminated UTF-16 in fixed arrays (capacity in code units, terminator
// included).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "base/text/Utf16.h"
#include "import/RecordFields.h"

namespace vellicor {

// Bytes() hands out the struct's own memory, so each int32 and double goes out in host byte order.
// This assertion stops the build on a big-endian target instead of letting it send swapped values.
static_assert(std::endian::native == std::endian::little, "records are sent as they lie in memory");

// Each row gives type, name, element count, byte offset and a note, and the offsets run without
// gaps. picturePath starts at 198 and takes 260 × 2 = 520 bytes, ending at 718 where fontName
// begins; text at 974 takes 4096 bytes, and reserved1 fills 5070 and 5071 for a total of 5072.
// Moving or resizing one field shifts every later offset and kSize, and the receiving side sees
// only bytes at these places.
#define VELLICOR_SHAPE_RECORD_FIELDS(X)                                                               \
  X(std::int32_t, cbSize, 1, 0, "always 5072")                                                        \
  X(record::Reserved, reserved0, 4, 4, "zero")                                                        \
  X(double, left, 1, 8, "Shape.Left minus range Left, points")                                        \
  X(double, top, 1, 16, "Shape.Top minus range Top, points")                                          \
  X(double, width, 1, 24, "Shape.Width, points")                                                      \
  X(double, height, 1, 32, "Shape.Height, points")                                                    \
  X(double, rotation, 1, 40, "Shape.Rotation with its sign inverted, degrees")                        \
  X(double, fontSize, 1, 48, "size of the first character, points")                                  \
  X(double, lineWeight, 1, 56, "LineFormat.Weight, points")                                           \
  X(double, lineTransparency, 1, 64, "LineFormat.Transparency, 0 to 1")                               \
  X(double, fillTransparency, 1, 72, "FillFormat.Transparency, 0 to 1")                               \
  X(double, adjust1, 1, 80, "first adjustment value")                                                 \
  X(double, adjust2, 1, 88, "second adjustment value")                                                \
  X(std::int32_t, lineVisible, 1, 96, "LineFormat.Visible, three-state")                              \
  X(std::int32_t, lineColor, 1, 100, "LineFormat.ForeColor.RGB")                                      \
  X(std::int32_t, dashStyle, 1, 104, "LineFormat.DashStyle")                                          \
  X(std::int32_t, beginArrowStyle, 1, 108, "LineFormat.BeginArrowheadStyle")                          \
  X(std::int32_t, beginArrowLength, 1, 112, "LineFormat.BeginArrowheadLength")                        \
  X(std::int32_t, beginArrowWidth, 1, 116, "LineFormat.BeginArrowheadWidth")                          \
  X(std::int32_t, endArrowStyle, 1, 120, "LineFormat.EndArrowheadStyle")                              \
  X(std::int32_t, endArrowLength, 1, 124, "LineFormat.EndArrowheadLength")                            \
  X(std::int32_t, endArrowWidth, 1, 128, "LineFormat.EndArrowheadWidth")                              \
  X(std::int32_t, fillColor, 1, 132, "FillFormat.ForeColor.RGB")                                      \
  X(std::int32_t, fillVisible, 1, 136, "FillFormat.Visible, three-state")                             \
  X(std::int32_t, flipV, 1, 140, "Shape.VerticalFlip, three-state")                                   \
  X(std::int32_t, flipH, 1, 144, "Shape.HorizontalFlip, three-state")                                 \
  X(std::int32_t, shapeType, 1, 148, "Shape.Type")                                                    \
  X(std::int32_t, autoShapeType, 1, 152, "Shape.AutoShapeType, -2 mixed")                             \
  X(std::int32_t, controlType, 1, 156, "form control kind, 13 for a list box")                        \
  X(std::int32_t, controlValue, 1, 160, "form control value; text orientation of text shapes")        \
  X(std::int32_t, controlMax, 1, 164, "scroll bar maximum")                                           \
  X(std::int32_t, controlMin, 1, 168, "scroll bar minimum")                                           \
  X(std::int32_t, horzAlign, 1, 172, "TextFrame.HorizontalAlignment")                                 \
  X(std::int32_t, vertAlign, 1, 176, "TextFrame.VerticalAlignment")                                   \
  X(std::int32_t, underline, 1, 180, "Font.Underline of the first character")                         \
  X(std::int32_t, fontColor, 1, 184, "Font.Color of the first character")                             \
  X(std::int32_t, isConnector, 1, 188, "Shape.Connector, three-state")                                \
  X(std::int32_t, connectorType, 1, 192, "ConnectorFormat.Type: 1 straight, 2 elbow, 3 curved")       \
  X(std::uint8_t, bold, 1, 196, "1 when the first character is bold")                                 \
  X(std::uint8_t, italic, 1, 197, "1 when the first character is italic")                             \
  X(char16_t, picturePath, 260, 198, "full path of the picture file written for the object")          \
  X(char16_t, fontName, 128, 718, "font name of the first character")                                 \
  X(char16_t, text, 2048, 974, "plain text with line feeds, or MText")                                \
  X(record::Reserved, reserved1, 2, 5070, "zero")

// Its bytes are the message and nothing is serialised field by field, so sizeof must equal kSize
// and each member must sit at its listed offset.
struct ShapeRecord {
  // The value cbSize carries, and the byte count of the whole record that Bytes() hands out.
  static constexpr std::int32_t kSize = 5072;

  // The members come from the field table, so a field is added, moved or resized there and not in
  // this struct body.
  VELLICOR_RECORD_MEMBERS(VELLICOR_SHAPE_RECORD_FIELDS)

  // Clears every byte and sets the size.
  void Reset() {
    // Zeroing the whole object also clears both reserved fields and empties every string field,
    // since a zero first unit is the terminator. Call it before filling the record for the next
    // object, so nothing of the previous one is sent.
    std::memset(this, 0, sizeof *this);
    // Set after the memset, which would otherwise leave it 0.
    cbSize = kSize;
  }
  // A view of the record itself, not a copy. It is valid only while this record lives, and a
  // change made to the record after the call shows in the bytes; its length is sizeof, 5072.
  std::span<const std::byte> Bytes() const { return {reinterpret_cast<const std::byte*>(this), sizeof *this}; }
};
// Takes kSize and the same table as the members, so the declared size, the offsets and the struct
// all come from one source.
VELLICOR_RECORD_LAYOUT(ShapeRecord, ShapeRecord::kSize, VELLICOR_SHAPE_RECORD_FIELDS);

// Copies text into one of the record's fixed strings: at most capacity - 1 units (2047 for the
// text, 259 for the picture path, 127 for the font name), never half a surrogate pair, and the
// rest of the field zeroed. Returns the number of units copied.
template <std::size_t N>
std::size_t SetField(char16_t (&field)[N], std::u16string_view value) {
  // N comes from the array type, so the capacity passed can never differ from the field's real
  // size, and a field passed through a pointer would not compile.
  return text::CopyToField(field, N, value);
}

}  // namespace vellicor
