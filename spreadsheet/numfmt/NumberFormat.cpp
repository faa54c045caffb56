#include "spreadsheet/numfmt/NumberFormat.h"

#include <cmath>
#include <cstdio>

#include "addin/text/Utf16.h"

namespace vellicor::numfmt {

// A first version: General only. The full renderer replaces this file.
std::u16string_view BuiltinFormat(int id) { return id == 0 ? u"General" : u""; }

Category Classify(std::u16string_view) { return Category::General; }

Rendered FormatNumber(std::u16string_view, double value, bool) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.10g", value);
  return {text::Widen(buf), std::nullopt};
}

Rendered FormatText(std::u16string_view, std::u16string_view t) { return {std::u16string(t), std::nullopt}; }

}  // namespace vellicor::numfmt
