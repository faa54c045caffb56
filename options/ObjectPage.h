// CObjectPage, the "Object && Font Map" page: what the companion builds (an anonymous block or
// an AutoCAD table), how borders and text are drawn, and which parts of the sheet are imported
// (ImportObj). The table kind also relabels and locks fields of the "Layer && Color" page and
// swaps the import check boxes for the table-row ones.
#pragma once

#include <cstdint>

#include "options/OptionsPage.h"

namespace vellicor::options {

class CObjectPage : public COptionsPage {
 public:
  explicit CObjectPage(COptionsSheet& sheet);

  // Enables "Text Object" only for an anonymous block drawn with AutoCAD fonts; marks the page
  // modified.
  void OnFont();
  // Shows the import check boxes for an anonymous block and the table-row ones for an AutoCAD
  // table, and tells the sibling pages; marks the page modified.
  void OnTableKind();

  void Serialize(OptionWriter& out) override;
  void Deserialize(OptionReader& in, std::int32_t version) override;
  void RefreshAfterLoad() override;

  // The ImportObj mask of the eleven check boxes, and the check boxes from a mask.
  std::int32_t ImportMask() const;
  void SetImportMask(std::int32_t mask);

  // Page fields: one per radio group and list (a position, -1 for none), one per check box.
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
  void DoDataExchange(platform::DataExchange& dx) override;
  bool OnCommand(std::int32_t id, std::uint16_t code) override;
  void OnOK() override;

 private:
  bool IsBlock() const { return m_nTableObjOpt != 1; }
  // "White Border" and "White Shading" follow the box they refine.
  void OnRefined(std::int32_t main, std::int32_t white);
};

}  // namespace vellicor::options
