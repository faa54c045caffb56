// CScalePage, the "Scale" page. Its controls are not built yet; its values live in the page
// fields, loaded from the registry at first activation, so that option files and OK carry them
// unchanged.
#pragma once

#include "options/OptionsPage.h"

namespace vellicor::options {

class CScalePage : public COptionsPage {
 public:
  explicit CScalePage(COptionsSheet& sheet);

  void Serialize(OptionWriter& out) override;
  void Deserialize(OptionReader& in, std::int32_t version) override;

  std::int32_t m_nCellScaleOpt = 1;
  std::int32_t m_nCellScaleIndex = 0;  // -1 for none
  double m_dCellDrawingUnits = 1;
  double m_dCellExcelPoints = 72;
  std::int32_t m_nFontScaleOpt = 0;
  std::int32_t m_nFontScaleIndex = 0;
  double m_dFontDrawingUnits = 1;
  double m_dFontExcelPoints = 72;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
};

}  // namespace vellicor::options
