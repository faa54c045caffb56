/*
 * Edits which objects are imported and how tables, borders and text are built. The import choices
 * are held as 0/1 fields; ImportMask packs them into the ImportObj bitmask and SetImportMask
 * unpacks it. OnInitDialog loads the stored values, pushes them to the controls and then runs
 * OnFont and OnTableKind, which enable or show controls according to the table kind and report
 * that kind to the sheet. OnOK reads the controls and stores the values. Serialize writes the
 * fields in a fixed order, and Deserialize reads them according to the version.
 */
#include "options/ObjectPage.h"

#include "options/OptionValues.h"
#include "options/OptionsSheet.h"
#include "options/SettingsStore.h"
#include "resources/Dialogs.h"

namespace vellicor::options {

namespace {

using namespace resources;

// Gives 0 or 1 whatever the bit's position.
std::int32_t Bit(std::int32_t mask, std::int32_t bit) { return (mask & bit) ? 1 : 0; }

// The order fixes TextObjOpt: 0 is MText and 1 is Text.
constexpr std::u16string_view kTextObjects[] = {u"MText", u"Text"};
// The import check boxes an AutoCAD table hides, and the table-row ones it shows instead.
constexpr std::int32_t kBlockBoxes[] = {IDC_IMPORT_TEXT,    IDC_IMPORT_BORDER,   IDC_IMPORT_PATTERN,
                                        IDC_IMPORT_SHADING, IDC_IMPORT_AUTOSHAPE, IDC_IMPORT_PICTURE,
                                        IDC_IMPORT_CHART,   IDC_IMPORT_FORM_CONTROL, IDC_IMPORT_WHITE_BORDER,
                                        IDC_IMPORT_WHITE_SHADING};
constexpr std::int32_t kTableBoxes[] = {IDC_TABLE_HAS_TITLE, IDC_TABLE_HAS_HEADER, IDC_TABLE_STYLE_ALIGN};

}  // namespace

CObjectPage::CObjectPage(COptionsSheet& sheet) : COptionsPage(sheet, kObjectPageName) {}

std::int32_t CObjectPage::ImportMask() const {
  std::int32_t mask = 0;
  // Only nonzero fields set their bit; for example, m_nBorder = 1 and m_nText = 1 give
  // kImportBorder | kImportText.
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
  // Every field is overwritten, and bits other than these are ignored.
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
  for (auto item : kTextObjects) Window().ComboAddString(IDC_TEXT_OBJECT, item);

  std::u16string key = OptionKey();
  m_nTableObjOpt = CRegistry::ReadDword(key, u"TableObjOpt", m_nTableObjOpt);
  m_nBorderObjOpt = CRegistry::ReadDword(key, u"BorderObjOpt", m_nBorderObjOpt);
  m_nUseFontOpt = CRegistry::ReadDword(key, u"UseFontOpt", m_nUseFontOpt);
  m_nTextObjOpt = CRegistry::ReadDword(key, u"TextObjOpt", m_nTextObjOpt);
  m_nTableHasHeader = CRegistry::ReadDword(key, u"TableHasHeader", m_nTableHasHeader);
  m_nTableHasTitle = CRegistry::ReadDword(key, u"TableHasTitle", m_nTableHasTitle);
  m_nApplyTableStyleTextAlign = CRegistry::ReadDword(key, u"ApplyTableStyleTextAlign", m_nApplyTableStyleTextAlign);
  SetImportMask(CRegistry::ReadDword(key, u"ImportObj", 127));
  UpdateData(false);
  // OnTableKind runs last, so the sheet hears the stored table kind while the page opens. Both
  // calls mark the page modified.
  OnFont();
  OnTableKind();
  return true;
}

void CObjectPage::DoDataExchange(platform::DataExchange& dx) {
  dx.Radio({IDC_ANONYMOUS_BLOCK, IDC_AUTOCAD_TABLE}, m_nTableObjOpt);
  dx.Radio({IDC_POLYLINE, IDC_LINE}, m_nBorderObjOpt);
  dx.Radio({IDC_AUTOCAD_FONT, IDC_EXCEL_FONT}, m_nUseFontOpt);
  dx.ComboIndex(IDC_TEXT_OBJECT, m_nTextObjOpt);
  dx.Check(IDC_MASK_TEXT, m_nMaskText);
  dx.Check(IDC_IMPORT_BORDER, m_nBorder);
  dx.Check(IDC_IMPORT_WHITE_BORDER, m_nWhiteBorder);
  dx.Check(IDC_IMPORT_TEXT, m_nText);
  dx.Check(IDC_IMPORT_PATTERN, m_nPattern);
  dx.Check(IDC_IMPORT_SHADING, m_nShading);
  dx.Check(IDC_IMPORT_WHITE_SHADING, m_nWhiteShading);
  dx.Check(IDC_IMPORT_CHART, m_nChart);
  dx.Check(IDC_IMPORT_PICTURE, m_nPicture);
  dx.Check(IDC_IMPORT_AUTOSHAPE, m_nAutoShape);
  dx.Check(IDC_IMPORT_FORM_CONTROL, m_nFormControl);
  dx.Check(IDC_TABLE_HAS_TITLE, m_nTableHasTitle);
  dx.Check(IDC_TABLE_HAS_HEADER, m_nTableHasHeader);
  dx.Check(IDC_TABLE_STYLE_ALIGN, m_nApplyTableStyleTextAlign);
}

void CObjectPage::OnFont() {
  UpdateData(true);
  // The text-object box applies only to a block that uses the AutoCAD font (radio 0).
  Window().EnableItem(IDC_TEXT_OBJECT, IsBlock() && m_nUseFontOpt == 0);
  SetModified();
}

void CObjectPage::OnTableKind() {
  UpdateData(true);
  platform::DialogWindow& w = Window();
  bool block = IsBlock();
  for (std::int32_t id : {IDC_LINE, IDC_POLYLINE, IDC_MASK_TEXT}) w.EnableItem(id, block);
  w.EnableItem(IDC_TEXT_OBJECT, block && m_nUseFontOpt == 0);
  // Swaps which set of boxes is shown; the hidden boxes keep their values.
  for (std::int32_t id : kBlockBoxes) w.ShowItem(id, block);
  for (std::int32_t id : kTableBoxes) w.ShowItem(id, !block);
  // The kind is reported on every call, including the one from OnInitDialog.
  Sheet().TableKindChanged(block);
  SetModified();
}

void CObjectPage::OnRefined(std::int32_t main, std::int32_t white) {
  platform::DialogWindow& w = Window();
  UpdateData(true);
  bool on = w.IsItemChecked(main);
  // Unchecking a main box also clears its white-variant box and pushes that change back to the
  // controls. The ternary picks the field that belongs to the white box's id.
  if (!on && w.IsItemChecked(white)) {
    (white == IDC_IMPORT_WHITE_BORDER ? m_nWhiteBorder : m_nWhiteShading) = 0;
    UpdateData(false);
  }
  // A white-variant box can be used only while its main box is checked.
  w.EnableItem(white, on);
  SetModified();
}

bool CObjectPage::OnCommand(std::int32_t id, std::uint16_t code) {
  // The combo is handled first because its notification is a selection change, not a click.
  if (id == IDC_TEXT_OBJECT) {
    if (code != platform::notify::ComboSelChange) return false;
    SetModified();
    return true;
  }
  if (code != platform::notify::ButtonClicked) return false;
  switch (id) {
    case IDC_ANONYMOUS_BLOCK:
    case IDC_AUTOCAD_TABLE: OnTableKind(); return true;
    case IDC_AUTOCAD_FONT:
    case IDC_EXCEL_FONT: OnFont(); return true;
    case IDC_IMPORT_BORDER: OnRefined(IDC_IMPORT_BORDER, IDC_IMPORT_WHITE_BORDER); return true;
    case IDC_IMPORT_SHADING: OnRefined(IDC_IMPORT_SHADING, IDC_IMPORT_WHITE_SHADING); return true;
    case IDC_POLYLINE:
    case IDC_LINE:
    case IDC_IMPORT_WHITE_BORDER:
    case IDC_IMPORT_TEXT:
    case IDC_IMPORT_PATTERN:
    case IDC_IMPORT_WHITE_SHADING:
    case IDC_IMPORT_AUTOSHAPE:
    case IDC_IMPORT_PICTURE:
    case IDC_IMPORT_CHART: SetModified(); return true;
    // The form-control and table-row boxes take effect at the next store without marking the
    // page, as they always have.
    default: return false;
  }
}

void CObjectPage::OnOK() {
  if (!UpdateData(true)) return;
  std::u16string key = OptionKey();
  CRegistry::WriteDword(key, u"TableObjOpt", m_nTableObjOpt);
  CRegistry::WriteDword(key, u"BorderObjOpt", m_nBorderObjOpt);
  CRegistry::WriteDword(key, u"UseFontOpt", m_nUseFontOpt);
  CRegistry::WriteDword(key, u"TextObjOpt", m_nTextObjOpt);
  CRegistry::WriteDword(key, u"TableHasTitle", m_nTableHasTitle);
  CRegistry::WriteDword(key, u"TableHasHeader", m_nTableHasHeader);
  CRegistry::WriteDword(key, u"ApplyTableStyleTextAlign", m_nApplyTableStyleTextAlign);
  // Hidden check boxes, "Mask Text" among them, keep and store their values.
  CRegistry::WriteDword(key, u"ImportObj", ImportMask());
  WriteActivePageIndex();
}

void CObjectPage::Serialize(OptionWriter& out) {
  out.Int(m_nTableObjOpt);
  out.Int(m_nBorderObjOpt);
  out.Int(m_nUseFontOpt);
  out.Int(m_nTextObjOpt);
  // The seven flags are written one by one, followed by the whole mask, which repeats them
  // together with the other bits.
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
  // Version 5 added the mask and the two white-variant flags. Older files leave these fields as
  // the page has them.
  if (version >= 5) {
    // Of the whole mask only "Form Control" is taken; the other bits have their own items, and
    // "Mask Text" stays as the page has it.
    m_nFormControl = Bit(in.Int(), kImportFormControl);
    m_nWhiteBorder = in.Int();
    m_nWhiteShading = in.Int();
  }
  // Version 6 added the three table-row options.
  if (version >= 6) {
    m_nTableHasTitle = in.Int();
    m_nTableHasHeader = in.Int();
    m_nApplyTableStyleTextAlign = in.Int();
  }
}

void CObjectPage::RefreshAfterLoad() {
  // The table kind's handler is not run: the boxes shown stay until the user picks a kind.
  UpdateData(false);
  OnFont();
}

}  // namespace vellicor::options
