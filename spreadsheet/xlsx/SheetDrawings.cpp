/*
 * Gathers one sheet's drawing objects. SheetDrawingLoader reads the sheet's relationships once,
 * then the DrawingML part through ParseDrawingPart, then the VML part. It then turns the VML
 * shapes that are form or ActiveX controls into DrawingObjects, and last adds the ActiveX controls
 * with their own markers that no VML shape placed. Every part is read through DrawingSource, whose
 * element and picture-byte counters keep growing across all sheets of the workbook. Guard turns
 * per-part errors into warnings, a per-control FormatError leaves out only that control, and
 * WorkbookLimitExceeded is not caught.
 */
#include "spreadsheet/xlsx/SheetDrawings.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "base/text/Utf16.h"
#include "spreadsheet/xlsx/ControlParts.h"
#include "spreadsheet/xlsx/DrawingPart.h"
#include "spreadsheet/xlsx/Package.h"
#include "spreadsheet/xlsx/Values.h"
#include "spreadsheet/xlsx/VmlPart.h"
#include "spreadsheet/xlsx/XlsxReader.h"
#include "spreadsheet/xlsx/ZipArchive.h"

namespace vellicor::xlsx {

namespace {

// The value CheckState gives when the state is absent or unrecognized.
constexpr std::int32_t kUnchecked = -4146;

// ObjectType of x:ClientData, and objectType of formControlPr, as Shape.FormControlType.
std::optional<std::int32_t> ControlKind(std::string_view type) {
  // Matching is exact and case-sensitive, with two spellings each for kinds 1 and 3. The kind
  // indexes kNames in DefaultName, so values must stay within 0..9.
  static constexpr std::pair<std::string_view, std::int32_t> kKinds[] = {
      {"Button", 0}, {"Checkbox", 1}, {"CheckBox", 1}, {"Drop", 2}, {"Edit", 3}, {"EditBox", 3}, {"GBox", 4},
      {"Label", 5},  {"List", 6},     {"Radio", 7},    {"Scroll", 8}, {"Spin", 9}};
  for (const auto& [name, kind] : kKinds)
    if (name == type) return kind;
  return std::nullopt;
}

// A form control the file names only by its VML id ("_x0000_s1025") gets the name Excel gives
// it: its kind and its number within the sheet's block of 1024 shape ids ("Button 1").
std::u16string DefaultName(std::int32_t kind, std::int64_t shapeId) {
  static constexpr const char16_t* kNames[] = {u"Button",   u"Check Box", u"Drop Down",     u"Edit Box",   u"Group Box",
                                               u"Label",    u"List Box",  u"Option Button", u"Scroll Bar", u"Spinner"};
  // The digits are ASCII, so widening char by char is enough. Shape id 1025 gives 1025 % 1024 = 1,
  // so "Button 1" for kind 0; id 2048 leaves remainder 0 and is numbered 1024.
  std::u16string name = kNames[kind];
  name += u' ';
  for (char c : std::to_string(shapeId % 1024 == 0 ? 1024 : shapeId % 1024)) name += static_cast<char16_t>(c);
  return name;
}

std::int32_t Int32(const std::optional<std::string>& s, std::int32_t fallback) {
  // A missing or unparsable value gives the fallback; out-of-range values clamp, e.g. "5000000000"
  // becomes 2147483647.
  if (!s) return fallback;
  auto v = ParseInt(*s);
  if (!v) return fallback;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(*v, std::numeric_limits<std::int32_t>::min(),
                                                             std::numeric_limits<std::int32_t>::max()));
}

// A check box's or option button's state: "1"/"Checked" on, "2"/"Mixed" neither, else off.
std::int32_t CheckState(const std::optional<std::string>& s) {
  // Comparisons are exact; "0" or any other text is unchecked.
  if (!s) return kUnchecked;
  if (*s == "1" || *s == "Checked") return 1;
  if (*s == "2" || *s == "Mixed") return 2;
  return kUnchecked;
}

// Holds references to its arguments, so it lives only for one LoadSheetDrawings call.
class SheetDrawingLoader {
 public:
  SheetDrawingLoader(model::Sheet& sheet, const std::string& sheetPart, const SheetDrawingRefs& refs, DrawingSource& source)
      : sheet_(sheet), sheetPart_(sheetPart), refs_(refs), source_(source) {
    // These limits are handed to the drawing, ActiveX and ctrlProps parsers.
    xml_.maxDepth = source.limits.maxXmlDepth;
  }

