// The workbook model behind the stand-in host: sheets, shared cell styles, defined names,
// the colour palette and the date system.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "spreadsheet/model/Sheet.h"

namespace vellicor::model {

struct DefinedName {
  std::u16string name;
  std::int32_t sheetIndex = -1;  // scope: -1 for the workbook, else the sheet's index
  std::u16string refersTo;       // "Sheet1!$A$1:$B$4", without a leading '='
  bool hidden = false;
};

// A defined name resolved to cells of one sheet.
struct NamedRange {
  Sheet* sheet = nullptr;
  std::vector<Rect> areas;
};

class Workbook {
 public:
  Workbook();

  std::u16string name = u"Book1.xlsx";  // file name
  std::u16string path;                   // folder, without a trailing separator; empty when unsaved
  char16_t pathSeparator = u'\\';
  bool date1904 = false;
  std::array<std::uint32_t, 56> palette{};  // Workbook.Colors(1..56), 0x00BBGGRR
  std::vector<DefinedName> names;
  // What the loader left out of the file and why, one line each ("book.xlsx: xl/drawings/drawing1.xml: ...").
  std::vector<std::u16string> warnings;

  std::u16string FullName() const;

  // Sheets of every kind in tab order, as the host's Sheets collection counts them (0-based
  // here); defined names and the active sheet refer to these indexes.
  Sheet& AddSheet(std::u16string name, SheetKind kind = SheetKind::Worksheet);
  std::size_t SheetCount() const { return sheets_.size(); }
  Sheet& SheetAt(std::size_t i) { return *sheets_[i]; }
  const Sheet& SheetAt(std::size_t i) const { return *sheets_[i]; }
  Sheet* FindSheet(std::u16string_view name);      // any kind; case-insensitive
  Sheet* FindWorksheet(std::u16string_view name);  // worksheets only: what cell references name
  std::optional<std::size_t> IndexOf(const Sheet& sheet) const;
  std::size_t activeSheet = 0;  // may be a chart sheet

  // Shared cell styles; index 0 is the workbook's default style.
  std::uint32_t AddStyle(const CellStyle& style);  // returns the index of an equal style if present
  const CellStyle& Style(std::uint32_t index) const { return styles_[index < styles_.size() ? index : 0]; }
  CellStyle& DefaultStyle() { return styles_[0]; }
  // Replaces style 0 (a loaded workbook's Normal style), keeping the look-up of AddStyle right.
  void SetDefaultStyle(const CellStyle& style);
  std::size_t StyleCount() const { return styles_.size(); }

  // The style of a cell, falling back to its row's and column's style when the cell is absent.
  const CellStyle& StyleOf(const Sheet& sheet, std::int32_t row, std::int32_t col) const;

  // The text the cell shows (Range.Text).
  std::u16string DisplayText(const Sheet& sheet, std::int32_t row, std::int32_t col) const;

  // Resolves a defined name visible from `scope` (a sheet-level name first, then a global one).
  std::optional<NamedRange> ResolveName(std::u16string_view name, const Sheet* scope);
  // The defined name whose reference is exactly these areas of this sheet, if any.
  const DefinedName* NameFor(const Sheet& sheet, const std::vector<Rect>& areas);

 private:
  std::vector<std::unique_ptr<Sheet>> sheets_;
  std::vector<CellStyle> styles_;
  std::unordered_map<std::size_t, std::vector<std::uint32_t>> styleIndex_;  // hash -> candidates
};

}  // namespace vellicor::model
