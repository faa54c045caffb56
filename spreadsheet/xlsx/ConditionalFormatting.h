// <conditionalFormatting sqref="..."> of a worksheet part and its <cfRule>s: the areas, the
// host's type and operator codes, the formulas as the host shows them ("=10") and the rule's
// differential format. Rules of the 2010 extension (x14) are not read.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "spreadsheet/model/ConditionalFormat.h"
#include "spreadsheet/xlsx/WorksheetPart.h"

namespace vellicor::xlsx {

class XmlReader;

struct FileRule {
  std::int64_t priority = 0;  // 1 is applied first
  model::ConditionalFormat rule;
};

// FormatCondition.Type of a cfRule type ("cellIs" 1, "expression" 2, "containsText" 9, ...);
// 0 for a type the host does not have.
std::int32_t ConditionTypeCode(std::string_view type);
// FormatCondition.Operator of a cellIs operator ("between" 1 ... "lessThanOrEqual" 8); 0 else.
std::int32_t ConditionOperatorCode(std::string_view op);

// Reads the element the reader stands on and appends its rules. Counts rules and areas against
// the workbook's budget. Throws FormatError.
void ReadConditionalFormatting(XmlReader& r, const std::vector<model::DifferentialFormat>& dxfs, const Limits& limits,
                               Budget& budget, std::vector<FileRule>& out);

// The rules in the order the host lists them (by priority, ties in file order).
std::vector<model::ConditionalFormat> InPriorityOrder(std::vector<FileRule> rules);

}  // namespace vellicor::xlsx