  void Load() {
    // With no references, not even the relationships part is read.
    if (refs_.drawing.empty() && refs_.legacyDrawing.empty() && refs_.controls.empty()) return;
    // A malformed rels part stops the whole load with a warning. A missing one yields an empty
    // list, so each reference then warns that its relationship does not exist.
    if (!Guard(RelationshipsPartOf(sheetPart_), [&] { sheetRels_ = Relationships(sheetPart_); })) return;
    sheetIndex_ = Index(sheetRels_);
    if (!refs_.drawing.empty()) {
      // Target is empty both for an unknown id and for an external one, and both are reported as
      // missing.
      std::string part = Target(sheetIndex_, refs_.drawing);
      if (part.empty()) source_.warn(sheetPart_, "the drawing refers to relationship " + refs_.drawing + ", which does not exist");
      else Guard(part, [&] { LoadDrawingPart(part); });
    }
    // The list stays empty when there is no legacy drawing or it failed, and LoadControls then
    // places only ActiveX controls by their markers.
    std::vector<VmlShape> vml;
    if (!refs_.legacyDrawing.empty()) {
      std::string part = Target(sheetIndex_, refs_.legacyDrawing);
      if (part.empty()) source_.warn(sheetPart_, "the legacy drawing refers to relationship " + refs_.legacyDrawing + ", which does not exist");
      else Guard(part, [&] { vml = ReadVml(part); });
    }
    LoadControls(vml);
  }

 private:
  // Runs f for one part; a failure leaves the part out with a warning naming it.
  template <typename F>
  bool Guard(const std::string& part, F&& f) {
    // Only these four exception types become warnings; others, WorkbookLimitExceeded included,
    // leave the call. The result is true only when f ran to the end.
    try {
      f();
      return true;
    } catch (const XmlError& e) {
      source_.warn(part, std::string("malformed XML at ") + e.what());
    } catch (const FormatError& e) {
      source_.warn(part, e.what());
    } catch (const DrawingPartRefused& e) {
      source_.warn(part, e.what());
    } catch (const ZipError& e) {
      source_.warn(part, e.what());
    }
    return false;
  }

  void Count() {
    // Increments before comparing, so maxDrawingElements elements pass and the next one throws.
    // The counter is shared by all sheets.
    if (++source_.elements > source_.limits.maxDrawingElements)
      throw DrawingPartRefused("the workbook's drawing objects, their texts and chart values exceed the limit of " +
                               std::to_string(source_.limits.maxDrawingElements) + " elements");
  }

  std::vector<Relationship> Relationships(const std::string& part) {
    auto xml = source_.read(RelationshipsPartOf(part), true);
    // A part without a rels part simply has no relationships.
    if (!xml) return {};
    return ParseRelationships(*xml, part, source_.limits.maxListEntries);
  }

  // Relationships by id (the first of an id wins), for look-ups that do not grow with the part.
  using RelIndex = std::unordered_map<std::string_view, const Relationship*>;
  static RelIndex Index(const std::vector<Relationship>& rels) {
    RelIndex index;
    // emplace does not replace, so the first of a duplicated id wins. The keys view the ids inside
    // rels, which must stay alive and unchanged while the index is used.
    for (const auto& rel : rels) index.emplace(rel.id, &rel);
    return index;
  }

  static std::string Target(const RelIndex& rels, std::string_view id) {
    auto it = rels.find(id);
    return it == rels.end() || it->second->external ? std::string() : it->second->target;
  }

  static const Relationship* Find(const RelIndex& rels, std::string_view id) {
    auto it = rels.find(id);
    return it == rels.end() ? nullptr : it->second;
  }

  std::string Required(const std::string& part) {
    auto xml = source_.read(part, true);
    // Turning absence into FormatError lets Guard warn with the part's name.
    if (!xml) throw FormatError("the part is missing from the package");
    return std::move(*xml);
  }

