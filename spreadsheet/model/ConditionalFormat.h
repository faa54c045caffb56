// Conditional formats of a sheet: where a rule applies, what it tests, and the differential
// format it lays over the cells that satisfy it (only the attributes the rule defines).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "spreadsheet/model/A1.h"
#include "base/HostCodes.h"
#include "spreadsheet/model/Style.h"

namespace vellicor::model {

// A colour as the host reports it: the colour and its palette index.
struct ColorValue {
  std::uint32_t color = 0;                // 0x00BBGGRR
  std::int32_t colorIndex = xl::Automatic;  // 1..56, or -4105 automatic
  friend bool operator==(const ColorValue&, const ColorValue&) = default;
};

// What a rule changes. An attribute left empty is undefined: the cell keeps its own.
struct DifferentialFormat {
  std::optional<bool> bold, italic, strikethrough;
  std::optional<std::int32_t> underline;  // xl::None, xl::UnderlineSingle, ...
  std::optional<ColorValue> fontColor;

  std::optional<std::int32_t> pattern;    // Interior.Pattern
  std::optional<ColorValue> fillColor;    // Interior.Color: the background
  std::optional<ColorValue> patternColor; // the pattern's foreground

  // The four sides by the condition's border index (xl::ConditionEdgeTop, ...).
  std::array<std::optional<BorderLine>, 4> sides;
  std::optional<BorderLine>* Side(std::int32_t conditionIndex);
  const std::optional<BorderLine>* Side(std::int32_t conditionIndex) const;
  friend bool operator==(const DifferentialFormat&, const DifferentialFormat&) = default;
};

struct ConditionalFormat {
  std::vector<Rect> appliesTo;                  // never empty
  std::int32_t type = xl::ConditionCellValue;   // FormatCondition.Type
  std::int32_t op = 0;                          // FormatCondition.Operator (1..8); 0 when the type has none
  std::u16string formula1, formula2;            // as the host shows them ("=10"); empty when absent
  bool stopIfTrue = false;
  DifferentialFormat format;

  bool Intersects(const Rect& block) const;
};

}  // namespace vellicor::model
