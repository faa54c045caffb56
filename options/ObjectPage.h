// CObjectPage, the "Object && Font Map" page. Its controls are not built yet; its values live in
// the page fields, loaded from the registry at first activation, so that option files and OK
// carry them unchanged.
#pragma once

#include "options/OptionsPage.h"

namespace vellicor::options {

class CObjectPage : public COptionsPage {
 public:
  explicit CObjectPage(COptionsSheet& sheet);

  void Serialize(OptionWriter& out) override;
  void Deserialize(OptionReader& in, std::int32_t version) override;

  // The ImportObj mask of the eleven check boxes.
  std::int32_t ImportMask() const;
  void SetImportMask(std::int32_t mask);

  std::int32_t m_nTableObjOpt = 0;
  std::int32_t m_nBorderObjOpt = 0;
  std::int32_t m_nUseFontOpt = 1;
  std::int32_t m_nTextObjOpt = 0;
  std::int32_t m_nBorder = 1, m_nText = 1, m_nPattern = 1, m_nShading = 1, m_nAutoShape = 1, m_nPicture = 1,
               m_nChart = 1;
  std::int32_t m_nMaskText = 0, m_nFormControl = 0, m_nWhiteBorder = 0, m_nWhiteShading = 0;
  std::int32_t m_nTableHasTitle = 1, m_nTableHasHeader = 1, m_nApplyTableStyleTextAlign = 0;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
};

}  // namespace vellicor::options
