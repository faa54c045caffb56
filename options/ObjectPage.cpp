#include "options/ObjectPage.h"

#include "options/OptionValues.h"
#include "options/OptionsSheet.h"
#include "options/SettingsStore.h"
#include "resources/Dialogs.h"

namespace vellicor::options {

namespace {
std::int32_t Bit(std::int32_t mask, std::int32_t bit) { return (mask & bit) ? 1 : 0; }
}  // namespace

CObjectPage::CObjectPage(COptionsSheet& sheet) : COptionsPage(sheet, resources::kObjectPageName) {}

std::int32_t CObjectPage::ImportMask() const {
  std::int32_t mask = 0;
  auto set = [&](std::int32_t on, std::int32_t bit) { if (on) mask |= bit; };
  set(m_nBorder, kImportBorder);
  set(m_nText, kImportText);
  set(m_nPattern, kImportPattern);
  set(m_nShading, kImportShading);
  set(m_nAutoShape, kImportAutoShape);
  set(m_nPicture, kImportPicture);
  set(m_nChart, kImportChart);
  set(m_nMaskText, kImportMaskText);
  set(m_nFormControl, kImportFormControl);
  set(m_nWhiteBorder, kImportWhiteBorder);
  set(m_nWhiteShading, kImportWhiteShading);
  return mask;
}

void CObjectPage::SetImportMask(std::int32_t mask) {
  m_nBorder = Bit(mask, kImportBorder);
  m_nText = Bit(mask, kImportText);
  m_nPattern = Bit(mask, kImportPattern);
  m_nShading = Bit(mask, kImportShading);
  m_nAutoShape = Bit(mask, kImportAutoShape);
  m_nPicture = Bit(mask, kImportPicture);
  m_nChart = Bit(mask, kImportChart);
  m_nMaskText = Bit(mask, kImportMaskText);
  m_nFormControl = Bit(mask, kImportFormControl);
  m_nWhiteBorder = Bit(mask, kImportWhiteBorder);
  m_nWhiteShading = Bit(mask, kImportWhiteShading);
}

bool CObjectPage::OnInitDialog() {
  std::u16string key = OptionKey();
  m_nTableObjOpt = CRegistry::ReadDword(key, u"TableObjOpt", m_nTableObjOpt);
  m_nBorderObjOpt = CRegistry::ReadDword(key, u"BorderObjOpt", m_nBorderObjOpt);
  m_nUseFontOpt = CRegistry::ReadDword(key, u"UseFontOpt", m_nUseFontOpt);
  m_nTextObjOpt = CRegistry::ReadDword(key, u"TextObjOpt", m_nTextObjOpt);
  m_nTableHasHeader = CRegistry::ReadDword(key, u"TableHasHeader", m_nTableHasHeader);
  m_nTableHasTitle = CRegistry::ReadDword(key, u"TableHasTitle", m_nTableHasTitle);
  m_nApplyTableStyleTextAlign = CRegistry::ReadDword(key, u"ApplyTableStyleTextAlign", m_nApplyTableStyleTextAlign);
  SetImportMask(CRegistry::ReadDword(key, u"ImportObj", 127));
  Sheet().TableKindChanged(m_nTableObjOpt != 1);
  return true;
}

void CObjectPage::OnOK() {
  std::u16string key = OptionKey();
  CRegistry::WriteDword(key, u"TableObjOpt", m_nTableObjOpt);
  CRegistry::WriteDword(key, u"BorderObjOpt", m_nBorderObjOpt);
  CRegistry::WriteDword(key, u"UseFontOpt", m_nUseFontOpt);
  CRegistry::WriteDword(key, u"TextObjOpt", m_nTextObjOpt);
  CRegistry::WriteDword(key, u"TableHasTitle", m_nTableHasTitle);
  CRegistry::WriteDword(key, u"TableHasHeader", m_nTableHasHeader);
  CRegistry::WriteDword(key, u"ApplyTableStyleTextAlign", m_nApplyTableStyleTextAlign);
  CRegistry::WriteDword(key, u"ImportObj", ImportMask());
  WriteActivePageIndex();
}

void CObjectPage::Serialize(OptionWriter& out) {
  out.Int(m_nTableObjOpt);
  out.Int(m_nBorderObjOpt);
  out.Int(m_nUseFontOpt);
  out.Int(m_nTextObjOpt);
  for (std::int32_t v : {m_nBorder, m_nText, m_nPattern, m_nShading, m_nAutoShape, m_nPicture, m_nChart}) out.Int(v);
  out.Int(ImportMask());
  out.Int(m_nWhiteBorder);
  out.Int(m_nWhiteShading);
  out.Int(m_nTableHasTitle);
  out.Int(m_nTableHasHeader);
  out.Int(m_nApplyTableStyleTextAlign);
}

void CObjectPage::Deserialize(OptionReader& in, std::int32_t version) {
  m_nTableObjOpt = in.Int();
  m_nBorderObjOpt = in.Int();
  m_nUseFontOpt = in.Int();
  m_nTextObjOpt = in.Int();
  for (std::int32_t* v : {&m_nBorder, &m_nText, &m_nPattern, &m_nShading, &m_nAutoShape, &m_nPicture, &m_nChart})
    *v = in.Int();
  if (version >= 5) {
    // Of the whole mask only "Form Control" is taken; the other bits have their own items.
    m_nFormControl = Bit(in.Int(), kImportFormControl);
    m_nWhiteBorder = in.Int();
    m_nWhiteShading = in.Int();
  }
  if (version >= 6) {
    m_nTableHasTitle = in.Int();
    m_nTableHasHeader = in.Int();
    m_nApplyTableStyleTextAlign = in.Int();
  }
}

}  // namespace vellicor::options
