/*
 * Pins the binary layout of ShapeRecord and how the companion tool decodes it. FullRecord fills
 * every field with distinct values. One test compares Bytes() with a hand-written byte image, one
 * checks that Reset zeroes all but the leading size, and one checks the limits of the fixed UTF-16
 * string fields through SetField. The JSON tests pass Bytes() to companion::DecodeCopyData and
 * check field names, values and the optional raw dump. Each record here is Reset before its fields
 * are set, so every byte left untouched is zero.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "drawing/ShapeRecord.h"
#include "tools/companion/RecordDecoder.h"

namespace vellicor {
namespace {

// Builds the record shared by the byte-image and JSON tests. Reset comes first, so every byte not
// set below, reserved ones included, is zero and the image can leave it out. Flags use -1, which
// shows up in the image as ffffffff.
ShapeRecord FullRecord() {
  ShapeRecord r;
  r.Reset();
  r.left = 0.1;
  r.top = -2;
  r.width = 48;
  r.height = 15.75;
  r.rotation = -30;
  r.fontSize = 11;
  r.lineWeight = 0.75;
  r.lineTransparency = 0.5;
  r.fillTransparency = 0.25;
  r.adjust1 = 0.16667;
  r.adjust2 = 1;
  r.lineVisible = -1;
  r.lineColor = 0x112233;
  r.dashStyle = 4;
  r.beginArrowStyle = 1;
  r.beginArrowLength = 2;
  r.beginArrowWidth = 3;
  r.endArrowStyle = 4;
  r.endArrowLength = 5;
  r.endArrowWidth = 6;
  r.fillColor = 0xFFFFFF;
  r.fillVisible = -1;
  r.flipV = -1;
  r.flipH = 0;
  r.shapeType = 13;
  r.autoShapeType = -2;
  r.controlType = 13;
  r.controlValue = -4146;
  r.controlMax = 100;
  r.controlMin = 7;
  r.horzAlign = -4108;
  r.vertAlign = -4160;
  r.underline = -4142;
  r.fontColor = 0xABCDEF;
  r.isConnector = -1;
  r.connectorType = 2;
  r.bold = 1;
  r.italic = 1;
  // SetField copies into fixed char16_t arrays, and their contents appear in the image as UTF-16LE
  // code units: C at offset 198 is the bytes 43 00.
  SetField(r.picturePath, u"C:\\P\\a.png");
  SetField(r.fontName, u"Calibri");
  SetField(r.text, u"Hi\n!");
  return r;
}

// The wire image of a record with every field set, written out by hand (little-endian).
TEST(ShapeRecord, FullRecordMatchesItsByteImage) {
  // One run of bytes starting at a byte offset. The hex string holds two digits per byte, so n
  // characters cover n/2 bytes.
  struct Run {
    std::size_t offset;
    const char* hex;  // trailing zero bytes left out
  };
  // The offsets give the layout: the size at 0, eleven doubles from 8 to 95, 4-byte integers from
  // 96 to 195, one byte each for bold and italic at 196 and 197, then strings at 198, 718 and 974.
  // The string gaps are 520 bytes (260 units, picturePath) and 256 bytes (128 units, fontName),
  // matching the capacities tested below.
  static const Run kImage[] = {
      {0, "d013"},                                    // cbSize 5072
      {8, "9a9999999999b93f"},                        // left 0.1
      {16, "00000000000000c0"},                       // top -2
      {24, "0000000000004840"},                       // width 48
      {32, "0000000000802f40"},                       // height 15.75
      {40, "0000000000003ec0"},                       // rotation -30
      {48, "0000000000002640"},                       // fontSize 11
      {56, "000000000000e83f"},                       // lineWeight 0.75
      {64, "000000000000e03f"},                       // lineTransparency 0.5
      {72, "000000000000d03f"},                       // fillTransparency 0.25
      {80, "85b69c4b7155c53f"},                        // adjust1 0.16667
      {88, "000000000000f03f"},                       // adjust2 1
      {96, "ffffffff"},                               // lineVisible
      {100, "332211"},                                // lineColor
      {104, "04"},                                    // dashStyle
      {108, "01"}, {112, "02"}, {116, "03"},          // begin arrow style, length, width
      {120, "04"}, {124, "05"}, {128, "06"},          // end arrow style, length, width
      {132, "ffffff"},                                // fillColor
      {136, "ffffffff"},                              // fillVisible
      {140, "ffffffff"},                              // flipV
      {148, "0d"},                                    // shapeType
      {152, "feffffff"},                              // autoShapeType
      {156, "0d"},                                    // controlType
      {160, "ceefffff"},                              // controlValue -4146
      {164, "64"},                                    // controlMax
      {168, "07"},                                    // controlMin
      {172, "f4efffff"},                              // horzAlign -4108
      {176, "c0efffff"},                              // vertAlign -4160
      {180, "d2efffff"},                              // underline -4142
      {184, "efcdab"},                                // fontColor
      {188, "ffffffff"},                              // isConnector
      {192, "02"},                                    // connectorType
      {196, "0101"},                                  // bold, italic
      {198, "43003a005c0050005c0061002e0070006e0067"},  // picturePath
      {718, "430061006c0069006200720069"},            // fontName
      {974, "480069000a0021"},                        // text
  };
  // Starts from all zeros so only the listed runs need writing. Each digit pair is parsed base 16
  // into byte offset + i/2: "d013" at 0 gives 0xd0 at byte 0 and 0x13 at byte 1.
  std::vector<unsigned char> expected(ShapeRecord::kSize, 0);
  for (const Run& run : kImage) {
    std::string_view hex = run.hex;
    for (std::size_t i = 0; i < hex.size(); i += 2)
      expected[run.offset + i / 2] = static_cast<unsigned char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  }
  const ShapeRecord r = FullRecord();
  auto bytes = r.Bytes();
  ASSERT_EQ(bytes.size(), expected.size());
  // ASSERT stops at the first mismatch and reports its offset.
  for (std::size_t i = 0; i < expected.size(); ++i)
    ASSERT_EQ(static_cast<unsigned>(bytes[i]), expected[i]) << "byte " << i;
}

TEST(ShapeRecord, ResetClearsEverythingButTheSize) {
  ShapeRecord r;
  // Filling with 0x5A first means any byte that Reset misses stays non-zero and fails the loop
  // below. Bytes 0 and 1 must hold the size 5072, little-endian.
  std::memset(&r, 0x5A, sizeof r);
  r.Reset();
  auto bytes = r.Bytes();
  EXPECT_EQ(static_cast<unsigned>(bytes[0]), 0xD0u);
  EXPECT_EQ(static_cast<unsigned>(bytes[1]), 0x13u);
  for (std::size_t i = 2; i < bytes.size(); ++i) ASSERT_EQ(static_cast<unsigned>(bytes[i]), 0u) << "byte " << i;
}

// Each fixed string keeps at most its capacity less one and a terminator, and nothing spills
// into the field after it.
TEST(ShapeRecord, StringsStopOneShortOfTheirCapacity) {
  ShapeRecord r;
  r.Reset();
  // A 3000-unit input keeps 2047 units and puts the terminator at index 2047, so text holds 2048
  // units. picturePath keeps 259 of 400 and fontName 127 of 200, so they hold 260 and 128 units.
  EXPECT_EQ(SetField(r.text, std::u16string(3000, u'x')), 2047u);
  EXPECT_EQ(r.text[2046], u'x');
  EXPECT_EQ(r.text[2047], 0);
  EXPECT_EQ(SetField(r.picturePath, std::u16string(400, u'p')), 259u);
  EXPECT_EQ(r.picturePath[259], 0);
  EXPECT_EQ(r.fontName[0], 0);  // the field after the path is untouched
  EXPECT_EQ(SetField(r.fontName, std::u16string(200, u'f')), 127u);
  EXPECT_EQ(r.fontName[127], 0);
  // Filling fontName to its limit leaves the earlier text untouched.
  EXPECT_EQ(r.text[0], u'x');
  // A shorter text later clears what the longer one left.
  SetField(r.text, u"ab");
  EXPECT_EQ(r.text[2], 0);
  // Index 100 is checked as well as index 2, so SetField must zero the rest of the array, not just
  // write one terminator.
  EXPECT_EQ(r.text[100], 0);
}

TEST(ShapeRecordJson, CompanionDecodesEveryFieldByName) {
  const ShapeRecord r = FullRecord();
  // With false, the output is one JSON line: message, record name, block length cbData and the
  // record's own cbSize, then the fields in layout order.
  std::string line = companion::DecodeCopyData(r.Bytes(), false);
  EXPECT_EQ(line.rfind(R"({"message":"WM_COPYDATA","record":"ShapeRecord","cbData":5072,"cbSize":5072,"left":0.1,"top":-2,)", 0), 0u) << line;
  // Walks the record's field table. Reserved entries must not appear as names, and every other
  // entry must appear as a key.
  for (const auto& f : record::Layout<ShapeRecord>::fields) {
    if (f.kind == record::FieldKind::Reserved) {
      EXPECT_EQ(line.find("\"" + std::string(f.name) + "\""), std::string::npos) << f.name;
      continue;
    }
    EXPECT_NE(line.find("\"" + std::string(f.name) + "\":"), std::string::npos) << f.name;
  }
  EXPECT_NE(line.find(R"("rotation":-30,)"), std::string::npos) << line;
  EXPECT_NE(line.find(R"("autoShapeType":-2,)"), std::string::npos) << line;
  // The string fields come last, with their backslashes and line feed escaped for JSON.
  EXPECT_NE(line.find(R"("bold":1,"italic":1,"picturePath":"C:\\P\\a.png","fontName":"Calibri","text":"Hi\n!"})"), std::string::npos) << line;
  EXPECT_EQ(line.find("raw"), std::string::npos);

  // With the flag set, a raw member follows the fields. Only its leading characters are checked,
  // and a failure prints the last 80 characters of the line.
  std::string raw = companion::DecodeCopyData(r.Bytes(), true);
  EXPECT_NE(raw.find(R"(,"raw":"0BMAAA)"), std::string::npos) << raw.substr(raw.size() - 80);
}

TEST(ShapeRecordJson, OtherLengthsAreNotReadAsAShape) {
  std::vector<std::byte> shortBlock(ShapeRecord::kSize - 1);
  // A block one byte short of kSize is not read as a shape: the line carries only the message,
  // record unknown and cbData 5071.
  EXPECT_EQ(companion::DecodeCopyData(shortBlock, false), R"({"message":"WM_COPYDATA","record":"unknown","cbData":5071})");
}

}  // namespace
}  // namespace vellicor
