/*
 * Edits the layers used for borders, text, shapes, images and fills, and the rules for colouring
 * borders and text. OnInitDialog attaches the four colour pickers, fills the layer boxes and
 * pickers from the drawing-data text in shared memory, loads the stored values and pushes them to
 * the controls. Empty layer names are stored as "*", and stored names holding "*" show as empty.
 * Colour positions are held 0-based and stored 1-based. OnOK checks the layer names and then
 * stores the values. Serialize and Deserialize use a fixed field order that later versions extend.
 */
#include "options/LayerColorPage.h"

#include <algorithm>
#include <vector>

#include "options/DrawingData.h"
#include "options/OptionsSheet.h"
#include "options/SettingsStore.h"
#include "platform/Platform.h"
#include "platform/SharedMemory.h"
#include "platform/Ui.h"
#include "resources/Dialogs.h"

namespace vellicor::options {

namespace {

using namespace resources;

// These five boxes always receive the same names and the same dropped width.
constexpr std::int32_t kLayerBoxes[] = {IDC_BORDER_LAYER, IDC_TEXT_LAYER, IDC_SHAPE_LAYER, IDC_IMAGE_LAYER,
                                        IDC_FILL_LAYER};
// The drawing-data text is a few kilobytes; anything beyond this is not read.
constexpr std::size_t kDrawingDataLimit = 4u << 20;

constexpr std::u16string_view kInvalidLayerMessage =
    u"Invalid characters in layer name.\n\nThe following characters are not valid in layer names:\n<>/\":?*|,=`";

// A name holding "*" anywhere shows as empty.
std::u16string Shown(std::u16string name) {
  // Undoes OnOK's storing of an empty name as "*".
  return name.find(u'*') == std::u16string::npos ? name : std::u16string();
}

// Stored indices are 1-based, with 0 meaning none. Both 0 and 1 give position 0, 5 gives 4, and
// any negative value gives 0.
std::int32_t Position(std::int32_t stored) { return stored - 1 < 0 ? 0 : stored - 1; }

}  // namespace

std::int32_t FindInvalidLayerName(std::span<const std::u16string> names) {
  // The outer loop runs over characters, so the result is a name holding the earliest-listed
  // character. For names {"a,b", "c<d"} the result is 1, because "<" is looked for before ",".
  for (char16_t c : kInvalidLayerCharacters)
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i].find(c) != std::u16string::npos) return static_cast<std::int32_t>(i);
  return -1;
}

CLayerColorPage::CLayerColorPage(COptionsSheet& sheet) : COptionsPage(sheet, kLayerColorPageName) {}

bool CLayerColorPage::OnInitDialog() {
  platform::DialogWindow& w = Window();
  m_thin.Attach(w, IDC_THIN_COLOUR);
  m_thick.Attach(w, IDC_THICK_COLOUR);
  m_regular.Attach(w, IDC_REGULAR_COLOUR);
  m_bold.Attach(w, IDC_BOLD_COLOUR);
  // Filled before the stored values are read, so the pickers already hold their lists when
  // UpdateData(false) sets the stored positions.
  ReadDrawingData();

  std::u16string key = OptionKey();
  m_strBorderLayer = Shown(CRegistry::ReadString(key, u"BorderLayer", u""));
  m_strTextLayer = Shown(CRegistry::ReadString(key, u"TextLayer", u""));
  m_strShapeLayer = Shown(CRegistry::ReadString(key, u"AutoShapeLayer", u""));
  m_strFillLayer = Shown(CRegistry::ReadString(key, u"FillLayer", u""));
  m_strImageLayer = Shown(CRegistry::ReadString(key, u"ImageLayer", u""));
  m_nLineClrOpt = CRegistry::ReadDword(key, u"LineClrOpt", m_nLineClrOpt);
  m_nTextClrOpt = CRegistry::ReadDword(key, u"TextClrOpt", m_nTextClrOpt);
  m_nThinColor = Position(CRegistry::ReadDword(key, u"ThinColorIndex", 0));
  m_nThickColor = Position(CRegistry::ReadDword(key, u"ThickColorIndex", 0));
  m_nRegularColor = Position(CRegistry::ReadDword(key, u"RegularColorIndex", 0));
  m_nBoldColor = Position(CRegistry::ReadDword(key, u"BoldColorIndex", 0));
  m_nFillColorByLayer = CRegistry::ReadDword(key, u"FillColorByLayer", m_nFillColorByLayer);

  // In the object page's radio order, 1 is the AutoCAD table, so any other value is treated as a
  // block.
  UpdateTableKind(CRegistry::ReadDword(key, u"TableObjOpt", 0) != 1);
  UpdateData(false);
  // These two calls read the controls back, set which pickers are enabled, and mark the page
  // modified even while it is opening.
  OnBorderColour();
  OnTextColour();
  return true;
}