  void LoadDrawingPart(const std::string& part) {
    std::string xml = Required(part);
    std::vector<Relationship> relList = Relationships(part);
    RelIndex rels = Index(relList);
    // The later fields are filled below. The target lambda holds rels by reference, which is valid
    // only during ParseDrawingPart. Binary parts go through ReadImage so that they count against
    // the picture budget.
    DrawingContext ctx{sheet_, source_.theme, xml_, source_.limits.maxGroupDepth, {}, {}, {}, {}};
    ctx.count = [this] { Count(); };
    ctx.target = [&rels](std::string_view id) { return Target(rels, id); };
    ctx.read = [this](const std::string& p, bool isXml) { return isXml ? source_.read(p, true) : ReadImage(p); };
    ctx.warn = [this, &part](const std::string& why) { source_.warn(part, why); };
    std::vector<model::DrawingObject> objects = ParseDrawingPart(xml, ctx);
    // Objects are appended only after the whole part has parsed, so a failure keeps none of that
    // part's objects.
    for (auto& o : objects) sheet_.drawings.push_back(std::move(o));
  }

  std::optional<std::string> ReadImage(const std::string& part) {
    auto bytes = source_.read(part, false);
    if (!bytes) return bytes;
    // Bytes are added before the check, so the part that goes over is the one named. The exception
    // escapes Guard and ends the load.
    source_.imageBytes += bytes->size();
    if (source_.imageBytes > source_.limits.maxImageBytes)
      throw WorkbookLimitExceeded(part, "the workbook's pictures exceed the limit of " +
                                            std::to_string(source_.limits.maxImageBytes) + " bytes");
    return bytes;
  }

  std::vector<VmlShape> ReadVml(const std::string& part) {
    std::string text = Required(part);
    // The remaining element budget, with min keeping the subtraction from wrapping, is capped at 1
    // << 20 shapes. Example: limit 1000 with 990 used gives 10.
    std::uint64_t room = source_.limits.maxDrawingElements - std::min(source_.limits.maxDrawingElements, source_.elements);
    return ParseVmlPart(text, static_cast<std::size_t>(std::min<std::uint64_t>(room, 1u << 20)));
  }

  const ControlRef* ControlFor(std::int64_t shapeId) const {
    // Shape id 0 means no id. controlByShape gives an index into refs_.controls.
    if (shapeId == 0) return nullptr;
    auto it = refs_.controlByShape.find(shapeId);
    return it == refs_.controlByShape.end() ? nullptr : &refs_.controls[it->second];
  }

