// What a worksheet part says about its drawing objects: the relationship ids of its drawing
// part (<drawing>), of its VML part (<legacyDrawing>) and of its controls (<controls>), read
// while the worksheet part is read and followed once the sheet's geometry is known.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "spreadsheet/xlsx/DrawingAnchor.h"

namespace vellicor::xlsx {

class XmlReader;

struct ControlRef {
  std::int64_t shapeId = 0;           // the VML shape's number ("_x0000_s1025" is 1025)
  std::string relationshipId;         // of the control's part (ActiveX or ctrlProps)
  std::u16string name;
  std::optional<CellMarker> from, to;  // <controlPr><anchor>, where the file has one
};

struct SheetDrawingRefs {
  std::string drawing;        // r:id of <drawing>, empty when none
  std::string legacyDrawing;  // r:id of <legacyDrawing>
  std::vector<ControlRef> controls;
  std::unordered_map<std::int64_t, std::size_t> controlByShape;  // shapeId -> index in `controls`
};

// The reader stands on a child of <worksheet>. When it is <drawing>, <legacyDrawing>,
// <controls> or an mc:AlternateContent holding controls, reads it into `refs` and returns true
// (the reader is then on the element's end); otherwise returns false and reads nothing.
// At most `maxControls` controls are kept.
bool ReadDrawingReference(XmlReader& r, SheetDrawingRefs& refs, std::size_t maxControls);

}  // namespace vellicor::xlsx
