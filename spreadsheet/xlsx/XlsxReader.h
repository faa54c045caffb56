// Loads an Excel workbook file (.xlsx, .xlsm, .xltx, transitional or strict Open XML) into the
// stand-in host's workbook model: sheets, values, formulas, cell formats, rich text, geometry
// in points, merges, conditional formats, defined names, print areas, selections, and the
// drawing objects of worksheets (shapes, pictures, charts, form and ActiveX controls).
//
// The file is only read. Whatever the file claims, memory stays bounded by the limits below;
// anything malformed, hostile or unsupported is refused with a LoadError.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "spreadsheet/model/Workbook.h"

namespace vellicor::xlsx {

// Why a workbook could not be loaded. The message names the file and, where it applies, the
// part inside it: "book.xlsx: xl/worksheets/sheet1.xml: malformed XML at line 3: ...".
class LoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Limits {
  std::uint64_t maxPartBytes = 256ull << 20;    // uncompressed bytes of one part
  std::uint64_t maxTotalBytes = 1ull << 30;     // uncompressed bytes of all parts read
  std::uint64_t maxCompressionRatio = 500;      // uncompressed : compressed bytes of a part, ...
  std::uint64_t ratioGraceBytes = 4ull << 20;   // ... checked once a part exceeds this size
  std::uint64_t maxZipEntries = 100000;
  // The model: a cell copies its text, so a short file could otherwise ask for huge memory.
  std::uint64_t maxCells = 5000000;             // cells and row records of all sheets together
  std::uint64_t maxTextUnits = 200000000;       // UTF-16 units of all cell texts and formulas (a run counts 32)
  std::uint64_t maxMergedCells = 4000000;       // cells covered by merged areas, all sheets
  std::uint64_t maxConditionalFormats = 100000; // conditional format rules, all sheets
  std::uint64_t maxConditionalAreas = 1000000;  // areas those rules apply to, all sheets
  std::uint32_t maxStringLength = 32767;        // UTF-16 units of one cell text (Excel's limit)
  std::uint32_t maxFormulaLength = 65536;       // bytes of one formula
  std::uint32_t maxSheets = 4096;
  std::uint32_t maxCellFormats = 65536;         // cellXfs entries, and fonts, fills, borders, number formats each
  std::uint32_t maxListEntries = 100000;        // relationships, content types, defined names of a part
  std::uint32_t maxXmlDepth = 256;              // element nesting
  // Drawing objects. A part or object beyond these is left out with a warning; the cells load.
  std::uint64_t maxDrawingElements = 1000000;   // drawing objects, their text paragraphs and runs, chart values; all sheets
  std::uint32_t maxGroupDepth = 32;             // groups inside groups
  // Picture bytes are kept whole: a workbook whose pictures exceed this is refused.
  std::uint64_t maxImageBytes = 256ull << 20;   // bytes of all picture parts read
};

// Reads the workbook at `path` (UTF-8). A drawing part, VML part or drawing object that is
// malformed or beyond the limits is left out and named in the workbook's `warnings`. The workbook's `name` is the file name and `path` the
// absolute folder with the native separator ('/', or '\\' on Windows), as Workbook.Name and
// Workbook.Path report them.
// Throws LoadError.
std::unique_ptr<model::Workbook> LoadWorkbook(const std::string& path, const Limits& limits = {});

}  // namespace vellicor::xlsx