  void LoadControls(const std::vector<VmlShape>& vml) {
    // Marks refs matched by a VML shape so that the second loop does not add them again.
    std::vector<bool> placed(refs_.controls.size(), false);
    for (const VmlShape& shape : vml) {
      const ControlRef* ref = ControlFor(shape.shapeId);
      const Relationship* rel = ref ? Find(sheetIndex_, ref->relationshipId) : nullptr;
      // A shape counts as ActiveX only through its ref's relationship of type "control". Otherwise
      // it needs a known ObjectType.
      bool activeX = rel && IsRelationshipType(rel->type, "control");
      auto kind = ControlKind(shape.objectType);
      if (!activeX && !kind) continue;  // notes, pictures and other legacy shapes are no controls
      // Pointer difference recovers the ref's index in refs_.controls.
      if (ref) placed[static_cast<std::size_t>(ref - refs_.controls.data())] = true;
      std::string where = shape.name.empty() ? "a control" : "control '" + text::ToUtf8(shape.name) + "'";
      try {
        // Charged before the object is built. On DrawingPartRefused the handler below returns,
        // which also skips the second loop.
        Count();
        model::DrawingObject o;
        o.name = ref && !ref->name.empty() ? ref->name : shape.name;
        // Only form controls whose name is a generated VML id and that lack a name from their ref
        // get the default name.
        if (!activeX && (!ref || ref->name.empty()) && shape.shapeId > 0 && shape.name.rfind(u"_x0000_s", 0) == 0)
          o.name = DefaultName(*kind, shape.shapeId);
        o.visible = !shape.hidden;
        o.autoShapeType = model::kAutoShapeMixed;
        // Precedence: the VML anchor, then the ref's from/to markers, then the style box when its
        // width and height are non-negative; otherwise the control is left out.
        if (shape.anchor) PlaceByAnchor(o, *shape.anchor);
        else if (ref && ref->from && ref->to) PlaceByMarkers(o, *ref->from, *ref->to);
        else if (shape.styleBox && (*shape.styleBox)[2] >= 0 && (*shape.styleBox)[3] >= 0) {
          o.left = (*shape.styleBox)[0];
          o.top = (*shape.styleBox)[1];
          o.width = (*shape.styleBox)[2];
          o.height = (*shape.styleBox)[3];
        }
        else throw FormatError(where + " has no anchor");
        if (activeX) {
          o.shapeType = model::shape_type::kOleControl;
          // rel is non-null here because activeX requires it. kind, by contrast, is set only in
          // the other branch.
          o.activeX = ReadActiveX(*rel);
          o.line.visible = false;
          o.fill.visible = false;
        } else {
          o.shapeType = model::shape_type::kFormControl;
          o.control = MakeFormControl(*kind, shape, rel);
          o.text = CaptionOf(shape);
        }
        sheet_.drawings.push_back(std::move(o));
      } catch (const FormatError& e) {
        // A control found in VML is reported against the VML part.
        source_.warn(refs_.legacyDrawing.empty() ? sheetPart_ : Target(sheetIndex_, refs_.legacyDrawing),
                     std::string("a control was left out: ") + e.what());
      } catch (const DrawingPartRefused& e) {
        source_.warn(sheetPart_, e.what());
        return;
      }
    }
    // ActiveX controls the VML part does not show, placed by their own anchors.
    for (std::size_t i = 0; i < refs_.controls.size(); ++i) {
      const ControlRef& ref = refs_.controls[i];
      // Controls without both markers cannot be placed and are skipped silently.
      if (placed[i] || !ref.from || !ref.to) continue;
      const Relationship* rel = Find(sheetIndex_, ref.relationshipId);
      if (!rel || !IsRelationshipType(rel->type, "control")) continue;
      try {
        Count();
        model::DrawingObject o;
        o.name = ref.name;
        o.shapeType = model::shape_type::kOleControl;
        o.autoShapeType = model::kAutoShapeMixed;
        PlaceByMarkers(o, *ref.from, *ref.to);
        o.activeX = ReadActiveX(*rel);
        o.line.visible = false;
        o.fill.visible = false;
        sheet_.drawings.push_back(std::move(o));
      } catch (const FormatError& e) {
        source_.warn(sheetPart_, std::string("a control was left out: ") + e.what());
      } catch (const DrawingPartRefused& e) {
        source_.warn(sheetPart_, e.what());
        return;
      }
    }
  }

  // x:Anchor: columns and rows counted from 0, offsets in pixels.
  void PlaceByAnchor(model::DrawingObject& o, const std::array<std::int64_t, 8>& a) {
    // The array is col, column offset, row, row offset for the start and then the end. Offsets are
    // pixels, converted to points, and a reversed end gives size 0.
    SheetPoint p = MarkerPoint(sheet_, a[0], static_cast<double>(a[1]) * kPointsPerPixel, a[2], static_cast<double>(a[3]) * kPointsPerPixel);
    SheetPoint q = MarkerPoint(sheet_, a[4], static_cast<double>(a[5]) * kPointsPerPixel, a[6], static_cast<double>(a[7]) * kPointsPerPixel);
    o.left = p.x;
    o.top = p.y;
    o.width = std::max(0.0, q.x - p.x);
    o.height = std::max(0.0, q.y - p.y);
  }

  void PlaceByMarkers(model::DrawingObject& o, const CellMarker& from, const CellMarker& to) {
    // Marker offsets are EMU, divided down to points.
    SheetPoint p = MarkerPoint(sheet_, from.col, static_cast<double>(from.colOff) / kEmuPerPoint, from.row,
                               static_cast<double>(from.rowOff) / kEmuPerPoint);
    SheetPoint q = MarkerPoint(sheet_, to.col, static_cast<double>(to.colOff) / kEmuPerPoint, to.row,
                               static_cast<double>(to.rowOff) / kEmuPerPoint);
    o.left = p.x;
    o.top = p.y;
    o.width = std::max(0.0, q.x - p.x);
    o.height = std::max(0.0, q.y - p.y);
  }

