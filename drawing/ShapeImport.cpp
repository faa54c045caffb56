/*
 * Reads the shapes of a worksheet into ShapeRecords and sends each to the signal dialog.
 * ImportShapes walks the sheet's Shapes collection with the window zoom at 100, and shows a
 * progress dialog from 100 objects. ImportShape measures each object against the area, drops
 * hidden, empty, duplicate and out-of-range objects and unselected kinds, and classifies the rest
 * through kRows. It then reads kind, line, fill and text fields and stores the geometry in keys,
 * so later duplicates are skipped. Groups recurse into their members. A host error on one object
 * is reported and the loop goes on, except a busy host, which ends the pass.
 */
#include "drawing/ShapeImport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <span>
#include <type_traits>

#include "addin/log/Reports.h"
#include "base/HostCodes.h"
#include "base/text/Utf16.h"
#include "drawing/ClipboardPictures.h"
#include "drawing/FormControls.h"
#include "drawing/PictureFiles.h"
#include "drawing/ShapeText.h"
#include "import/ImportContext.h"
#include "import/ProgressDialog.h"
#include "import/SignalDialog.h"
#include "options/OptionValues.h"

namespace vellicor {

namespace {

// The source name given to Trace with each step marker. The catch in ImportShapes reports
// StepMarker() together with the object number.
constexpr std::u16string_view kSource = u"drawing\\ShapeImport.cpp";
using host::Member;

constexpr double kEpsilon = 1e-6;
constexpr std::int32_t kDialogFrom = 100;  // objects from which the pass shows its progress

using namespace office::shape_type;
using namespace office::autoshape;
constexpr std::int32_t kMixed = office::kAutoShapeMixed;
// Excel's defaults of the text frame reads.
constexpr std::int32_t kAlignLeft = xl::HAlignLeft;
constexpr std::int32_t kAlignTop = xl::VAlignTop;
constexpr std::int32_t kHorizontal = 1;  // MsoTextOrientation

// An absolute difference under kEpsilon counts as equal, so a size of 0.0000005 counts as zero.
bool Equal(double a, double b) { return std::fabs(a - b) < kEpsilon; }

// A null object from the host becomes ComError with hr::Pointer. ImportShapes reports it for that
// object and moves on.
DispatchPtr Require(DispatchPtr object) {
  if (!object) throw ComError(hr::Pointer);
  return object;
}

// The kinds of object the pass tells apart, by the first matching row of kRows.
enum class Kind {
  // Other has no row in kRows. ImportShape uses it when Classify finds nothing.
  PictureMixed, Chart, Group, ActiveX, FormControl, FlowchartConnector, Line, Connector,
  TextShape, Polygon, ArrowOrArc, FlowchartExtract, TextBox, PictureOther, Other,
};

// A row matches on shapeType first. It then matches on autoShapeType when autoShapeCount is above
// 0, and on isConnector when connector is set. needs is tested against the pass's objectFlags only
// after the match.
struct Row {
  Kind kind;
  std::int32_t shapeType;
  std::array<std::int32_t, 5> autoShapeTypes;  // the codes that match; none listed: any
  // The number of used entries in autoShapeTypes; 0 makes the row ignore autoShapeType.
  std::size_t autoShapeCount;
  bool connector;       // isConnector must be non-zero
  std::int32_t needs;   // the ImportObj bit the row needs, 0 for none
};

constexpr std::int32_t kAutoShapeBit = options::kImportAutoShape;
// The first match wins, so order matters. A flowchart connector matches its own row, which needs
// no bit, so it is imported even with AutoShape import off. A mixed autoshape matches only as a
// connector; otherwise no row fits and it becomes Other. A picture with the mixed code takes
// PictureMixed and the picture bit, and any other picture falls to PictureOther and the AutoShape
// bit.
constexpr Row kRows[] = {
    {Kind::PictureMixed, kPicture, {kMixed}, 1, false, options::kImportPicture},
    {Kind::Chart, kChart, {kMixed}, 1, false, options::kImportChart},
    {Kind::Group, kGroup, {}, 0, false, 0},
    {Kind::ActiveX, kOleControl, {kMixed}, 1, false, options::kImportFormControl},
    {Kind::FormControl, kFormControl, {kMixed}, 1, false, options::kImportFormControl},
    {Kind::FlowchartConnector, kAutoShape, {kFlowchartConnector}, 1, false, 0},
    {Kind::Line, kLine, {kMixed}, 1, false, kAutoShapeBit},
    {Kind::Connector, kAutoShape, {kMixed}, 1, true, kAutoShapeBit},
    {Kind::TextShape, kAutoShape, {kRectangle, kRoundedRectangle, kOval}, 3, false, kAutoShapeBit},
    {Kind::Polygon, kAutoShape, {kOctagon, kIsoscelesTriangle, kHexagon}, 3, false, kAutoShapeBit},
    {Kind::ArrowOrArc, kAutoShape, {kRightArrow, kLeftArrow, kUpArrow, kDownArrow, kArc}, 5, false, kAutoShapeBit},
    {Kind::FlowchartExtract, kAutoShape, {kFlowchartExtract}, 1, false, kAutoShapeBit},
    {Kind::TextBox, kTextBox, {kRectangle}, 1, false, kAutoShapeBit},
    {Kind::PictureOther, kPicture, {}, 0, false, kAutoShapeBit},
};

// The matching row, or nothing for an object of no known kind.
const Row* Classify(const ShapeRecord& r) {
  // Example: an autoshape with code kOval fails the picture, chart, group and control rows on
  // type. It fails FlowchartConnector and Connector on its code and Line on type, then matches
  // TextShape.
  for (const Row& row : kRows) {
    if (row.shapeType != r.shapeType) continue;
    std::span<const std::int32_t> codes(row.autoShapeTypes.data(), row.autoShapeCount);
    if (!codes.empty() && std::find(codes.begin(), codes.end(), r.autoShapeType) == codes.end()) continue;
    if (row.connector && r.isConnector == 0) continue;
    return &row;
  }
  return nullptr;
}

// Objects whose text the record carries: rectangles, rounded rectangles, ovals (flowchart
// connectors included), octagons, hexagons, triangles, text boxes, and the form controls with
// a caption.
bool HasTextStep(const ShapeRecord& r) {
  if (r.shapeType == kAutoShape) {
    switch (r.autoShapeType) {
      case kRectangle: case kRoundedRectangle: case kOval: case kOctagon: case kHexagon: case kIsoscelesTriangle:
        return true;
      default: return false;
    }
  }
  // A text box qualifies only with the rectangle code, the same code its kRows row requires.
  if (r.shapeType == kTextBox) return r.autoShapeType == kRectangle;
  if (r.shapeType == kFormControl) {
    using namespace control_kind;
    switch (r.controlType) {
      case kCheckBox: case kLabel: case kButton: case kGroupBox: case kOptionButton: return true;
      default: return false;
    }
  }
  return false;
}

// Reads the six arrowhead fields in a fixed order through member pointers. Before each read the
// trace marker is firstMarker plus the matching kSteps entry, so from 1961 the markers are 1961,
// 1963, 1965, 1967, 1970 and 1972.
void ReadArrowheads(ShapeRecord& r, Dispatch& line, ImportContext& addin, std::int32_t firstMarker) {
  static constexpr std::int32_t kSteps[] = {0, 2, 4, 6, 9, 11};  // the markers, from the first
  struct Read { Member member; std::int32_t ShapeRecord::*field; };
  static constexpr Read kReads[] = {
      {Member::BeginArrowheadStyle, &ShapeRecord::beginArrowStyle}, {Member::BeginArrowheadWidth, &ShapeRecord::beginArrowWidth},
      {Member::BeginArrowheadLength, &ShapeRecord::beginArrowLength}, {Member::EndArrowheadStyle, &ShapeRecord::endArrowStyle},
      {Member::EndArrowheadWidth, &ShapeRecord::endArrowWidth}, {Member::EndArrowheadLength, &ShapeRecord::endArrowLength},
  };
  for (std::size_t k = 0; k < std::size(kReads); ++k) {
    addin.Trace(kSource, firstMarker + kSteps[k]);
    r.*kReads[k].field = line.Get(kReads[k].member).ToInt32();
  }
}

// Reads one 1-based entry of the shape's Adjustments. A missing Adjustments object throws through
// Require, and the object is then not sent.
double Adjustment(Dispatch& shape, std::int32_t index) {
  return Require(shape.GetObject(Member::Adjustments))->Get(Member::Item, {Variant::Int(index)}).ToDouble();
}

// Line and fill fields of every kind that reached the common part.
void ReadLineAndFill(ShapeRecord& r, Dispatch& line, Dispatch& fill, ImportContext& addin) {
  addin.Trace(kSource, 2126);
  r.lineWeight = line.Get(Member::Weight).ToDouble();
  r.lineTransparency = line.Get(Member::Transparency).ToDouble();
  r.dashStyle = line.Get(Member::DashStyle).ToInt32();
  r.lineVisible = line.Get(Member::Visible).ToInt32();
  addin.Trace(kSource, 2132);
  // A null ForeColor throws here, so the object is reported and not sent, because sending happens
  // only after this returns.
  r.lineColor = Require(line.GetObject(Member::ForeColor))->Get(Member::RGB).ToInt32();
  addin.Trace(kSource, 2136);
  r.fillTransparency = fill.Get(Member::Transparency).ToDouble();
  r.fillVisible = fill.Get(Member::Visible).ToInt32();
  r.fillColor = Require(fill.GetObject(Member::ForeColor))->Get(Member::RGB).ToInt32();
}

// Turns a ComError from one property read into the fallback, so a failed alignment read does not
// drop the whole object. Other exceptions pass through.
template <typename T>
T ReadOr(Dispatch& object, Member member, T fallback) {
  try {
    Variant v = object.Get(member);
    if constexpr (std::is_same_v<T, double>) return v.ToDouble();
    else return v.ToInt32();
  } catch (const ComError&) {
    return fallback;
  }
}

// The text step. False when the object must not be sent (a text-bearing object of no size).
bool ReadText(ShapeRecord& r, Dispatch& shape, ImportContext& addin) {
  // The size test sits here because only text-bearing objects are dropped for a zero width or
  // height. Other objects with one zero side are still sent; both sides zero was filtered earlier.
  if (Equal(r.width, 0) || Equal(r.height, 0)) return false;
  DispatchPtr frame = shape.GetObject(Member::TextFrame);
  // A shape without a text frame keeps its empty text and is still sent.
  if (!frame) return true;
  // Characters with both arguments missing covers the whole text. The font is read from
  // Characters(1, 1), which is the first character only.
  DispatchPtr all = Require(frame->GetObject(Member::Characters, {Variant::Missing(), Variant::Missing()}));
  std::u16string plain = all->Get(Member::Text).ToString();
  if (!plain.empty()) {
    addin.Trace(kSource, 2166);
    SetField(r.text, plain);
    addin.Trace(kSource, 2173);
    DispatchPtr first = Require(frame->GetObject(Member::Characters, {Variant::Int(1), Variant::Int(1)}));
    addin.Trace(kSource, 2177);
    DispatchPtr font = Require(first->GetObject(Member::Font));
    addin.Trace(kSource, 2181);
    Variant bold = font->Get(Member::Bold);
    // A value that IsUsable rejects counts as not set, so bold and italic are always stored as 0
    // or 1.
    r.bold = IsUsable(bold) && bold.ToBool() ? 1 : 0;
    Variant italic = font->Get(Member::Italic);
    r.italic = IsUsable(italic) && italic.ToBool() ? 1 : 0;
    r.underline = font->Get(Member::Underline).ToInt32();
    r.fontSize = font->Get(Member::Size).ToDouble();
    r.fontColor = font->Get(Member::Color).ToInt32();
    SetField(r.fontName, font->Get(Member::Name).ToString());
    // Form controls skip these reads because controlValue already holds what ReadFormControl
    // stored, and the frame's Orientation would overwrite it.
    if (r.shapeType != kFormControl) {
      addin.Trace(kSource, 2189);
      r.horzAlign = ReadOr<std::int32_t>(*frame, Member::HorizontalAlignment, kAlignLeft);
      r.vertAlign = ReadOr<std::int32_t>(*frame, Member::VerticalAlignment, kAlignTop);
      r.controlValue = ReadOr<std::int32_t>(*frame, Member::Orientation, kHorizontal);
    }
  }
  if (NeedsMText(std::u16string_view(r.text, text::FieldLength(r.text, std::size(r.text))))) ShapeTextToMText(shape, r);
  return true;
}

// An object of no known kind: geometry and codes only, a line when it has no area, or a
// metafile picture. False when it is not sent.
bool ReadOtherObject(ShapeRecord& r, Dispatch& shape, const ShapeArea& area, std::int32_t number) {
  ImportContext& addin = area.pass.addin;
  // With SupportWMF 0 the object is sent as it stands, geometry and codes only, because
  // ImportShape reads no line, fill or text for Kind::Other.
  if (addin.SupportWMF() == 0) return true;
  // Only one side can be zero here, because ImportShape already dropped objects with both sides
  // zero.
  if (Equal(r.width, 0) || Equal(r.height, 0)) {
    r.shapeType = kLine;
    r.autoShapeType = kMixed;
    r.beginArrowStyle = r.endArrowStyle = 1;  // no arrowhead
    r.beginArrowWidth = r.beginArrowLength = r.endArrowWidth = r.endArrowLength = 2;  // medium
    return true;
  }
  addin.Trace(kSource, 2367);
  // The copy comes before the metafile is saved. r.shapeType is still the unknown type, so
  // MakePictureFileName gives the name a ".wmf" ending.
  shape.Call(Member::Copy);
  std::u16string path = MakePictureFileName(number, area.pass.workbookFolder, area.pass.workbookName, area.sheetName, r.shapeType);
  addin.Trace(kSource, 2371);
  if (path.empty()) return false;
  addin.Trace(kSource, 2378);
  if (!SaveClipboardMetafile(path)) return false;
  addin.Trace(kSource, 2384);
  SetField(r.picturePath, path);
  return true;
}

// A picture or chart file. False when no file could be made.
bool ReadPictureFile(ShapeRecord& r, Dispatch& shape, const ShapeArea& area, std::int32_t number) {
  // A chart gets a ".png" path, and the path is stored as made once WriteChartFile has run. A
  // picture's path has no extension yet; WritePictureFile returns the final path, and an empty one
  // drops the object.
  std::u16string path = MakePictureFileName(number, area.pass.workbookFolder, area.pass.workbookName, area.sheetName, r.shapeType);
  area.pass.addin.Trace(kSource, 2049);
  if (path.empty()) return false;
  if (r.shapeType == kPicture) {
    path = WritePictureFile(shape, path);
    if (path.empty()) return false;
  } else {
    WriteChartFile(shape, path);
  }
  SetField(r.picturePath, path);
  return true;
}

// What each kind reads besides line and fill: arrowheads, connector, adjustments, picture file.
// False when the object is not sent.
bool ReadKindFields(ShapeRecord& r, Dispatch& shape, Dispatch& line, const ShapeArea& area, std::int32_t number) {
  ImportContext& addin = area.pass.addin;
  const std::int32_t type = r.shapeType, autoType = r.autoShapeType;
  // These tests repeat the codes of kRows, so a kind added there needs a branch here too. Ovals,
  // rectangles, text boxes, flowchart extracts and both kinds of control read nothing here.
  if (autoType == kMixed && type == kLine) {
    ReadArrowheads(r, line, addin, 1961);
  } else if (type == kAutoShape && autoType == kRoundedRectangle) {
    addin.Trace(kSource, 1979);
    r.adjust1 = Adjustment(shape, 1);
  } else if (autoType == kMixed && type == kAutoShape && r.isConnector != 0) {
    ReadArrowheads(r, line, addin, 1984);
    addin.Trace(kSource, 1998);
    DispatchPtr connector = Require(shape.GetObject(Member::ConnectorFormat));
    addin.Trace(kSource, 2001);
    r.connectorType = connector->Get(Member::Type).ToInt32();
    addin.Trace(kSource, 2003);
    if (r.connectorType == 2 || r.connectorType == 3) {  // elbow, curved
      addin.Trace(kSource, 2008);
      r.adjust1 = Adjustment(shape, 1);
    }
  } else if (type == kAutoShape && (autoType == kRightArrow || autoType == kLeftArrow || autoType == kUpArrow || autoType == kDownArrow || autoType == kArc)) {
    addin.Trace(kSource, 2018);
    r.adjust1 = Adjustment(shape, 1);
    r.adjust2 = Adjustment(shape, 2);
  } else if (type == kAutoShape && (autoType == kOctagon || autoType == kIsoscelesTriangle || autoType == kHexagon)) {
    addin.Trace(kSource, 2028);
    DispatchPtr adjustments = Require(shape.GetObject(Member::Adjustments));
    // Only the first adjustment is read, and only when the shape reports at least one. Otherwise
    // adjust1 keeps its reset value.
    if (adjustments->Get(Member::Count).ToInt32() >= 1) r.adjust1 = adjustments->Get(Member::Item, {Variant::Int(1)}).ToDouble();
  } else if (type == kPicture || (autoType == kMixed && type == kChart)) {
    return ReadPictureFile(r, shape, area, number);
  }
  return true;
}

// Reads the three codes every object starts with, into a cleared record.
void StartRecord(ShapeRecord& r, Dispatch& shape, ImportContext* addin) {
  if (addin) addin->Trace(kSource, 1215);
  r.autoShapeType = shape.Get(Member::AutoShapeType).ToInt32();
  if (addin) addin->Trace(kSource, 1218);
  r.shapeType = shape.Get(Member::Type).ToInt32();
  if (addin) addin->Trace(kSource, 1221);
  r.isConnector = shape.Get(Member::Connector).ToInt32();
}

// Each member reuses the group's record after Reset, so the group itself is never sent, only its
// members. In a sheet of 10 shapes, a group of 3 numbers its members 11, 12 and 13. It passes 13
// as the count for nested groups.
void ImportGroup(ShapeRecord& r, Dispatch& group, const ShapeArea& area, std::int32_t count, CShapeGeoExtArray& keys) {
  DispatchPtr items = Require(group.GetObject(Member::GroupItems));
  const std::int32_t m = items->Get(Member::Count).ToInt32();
  for (std::int32_t j = 1; j <= m; ++j) {
    DispatchPtr member = Require(items->GetObject(Member::Item, {Variant::Int(j)}));
    r.Reset();
    StartRecord(r, *member, nullptr);
    ImportShape(r, *member, area, count + j, count + m, keys);
  }
}

// The window zoom of the pass: 100 while it runs on hosts from version 12, put back after.
class Zoom {
 public:
  // A zoom already at 100 is left alone and not remembered, so Restore writes only what this
  // changed. Example: zoom 75 becomes 100, and 75 is written back after the pass.
  explicit Zoom(ImportContext& addin) : addin_(addin), active_(addin.ExcelVersion() >= 12) {
    if (!active_) return;
    try {
      addin_.Trace(kSource, 1152);
      DispatchPtr window = Require(Require(addin_.Application())->GetObject(Member::ActiveWindow));
      addin_.Trace(kSource, 1154);
      double zoom = window->Get(Member::Zoom).ToDouble();
      addin_.Trace(kSource, 1156);
      if (!Equal(zoom, 100)) {
        addin_.Trace(kSource, 1159);
        window->Put(Member::Zoom, Variant::Int(100));
        remembered_ = zoom;
      }
    } catch (...) {
      remembered_ = 100;  // nothing was changed, so nothing is put back
    }
  }

