/*
 * Collects a worksheet's drawing references. ReadDrawingReference stores the r:id of <drawing> or
 * <legacyDrawing> and skips the element, or hands <controls> and mc:AlternateContent to
 * ReadControls. ReadControls recurses through controls, AlternateContent, Choice and Fallback
 * wrappers and passes each control to ReadControl. ReadControl reads the control's ids, name and
 * anchor and adds it to refs.controls, with controlByShape mapping shapeId to its index so that
 * repeated copies merge.
 */
#include "spreadsheet/xlsx/DrawingRefs.h"

#include "spreadsheet/xlsx/Values.h"
#include "spreadsheet/xlsx/XmlReader.h"

namespace vellicor::xlsx {

namespace {

void ReadControl(XmlReader& r, SheetDrawingRefs& refs, std::size_t maxControls) {
  ControlRef c;
  // A missing or unparsable shapeId becomes 0, so such controls all share one key and only the
  // first of them is kept.
  c.shapeId = ParseInt(r.Attr("shapeId").value_or("")).value_or(0);
  c.relationshipId.assign(r.Attr(Ns::Relationships, "id").value_or(""));
  c.name = ToUtf16(r.Attr("name").value_or(""));
  ForEachChild(r, [&] {
    if (r.Name() != "controlPr") return;
    ForEachChild(r, [&] {
      if (r.Name() != "anchor") return;
      ForEachChild(r, [&] {
        if (r.Name() == "from") c.from = ReadCellMarker(r);
        else if (r.Name() == "to") c.to = ReadCellMarker(r);
      });
    });
  });
  // Excel writes each control twice, in mc:Choice and in mc:Fallback: keep the first, but let
  // a later copy add the anchor the first lacked.
  if (auto known = refs.controlByShape.find(c.shapeId); known != refs.controlByShape.end()) {
    ControlRef& first = refs.controls[known->second];
    if (!first.from && c.from) {
      first.from = c.from;
      first.to = c.to;
    }
    return;
  }
  // The cap is checked after the duplicate test, so a later copy can still complete an anchor once
  // the list is full.
  if (refs.controls.size() >= maxControls) return;
  // The index is taken before push_back, so it is the new control's position.
  refs.controlByShape.emplace(c.shapeId, refs.controls.size());
  refs.controls.push_back(std::move(c));
}

void ReadControls(XmlReader& r, SheetDrawingRefs& refs, std::size_t maxControls) {
  ForEachChild(r, [&] {
    if (r.Is(Ns::Main, "control")) ReadControl(r, refs, maxControls);
    else if (r.Is(Ns::Main, "controls") || r.Name() == "AlternateContent" || r.Name() == "Choice" || r.Name() == "Fallback")
      ReadControls(r, refs, maxControls);
  });
}

}  // namespace

bool ReadDrawingReference(XmlReader& r, SheetDrawingRefs& refs, std::size_t maxControls) {
  if (r.Is(Ns::Main, "drawing")) {
    refs.drawing.assign(r.Attr(Ns::Relationships, "id").value_or(""));
  } else if (r.Is(Ns::Main, "legacyDrawing")) {
    refs.legacyDrawing.assign(r.Attr(Ns::Relationships, "id").value_or(""));
  } else if (r.Is(Ns::Main, "controls") || (r.Namespace() == Ns::Other && r.Name() == "AlternateContent")) {
    ReadControls(r, refs, maxControls);
    return true;
  } else {
    return false;
  }
  r.Skip();
  return true;
}

}  // namespace vellicor::xlsx
