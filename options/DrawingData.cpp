/*
 * Parses drawing data made of '\n'-separated lines. Each line starts with one of two 36-character
 * tags, compared case-insensitively, then one separator character, then a '|'-separated payload.
 * Layer lines add their non-empty items as layer names. A colour line fills a fresh colour table,
 * so a later colour line replaces an earlier one. Lines too short to hold a tag and anything after
 * it are skipped.
 */
#include "options/DrawingData.h"

#include "base/text/Utf16.h"

namespace vellicor::options {

namespace {

constexpr std::u16string_view kLayerTag = u"9E8AD1F9-1A5E-48c9-BB9E-20FBA39AA9DB";
constexpr std::u16string_view kColourTag = u"0D48CF1C-0FF1-4e58-B770-C6D63E9BF408";
constexpr std::size_t kTagLength = 36;
static_assert(kLayerTag.size() == kTagLength && kColourTag.size() == kTagLength);

// Calls f for every item of a "|"-separated list, empty ones included.
template <typename F>
void ForEachItem(std::u16string_view payload, F&& f) {
  // "a||b" yields "a", "", "b", and an empty payload still yields one empty item.
  for (;;) {
    std::size_t bar = payload.find(u'|');
    f(payload.substr(0, bar));
    if (bar == std::u16string_view::npos) return;
    payload.remove_prefix(bar + 1);
  }
}

// A decimal integer from the leading characters (white space, sign, digits); 0 when there are
// none. Wraps like a 32-bit number would rather than overflow.
std::int32_t LeadingInteger(std::u16string_view s) {
  std::size_t i = 0;
  while (i < s.size() && text::IsSpace(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) negative = s[i++] == u'-';
  std::uint32_t value = 0;
  // Unsigned arithmetic lets overflow wrap instead of being undefined. "12abc" gives 12, and "-1"
  // gives -1.
  for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) value = value * 10u + (s[i] - u'0');
  return static_cast<std::int32_t>(negative ? 0u - value : value);
}

}  // namespace

DrawingData ParseDrawingData(std::u16string_view text) {
  DrawingData data;
  while (!text.empty()) {
    std::size_t end = text.find(u'\n');
    std::u16string_view line = text.substr(0, end);
    text.remove_prefix(end == std::u16string_view::npos ? text.size() : end + 1);
    // A line must be at least 37 characters long, the tag plus the separator, so that the
    // substring after it is valid. The separator character itself is not checked.
    if (line.size() <= kTagLength) continue;
    std::u16string_view tag = line.substr(0, kTagLength);
    std::u16string_view payload = line.substr(kTagLength + 1);  // after one separator character
    if (text::EqualsIgnoreCase(tag, kLayerTag)) {
      ForEachItem(payload, [&](std::u16string_view item) {
        if (item.empty()) return;
        // One leading '*' is dropped, so "*Pipes" is stored as "Pipes".
        if (item.front() == u'*') item.remove_prefix(1);
        data.layers.emplace_back(item);
      });
    } else if (text::EqualsIgnoreCase(tag, kColourTag)) {
      // emplace starts a new table each time, discarding the entries of any earlier colour line.
      auto& colours = data.colours.emplace();
      std::size_t i = 0;
      ForEachItem(payload, [&](std::u16string_view item) {
        if (i >= kDrawingColourCount) return;
        colours[i].name = text::Format(u"%d", {std::int64_t{static_cast<std::int64_t>(i)}});
        // Only the low 24 bits are kept, so "-1" becomes 0xFFFFFF. Items beyond
        // kDrawingColourCount are ignored, and each entry's name is its position in decimal.
        colours[i].rgb = static_cast<std::uint32_t>(LeadingInteger(item)) & 0xFFFFFFu;
        ++i;
      });
    }
  }
  return data;
}

}  // namespace vellicor::options
