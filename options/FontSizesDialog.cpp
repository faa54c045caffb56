/*
 * Edits the font size map as list rows of points, height and width. The rows are loaded from the
 * FontSizes value of the option key when the dialog opens, and OnOK writes them back in row order.
 * Add checks the typed texts, then either replaces the row with the same points after asking or
 * inserts a new row in numeric order of points. Remove asks first and then deletes the selected
 * rows. ParseFontSizes and FormatFontSizes convert between entries and the stored ";"-joined text.
 */
#include "options/FontSizesDialog.h"

#include "base/text/Utf16.h"
#include "options/MapText.h"
#include "options/OptionValues.h"
#include "options/SettingsStore.h"
#include "platform/Platform.h"
#include "platform/Ui.h"
#include "resources/Dialogs.h"

namespace vellicor::options {

namespace {

constexpr std::u16string_view kCaption = u"Vellicor";
constexpr std::uint32_t kInfo = platform::mb::IconInformation;
constexpr std::uint32_t kQuestion = platform::mb::YesNo | platform::mb::IconInformation;

int Ask(std::u16string_view text, std::uint32_t style) {
  platform::Ui* ui = platform::Current().ui;
  // With no UI, Ask answers No, so no replacement or removal takes place.
  return ui ? ui->MessageBox(text, kCaption, style) : platform::id::No;
}

}  // namespace

std::vector<FontSizeEntry> ParseFontSizes(std::u16string_view stored) {
  std::vector<FontSizeEntry> entries;
  for (const auto& piece : SplitMapText(stored)) {
    std::u16string_view item = piece;
    std::size_t colon = item.find(u':');
    // For example, "10:2.5*1.8" gives points "10", height "2.5" and width "1.8", while ":2.5" and
    // "10" are skipped.
    if (colon == std::u16string_view::npos || colon == 0) continue;
    FontSizeEntry e;
    e.points = std::u16string(item.substr(0, colon));
    std::u16string_view rest = item.substr(colon + 1);
    std::size_t star = rest.find(u'*');
    // When there is no "*", substr(0, npos) takes the whole rest as the height.
    e.height = std::u16string(rest.substr(0, star));
    if (star != std::u16string_view::npos) e.width = std::u16string(rest.substr(star + 1));
    entries.push_back(std::move(e));
  }
  return entries;
}

std::u16string FormatFontSizes(const std::vector<FontSizeEntry>& entries) {
  std::vector<std::u16string> items;
  // An empty width still writes the "*", as in "10:2.5*", which reads back with an empty width.
  for (const auto& e : entries) items.push_back(e.points + u':' + e.height + u'*' + e.width);
  return JoinMapText(items);
}

std::vector<std::int32_t> FontSizeChoices() {
  std::vector<std::int32_t> sizes;
  std::int32_t step = 1;
  // Traced: 8 to 12 by 1, then 14 to 28 by 2. Step 8 then gives 36, step 12 gives 48 and step 24
  // gives 72. The next value, 96, ends the loop.
  for (std::int32_t size = 8; size <= 72; size += step) {
    sizes.push_back(size);
    if (size == 12) step = 2;
    else if (size == 28) step = 8;
    else if (size == 36) step = 12;
    else if (size == 48) step = 24;
  }
  return sizes;
}

bool IsValidFontSizeText(std::u16string_view text) {
  if (text.empty()) return false;
  bool point = false;
  for (char16_t c : text) {
    if (c == u'.') {
      if (point) return false;
      point = true;
    } else if (c < u'0' || c > u'9') {
      return false;
    }
  }
  // A text such as "0.5" passes the character checks but is rejected here for being below 1.
  return CRegistry::ParseLeadingNumber(text) >= 1;
}

CFontSizesDialog::CFontSizesDialog(std::int32_t funcState, platform::WindowHandle parent)
    : CDialog(resources::FindDialog(resources::IDD_FONT_SIZES)), m_nFuncState(funcState), m_parent(parent) {}

std::u16string CFontSizesDialog::OptionKey() const { return SheetOptionKey(m_nFuncState, ReadUseGlobalOption()); }

bool CFontSizesDialog::OnInitDialog() {
  m_list.Attach(Window(), resources::IDC_FONT_LIST);
  m_list.InsertColumn(0, u"Excel Points", 80);
  m_list.InsertColumn(1, u"Height", 80);
  m_list.InsertColumn(2, u"Width", 80);
  m_list.SetReportStyle();
  // Points stay fixed in the list; changing them goes through Add.
  m_list.SetFirstEditableColumn(1);

  // Rows are added in their stored order, with no sorting on load.
  for (const auto& e : ParseFontSizes(CRegistry::ReadString(OptionKey(), u"FontSizes", u""))) {
    std::int32_t row = m_list.InsertItem(m_list.GetItemCount(), e.points);
    m_list.SetItemText(row, 1, e.height);
    m_list.SetItemText(row, 2, e.width);
  }

  for (std::int32_t size : FontSizeChoices())
    Window().ComboAddString(resources::IDC_FONT_POINTS, text::FromUtf8(std::to_string(size)));
  return true;
}

bool CFontSizesDialog::OnCommand(std::int32_t id, std::uint16_t code) {
  if (code == platform::notify::ButtonClicked && id == resources::IDC_FONT_ADD) {
    OnAdd();
    return true;
  }
  if (code == platform::notify::ButtonClicked && id == resources::IDC_FONT_REMOVE) {
    OnRemove();
    return true;
  }
  return CDialog::OnCommand(id, code);
}

void CFontSizesDialog::OnAdd() {
  std::u16string height = Window().ItemText(resources::IDC_FONT_HEIGHT);
  std::u16string width = Window().ItemText(resources::IDC_FONT_WIDTH);
  std::u16string points = Window().ItemText(resources::IDC_FONT_POINTS);
  if (!IsValidFontSizeText(points)) {
    Ask(u"Invalid font size.", kInfo);
    return;
  }
  // The height is required, and neither text may hold "*", because "*" divides height from width
  // in the stored form. The width may be empty.
  if (height.empty() || height.find(u'*') != std::u16string::npos || width.find(u'*') != std::u16string::npos) {
    Ask(u"Invalid text height.", kInfo);
    return;
  }
  std::int32_t count = m_list.GetItemCount();
  for (std::int32_t row = 0; row < count; ++row) {
    // Points are compared as text, so "10" and "10.0" count as different rows.
    if (!text::EqualsIgnoreCase(m_list.GetItemText(row, 0), points)) continue;
    if (Ask(u"There is already a same point size. Do you want to replace it?", kQuestion) != platform::id::Yes) return;
    m_list.SetItemText(row, 1, height);
    m_list.SetItemText(row, 2, width);
    return;
  }
  double value = CRegistry::ParseLeadingNumber(points);
  std::int32_t at = 0;
  while (at < count && CRegistry::ParseLeadingNumber(m_list.GetItemText(at, 0)) - value <= 0.000001) ++at;
  std::int32_t row = m_list.InsertItem(at, points);
  m_list.SetItemText(row, 1, height);
  m_list.SetItemText(row, 2, width);
}

void CFontSizesDialog::OnRemove() {
  if (Ask(u"Are you sure you want to remove this point size?", kQuestion) == platform::id::Yes) m_list.DeleteSelectedItems();
}

void CFontSizesDialog::OnOK() {
  std::vector<FontSizeEntry> entries;
  std::int32_t count = m_list.GetItemCount();
  for (std::int32_t row = 0; row < count; ++row)
    entries.push_back({m_list.GetItemText(row, 0), m_list.GetItemText(row, 1), m_list.GetItemText(row, 2)});
  CRegistry::WriteString(OptionKey(), u"FontSizes", FormatFontSizes(entries));
  EndDialog(platform::id::Ok);
}

}  // namespace vellicor::options
