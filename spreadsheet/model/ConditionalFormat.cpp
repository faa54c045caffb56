/*
 * Resolves a condition's border index to its slot in a differential format's sides, which are kept
 * in top, bottom, left, right order, and tests a rule's ranges against a block.
 */
#include "spreadsheet/model/ConditionalFormat.h"

#include <algorithm>

namespace vellicor::model {

namespace {
constexpr std::int32_t kSideIndexes[4] = {xl::ConditionEdgeTop, xl::ConditionEdgeBottom, xl::ConditionEdgeLeft,
                                          xl::ConditionEdgeRight};
// An index outside the table gives 4, which both Side overloads turn into nullptr because sides
// has four slots.
std::size_t SlotOf(std::int32_t index) {
  for (std::size_t i = 0; i < 4; ++i)
    if (kSideIndexes[i] == index) return i;
  return 4;
}
}  // namespace

std::optional<BorderLine>* DifferentialFormat::Side(std::int32_t index) {
  std::size_t slot = SlotOf(index);
  return slot < sides.size() ? &sides[slot] : nullptr;
}

const std::optional<BorderLine>* DifferentialFormat::Side(std::int32_t index) const {
  std::size_t slot = SlotOf(index);
  return slot < sides.size() ? &sides[slot] : nullptr;
}

bool ConditionalFormat::Intersects(const Rect& block) const {
  // False when appliesTo is empty.
  return std::any_of(appliesTo.begin(), appliesTo.end(), [&](const Rect& r) { return r.Intersects(block); });
}

}  // namespace vellicor::model
