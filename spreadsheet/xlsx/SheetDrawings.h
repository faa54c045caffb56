// The drawing objects of one worksheet, gathered from the parts its worksheet part refers to:
// the drawing part (shapes, pictures, charts, groups), the VML part (form controls) and the
// controls' own parts (ctrlProps, ActiveX). Run once the sheet's columns and rows are known.
//
// A part that is malformed or beyond a budget is left out with a warning naming it, and so is
// a single object that is; the rest of the sheet, its cells included, stays loaded.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "spreadsheet/model/Sheet.h"
#include "spreadsheet/xlsx/Colors.h"
#include "spreadsheet/xlsx/DrawingRefs.h"

namespace vellicor::xlsx {

struct Limits;

// A limit that refuses the whole workbook (the pictures' bytes), as the other limits of the
// loader do. The message names the part that went over.
class WorkbookLimitExceeded : public std::runtime_error {
 public:
  WorkbookLimitExceeded(std::string part, const std::string& what) : std::runtime_error(what), part_(std::move(part)) {}
  const std::string& Part() const { return part_; }

 private:
  std::string part_;
};

// What the sheets of a workbook share while their drawings are read.
struct DrawingSource {
  const Limits& limits;
  ThemeColors theme;
  // A part's bytes, nothing when the package lacks it; `xml` parts come as UTF-8 text. May throw
  // ZipError (the part is then left out).
  std::function<std::optional<std::string>(const std::string& part, bool xml)> read;
  // A part left out, or an object of it, and why.
  std::function<void(const std::string& part, const std::string& why)> warn;
  std::uint64_t elements = 0;    // drawing objects, paragraphs, runs and chart values so far
  std::uint64_t imageBytes = 0;  // bytes of the pictures read so far
};

// Appends the sheet's objects to `sheet.drawings`. Throws WorkbookLimitExceeded.
void LoadSheetDrawings(model::Sheet& sheet, const std::string& sheetPart, const SheetDrawingRefs& refs,
                       DrawingSource& source);

}  // namespace vellicor::xlsx
