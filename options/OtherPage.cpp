/*
 * Backs the "Other" page. OnInitDialog fills the two lists and loads the fields from the registry,
 * some under the sheet's option key and some under the product key, and the data exchange then
 * moves them between members and controls. The check-box handlers enable or disable dependent
 * controls, while edits and list changes only mark the page modified. OnOK checks the pictures
 * folder, creates it when it is relative, and writes the fields back. Serialize and Deserialize
 * carry a subset of the fields through an option file, and RefreshAfterLoad shows them again
 * afterwards.
 */
#include "options/OtherPage.h"

#include <cmath>

#include "base/text/Utf16.h"
#include "options/OptionValues.h"
#include "options/OptionsSheet.h"
#include "options/SettingsStore.h"
#include "platform/CommonDialogs.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/Shell.h"
#include "platform/Ui.h"
#include "resources/Dialogs.h"

namespace vellicor::options {

namespace {

using namespace resources;

// The texts in list order; a stored LinkPathType or InsertionPointType is a position in these
// lists.
constexpr std::u16string_view kLinkPathTypes[] = {u"Full path", u"Relative path", u"No path"};
constexpr std::u16string_view kInsertionPoints[] = {u"Left Top", u"Right Top", u"Left Bottom", u"Right Bottom"};
// Used to refuse a longer pictures folder, and to cut the drawing folder before a relative folder
// is joined to it.
constexpr std::size_t kMaxPath = 259;  // characters of a path, without its terminator

// The platform shell's separator, or a backslash when no shell is present, so that paths can still
// be built headless.
char16_t Separator() {
  auto* shell = platform::Current().shell;
  return shell ? shell->PathSeparator() : u'\\';
}

// Either separator counts, so that a folder from any source does not get a second one.
bool EndsWithSeparator(std::u16string_view path) {
  return !path.empty() && (path.back() == u'\\' || path.back() == u'/');
}

// A path that is neither rooted ("\x", "/x") nor on a drive ("C:").
bool IsRelativePath(std::u16string_view path) {
  // Example: "Pics" and "a\b" are relative; "\Pics", "/Pics", "C:\Pics" and "C:Pics" are not.
  if (!path.empty() && (path[0] == u'\\' || path[0] == u'/')) return false;
  return !(path.size() >= 2 && path[1] == u':');
}

void Report(std::u16string_view text) { platform::AppMessageBox(text, platform::mb::Ok | platform::mb::IconExclamation); }

}  // namespace

// Example: a typed "2" without "Paragraph" gives "-2", and a typed "0.3" gives "1.16", or "-1.16"
// without "Paragraph". The tolerance lets 0.4999995 and 4.0000005 through unchanged. The "-" is
// how OnInitDialog later recovers the check box, since only a positive leading number turns
// "Paragraph" on.
std::u16string StoredLineSpacing(std::u16string_view typed, bool paragraph) {
  constexpr double kTolerance = 0.000001;
  std::u16string text(typed);
  double factor = CRegistry::ParseLeadingNumber(text);
  if (factor < 0.5 - kTolerance || factor > 4 + kTolerance) text = u"1.16";
  if (!paragraph) text.insert(text.begin(), u'-');
  return text;
}

COtherPage::COtherPage(COptionsSheet& sheet) : COptionsPage(sheet, kOtherPageName) {}

bool COtherPage::OnInitDialog() {
  platform::DialogWindow& w = Window();
  for (auto item : kLinkPathTypes) w.ComboAddString(IDC_LINK_PATH_TYPE, item);
  for (auto item : kInsertionPoints) w.ComboAddString(IDC_INSERTION_POINT, item);
  w.ComboSetCurSel(IDC_LINK_PATH_TYPE, 0);
  w.ComboSetCurSel(IDC_INSERTION_POINT, 0);

  std::u16string key = OptionKey();
  // The embedding check box is hidden in any mode other than 0, but its value is still read here
  // and written in OnOK.
  if (Sheet().FuncState() != 0) w.ShowItem(IDC_EMBED_WORKBOOK, false);

  m_dRotation = CRegistry::ReadReal(key, u"RotationDegree", u"0");
  // The folder is read from the product key, so every option key shares it.
  m_strPicturesFolder = CRegistry::ReadString(kProductKey, u"PicturesFolder", u"");
  // The default for an empty setting is the documents folder plus "Vellicor Pictures" and a
  // separator, e.g. "C:\Docs" becomes "C:\Docs\Vellicor Pictures\". Without a shell the documents
  // part is empty, so the result starts with the separator.
  if (m_strPicturesFolder.empty()) {
    auto* shell = platform::Current().shell;
    std::u16string documents = shell ? shell->DocumentsFolder().value_or(u"") : std::u16string();
    if (!EndsWithSeparator(documents)) documents.push_back(Separator());
    m_strPicturesFolder = documents + u"Vellicor Pictures" + Separator();
  }
  m_nLinkPathType = CRegistry::ReadDword(kProductKey, u"LinkPathType", 0);
  m_nInsertionPoint = CRegistry::ReadDword(kProductKey, u"InsertionPointType", 0);
  // The member's own initial value is the default here, so the in-class initialisers, such as
  // "gjqpy" and "-1.16", are what an empty registry shows.
  m_nHasShiftChar = CRegistry::ReadDword(kProductKey, u"HasShiftChar", m_nHasShiftChar);
  m_nOnlyPrintArea = CRegistry::ReadDword(key, u"OnlyPrintArea", m_nOnlyPrintArea);
  m_nUseRangeName = CRegistry::ReadDword(key, u"UseRangeName", m_nUseRangeName);
  m_strLineSpacing = CRegistry::ReadString(key, u"LineSpacing", m_strLineSpacing);
  m_nEmbedWorkbook = CRegistry::ReadDword(kProductKey, u"EmbedWorkbook", m_nEmbedWorkbook);
  m_strShiftChar = CRegistry::ReadString(kProductKey, u"ShiftChar", m_strShiftChar);
  m_dShiftPoints = CRegistry::ReadReal(kProductKey, u"ShiftPoints", u"0");

  // The stored text encodes the check box: a positive leading number turns "Paragraph" on.
  // Otherwise every leading minus sign is stripped for display, so "-1.16" shows "1.16" with the
  // box clear, and "0" shows "0" with it clear.
  if (CRegistry::ParseLeadingNumber(m_strLineSpacing) > 0) {
    m_nParagraph = 1;
  } else {
    m_nParagraph = 0;
    std::size_t minus = m_strLineSpacing.find_first_not_of(u'-');
    m_strLineSpacing.erase(0, minus == std::u16string::npos ? m_strLineSpacing.size() : minus);
  }

  // The controls are set first, because both handlers read the check boxes just set in order to
  // enable or disable their dependants.
  UpdateData(false);
  OnDescender();
  OnParagraph();
  // The flag comes from the object page through SetInsertionPointFlag and is looked at only here,
  // when the page is initialised.
  w.EnableItem(IDC_INSERTION_POINT, m_nInsertionFlag != 0);
  return true;
}

void COtherPage::DoDataExchange(platform::DataExchange& dx) {
  dx.Real(IDC_ROTATION, m_dRotation);
  dx.Text(IDC_PICTURES_FOLDER, m_strPicturesFolder);
  dx.ComboIndex(IDC_LINK_PATH_TYPE, m_nLinkPathType);
  dx.Check(IDC_HAS_SHIFT_CHAR, m_nHasShiftChar);
  dx.Text(IDC_SHIFT_CHAR, m_strShiftChar);
  dx.Real(IDC_SHIFT_POINTS, m_dShiftPoints);
  dx.Check(IDC_ONLY_PRINT_AREA, m_nOnlyPrintArea);
  dx.Check(IDC_USE_RANGE_NAME, m_nUseRangeName);
  dx.Check(IDC_EMBED_WORKBOOK, m_nEmbedWorkbook);
  dx.Check(IDC_PARAGRAPH, m_nParagraph);
  dx.Text(IDC_LINE_SPACING, m_strLineSpacing);
  dx.ComboIndex(IDC_INSERTION_POINT, m_nInsertionPoint);
}

void COtherPage::OnDescender() {
  // Only the check box is looked at: a half-typed number elsewhere must not raise a message.
  m_nHasShiftChar = Window().IsItemChecked(IDC_HAS_SHIFT_CHAR) ? 1 : 0;
  Window().EnableItem(IDC_SHIFT_CHAR, m_nHasShiftChar != 0);
  Window().EnableItem(IDC_SHIFT_POINTS, m_nHasShiftChar != 0);
}

void COtherPage::OnParagraph() {
  m_nParagraph = Window().IsItemChecked(IDC_PARAGRAPH) ? 1 : 0;
  Window().EnableItem(IDC_LINE_SPACING, m_nParagraph != 0);
}

void COtherPage::OnBrowse() {
  auto* dialogs = platform::Current().commonDialogs;
  if (!dialogs) return;
  auto folder = dialogs->BrowseForFolder(u"Pick a Directory");
  if (!folder || folder->empty()) return;
  std::u16string path = *folder;
  // A trailing separator is dropped unless the path is that one character alone, so "D:\Pics\" is
  // kept as "D:\Pics".
  if (path.size() > 1 && EndsWithSeparator(path)) path.pop_back();
  m_strPicturesFolder = path;
  // Only the folder goes into its field, so that what was typed in the others stays.
  Window().SetItemText(IDC_PICTURES_FOLDER, m_strPicturesFolder);
  SetModified();
}

// Each control reacts to one notification code; for any other code, or any other control, the
// method returns false.
bool COtherPage::OnCommand(std::int32_t id, std::uint16_t code) {
  switch (id) {
    case IDC_BROWSE_FOLDER:
      if (code != platform::notify::ButtonClicked) return false;
      OnBrowse();
      return true;
    case IDC_HAS_SHIFT_CHAR:
      if (code != platform::notify::ButtonClicked) return false;
      OnDescender();
      return true;
    case IDC_PARAGRAPH:
      if (code != platform::notify::ButtonClicked) return false;
      OnParagraph();
      return true;
    // Typing in these fields only marks the page modified; the check boxes' handlers do more.
    case IDC_ROTATION:
    case IDC_PICTURES_FOLDER:
    case IDC_SHIFT_CHAR:
    case IDC_SHIFT_POINTS:
      if (code != platform::notify::EditChange) return false;
      SetModified();
      return true;
    case IDC_LINK_PATH_TYPE:
    case IDC_INSERTION_POINT:
      if (code != platform::notify::ComboSelChange) return false;
      SetModified();
      return true;
    default:
      return false;
  }
}

void COtherPage::OnOK() {
  // A failed exchange returns before anything is written.
  if (!UpdateData(true)) return;
  // An empty folder, or one longer than 259 characters, is refused before anything is stored.
  if (m_strPicturesFolder.empty() || m_strPicturesFolder.size() > kMaxPath) {
    Report(u"Please enter a valid path.");
    return;
  }
  // A relative folder is taken against the stored current drawing folder and created there. Only a
  // PathNotFound result stops the apply, so a folder that already exists passes. With no drawing
  // folder stored, nothing is created and the relative text is stored as typed.
  if (IsRelativePath(m_strPicturesFolder)) {
    std::u16string base = CRegistry::ReadString(kProductKey, u"CurDrawingFolder", u"");
    if (!base.empty()) {
      // The base is cut to kMaxPath before the separator is added, so "D:\Drawings" and "Pics"
      // give "D:\Drawings\Pics".
      if (base.size() > kMaxPath) base.resize(kMaxPath);
      if (!EndsWithSeparator(base)) base.push_back(Separator());
      std::u16string joined = base + m_strPicturesFolder;
      auto* files = platform::Current().files;
      if (files && files->CreateDirectory(joined) == platform::DirectoryResult::PathNotFound) {
        Report(text::Format(u"Failed to create %s", {std::u16string_view(joined)}));
        return;
      }
    }
  }
  std::u16string key = OptionKey();
  CRegistry::WriteReal(key, u"RotationDegree", m_dRotation);
  CRegistry::WriteDword(key, u"InsertionPointType", m_nInsertionPoint);
  CRegistry::WriteString(kProductKey, u"PicturesFolder", m_strPicturesFolder);
  // A list with nothing selected (-1) is stored as position 0, "Full path".
  CRegistry::WriteDword(kProductKey, u"LinkPathType", m_nLinkPathType < 0 ? 0 : m_nLinkPathType);
  CRegistry::WriteDword(kProductKey, u"HasShiftChar", m_nHasShiftChar);
  // An empty descender text leaves the stored one unchanged; any other text is stored trimmed.
  if (!m_strShiftChar.empty()) CRegistry::WriteString(kProductKey, u"ShiftChar", text::Trim(m_strShiftChar));
  CRegistry::WriteDword(key, u"OnlyPrintArea", m_nOnlyPrintArea);
  CRegistry::WriteDword(key, u"UseRangeName", m_nUseRangeName);
  CRegistry::WriteDword(kProductKey, u"EmbedWorkbook", m_nEmbedWorkbook);
  CRegistry::WriteReal(kProductKey, u"ShiftPoints", m_dShiftPoints);
  // The paragraph state travels inside the line-spacing text, as StoredLineSpacing builds it.
  CRegistry::WriteString(key, u"LineSpacing", StoredLineSpacing(m_strLineSpacing, m_nParagraph != 0));
  WriteActivePageIndex();
}

// The descender text is trimmed in the member itself, so the page keeps the trimmed text. The
// write order here must match the read order in Deserialize.
void COtherPage::Serialize(OptionWriter& out) {
  m_strShiftChar = std::u16string(text::Trim(m_strShiftChar));
  out.Real(m_dRotation);
  out.Int(m_nLinkPathType < 0 ? 0 : m_nLinkPathType);
  out.String(m_strPicturesFolder);
  out.Int(m_nHasShiftChar);
  out.String(m_strShiftChar);
  out.Real(m_dRotation);
  out.Real(m_dShiftPoints);
}

void COtherPage::Deserialize(OptionReader& in, std::int32_t version) {
  // Files older than version 2 carry no block for this page, so the fields keep their current
  // values.
  if (version < 2) return;
  m_dRotation = in.Real();
  m_nLinkPathType = in.Int();
  m_strPicturesFolder = in.String();
  m_nHasShiftChar = in.Int();
  m_strShiftChar = in.String();
  m_dRotation = in.Real();
  m_dShiftPoints = in.Real();
}

void COtherPage::RefreshAfterLoad() {
  UpdateData(false);
  OnDescender();
}

}  // namespace vellicor::options
