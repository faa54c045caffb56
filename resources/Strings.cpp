/*
 * Holds the string table as constant data and answers lookups by id and language.
 */
#include "resources/Strings.h"

namespace vellicor::resources {

namespace {

constexpr StringResource kStrings[] = {
    {IDS_TEMPLATE, u"Template", u"テンプレート"},
};

}  // namespace

std::span<const StringResource> Strings() { return kStrings; }

std::u16string_view LoadString(std::uint16_t id, Language language) {
  for (const auto& s : kStrings) {
    if (s.id != id) continue;
    return language == Language::Japanese && !s.japanese.empty() ? s.japanese : s.text;
  }
  // An id absent from the table yields an empty view.
  return {};
}

}  // namespace vellicor::resources
