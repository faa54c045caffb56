#include "options/ScalePage.h"

#include "options/OptionsSheet.h"
#include "options/SettingsStore.h"
#include "resources/Dialogs.h"

namespace vellicor::options {

CScalePage::CScalePage(COptionsSheet& sheet) : COptionsPage(sheet, resources::kScalePageName) {}

bool CScalePage::OnInitDialog() {
  std::u16string key = OptionKey();
  m_nCellScaleOpt = CRegistry::ReadDword(key, u"CellScaleOpt", m_nCellScaleOpt);
  m_nCellScaleIndex = CRegistry::ReadDword(key, u"CellScaleIndex", m_nCellScaleIndex);
  m_dCellDrawingUnits = CRegistry::ReadReal(key, u"CellDrawingUnits", u"1");
  m_dCellExcelPoints = CRegistry::ReadReal(key, u"CellExcelPoints", u"72");
  m_nFontScaleOpt = CRegistry::ReadDword(key, u"FontScaleOpt", m_nFontScaleOpt);
  m_nFontScaleIndex = CRegistry::ReadDword(key, u"FontScaleIndex", m_nFontScaleIndex);
  m_dFontDrawingUnits = CRegistry::ReadReal(key, u"FontDrawingUnits", u"1");
  m_dFontExcelPoints = CRegistry::ReadReal(key, u"FontExcelPoints", u"72");
  return true;
}

void CScalePage::OnOK() {
  std::u16string key = OptionKey();
  CRegistry::WriteDword(key, u"CellScaleOpt", m_nCellScaleOpt);
  CRegistry::WriteDword(key, u"CellScaleIndex", m_nCellScaleIndex);
  CRegistry::WriteReal(key, u"CellDrawingUnits", m_dCellDrawingUnits);
  CRegistry::WriteReal(key, u"CellExcelPoints", m_dCellExcelPoints);
  CRegistry::WriteDword(key, u"FontScaleOpt", m_nFontScaleOpt);
  CRegistry::WriteDword(key, u"FontScaleIndex", m_nFontScaleIndex);
  CRegistry::WriteReal(key, u"FontDrawingUnits", m_dFontDrawingUnits);
  CRegistry::WriteReal(key, u"FontExcelPoints", m_dFontExcelPoints);
  WriteActivePageIndex();
}

void CScalePage::Serialize(OptionWriter& out) {
  out.Int(m_nCellScaleOpt);
  out.Int(m_nCellScaleIndex);
  out.Real(m_dCellDrawingUnits);
  out.Real(m_dCellExcelPoints);
  out.Int(m_nFontScaleOpt);
  out.Int(m_nFontScaleIndex);
  out.Real(m_dFontDrawingUnits);
  out.Real(m_dFontExcelPoints);
}

void CScalePage::Deserialize(OptionReader& in, std::int32_t) {
  m_nCellScaleOpt = in.Int();
  m_nCellScaleIndex = in.Int();
  m_dCellDrawingUnits = in.Real();
  m_dCellExcelPoints = in.Real();
  m_nFontScaleOpt = in.Int();
  m_nFontScaleIndex = in.Int();
  m_dFontDrawingUnits = in.Real();
  m_dFontExcelPoints = in.Real();
}

}  // namespace vellicor::options
