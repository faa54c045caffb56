// xl/workbook.xml: the sheets in tab order, the date system, the active tab and defined names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vellicor::xlsx {

struct SheetEntry {
  std::u16string name;
  std::string relationshipId;  // r:id, resolved through xl/_rels/workbook.xml.rels
  bool hidden = false;         // state "hidden" or "veryHidden"
};

struct NameEntry {
  std::u16string name;
  std::u16string refersTo;  // without a leading '='
  std::int64_t localSheetId = -1;  // index into the <sheets> list; -1 for a workbook-level name
  bool hidden = false;
};

struct WorkbookInfo {
  std::vector<SheetEntry> sheets;
  std::vector<NameEntry> names;
  bool date1904 = false;
  std::size_t activeTab = 0;
};

// Throws FormatError for more than `maxSheets` sheets or a sheet without name or r:id.
WorkbookInfo ParseWorkbook(std::string_view xml, std::size_t maxSheets, std::size_t maxNames, std::size_t maxFormulaLength);

}  // namespace vellicor::xlsx
