/*
 * Answers the drawing members of the object model over the sheet model's DrawingObject records.
 * ShapesObject hands out ShapeObjects by 1-based index or by name. Each ShapeObject hands out
 * format, text, control and chart objects, most of which keep pointers into that record or its
 * parts rather than copies. A member that does not fit the shape's kind raises the error Office or
 * Excel raises for it. Copy and Chart.Export draw the chart through DrawChart, encode it with
 * png::Encode, and then go through the platform's clipboard or file system, raising an Excel-style
 * error when that is absent or fails.
 */
#include "spreadsheet/host/ShapeObjects.h"

#include <algorithm>
#include <cmath>

#include "base/text/Utf16.h"
#include "platform/Platform.h"
#include "spreadsheet/host/ChartPicture.h"
#include "spreadsheet/host/ControlObjects.h"
#include "spreadsheet/host/Metafile.h"
#include "spreadsheet/host/Png.h"
#include "spreadsheet/host/TextObjects.h"

namespace vellicor::standin {

using host::Member;
using model::DrawingObject;
namespace shape_type = model::shape_type;

namespace {

Variant Obj(DispatchPtr p) { return Variant::Object(std::move(p)); }

// What Office raises when a member does not apply to the kind of shape: "This member can only be
// accessed for a group." and its kin.
[[noreturn]] void OnlyFor(std::u16string_view what) {
  throw ComError(hr::AccessDenied, u"This member can only be accessed for " + std::u16string(what) + u".");
}

// What Excel raises for its own members that the shape's kind lacks.
[[noreturn]] void AppDefinedError() { throw ComError(hr::XlAppDefined, u"Application-defined or object-defined error"); }

// Shapes that carry a text frame: AutoShapes other than connectors, text boxes, form controls.
bool HoldsText(const DrawingObject& s) {
  // A shape that has text always qualifies. Otherwise its kind decides, so an AutoShape connector
  // without text does not qualify.
  if (s.text) return true;
  return (s.shapeType == shape_type::kAutoShape && !s.connector) || s.shapeType == shape_type::kTextBox ||
         s.shapeType == shape_type::kFormControl;
}

const model::ShapeText& TextOf(const DrawingObject& s) {
  // A shape that may hold text but has none gets one shared empty text, so TextFrame still answers
  // and reads as empty.
  static const model::ShapeText kEmpty;
  return s.text ? *s.text : kEmpty;
}

}  // namespace

// ---- Shapes, GroupItems ----------------------------------------------------------------------

Variant ShapesObject::Do(Member m, DispKind, std::span<const Variant> args) {
  switch (m) {
    case Member::Count: return Variant::Int(static_cast<std::int32_t>(shapes_->size()));
    case Member::Item: {
      const Variant& index = Arg(args, 0);
      // Names match case-insensitively, and the first match wins when names repeat. An unknown
      // name raises InvalidArg, while a bad number raises DispBadIndex.
      if (index.IsString()) {
        for (DrawingObject& s : *shapes_)
          if (text::EqualsIgnoreCase(s.name, index.RawString())) return Obj(Make<ShapeObject>(app_, &s));
        throw ComError(hr::InvalidArg, u"The item with the specified name wasn't found.");
      }
      // Any index that is not a string is converted to a number. For example, with 3 shapes, 1 to
      // 3 pick elements 0 to 2, and 0 or 4 raises Invalid index.
      std::int32_t i = index.ToInt32();
      if (i < 1 || static_cast<std::size_t>(i) > shapes_->size()) throw ComError(hr::DispBadIndex, u"Invalid index");
      return Obj(Make<ShapeObject>(app_, &(*shapes_)[static_cast<std::size_t>(i - 1)]));
    }
    default: NotFound(m);
  }
}

// ---- Shape -----------------------------------------------------------------------------------

Variant ShapeObject::Do(Member m, DispKind, std::span<const Variant>) {
  DrawingObject& s = *shape_;
  switch (m) {
    case Member::Name: return Variant::String(s.name);
    case Member::Left: return Single(s.left);
    case Member::Top: return Single(s.top);
    case Member::Width: return Single(s.width);
    case Member::Height: return Single(s.height);
    case Member::Rotation: return Single(s.rotation);
    case Member::Visible: return TriState(s.visible);
    case Member::Type: return Variant::Int(s.shapeType);
    case Member::AutoShapeType: return Variant::Int(s.autoShapeType);
    case Member::Connector: return TriState(s.connector);
    case Member::HorizontalFlip: return TriState(s.flipH);
    case Member::VerticalFlip: return TriState(s.flipV);
    // A group's members are answered by a ShapesObject of kind GroupShapes over the group's own
    // member list, so Count and Item work on them the same way as on a sheet's shapes.
    case Member::GroupItems:
      if (s.shapeType != shape_type::kGroup) OnlyFor(u"a group");
      return Obj(Make<ShapesObject>(app_, u"GroupShapes", &s.members));
    case Member::Adjustments: return Obj(Make<AdjustmentsObject>(app_, shape_));
    case Member::ConnectorFormat:
      if (!s.connector) OnlyFor(u"a connector");
      return Obj(Make<ConnectorFormatObject>(app_, shape_));
    case Member::Line: return Obj(Make<LineFormatObject>(app_, &s.line));
    case Member::Fill: return Obj(Make<FillFormatObject>(app_, &s.fill));
    case Member::TextFrame:
      if (!HoldsText(s)) AppDefinedError();
      return Obj(Make<TextFrameObject>(app_, &TextOf(s)));
    case Member::TextFrame2:
      if (!HoldsText(s)) AppDefinedError();
      return Obj(Make<TextFrame2Object>(app_, &TextOf(s)));
    case Member::Copy: return Copy();
    case Member::Chart:
      // A shape counts as a chart by its type or by carrying chart data; Copy uses the same test
      // when it decides to add PNG.
      if (s.shapeType != shape_type::kChart && !s.chart) OnlyFor(u"a chart object");
      return Obj(Make<ChartObject>(app_, shape_));
    case Member::FormControlType:
      // FormControlType and ControlFormat need the control record. Without it they raise Excel's
      // application-defined error rather than Office's access error.
      if (!s.control) AppDefinedError();
      return Variant::Int(s.control->kind);
    case Member::ControlFormat:
      if (!s.control) AppDefinedError();
      return Obj(Make<ControlFormatObject>(app_, &*s.control));
    case Member::OLEFormat:
      if (!s.activeX) AppDefinedError();
      return Obj(Make<OleFormatObject>(app_, &*s.activeX));
    default: NotFound(m);
  }
}

// Copy puts what the host offers on the clipboard: a picture's own file bytes under its format
// name, a chart's picture as PNG, and for every object a metafile of its outline.
Variant ShapeObject::Copy() {
  const DrawingObject& s = *shape_;
  platform::ClipboardContent content;
  // A picture's bytes go on the clipboard under its own format name only when one is recorded, and
  // a chart adds PNG. The outline metafile, with its map mode and extents, is placed in every
  // case.
  if (s.picture && !s.picture->clipboardName.empty()) content.named.push_back({s.picture->clipboardName, s.picture->bytes});
  if (s.shapeType == shape_type::kChart || s.chart) content.named.push_back({u"PNG", ChartPng(s)});
  wmf::Picture picture = wmf::Draw(s);
  content.metafile = std::move(picture.bytes);
  content.mapMode = picture.mapMode;
  content.xExt = picture.xExt;
  content.yExt = picture.yExt;
  platform::Clipboard* clipboard = platform::Current().clipboard;
  // A missing platform clipboard and a rejected Place both raise the same Copy failure. On
  // success, Copy returns an empty Variant.
  if (!clipboard || !clipboard->Place(content)) throw ComError(hr::XlAppDefined, u"Copy method of Shape class failed");
  return {};
}

Variant AdjustmentsObject::Do(Member m, DispKind, std::span<const Variant> args) {
  switch (m) {
    case Member::Count: return Variant::Int(static_cast<std::int32_t>(shape_->adjustments.size()));
    case Member::Item: {
      std::int32_t i = Arg(args, 0).ToInt32();
      // An index outside 1..Count raises InvalidArg with Office's out-of-bounds message, not
      // DispBadIndex as Shapes.Item does.
      if (i < 1 || static_cast<std::size_t>(i) > shape_->adjustments.size())
        throw ComError(hr::InvalidArg, u"The index into the specified collection is out of bounds.");
      return Single(shape_->adjustments[static_cast<std::size_t>(i - 1)]);
    }
    default: NotFound(m);
  }
}

Variant ConnectorFormatObject::Do(Member m, DispKind, std::span<const Variant>) {
  if (m != Member::Type) NotFound(m);
  return Variant::Int(shape_->connectorType);
}

// ---- Line, fill, colour ----------------------------------------------------------------------

Variant LineFormatObject::Do(Member m, DispKind, std::span<const Variant>) {
  const model::ShapeLine& l = *line_;
  switch (m) {
    case Member::Visible: return TriState(l.visible);
    case Member::Weight: return Single(l.weight);
    case Member::Transparency: return Single(l.transparency);
    case Member::DashStyle: return Variant::Int(l.dashStyle);
    case Member::ForeColor: return Obj(Make<ColorFormatObject>(app_, l.color));
    case Member::BeginArrowheadStyle: return Variant::Int(l.beginArrowStyle);
    case Member::BeginArrowheadLength: return Variant::Int(l.beginArrowLength);
    case Member::BeginArrowheadWidth: return Variant::Int(l.beginArrowWidth);
    case Member::EndArrowheadStyle: return Variant::Int(l.endArrowStyle);
    case Member::EndArrowheadLength: return Variant::Int(l.endArrowLength);
    case Member::EndArrowheadWidth: return Variant::Int(l.endArrowWidth);
    default: NotFound(m);
  }
}

Variant FillFormatObject::Do(Member m, DispKind, std::span<const Variant>) {
  switch (m) {
    case Member::Visible: return TriState(fill_->visible);
    case Member::Transparency: return Single(fill_->transparency);
    case Member::ForeColor: return Obj(Make<ColorFormatObject>(app_, fill_->color));
    default: NotFound(m);
  }
}

Variant ColorFormatObject::Do(Member m, DispKind, std::span<const Variant>) {
  if (m != Member::RGB) NotFound(m);
  // Only the low 24 bits are answered, so any high byte in the stored colour is dropped. For
  // example, 0xFF0000FF answers 255.
  return Variant::Int(static_cast<std::int32_t>(rgb_ & 0xFFFFFF));
}

// ---- Chart -----------------------------------------------------------------------------------

std::vector<std::uint8_t> ChartPng(const DrawingObject& shape) {
  // A shape counted as a chart but with no chart data is drawn from this empty data set.
  static const model::ChartData kNoData;
  // Points to pixels at 96 dpi.
  auto pixels = [](double points) { return static_cast<std::uint32_t>(std::lround(std::clamp(points, 0.0, 1e5) * 96 / 72)); };
  Raster r = DrawChart(shape.chart ? *shape.chart : kNoData, pixels(shape.width), pixels(shape.height));
  return png::Encode(r.width, r.height, r.rgb);
}

Variant ChartObject::Do(Member m, DispKind, std::span<const Variant> args) {
  if (m != Member::Export) NotFound(m);
  std::u16string path = Arg(args, 0).ToString();
  // FilterName may be omitted. When it is given, it must read png in any letter case, or Export
  // raises NotImpl.
  if (Given(args, 1) && !text::EqualsIgnoreCase(args[1].ToString(), u"png"))
    throw ComError(hr::NotImpl, u"Only PNG export is supported");
  std::vector<std::uint8_t> bytes = ChartPng(*shape_);
  std::u16string error;
  platform::FileSystem* files = platform::Current().files;
  // The picture is built before the file is opened. A missing file system or a failed create,
  // write or flush all raise the same Export failure, with the platform's error text appended when
  // it set one.
  std::unique_ptr<platform::OutputFile> file = files ? files->CreateExclusive(path, error) : nullptr;
  if (!file || !file->Write(bytes.data(), bytes.size()) || !file->Flush())
    throw ComError(hr::XlAppDefined, u"Method 'Export' of object 'Chart' failed" + (error.empty() ? u"" : u": " + error));
  return Variant::Bool(true);
}

}  // namespace vellicor::standin