  // Unlike the constructor, Restore lets host errors through to its caller. Its markers are
  // windowMarker, +2 and +5.
  void Restore(std::int32_t windowMarker) {
    if (!active_) return;
    addin_.Trace(kSource, windowMarker);
    DispatchPtr window = Require(Require(addin_.Application())->GetObject(Member::ActiveWindow));
    addin_.Trace(kSource, windowMarker + 2);
    if (!Equal(remembered_, 100)) {
      addin_.Trace(kSource, windowMarker + 5);
      window->Put(Member::Zoom, Variant::Double(remembered_));
    }
  }

 private:
  ImportContext& addin_;
  bool active_;
  double remembered_ = 100;
};

}  // namespace

// Two geometries match when position and size agree within kEpsilon. When o has no width or no
// height, that is enough. Otherwise reserved1 and reserved2 must also agree. ImportShape builds
// its keys from the four sizes only, so their reserved fields agree with each other.
bool CShapeGeoExt::Matches(const CShapeGeoExt& o) const {
  if (!Equal(left, o.left) || !Equal(top, o.top) || !Equal(width, o.width) || !Equal(height, o.height)) return false;
  if (!Equal(o.width, 0) && !Equal(o.height, 0)) return reserved1 == o.reserved1 && reserved2 == o.reserved2;
  return true;
}

void ImportShape(ShapeRecord& r, Dispatch& shape, const ShapeArea& area, std::int32_t number, std::int32_t count,
                 CShapeGeoExtArray& keys) {
  ImportContext& addin = area.pass.addin;
  // The host gives float32 values; they widen exactly.
  r.left = shape.Get(Member::Left).ToDouble() - area.left;
  r.top = shape.Get(Member::Top).ToDouble() - area.top;
  r.width = shape.Get(Member::Width).ToDouble();
  r.height = shape.Get(Member::Height).ToDouble();
  r.rotation = 0.0 - shape.Get(Member::Rotation).ToDouble();  // no -0 for an upright object

  addin.Trace(kSource, 1732);
  // Hidden objects and objects with neither width nor height are skipped before any key is stored,
  // so they never block a later object.
  if (shape.Get(Member::Visible).ToInt32() == 0) return;
  if (Equal(r.width, 0) && Equal(r.height, 0)) return;
  const CShapeGeoExt key{r.left, r.top, r.width, r.height};
  // An object with the same geometry as one already sent is skipped. Group members and top-level
  // objects share the same keys.
  for (const CShapeGeoExt& sent : keys)
    if (sent.Matches(key)) return;
  // With a selected range, only the bottom-right corner must lie within 0..width and 0..height.
  // Example: an object at left −5 with width 20, in an area 100 wide, ends at 15 and is kept.
  if (area.bSelectedRange != 0) {
    const double right = r.left + r.width, bottom = r.top + r.height;
    if (right < 0 || right > area.width || bottom < 0 || bottom > area.height) return;
  }

  addin.Trace(kSource, 1787);
  const Row* row = Classify(r);
  // A kind whose option bit is off in objectFlags is skipped. Rows with needs 0, groups and
  // flowchart connectors, always go on, and objects with no row are not filtered here.
  if (row && row->needs != 0 && (area.pass.objectFlags & row->needs) == 0) return;
  const Kind kind = row ? row->kind : Kind::Other;
  switch (kind) {
    case Kind::Group:
      // A group's own line, fill and key are never read or stored.
      ImportGroup(r, shape, area, count, keys);
      return;
    case Kind::ActiveX:
      // Only an ActiveX check box is sent; every other ActiveX object returns here.
      if (!ReadActiveXCheckBox(r, shape)) return;
      break;
    case Kind::FormControl:
      ReadFormControl(r, shape, addin.Application().get());
      break;
    case Kind::FlowchartConnector:
      // Sent as an oval, which also gives it the text step.
      r.autoShapeType = kOval;
      break;
    case Kind::Other:
      if (!ReadOtherObject(r, shape, area, number)) return;
      break;
    default:
      break;
  }

  // Kind::Other objects keep only their geometry and codes, plus what ReadOtherObject stored.
  if (kind != Kind::Other) {
    addin.Trace(kSource, 1952);
    r.flipH = shape.Get(Member::HorizontalFlip).ToInt32();
    r.flipV = shape.Get(Member::VerticalFlip).ToInt32();
    addin.Trace(kSource, 1956);
    DispatchPtr line = Require(shape.GetObject(Member::Line));
    DispatchPtr fill = Require(shape.GetObject(Member::Fill));
    // Kind fields come before line and fill, so an object dropped for want of a picture file
    // causes no further host calls.
    if (!ReadKindFields(r, shape, *line, area, number)) return;
    ReadLineAndFill(r, *line, *fill, addin);
    addin.Trace(kSource, 2142);
    // A text-bearing object with no width or no height is dropped here, after every other read.
    if (HasTextStep(r) && !ReadText(r, shape, addin)) return;
  }

  addin.Trace(kSource, 2391);
  // The key is stored only for an object about to be sent. A read that threw earlier leaves no
  // key, so a later object with the same geometry can still be sent.
  keys.push_back(key);
  // Without a signal dialog the record is read and its key is kept, but nothing is sent.
  if (CSignalDialog* signal = addin.SignalDialog()) signal->SendRecord(r.Bytes());
}

void ImportShapes(ShapeImport& pass, double left, double top, double width, double height, std::int32_t bSelectedRange) {
  ImportContext& addin = pass.addin;
  addin.Trace(kSource, 1134);
  DispatchPtr shapes = Require(pass.worksheet->GetObject(Member::Shapes));
  addin.Trace(kSource, 1137);
  const std::int32_t n = shapes->Get(Member::Count).ToInt32();
  addin.Trace(kSource, 1140);
  // An empty sheet returns before the zoom is touched or a dialog is made.
  if (n <= 0) return;

  Zoom zoom(addin);

  addin.Trace(kSource, 1173);
  CShapeGeoExtArray keys;
  // The progress dialog appears only from kDialogFrom objects and steps once per top-level object.
  // Group members do not step it.
  std::unique_ptr<CProgressDialog> progress;
  if (n >= kDialogFrom) {
    progress = std::make_unique<CProgressDialog>();
    progress->SetText(text::Format(u"Reading %ld shapes.", {std::int64_t{n}}));
    progress->SetRange(0, n);
    progress->SetPos(0);
    progress->SetStep(1);
  }

  // The sheet name is read once and used for every picture file name of the pass.
  ShapeArea area{pass, left, top, width, height, bSelectedRange, pass.worksheet->Get(Member::Name).ToString()};
  // One record is reused for every object, and Reset clears it before each.
  ShapeRecord record;
  for (std::int32_t i = 1; i <= n; ++i) {
    pass.shapeIndex = i;
    try {
      addin.Trace(kSource, 1204);
      addin.Trace(kSource, 1206);
      record.Reset();
      addin.Trace(kSource, 1209);
      addin.Trace(kSource, 1212);
      DispatchPtr shape = Require(shapes->GetObject(Member::Item, {Variant::Int(i)}));
      StartRecord(record, *shape, &addin);
      addin.Trace(kSource, 1224);
      ImportShape(record, *shape, area, i, n, keys);
    } catch (const ComError& e) {
      std::u16string message = text::Format(u"Vellicor - AutoShapes Error: %s, %d, %d. Throw COM error ...",
                                             {std::u16string_view(ComErrorText(e.Error())),
                                              std::int64_t{addin.StepMarker()}, std::int64_t{i}});
      addin.DebugOutput(message);
      if (e.Error() == hr::XlBusy) {
        // The host refuses every call now: end the import, leaving the window as it was.
        progress.reset();
        // The dialog is already closed. A failing Restore is swallowed so that the original
        // ComError is the one rethrown.
        try {
          zoom.Restore(1246);
        } catch (...) {
        }
        throw;
      }
      // With funcState 2 the error goes to debug output only. Otherwise the user sees the report,
      // and in both cases the loop goes on with the next object.
      if (pass.funcState != 2) ShowReport(message);
    } catch (...) {
      if (pass.funcState != 2)
        ShowReport(text::Format(u"Vellicor - Unknown AutoShapes Error: %d, %d.", {std::int64_t{addin.StepMarker()}, std::int64_t{i}}));
    }
    // This runs after an error as well, so the bar still reaches its end.
    if (progress) progress->StepIt();
  }

  progress.reset();
  // Errors from Restore here reach the caller.
  zoom.Restore(1294);
  addin.Trace(kSource, 1304);
}

}  // namespace vellicor
