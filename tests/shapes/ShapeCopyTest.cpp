// Shape.Copy onto the in-process clipboard (a picture's own bytes, a metafile of the outline)
// and Chart.Export's PNG, each read back with readers of their own.
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "base/text/Utf16.h"
#include "shapes/ShapeFixture.h"

namespace vellicor::testing {
namespace {

namespace cf = platform::sim::cf;
namespace shape_type = model::shape_type;

// Reads size bytes little-endian starting at at; for example, bytes 09 00 give 9. at() throws on a
// read past the end.
std::uint32_t Le(const std::vector<std::uint8_t>& b, std::size_t at, int size) {
  std::uint32_t v = 0;
  for (int i = 0; i < size; ++i) v |= static_cast<std::uint32_t>(b.at(at + i)) << (8 * i);
  return v;
}
// Reads four bytes big-endian, the order PNG uses for lengths, dimensions and CRCs.
std::uint32_t Be(const std::vector<std::uint8_t>& b, std::size_t at) {
  return (std::uint32_t{b.at(at)} << 24) | (std::uint32_t{b.at(at + 1)} << 16) | (std::uint32_t{b.at(at + 2)} << 8) | b.at(at + 3);
}

// A metafile record: its function and its parameter bytes.
struct WmfRecord {
  std::uint16_t function;
  std::vector<std::uint8_t> params;
  // Returns parameter word i as a signed little-endian 16-bit value; coordinates and sizes are
  // read this way.
  std::int16_t Word(std::size_t i) const { return static_cast<std::int16_t>(params.at(2 * i) | (params.at(2 * i + 1) << 8)); }
};

// Walks a standard metafile, checking its header against the records it holds.
std::vector<WmfRecord> ReadWmf(const std::vector<std::uint8_t>& b) {
  std::vector<WmfRecord> records;
  EXPECT_GE(b.size(), 18u + 6u);
  // A buffer shorter than the 18-byte header plus one 6-byte record yields no records, after the
  // expectation above has failed.
  if (b.size() < 24) return records;
  EXPECT_EQ(Le(b, 0, 2), 1u);        // memory metafile
  EXPECT_EQ(Le(b, 2, 2), 9u);        // header words
  EXPECT_EQ(Le(b, 4, 2), 0x0300u);   // version
  // The header stores the file size in 16-bit words, so a 24-byte file holds 12.
  EXPECT_EQ(Le(b, 6, 4) * 2, b.size());
  EXPECT_EQ(Le(b, 16, 2), 0u);
  std::uint32_t maxRecord = 0;
  std::size_t at = 18;
  while (at < b.size()) {
    // Each record starts with its size in words, then the function word, then its parameters. Size
    // 3 with function 0 is the 6-byte end-of-file record with no parameters.
    std::uint32_t words = Le(b, at, 4);
    EXPECT_GE(words, 3u);
    // A bad size ends the walk, so the slice below never reads past the buffer.
    if (words < 3 || at + words * 2 > b.size()) {
      ADD_FAILURE() << "record at " << at << " of " << words << " words runs past the end";
      break;
    }
    maxRecord = std::max(maxRecord, words);
    records.push_back({static_cast<std::uint16_t>(Le(b, at + 4, 2)),
                       std::vector<std::uint8_t>(b.begin() + static_cast<std::ptrdiff_t>(at + 6),
                                                 b.begin() + static_cast<std::ptrdiff_t>(at + words * 2))});
    at += words * 2;
    // The walk stops at the first end-of-file record; the check below fails if bytes follow it.
    if (records.back().function == 0) break;
  }
  EXPECT_EQ(at, b.size()) << "the end-of-file record is the last";
  // The header field at byte 12 must equal the largest record size seen.
  EXPECT_EQ(Le(b, 12, 4), maxRecord);
  EXPECT_TRUE(!records.empty() && records.back().function == 0 && records.back().params.empty());
  return records;
}

class ShapeCopyTest : public ShapeTest {
 protected:
  platform::sim::SimClipboard& Clipboard() { return sim_.clipboard; }

