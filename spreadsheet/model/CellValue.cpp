/*
 * Maps between error codes and their display texts through one fixed table, searched linearly in
 * either direction. A code or text missing from the table gives an empty view or 0.
 */
#include "spreadsheet/model/CellValue.h"

#include "base/HostCodes.h"

namespace vellicor::model {

namespace {
struct ErrorName { std::int32_t code; std::u16string_view text; };
constexpr ErrorName kErrors[] = {
    {xl::ErrNull, u"#NULL!"}, {xl::ErrDiv0, u"#DIV/0!"}, {xl::ErrValue, u"#VALUE!"}, {xl::ErrRef, u"#REF!"},
    {xl::ErrName, u"#NAME?"}, {xl::ErrNum, u"#NUM!"},   {xl::ErrNA, u"#N/A"},       {2043, u"#GETTING_DATA"},
    {2045, u"#SPILL!"},       {2047, u"#BLOCKED!"},    {2050, u"#CALC!"},
};
}  // namespace

std::u16string_view ErrorText(std::int32_t code) {
  for (const auto& e : kErrors) if (e.code == code) return e.text;
  return {};
}

// Matching is exact and case-sensitive.
std::int32_t ErrorCode(std::u16string_view text) {
  for (const auto& e : kErrors) if (e.text == text) return e.code;
  return 0;
}

}  // namespace vellicor::model