void CLayerColorPage::ReadDrawingData() {
  auto* shared = platform::Current().sharedMemory;
  if (!shared) return;
  auto bytes = shared->ReadNamed(kDrawingDataMapping, kDrawingDataLimit);
  if (!bytes) return;
  // NUL-terminated UTF-16LE; a mapping without the terminator ends where the copy ends.
  std::u16string text;
  // Bytes are paired low byte first. An odd trailing byte is ignored.
  for (std::size_t i = 0; i + 1 < bytes->size(); i += 2) {
    char16_t c = static_cast<char16_t>((*bytes)[i] | ((*bytes)[i + 1] << 8));
    if (c == 0) break;
    text.push_back(c);
  }
  if (text.empty()) return;

  // Layer and colour lines are handled in the order they come, so the parser's result is
  // applied one line at a time.
  platform::DialogWindow& w = Window();
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(u'\n', start);
    if (end == std::u16string::npos) end = text.size();
    // Each line is parsed on its own. Every layer line appends names, and every colour line
    // replaces the pickers' list again, so the last colour line wins.
    DrawingData line = ParseDrawingData(std::u16string_view(text).substr(start, end - start));
    start = end + 1;
    if (!line.layers.empty()) {
      for (const auto& name : line.layers)
        for (std::int32_t id : kLayerBoxes) w.ComboAddString(id, name);
      // The width is measured on the border box alone and then applied to all five boxes, since
      // they hold the same items.
      std::int32_t width = w.ComboWidthForItems(IDC_BORDER_LAYER);
      for (std::int32_t id : kLayerBoxes) w.ComboSetDroppedWidth(id, width);
    }
    if (line.colours) {
      std::vector<ColourEntry> entries;
      entries.reserve(line.colours->size());
      // Order is kept, so picker position n is entry n of the colour list.
      for (const auto& c : *line.colours) entries.push_back({c.rgb, c.name});
      for (auto* picker : {&m_thin, &m_thick, &m_regular, &m_bold}) picker->Replace(entries);
    }
  }
}

void CLayerColorPage::DoDataExchange(platform::DataExchange& dx) {
  dx.Text(IDC_BORDER_LAYER, m_strBorderLayer);
  dx.Text(IDC_TEXT_LAYER, m_strTextLayer);
  dx.Text(IDC_SHAPE_LAYER, m_strShapeLayer);
  dx.Text(IDC_IMAGE_LAYER, m_strImageLayer);
  dx.Text(IDC_FILL_LAYER, m_strFillLayer);
  dx.Check(IDC_FILL_BY_LAYER, m_nFillColorByLayer);
  dx.Radio({IDC_LINE_BY_LAYER, IDC_LINE_CONVERT, IDC_LINE_BY_WEIGHT}, m_nLineClrOpt);
  dx.ComboIndex(IDC_THIN_COLOUR, m_nThinColor);
  dx.ComboIndex(IDC_THICK_COLOUR, m_nThickColor);
  dx.Radio({IDC_TEXT_BY_LAYER, IDC_TEXT_CONVERT, IDC_TEXT_BY_STYLE}, m_nTextClrOpt);
  dx.ComboIndex(IDC_REGULAR_COLOUR, m_nRegularColor);
  dx.ComboIndex(IDC_BOLD_COLOUR, m_nBoldColor);
}

void CLayerColorPage::UpdateTableKind(bool block) {
  if (!IsCreated()) return;
  platform::DialogWindow& w = Window();
  w.SetItemText(IDC_FILL_BY_LAYER, block ? u"Fill Color By Layer" : u"Apply Table Style's Fill Color");
  w.SetItemText(IDC_TEXT_BY_LAYER, block ? u"By Layer" : u"Table Style");
  w.SetItemText(IDC_LINE_BY_LAYER, block ? u"By Layer" : u"Table Style");
  // Layer boxes can be used only for an anonymous block.
  for (std::int32_t id : kLayerBoxes) w.EnableItem(id, block);
}

void CLayerColorPage::OnBorderColour() {
  UpdateData(true);
  // Value 2 is the third radio, IDC_LINE_BY_WEIGHT.
  Window().EnableItem(IDC_THIN_COLOUR, m_nLineClrOpt == 2);
  Window().EnableItem(IDC_THICK_COLOUR, m_nLineClrOpt == 2);
  SetModified();
}

void CLayerColorPage::OnTextColour() {
  UpdateData(true);
  Window().EnableItem(IDC_REGULAR_COLOUR, m_nTextClrOpt == 2);
  Window().EnableItem(IDC_BOLD_COLOUR, m_nTextClrOpt == 2);
  SetModified();
}

