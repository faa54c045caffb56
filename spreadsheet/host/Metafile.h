// The Windows metafile (WMF) that the stand-in host puts on the clipboard when it copies a
// drawing object: the object's outline and fill drawn with standard records.
#pragma once

#include <cstdint>
#include <vector>

#include "spreadsheet/host/ByteFields.h"
#include "spreadsheet/model/Drawing.h"

namespace vellicor::standin::wmf {

// META_HEADER, little-endian; sizes in 16-bit words.
inline constexpr bytes::Field kHeader[] = {
    {"Type", 0, 2},             // 1: memory metafile
    {"HeaderSize", 2, 2},       // 9 words
    {"Version", 4, 2},          // 0x0300
    {"Size", 6, 4},             // the whole metafile, words
    {"NumberOfObjects", 10, 2}, // the most objects alive at once
    {"MaxRecord", 12, 4},       // the largest record, words
    {"NumberOfMembers", 16, 2}, // 0
};
static_assert(bytes::Covers(kHeader, 18));

// Every record starts with its size (words, this head included) and its function.
inline constexpr bytes::Field kRecordHead[] = {{"RecordSize", 0, 4}, {"RecordFunction", 4, 2}};
static_assert(bytes::Covers(kRecordHead, 6));

// LogPen of META_CREATEPENINDIRECT.
inline constexpr bytes::Field kLogPen[] = {
    {"PenStyle", 0, 2}, {"WidthX", 2, 2}, {"WidthY", 4, 2}, {"ColorRef", 6, 4}};
static_assert(bytes::Covers(kLogPen, 10));

// LogBrush of META_CREATEBRUSHINDIRECT.
inline constexpr bytes::Field kLogBrush[] = {{"BrushStyle", 0, 2}, {"ColorRef", 2, 4}, {"BrushHatch", 6, 2}};
static_assert(bytes::Covers(kLogBrush, 8));

// Record functions.
enum Function : std::uint16_t {
  META_EOF = 0x0000,
  META_SETWINDOWORG = 0x020B,
  META_SETWINDOWEXT = 0x020C,
  META_SELECTOBJECT = 0x012D,
  META_DELETEOBJECT = 0x01F0,
  META_CREATEPENINDIRECT = 0x02FA,
  META_CREATEBRUSHINDIRECT = 0x02FC,
  META_POLYGON = 0x0324,
  META_POLYLINE = 0x0325,
  META_ELLIPSE = 0x0418,
  META_RECTANGLE = 0x041B,
  META_ROUNDRECT = 0x061C,
};

constexpr std::int32_t MM_ANISOTROPIC = 8;

// A metafile picture as the clipboard's metafile-picture format holds it.
struct Picture {
  std::vector<std::uint8_t> bytes;  // the metafile, header first
  std::int32_t mapMode = MM_ANISOTROPIC;
  std::int32_t xExt = 0, yExt = 0;  // the picture's size, 0.01 mm
};

// The object (a group: each of its members) drawn in a picture of its own size: its outline
// with its line (solid, dashed or none; weight; colour) and its inside with its fill.
Picture Draw(const model::DrawingObject& object);

}  // namespace vellicor::standin::wmf
