// CScalePage, the "Scale" page: how spreadsheet sizes become drawing sizes. Cell widths and
// heights, and text heights, are each either fitted to the other or scaled by a ratio of drawing
// units to Excel points, picked from a list of common drawing scales or typed. The page also
// switches on the explicit column-width and font-size maps and opens their dialogs.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "options/OptionsPage.h"

namespace vellicor::options {

// One entry of the scale list: its text and how many Excel points one drawing unit stands for.
struct ScaleEntry {
  std::u16string_view text;
  double points;  // 0 for "Custom", which has none
};

// The scale list, in list order; a list position is the entry's index.
const std::array<ScaleEntry, 32>& ScaleList();

class CScalePage : public COptionsPage {
 public:
  explicit CScalePage(COptionsSheet& sheet);

  // Enables the cell list, ratio and size switch only for "Scale", and "Autofit font height to
  // cell" only while cells are not fitted themselves; marks the page modified.
  void OnCellScale();
  // The same for text heights; fitting text heights also switches the font-size map off.
  void OnTextHeight();

  void Serialize(OptionWriter& out) override;
  void Deserialize(OptionReader& in, std::int32_t version) override;
  void RefreshAfterLoad() override;

  // What the two "..." buttons open, given the sheet's mode: the column-width and row-height
  // dialog, and the font-size map, each modal. Replaceable so that a test sees the calls.
  using DialogOpener = std::function<void(std::int32_t funcState)>;
  void SetTableSizeOpener(DialogOpener open) { m_openTableSize = std::move(open); }
  void SetFontSizesOpener(DialogOpener open) { m_openFontSizes = std::move(open); }

  // Page fields. A list position is -1 when nothing is selected; ratios are drawing units per
  // Excel points.
  std::int32_t m_nCellScaleOpt = 1;
  std::int32_t m_nCellScaleIndex = 0;
  double m_dCellDrawingUnits = 0;
  double m_dCellExcelPoints = 0;
  std::int32_t m_nFontScaleOpt = 0;
  std::int32_t m_nFontScaleIndex = 0;
  double m_dFontDrawingUnits = 0;
  double m_dFontExcelPoints = 0;
  std::int32_t m_nDefineCellWidthsHeights = 0;
  std::int32_t m_nDefineFontSizes = 0;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(platform::DataExchange& dx) override;
  bool OnCommand(std::int32_t id, std::uint16_t code) override;
  bool OnApply() override;

 private:
  // Puts the fields into the controls; a ratio whose text changes selects "Custom" on its side,
  // as typing into it does.
  void PutFields();
  void OnPickScale(bool cells);
  void OnRatioEdited(bool cells);

  DialogOpener m_openTableSize;
  DialogOpener m_openFontSizes;
};

// The message for a ratio that is not positive, or empty when both ratios are usable.
std::u16string_view ScaleRatioProblem(double cellUnits, double cellPoints, double fontUnits, double fontPoints);

}  // namespace vellicor::options