bool CLayerColorPage::OnCommand(std::int32_t id, std::uint16_t code) {
  switch (id) {
    case IDC_LINE_BY_LAYER:
    case IDC_LINE_CONVERT:
    case IDC_LINE_BY_WEIGHT:
      // Any other notification returns false and gets no handling here.
      if (code != platform::notify::ButtonClicked) return false;
      OnBorderColour();
      return true;
    case IDC_TEXT_BY_LAYER:
    case IDC_TEXT_CONVERT:
    case IDC_TEXT_BY_STYLE:
      if (code != platform::notify::ButtonClicked) return false;
      OnTextColour();
      return true;
    case IDC_THIN_COLOUR:
    case IDC_THICK_COLOUR:
    case IDC_REGULAR_COLOUR:
    case IDC_BOLD_COLOUR:
      if (code != platform::notify::ComboSelChange) return false;
      SetModified();
      return true;
    case IDC_BORDER_LAYER:
    case IDC_TEXT_LAYER:
    case IDC_SHAPE_LAYER:
    case IDC_IMAGE_LAYER:
      // A layer box marks the page when the user picks from the list or types in it.
      if (code != platform::notify::ComboSelChange && code != platform::notify::ComboEditChange) return false;
      SetModified();
      return true;
    default:
      return false;
  }
}

void CLayerColorPage::OnOK() {
  platform::DialogWindow& w = Window();
  const std::u16string names[] = {w.ItemText(IDC_BORDER_LAYER), w.ItemText(IDC_TEXT_LAYER),
                                  w.ItemText(IDC_SHAPE_LAYER), w.ItemText(IDC_IMAGE_LAYER),
                                  w.ItemText(IDC_FILL_LAYER)};
  // The control texts are checked before UpdateData, so an invalid name stops the whole page from
  // being stored.
  if (FindInvalidLayerName(names) >= 0) {
    platform::AppMessageBox(kInvalidLayerMessage, platform::mb::Ok | platform::mb::IconExclamation);
    return;
  }
  if (!UpdateData(true)) return;
  // An empty name is stored as "*", which Shown turns back into empty.
  auto stored = [](const std::u16string& name) { return name.empty() ? std::u16string(u"*") : name; };
  // A position of -1 (nothing picked) is stored as 0, and position 3 is stored as 4.
  auto colour = [](std::int32_t position) { return position < 0 ? 0 : position + 1; };
  std::u16string key = OptionKey();
  CRegistry::WriteString(key, u"BorderLayer", stored(m_strBorderLayer));
  CRegistry::WriteString(key, u"TextLayer", stored(m_strTextLayer));
  CRegistry::WriteString(key, u"AutoShapeLayer", stored(m_strShapeLayer));
  CRegistry::WriteString(key, u"ImageLayer", stored(m_strImageLayer));
  CRegistry::WriteString(key, u"FillLayer", stored(m_strFillLayer));
  CRegistry::WriteDword(key, u"FillColorByLayer", m_nFillColorByLayer);
  CRegistry::WriteDword(key, u"LineClrOpt", m_nLineClrOpt);
  CRegistry::WriteDword(key, u"TextClrOpt", m_nTextClrOpt);
  CRegistry::WriteDword(key, u"ThickColorIndex", colour(m_nThickColor));
  CRegistry::WriteDword(key, u"ThinColorIndex", colour(m_nThinColor));
  CRegistry::WriteDword(key, u"RegularColorIndex", colour(m_nRegularColor));
  CRegistry::WriteDword(key, u"BoldColorIndex", colour(m_nBoldColor));
  WriteActivePageIndex();
}

void CLayerColorPage::Serialize(OptionWriter& out) {
  out.String(m_strBorderLayer);
  out.String(m_strTextLayer);
  out.String(m_strShapeLayer);
  out.String(m_strImageLayer);
  out.String(m_strFillLayer);
  out.Int(m_nFillColorByLayer);
  out.Int(m_nLineClrOpt);
  out.Int(m_nTextClrOpt);
  // Positions are written 0-based, as held, unlike in the store.
  out.Int(m_nThinColor);
  out.Int(m_nThickColor);
  out.Int(m_nRegularColor);
  out.Int(m_nBoldColor);
}

void CLayerColorPage::Deserialize(OptionReader& in, std::int32_t version) {
  m_strBorderLayer = in.String();
  m_strTextLayer = in.String();
  // Layers that older files lack are emptied rather than kept.
  m_strShapeLayer = version >= 2 ? in.String() : std::u16string();
  m_strImageLayer = version >= 2 ? in.String() : std::u16string();
  m_strFillLayer = version >= 3 ? in.String() : std::u16string();
  // Before version 4, the fill setting keeps the value the page already has.
  if (version >= 4) m_nFillColorByLayer = in.Int();
  m_nLineClrOpt = in.Int();
  m_nTextClrOpt = in.Int();
  m_nThinColor = in.Int();
  m_nThickColor = in.Int();
  m_nRegularColor = in.Int();
  m_nBoldColor = in.Int();
}

void CLayerColorPage::RefreshAfterLoad() {
  // Pushes the loaded fields to the controls, then updates which pickers are enabled; the
  // read-back inside those handlers returns the same values.
  UpdateData(false);
  OnBorderColour();
  OnTextColour();
}

}  // namespace vellicor::options
