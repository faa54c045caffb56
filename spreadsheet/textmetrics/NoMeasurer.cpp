// Builds without FreeType (the MinGW-w64 build) measure nothing: Range.Text keeps the full text
// of every number and rows keep their stated or default heights.
#include "spreadsheet/textmetrics/TextMetrics.h"

namespace vellicor::textmetrics {

namespace {
class NoMeasurer final : public Measurer {
 public:
  std::optional<int> TextWidth(const FontSpec&, std::u16string_view) const override { return std::nullopt; }
  std::optional<int> LineHeight(const FontSpec&) const override { return std::nullopt; }
};
}  // namespace

const Measurer& DefaultMeasurer() {
  static const NoMeasurer measurer;
  return measurer;
}

}  // namespace vellicor::textmetrics