  // The formats on the clipboard, by name ("#3" for predefined ones), with their data.
  std::vector<std::pair<std::u16string, std::vector<std::uint8_t>>> Offered() {
    std::vector<std::pair<std::u16string, std::vector<std::uint8_t>>> out;
    EXPECT_TRUE(Clipboard().Open());
    // Predefined formats have no name, so their number is used; for example, 3 gives u"#3".
    // Missing data becomes an empty vector.
    for (std::uint32_t f : Clipboard().Formats())
      out.emplace_back(Clipboard().FormatName(f).value_or(u"#" + text::Widen(std::to_string(f))),
                       Clipboard().Data(f).value_or(std::vector<std::uint8_t>{}));
    Clipboard().Close();
    return out;
  }

  std::vector<WmfRecord> CopiedMetafile(std::int32_t shape) {
    // Reads the metafile straight from the simulated clipboard's content, not through Open and
    // Data.
    Shape(shape)->Call(Member::Copy);
    EXPECT_TRUE(Clipboard().content.has_value());
    return ReadWmf(Clipboard().content->metafile);
  }
};

TEST_F(ShapeCopyTest, APictureIsOfferedUnderItsFormatNameThenAsAMetafile) {
  model::DrawingObject jpeg;
  jpeg.shapeType = shape_type::kPicture;
  jpeg.autoShapeType = model::kAutoShapeMixed;
  jpeg.width = 30;
  jpeg.height = 20;
  jpeg.picture = model::Picture{{0xFF, 0xD8, 0xFF, 0xE0, 1, 2}, u"JFIF"};
  model::DrawingObject png = jpeg;
  png.picture = model::Picture{{0x89, 'P', 'N', 'G', 9, 9, 9}, u"PNG"};
  Add(jpeg);
  Add(png);

  // Shape 2 is the PNG picture. Its own bytes come first under its format name, then the outline
  // metafile as predefined format 3.
  Shape(2)->Call(Member::Copy);
  auto offered = Offered();
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(offered[0].first, u"PNG");
  EXPECT_EQ(offered[0].second, png.picture->bytes);
  EXPECT_EQ(offered[1].first, u"#3");
  ReadWmf(offered[1].second);

  Shape(1)->Call(Member::Copy);
  offered = Offered();
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(offered[0].first, u"JFIF");
  EXPECT_EQ(offered[0].second, jpeg.picture->bytes);
  // A name keeps its id across copies.
  EXPECT_TRUE(Clipboard().Open());
  // PNG's name was registered by the first copy. JFIF, first seen on the second copy, is expected
  // to get the next id.
  EXPECT_EQ(Clipboard().Formats().front(), platform::sim::kFirstRegisteredFormat + 1);
  Clipboard().Close();
  EXPECT_EQ(Clipboard().placeCount, 2);
}

TEST_F(ShapeCopyTest, ARectangleBecomesAMetafileOfItsOutlineAndFill) {
  model::DrawingObject box;
  box.width = 72;  // one inch
  box.height = 36;
  box.line.color = 0x0000FF;
  box.line.weight = 1.5;
  box.fill.color = 0x00FF00;
  Add(box);

  auto records = CopiedMetafile(1);
  const auto& c = *Clipboard().content;
  // The extents are in hundredths of a millimetre: 72 pt is one inch (2540), and 36 pt is half of
  // it (1270).
  EXPECT_EQ(c.mapMode, 8);  // MM_ANISOTROPIC
  EXPECT_EQ(c.xExt, 2540);
  EXPECT_EQ(c.yExt, 1270);

  std::vector<std::uint16_t> functions;
  for (const auto& r : records) functions.push_back(r.function);
  // The sequence is compared whole, so any added, dropped or reordered record fails, including the
  // closing function 0.
  EXPECT_EQ(functions, (std::vector<std::uint16_t>{0x020B, 0x020C, 0x02FA, 0x02FC, 0x012D, 0x012D, 0x041B, 0x01F0,
                                                   0x01F0, 0x0000}));
  // Twips are 20 per point: 36 pt gives 720 and 72 pt gives 1440.
  const WmfRecord& ext = records[1];  // SetWindowExt(y, x): the picture in twips
  EXPECT_EQ(ext.Word(0), 720);
  EXPECT_EQ(ext.Word(1), 1440);
  const WmfRecord& pen = records[2];
  ASSERT_EQ(pen.params.size(), 10u);
  EXPECT_EQ(pen.Word(0), 0);   // PS_SOLID
  // The pen width is in twips: 1.5 × 20 = 30. The colour is the four bytes from parameter byte 6.
  EXPECT_EQ(pen.Word(1), 30);  // 1.5 pt
  EXPECT_EQ(Le(pen.params, 6, 4), 0x0000FFu);
  const WmfRecord& brush = records[3];
  ASSERT_EQ(brush.params.size(), 8u);
  EXPECT_EQ(brush.Word(0), 0);  // BS_SOLID
  EXPECT_EQ(Le(brush.params, 2, 4), 0x00FF00u);
  // The rectangle covers the whole window, 0 to 1440 across and 0 to 720 down.
  const WmfRecord& rect = records[6];  // bottom, right, top, left
  EXPECT_EQ(rect.Word(0), 720);
  EXPECT_EQ(rect.Word(1), 1440);
  EXPECT_EQ(rect.Word(2), 0);
  EXPECT_EQ(rect.Word(3), 0);
}

TEST_F(ShapeCopyTest, EachKindOfShapeIsDrawnWithItsOwnRecord) {
  // Every case is 40 × 20 pt, which is 800 × 400 twips in the metafile.
  auto make = [](std::int32_t type, std::int32_t autoShape) {
    model::DrawingObject o;
    o.shapeType = type;
    o.autoShapeType = autoShape;
    o.width = 40;
    o.height = 20;
    return o;
  };
  model::DrawingObject flippedLine = make(shape_type::kLine, model::kAutoShapeMixed);
  flippedLine.flipH = true;
  model::DrawingObject hiddenOutline = make(shape_type::kAutoShape, 1);
  hiddenOutline.line.visible = false;
  hiddenOutline.fill.visible = false;
  model::DrawingObject group = make(shape_type::kGroup, model::kAutoShapeMixed);
  group.members = {make(shape_type::kAutoShape, 9), make(shape_type::kAutoShape, 7)};
  group.members[1].left = 10;
  struct Case {
    const char* what;
    model::DrawingObject shape;
    std::vector<std::uint16_t> drawn;  // the drawing records, in order
  } cases[] = {
      {"oval", make(shape_type::kAutoShape, 9), {0x0418}},
      {"rounded rectangle", make(shape_type::kAutoShape, 5), {0x061C}},
      {"triangle", make(shape_type::kAutoShape, 7), {0x0324}},
      {"right arrow", make(shape_type::kAutoShape, 33), {0x0324}},
      {"line", flippedLine, {0x0325}},
      {"hidden outline", hiddenOutline, {0x041B}},
      {"group", group, {0x0418, 0x0324}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Replacing the sheet's drawings makes each case shape 1.
    sheet_->drawings = {c.shape};
    auto records = CopiedMetafile(1);
    std::vector<std::uint16_t> drawn;
    // Only the drawing functions named in the cases are kept, so setup, selection and end records
    // do not affect the comparison.
    for (const auto& r : records)
      if (r.function == 0x0418 || r.function == 0x061C || r.function == 0x0324 || r.function == 0x0325 || r.function == 0x041B)
        drawn.push_back(r.function);
    EXPECT_EQ(drawn, c.drawn);
    if (std::string(c.what) == "line") {  // flipped: from the top right to the bottom left
      const WmfRecord& line = *std::find_if(records.begin(), records.end(), [](const auto& r) { return r.function == 0x0325; });
      // Word 0 is the point count, followed by x, y pairs: (800, 0) then (0, 400). The horizontal
      // flip puts the start on the right edge.
      EXPECT_EQ(line.Word(0), 2);
      EXPECT_EQ(std::vector<std::int16_t>({line.Word(1), line.Word(2), line.Word(3), line.Word(4)}),
                (std::vector<std::int16_t>{800, 0, 0, 400}));
    }
    if (std::string(c.what) == "hidden outline") {
      // With nothing visible, the pen and brush records still come third and fourth, in null
      // styles, and the rectangle is still drawn.
      EXPECT_EQ(records[2].Word(0), 5);  // PS_NULL
      EXPECT_EQ(records[3].Word(0), 1);  // BS_NULL
    }
  }
}

TEST_F(ShapeCopyTest, TheClipboardSwitchesAndSavingTheMetafile) {
  model::DrawingObject box;
  box.width = box.height = 10;
  Add(box);
  Shape(1)->Call(Member::Copy);

  // With one delayed format, the test expects the first request for the metafile to return nothing
  // and the next to return the bytes Copy stored.
  Clipboard().delayedFormats = 1;
  ASSERT_TRUE(Clipboard().Open());
  EXPECT_EQ(Clipboard().Formats(), std::vector<std::uint32_t>{cf::MetafilePict});
  EXPECT_FALSE(Clipboard().Data(cf::MetafilePict).has_value());  // not rendered yet
  EXPECT_EQ(Clipboard().Data(cf::MetafilePict), Clipboard().content->metafile);
  Clipboard().Close();

  EXPECT_TRUE(Clipboard().SaveMetafile(u"/pics/Book1_Sheet1_wmf1.wmf"));
  // The simulated file system keeps written bytes by path; they must match the clipboard's
  // metafile byte for byte.
  const auto& saved = sim_.files.contents[u"/pics/Book1_Sheet1_wmf1.wmf"];
  EXPECT_EQ(std::vector<std::uint8_t>(saved.begin(), saved.end()), Clipboard().content->metafile);

  sim_.files.refused.insert(u"/pics/locked.wmf");
  EXPECT_FALSE(Clipboard().SaveMetafile(u"/pics/locked.wmf"));
  // Once the clipboard refuses to open, saving the metafile fails as well.
  Clipboard().refuseOpen = true;
  EXPECT_FALSE(Clipboard().Open());
  EXPECT_FALSE(Clipboard().SaveMetafile(u"/pics/other.wmf"));
  // Copying still works while a reader is shut out.
  EXPECT_NO_THROW(Shape(1)->Call(Member::Copy));
}

// ---- Chart.Export ----------------------------------------------------------------------------

struct DecodedPng {
  std::uint32_t width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
};

// Checks the signature, the chunk CRCs and the header, and inflates the image data with zlib.
DecodedPng DecodePng(const std::vector<std::uint8_t>& b) {
  DecodedPng out;
  const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_TRUE(b.size() > 8 && std::equal(signature, signature + 8, b.begin()));
  std::vector<std::uint8_t> idat;
  std::vector<std::string> types;
  std::size_t at = 8;
  // Each chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC: 12 bytes of framing.
  // A length that runs past the end stops the loop, and the check on at then fails.
  while (at + 12 <= b.size()) {
    std::uint32_t length = Be(b, at);
    if (at + 12 + length > b.size()) break;
    std::string type(b.begin() + static_cast<std::ptrdiff_t>(at + 4), b.begin() + static_cast<std::ptrdiff_t>(at + 8));
    types.push_back(type);
    // The CRC covers the type and the data but not the length.
    uLong crc = crc32(0L, b.data() + at + 4, static_cast<uInt>(4 + length));
    EXPECT_EQ(Be(b, at + 8 + length), crc) << type;
    const std::uint8_t* data = b.data() + at + 8;
    if (type == "IHDR") {
      EXPECT_EQ(length, 13u);
      out.width = Be(b, at + 8);
      out.height = Be(b, at + 12);
      // After the width and height come bit depth 8, colour type 2 (RGB), and zero compression,
      // filter and interlace methods.
      EXPECT_EQ(std::vector<std::uint8_t>(data + 8, data + 13), (std::vector<std::uint8_t>{8, 2, 0, 0, 0}));
    }
    if (type == "IDAT") idat.insert(idat.end(), data, data + length);
    at += 12 + length;
  }
  EXPECT_EQ(at, b.size());
  // Exactly one IDAT is expected between the header and the end chunk.
  EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  // Each row is one filter byte plus three bytes per pixel. For example, 320 wide gives 961 bytes
  // per row, and 200 rows give 192200.
  std::size_t stride = std::size_t{out.width} * 3 + 1;
  // The spare byte lets data that is exactly one byte too long inflate fully and then fail the
  // size check.
  std::vector<std::uint8_t> raw(stride * out.height + 1);
  uLongf rawSize = static_cast<uLongf>(raw.size());
  EXPECT_EQ(uncompress(raw.data(), &rawSize, idat.data(), static_cast<uLong>(idat.size())), Z_OK);
  EXPECT_EQ(rawSize, stride * out.height);
  // The rawSize bound stops short data from being sliced beyond what was inflated. Filter 0 means
  // rows are stored as-is, so they are copied straight into rgb.
  for (std::uint32_t y = 0; y < out.height && (y + 1) * stride <= rawSize; ++y) {
    EXPECT_EQ(raw[y * stride], 0) << "row " << y << " filter";
    out.rgb.insert(out.rgb.end(), raw.begin() + static_cast<std::ptrdiff_t>(y * stride + 1),
                   raw.begin() + static_cast<std::ptrdiff_t>((y + 1) * stride));
  }
  return out;
}

class ChartExportTest : public ShapeTest {
 protected:
  model::DrawingObject& AddChart(model::ChartData::Kind kind, std::vector<double> values) {
    model::DrawingObject chart;
    chart.shapeType = shape_type::kChart;
    chart.autoShapeType = model::kAutoShapeMixed;
    chart.width = 240;
    chart.height = 150;
    chart.chart = model::ChartData{};
    chart.chart->kind = kind;
    chart.chart->series.push_back({u"Sales", {u"a", u"b", u"c"}, std::move(values)});
    return Add(chart);
  }

  // Passes the path, u"png" and a missing third argument, then decodes what the simulated file
  // system received at that path.
  DecodedPng Export(std::int32_t shape, std::u16string path) {
    Variant done = Shape(shape)->GetObject(Member::Chart)->Call(
        Member::Export, {Variant::String(path), Variant::String(u"png"), Variant::Missing()});
    EXPECT_TRUE(done.ToBool());
    const auto& bytes = sim_.files.contents[path];
    return DecodePng(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  }
};

TEST_F(ChartExportTest, ExportWritesAPngThatShowsTheData) {
  AddChart(model::ChartData::Kind::Column, {1, 5, 3});
  AddChart(model::ChartData::Kind::Column, {4, 2, 6});
  DecodedPng a = Export(1, u"/pics/a.png");
  DecodedPng b = Export(2, u"/pics/b.png");
  // 150 pt × 96 / 72 gives the 200-pixel height, just as 240 pt gives 320.
  EXPECT_EQ(a.width, 320u);  // 240 pt at 96 dpi
  EXPECT_EQ(a.height, 200u);
  ASSERT_EQ(a.rgb.size(), 320u * 200 * 3);
  ASSERT_EQ(b.rgb.size(), a.rgb.size());
  // Charts of the same size and kind but with different values must differ in their pixels.
  EXPECT_NE(a.rgb, b.rgb);
  // Something is drawn in the first series' colour.
  std::size_t blue = 0;
  // Counts pixels whose three bytes are exactly 0x44, 0x72, 0xC4; stepping by 3 keeps i on pixel
  // boundaries.
  for (std::size_t i = 0; i + 2 < a.rgb.size(); i += 3) blue += a.rgb[i] == 0x44 && a.rgb[i + 1] == 0x72 && a.rgb[i + 2] == 0xC4;
  EXPECT_GT(blue, 100u);
}

TEST_F(ChartExportTest, EveryKindOfChartGivesAValidPicture) {
  using Kind = model::ChartData::Kind;
  for (Kind kind : {Kind::Bar, Kind::Line, Kind::Pie, Kind::Area, Kind::Scatter, Kind::Other}) {
    SCOPED_TRACE(static_cast<int>(kind));
    // Clearing first keeps each new chart at shape 1, and the -1 value puts a negative value into
    // every kind.
    sheet_->drawings.clear();
    AddChart(kind, {3, -1, 2});
    DecodedPng p = Export(1, u"/pics/kind.png");
    EXPECT_EQ(p.rgb.size(), 320u * 200 * 3);
    // A picture made only of 0xFF bytes counts as nothing drawn.
    EXPECT_TRUE(std::any_of(p.rgb.begin(), p.rgb.end(), [](std::uint8_t v) { return v != 0xFF; })) << "nothing drawn";
  }
  // A chart without cached data still exports an (empty) picture.
  sheet_->drawings.front().chart.reset();
  // front() is the Other chart, the only one left after the last clear.
  EXPECT_EQ(Export(1, u"/pics/empty.png").width, 320u);
}

TEST_F(ChartExportTest, AFileThatCannotBeWrittenRaises) {
  AddChart(model::ChartData::Kind::Pie, {1, 2});
  sim_.files.refused.insert(u"/pics/locked.png");
  DispatchPtr chart = Shape(1)->GetObject(Member::Chart);
  // Export is called with only the path; a refused file raises ComError.
  EXPECT_THROW(chart->Call(Member::Export, {Variant::String(u"/pics/locked.png")}), ComError);
  sim_.files.failWrites = true;
  // A failed write on an accepted path raises the same way.
  EXPECT_THROW(chart->Call(Member::Export, {Variant::String(u"/pics/full.png")}), ComError);
}

}  // namespace
}  // namespace vellicor::testing
