/*
 * Backs the "Scale" page. OnInitDialog fills both scale lists from one table, giving each entry
 * its table index as item data, then reads the fields from the registry under the sheet's option
 * key and shows them; OnCellScale and OnTextHeight then decide which controls are enabled. Picking
 * a list entry writes its ratio into that side's two fields, and typing into a ratio field selects
 * "Custom". OnApply refuses unusable ratios before storing anything. Serialize and Deserialize
 * carry the scale fields through an option file, after which RefreshAfterLoad shows them again.
 */
#include "options/ScalePage.h"

#include <cmath>

#include "options/FontSizesDialog.h"
#include "options/OptionsSheet.h"
#include "options/SettingsStore.h"
#include "options/TableSizeDialog.h"
#include "platform/Ui.h"
#include "resources/Dialogs.h"

namespace vellicor::options {

namespace {

using namespace resources;

// Position 0 is "Custom" and has no ratio. For each other entry, the number is the Excel points
// that one drawing unit stands for, so "1:50" becomes 1 unit to 50 points and "1/4\" = 1'0\""
// becomes 1 unit to 48 points. The count of 32 is part of ScaleList's return type.
constexpr std::array<ScaleEntry, 32> kScaleList = {{
    {u"Custom", 0},
    {u"1:1", 1},
    {u"1:2", 2},
    {u"1:4", 4},
    {u"1:8", 8},
    {u"1:10", 10},
    {u"1:16", 16},
    {u"1:20", 20},
    {u"1:30", 30},
    {u"1:40", 40},
    {u"1:50", 50},
    {u"1:100", 100},
    {u"2:1", 0.5},
    {u"4:1", 0.25},
    {u"8:1", 0.125},
    {u"10:1", 0.1},
    {u"100:1", 0.01},
    {u"1/128\" = 1'0\"", 1536},
    {u"1/64\" = 1'0\"", 768},
    {u"1/32\" = 1'0\"", 384},
    {u"1/16\" = 1'0\"", 192},
    {u"3/32\" = 1'0\"", 128},
    {u"1/8\" = 1'0\"", 96},
    {u"3/16\" = 1'0\"", 64},
    {u"1/4\" = 1'0\"", 48},
    {u"3/8\" = 1'0\"", 32},
    {u"1/2\" = 1'0\"", 24},
    {u"3/4\" = 1'0\"", 16},
    {u"1\" = 1'0\"", 12},
    {u"3\" = 1'0\"", 4},
    {u"6\" = 1'0\"", 2},
    {u"1'0\" = 1'0\"", 1},
}};

// The lower bound both terms of a ratio must reach: 0, negatives and smaller values such as
// 0.0000005 are all refused.
constexpr double kSmallestRatio = 0.000001;

// The controls of one side of the page.
struct Side {
  // The control ids of one side: its scale list, its drawing-units field and its Excel-points
  // field.
  std::int32_t list, units, points;
};
constexpr Side kCells{IDC_CELL_SCALE_LIST, IDC_CELL_DRAWING_UNITS, IDC_CELL_EXCEL_POINTS};
constexpr Side kText{IDC_FONT_SCALE_LIST, IDC_FONT_DRAWING_UNITS, IDC_FONT_EXCEL_POINTS};

// A ratio term the companion can divide by: a finite number not below the smallest ratio.
bool Usable(double v) { return std::isfinite(v) && v >= kSmallestRatio; }

// The default openers: each builds the dialog for the sheet's mode and runs it modally; the page's
// setters can replace them.
void OpenTableSize(std::int32_t funcState) {
  CTableSizeDialog dialog(funcState);
  dialog.DoModal();
}

void OpenFontSizes(std::int32_t funcState) {
  CFontSizesDialog dialog(funcState);
  dialog.DoModal();
}

}  // namespace

const std::array<ScaleEntry, 32>& ScaleList() { return kScaleList; }

// Drawing units are checked before points, so when both are wrong only the drawing-units message
// comes back; NaN and infinity fail too. Example: (1, 72, 0, 72) gives the drawing-units message,
// and (1, 72, 1, 72) gives an empty view.
std::u16string_view ScaleRatioProblem(double cellUnits, double cellPoints, double fontUnits, double fontPoints) {
  if (!Usable(cellUnits) || !Usable(fontUnits)) return u"Please enter a positive real in drawing units field.";
  if (!Usable(cellPoints) || !Usable(fontPoints)) return u"Please enter a positive real in Excel points field.";
  return {};
}

CScalePage::CScalePage(COptionsSheet& sheet)
    : COptionsPage(sheet, kScalePageName), m_openTableSize(OpenTableSize), m_openFontSizes(OpenFontSizes) {}

bool CScalePage::OnInitDialog() {
  platform::DialogWindow& w = Window();
  // Each entry goes into both lists with its table index as item data, so OnPickScale finds the
  // ratio through the data and not through the position the text landed at.
  for (std::size_t i = 0; i < kScaleList.size(); ++i) {
    for (std::int32_t list : {IDC_CELL_SCALE_LIST, IDC_FONT_SCALE_LIST}) {
      std::int32_t at = w.ComboAddString(list, kScaleList[i].text);
      w.ComboSetItemData(list, at, static_cast<std::uint32_t>(i));
    }
  }

  std::u16string key = OptionKey();
  // The two option flags default to the members' initial values, 1 for cells and 0 for text; the
  // ratios default to 1 unit to 72 points.
  m_nCellScaleOpt = CRegistry::ReadDword(key, u"CellScaleOpt", m_nCellScaleOpt);
  m_nFontScaleOpt = CRegistry::ReadDword(key, u"FontScaleOpt", m_nFontScaleOpt);
  m_nCellScaleIndex = CRegistry::ReadDword(key, u"CellScaleIndex", 0);
  m_nFontScaleIndex = CRegistry::ReadDword(key, u"FontScaleIndex", 0);
  m_dCellDrawingUnits = CRegistry::ReadReal(key, u"CellDrawingUnits", u"1");
  m_dCellExcelPoints = CRegistry::ReadReal(key, u"CellExcelPoints", u"72");
  m_dFontDrawingUnits = CRegistry::ReadReal(key, u"FontDrawingUnits", u"1");
  m_dFontExcelPoints = CRegistry::ReadReal(key, u"FontExcelPoints", u"72");
  m_nDefineCellWidthsHeights = CRegistry::ReadDword(key, u"DefineCellWidthsHeights", 0);
  m_nDefineFontSizes = CRegistry::ReadDword(key, u"DefineFontSizes", 0);

  PutFields();
  // The ratios just shown selected "Custom"; the stored positions win.
  if (m_nCellScaleIndex < 0) m_nCellScaleIndex = 0;
  if (m_nFontScaleIndex < 0) m_nFontScaleIndex = 0;
  w.ComboSetCurSel(IDC_CELL_SCALE_LIST, m_nCellScaleIndex);
  w.ComboSetCurSel(IDC_FONT_SCALE_LIST, m_nFontScaleIndex);
  // The handlers run after the fields are shown, because they read the radio buttons and check
  // boxes to decide what is enabled; both also mark the page modified.
  OnCellScale();
  OnTextHeight();
  return true;
}

void CScalePage::DoDataExchange(platform::DataExchange& dx) {
  dx.Radio({IDC_CELL_AUTOFIT, IDC_CELL_SCALE}, m_nCellScaleOpt);
  dx.Radio({IDC_FONT_AUTOFIT, IDC_FONT_SCALE}, m_nFontScaleOpt);
  dx.Check(IDC_DEFINE_CELL_SIZES, m_nDefineCellWidthsHeights);
  dx.Check(IDC_DEFINE_FONT_SIZES, m_nDefineFontSizes);
  // The list first: a ratio whose text then changes selects "Custom" over it.
  dx.ComboIndex(IDC_CELL_SCALE_LIST, m_nCellScaleIndex);
  dx.Real(IDC_CELL_DRAWING_UNITS, m_dCellDrawingUnits);
  dx.Real(IDC_CELL_EXCEL_POINTS, m_dCellExcelPoints);
  dx.ComboIndex(IDC_FONT_SCALE_LIST, m_nFontScaleIndex);
  dx.Real(IDC_FONT_DRAWING_UNITS, m_dFontDrawingUnits);
  dx.Real(IDC_FONT_EXCEL_POINTS, m_dFontExcelPoints);
}

void CScalePage::PutFields() {
  platform::DialogWindow& w = Window();
  // A side's two ratio texts joined by "=", taken before and after the exchange to tell whether
  // either text changed.
  auto texts = [&](const Side& s) { return w.ItemText(s.units) + u'=' + w.ItemText(s.points); };
  std::u16string cells = texts(kCells), text = texts(kText);
  UpdateData(false);
  // The system's edit fields report a new text as typing does; the page's own rule follows it
  // here too, so that a headless page behaves the same.
  if (texts(kCells) != cells) OnRatioEdited(true);
  if (texts(kText) != text) OnRatioEdited(false);
}

void CScalePage::OnCellScale() {
  // Only the controls this handler looks at are read: a half-typed ratio must not raise a
  // message when a choice is clicked.
  platform::DialogWindow& w = Window();
  // The option is -1 when neither radio button is checked. That disables this side's scale
  // controls, as autofit does, but leaves "Autofit font height" enabled.
  m_nCellScaleOpt = w.IsItemChecked(IDC_CELL_AUTOFIT) ? 0 : w.IsItemChecked(IDC_CELL_SCALE) ? 1 : -1;
  m_nDefineCellWidthsHeights = w.IsItemChecked(IDC_DEFINE_CELL_SIZES) ? 1 : 0;
  bool scaled = m_nCellScaleOpt == 1;
  for (std::int32_t id : {IDC_CELL_SCALE_LIST, IDC_CELL_DRAWING_UNITS, IDC_CELL_EXCEL_POINTS, IDC_DEFINE_CELL_SIZES})
    w.EnableItem(id, scaled);
  // Cells and text cannot both be fitted to each other: fitting cells disables the text's autofit
  // button, and OnTextHeight does the reverse.
  w.EnableItem(IDC_FONT_AUTOFIT, m_nCellScaleOpt != 0);
  w.EnableItem(IDC_CELL_SIZES_BUTTON, m_nDefineCellWidthsHeights != 0);
  SetModified();
}

void CScalePage::OnTextHeight() {
  platform::DialogWindow& w = Window();
  m_nFontScaleOpt = w.IsItemChecked(IDC_FONT_AUTOFIT) ? 0 : w.IsItemChecked(IDC_FONT_SCALE) ? 1 : -1;
  m_nDefineFontSizes = w.IsItemChecked(IDC_DEFINE_FONT_SIZES) ? 1 : 0;
  bool scaled = m_nFontScaleOpt == 1;
  for (std::int32_t id : {IDC_FONT_SCALE_LIST, IDC_FONT_DRAWING_UNITS, IDC_FONT_EXCEL_POINTS, IDC_DEFINE_FONT_SIZES})
    w.EnableItem(id, scaled);
  w.EnableItem(IDC_CELL_AUTOFIT, m_nFontScaleOpt != 0);
  // Text heights fitted to the cells leave no room for a map of them.
  if (m_nFontScaleOpt == 0 && m_nDefineFontSizes != 0) {
    m_nDefineFontSizes = 0;
    w.CheckItem(IDC_DEFINE_FONT_SIZES, false);
  }
  w.EnableItem(IDC_FONT_SIZES_BUTTON, m_nDefineFontSizes != 0);
  SetModified();
}

void CScalePage::OnPickScale(bool cells) {
  const Side& side = cells ? kCells : kText;
  platform::DialogWindow& w = Window();
  std::int32_t picked = w.ComboCurSel(side.list);
  // Picking "Custom" (position 0), no selection or a position past the table changes nothing, so a
  // typed ratio stays as it is.
  if (picked <= 0 || picked >= static_cast<std::int32_t>(kScaleList.size())) return;
  std::uint32_t entry = w.ComboItemData(side.list, picked);
  // The item data must still name an entry of the table.
  if (entry >= kScaleList.size()) return;
  // Example: picking "1:20" on the cell side sets the cell position, 1 drawing unit and 20 points,
  // then writes only the three cell controls.
  double points = kScaleList[entry].points;
  (cells ? m_nCellScaleIndex : m_nFontScaleIndex) = picked;
  (cells ? m_dCellDrawingUnits : m_dFontDrawingUnits) = 1;
  (cells ? m_dCellExcelPoints : m_dFontExcelPoints) = points;
  // Only this side's controls: what was typed on the other side stays.
  std::u16string before = w.ItemText(side.units) + u'=' + w.ItemText(side.points);
  platform::DataExchange dx(w, false);
  dx.ComboIndex(side.list, picked);
  dx.Real(side.units, cells ? m_dCellDrawingUnits : m_dFontDrawingUnits);
  dx.Real(side.points, cells ? m_dCellExcelPoints : m_dFontExcelPoints);
  if (w.ItemText(side.units) + u'=' + w.ItemText(side.points) != before) OnRatioEdited(cells);
  SetModified();
}

// Selects position 0, "Custom", on the side named by `cells`, and marks the page modified.
void CScalePage::OnRatioEdited(bool cells) {
  Window().ComboSetCurSel(cells ? IDC_CELL_SCALE_LIST : IDC_FONT_SCALE_LIST, 0);
  SetModified();
}

// Each control reacts to one notification code; the two "..." buttons pass the sheet's current
// mode to their openers.
bool CScalePage::OnCommand(std::int32_t id, std::uint16_t code) {
  switch (id) {
    case IDC_CELL_AUTOFIT:
    case IDC_CELL_SCALE:
    case IDC_DEFINE_CELL_SIZES:
      if (code != platform::notify::ButtonClicked) return false;
      OnCellScale();
      return true;
    case IDC_FONT_AUTOFIT:
    case IDC_FONT_SCALE:
    case IDC_DEFINE_FONT_SIZES:
      if (code != platform::notify::ButtonClicked) return false;
      OnTextHeight();
      return true;
    case IDC_CELL_SCALE_LIST:
    case IDC_FONT_SCALE_LIST:
      if (code != platform::notify::ComboSelChange) return false;
      OnPickScale(id == IDC_CELL_SCALE_LIST);
      return true;
    case IDC_CELL_DRAWING_UNITS:
    case IDC_CELL_EXCEL_POINTS:
    case IDC_FONT_DRAWING_UNITS:
    case IDC_FONT_EXCEL_POINTS:
      if (code != platform::notify::EditChange) return false;
      // The two cell fields map to the cell side, and the two font fields to the text side.
      OnRatioEdited(id == IDC_CELL_DRAWING_UNITS || id == IDC_CELL_EXCEL_POINTS);
      return true;
    case IDC_CELL_SIZES_BUTTON:
      if (code != platform::notify::ButtonClicked) return false;
      m_openTableSize(Sheet().FuncState());
      return true;
    case IDC_FONT_SIZES_BUTTON:
      if (code != platform::notify::ButtonClicked) return false;
      m_openFontSizes(Sheet().FuncState());
      return true;
    default:
      return false;
  }
}

bool CScalePage::OnApply() {
  // A refused number or ratio keeps the sheet open on this page, with what was typed, so that
  // it can be put right; nothing of the page is stored meanwhile.
  if (!UpdateData(true)) return false;
  // Both ratios are checked, whichever radio button each side has, so a disabled side must still
  // hold a usable ratio.
  std::u16string_view problem =
      ScaleRatioProblem(m_dCellDrawingUnits, m_dCellExcelPoints, m_dFontDrawingUnits, m_dFontExcelPoints);
  if (!problem.empty()) {
    platform::AppMessageBox(problem, platform::mb::Ok | platform::mb::IconExclamation);
    WriteActivePageIndex();
    return false;
  }
  std::u16string key = OptionKey();
  CRegistry::WriteDword(key, u"CellScaleOpt", m_nCellScaleOpt);
  CRegistry::WriteDword(key, u"CellScaleIndex", m_nCellScaleIndex < 0 ? 1 : m_nCellScaleIndex);
  CRegistry::WriteDword(key, u"FontScaleOpt", m_nFontScaleOpt);
  CRegistry::WriteDword(key, u"FontScaleIndex", m_nFontScaleIndex < 0 ? 1 : m_nFontScaleIndex);
  CRegistry::WriteReal(key, u"CellDrawingUnits", m_dCellDrawingUnits);
  CRegistry::WriteReal(key, u"CellExcelPoints", m_dCellExcelPoints);
  CRegistry::WriteReal(key, u"FontDrawingUnits", m_dFontDrawingUnits);
  CRegistry::WriteReal(key, u"FontExcelPoints", m_dFontExcelPoints);
  CRegistry::WriteDword(key, u"DefineCellWidthsHeights", m_nDefineCellWidthsHeights);
  CRegistry::WriteDword(key, u"DefineFontSizes", m_nDefineFontSizes);
  WriteActivePageIndex();
  return true;
}

// The write order here must match the read order in Deserialize; the two size-map switches are not
// part of the file.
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
  // The same block in every version.
  m_nCellScaleOpt = in.Int();
  m_nCellScaleIndex = in.Int();
  m_dCellDrawingUnits = in.Real();
  m_dCellExcelPoints = in.Real();
  m_nFontScaleOpt = in.Int();
  m_nFontScaleIndex = in.Int();
  m_dFontDrawingUnits = in.Real();
  m_dFontExcelPoints = in.Real();
}

// PutFields shows the loaded fields, then the handlers work out from the controls what is enabled
// and mark the page modified.
void CScalePage::RefreshAfterLoad() {
  PutFields();
  OnCellScale();
  OnTextHeight();
}

}  // namespace vellicor::options
