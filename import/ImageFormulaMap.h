// Image formulas seen so far, so that a cell that merely refers to a cell holding an IMAGE
// formula inherits that formula. Lives as long as the add-in library is loaded and is never
// cleared: entries survive from one import, sheet or workbook to the next.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vellicor {

class ImageFormulaMap {
 public:
  static ImageFormulaMap& Instance();

  // key: an absolute address without '$' (C7); value: the normalised image formula.
  void Set(std::u16string key, std::u16string formula) { map_[std::move(key)] = std::move(formula); }
  std::optional<std::u16string> Find(const std::u16string& key) const;
  // For tests that need a library freshly loaded.
  void ResetForTesting() { map_.clear(); }

 private:
  std::unordered_map<std::u16string, std::u16string> map_;
};

// The formula with '=' trimmed from both ends, then white space from both ends, then every
// space removed.
std::u16string NormaliseFormula(std::u16string_view formula);
std::u16string RemoveDollars(std::u16string_view text);
bool IsImageFormula(std::u16string_view normalised);

}  // namespace vellicor
