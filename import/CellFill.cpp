#include "import/CellReaders.h"

#include "base/HostCodes.h"
#include "import/ImportContext.h"

namespace vellicor {

namespace {
constexpr std::u16string_view kSource = u"import\\CellFill.cpp";
using host::Member;

std::int32_t PaletteColor(Dispatch& workbook, std::int32_t index) {
  return static_cast<std::int32_t>(static_cast<std::int64_t>(workbook.Get(Member::Colors, {Variant::Int(index)}).ToDouble()));
}
}  // namespace

void ReadFill(CellRecord& rec, Dispatch& interior, Dispatch& workbook, ImportContext& addin) {
  // First group: colour index and colour. A null index (mixed fills) leaves all three untouched.
  try {
    std::int32_t index = interior.Get(Member::ColorIndex).ToInt32();
    rec.fillColorIndex = index;
    if (addin.ExcelVersion() >= 12) {
      rec.fillColor = static_cast<std::int32_t>(static_cast<std::int64_t>(interior.Get(Member::Color).ToDouble()));
    } else if (index > 0) {
      rec.fillColor = PaletteColor(workbook, index);  // older hosts: the workbook palette
    }
  } catch (const ComError&) {
    // absorbed: the record keeps what was written and the cell is still sent
  }
  addin.Trace(kSource, 3657);
  // Second group: pattern and pattern colour.
  try {
    Variant pattern = interior.Get(Member::Pattern);
    if (IsUsable(pattern)) rec.fillPattern = pattern.ToInt32();
    Variant patternIndex = interior.Get(Member::PatternColorIndex);
    std::int32_t index = IsUsable(patternIndex) ? patternIndex.ToInt32() : xl::None;
    if (index == xl::None || index == xl::Automatic) rec.patternColor = 0;
    else if (index > 0) rec.patternColor = PaletteColor(workbook, index);
    else rec.patternColor = 0;
  } catch (const ComError&) {
    // absorbed: the record keeps what was written and the cell is still sent
  }
}

}  // namespace vellicor