  model::ActiveXControl ReadActiveX(const Relationship& rel) {
    if (rel.external || rel.target.empty()) throw FormatError("an ActiveX control has no part");
    auto xml = source_.read(rel.target, true);
    if (!xml) throw FormatError("an ActiveX control's part " + rel.target + " is missing from the package");
    // Errors are rethrown as FormatError prefixed with the part name, so the caller leaves out
    // just this control.
    try {
      return ParseActiveXPart(*xml, xml_);
    } catch (const XmlError& e) {
      throw FormatError(rel.target + ": malformed XML at " + e.what());
    } catch (const FormatError& e) {
      throw FormatError(rel.target + ": " + e.what());
    }
  }

  // The VML's values, overridden by the control's ctrlProps part where the file has one.
  model::FormControl MakeFormControl(std::int32_t kind, const VmlShape& shape, const Relationship* rel) {
    ControlProps p;
    p.checked = shape.checked;
    p.val = shape.val;
    p.min = shape.min;
    p.max = shape.max;
    p.sel = shape.sel;
    p.fmlaRange = shape.fmlaRange;
    // A failing ctrlProps part is warned about by Guard. Assignments start only after parsing has
    // succeeded, so the VML values then stay whole.
    if (rel && IsRelationshipType(rel->type, "ctrlProp") && !rel->external) {
      Guard(rel->target, [&] {
        auto xml = source_.read(rel->target, true);
        if (!xml) throw FormatError("the part is missing from the package");
        ControlProps file = ParseControlProps(*xml, xml_);
        // A ctrlProps naming another kind is ignored entirely; a missing or unknown objectType is
        // still applied.
        if (auto k = ControlKind(file.objectType); k && *k != kind) return;  // describes another control
        if (file.checked) p.checked = file.checked;
        if (file.val) p.val = file.val;
        if (file.min) p.min = file.min;
        if (file.max) p.max = file.max;
        if (file.sel) p.sel = file.sel;
        if (file.fmlaRange) p.fmlaRange = file.fmlaRange;
      });
    }
    model::FormControl c;
    c.kind = kind;
    // Kinds 1 and 7, the check box and option button, take a check state; the rest take val.
    // Defaults are min 0, max 100 and selection 0.
    if (kind == 1 || kind == 7) c.value = CheckState(p.checked);
    else c.value = Int32(p.val, 0);
    c.min = Int32(p.min, 0);
    c.max = Int32(p.max, 100);
    c.listIndex = Int32(p.sel, 0);
    if (p.fmlaRange) c.listFillRange = ToUtf16(*p.fmlaRange);
    return c;
  }

  std::optional<model::ShapeText> CaptionOf(const VmlShape& shape) {
    // Each VML text line becomes one paragraph with one run, each charged to the element budget.
    // Missing font values fall back to size 8 and colour 0, and the colour is swapped from RGB to
    // BGR order.
    if (shape.lines.empty()) return std::nullopt;
    model::ShapeText text;
    for (const auto& line : shape.lines) {
      Count();
      model::ShapeParagraph para;
      model::ShapeRun run;
      run.text = line;
      if (!shape.fontName.empty()) run.fontName = shape.fontName;
      else run.fontName = u"Tahoma";  // what Excel gives form controls
      run.size = shape.fontSize.value_or(8);
      run.color = RgbToBgr(shape.fontColor.value_or(0));
      para.runs.push_back(std::move(run));
      text.paragraphs.push_back(std::move(para));
    }
    return text;
  }

  model::Sheet& sheet_;
  const std::string& sheetPart_;
  const SheetDrawingRefs& refs_;
  DrawingSource& source_;
  XmlLimits xml_;
  // Owns the Relationship objects whose ids sheetIndex_ views, so it must not change after Index
  // runs.
  std::vector<Relationship> sheetRels_;
  RelIndex sheetIndex_;
};

}  // namespace

void LoadSheetDrawings(model::Sheet& sheet, const std::string& sheetPart, const SheetDrawingRefs& refs,
                       DrawingSource& source) {
  // The loader is a temporary, so its references to the arguments end with this call.
  SheetDrawingLoader(sheet, sheetPart, refs, source).Load();
}

}  // namespace vellicor::xlsx
