/*
 * Holds the one map from addresses to image formulas, shared by every import, together with the
 * text helpers that build its keys and values.
 */
#include "import/ImageFormulaMap.h"

#include "base/text/Utf16.h"

namespace vellicor {

// A function-local static: created on first use, initialised once even across threads, and kept
// until the library unloads.
ImageFormulaMap& ImageFormulaMap::Instance() {
  static ImageFormulaMap map;
  return map;
}

// Returns a copy of the stored formula, or empty when the address was never set.
std::optional<std::u16string> ImageFormulaMap::Find(const std::u16string& key) const {
  auto it = map_.find(key);
  if (it == map_.end()) return std::nullopt;
  return it->second;
}

// Example: "=IMAGE( A1, 2 ) " becomes "IMAGE(A1,2)". Spaces inside quoted strings are removed as
// well.
std::u16string NormaliseFormula(std::u16string_view f) {
  while (!f.empty() && f.front() == u'=') f.remove_prefix(1);
  while (!f.empty() && f.back() == u'=') f.remove_suffix(1);
  f = text::Trim(f);
  std::u16string out;
  out.reserve(f.size());
  for (char16_t c : f)
    if (c != u' ') out.push_back(c);
  return out;
}

std::u16string RemoveDollars(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text)
    if (c != u'$') out.push_back(c);
  return out;
}

// The comparison is case-sensitive and expects a NormaliseFormula result, with no leading '=' or
// spaces.
bool IsImageFormula(std::u16string_view n) {
  return n.substr(0, 6) == u"IMAGE(" || n.substr(0, 12) == u"_xlfn.IMAGE(";
}

}  // namespace vellicor
