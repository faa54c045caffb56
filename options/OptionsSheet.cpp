/*
 * Runs the four-page options sheet and adds a template button beside OK and Cancel; the button's
 * popup menu loads or saves option files. A file is a signature, a version and then one block per
 * page, in the order the pages were added in the constructor. Loading and saving first activate
 * every page so that all the controls exist. Loading reads every block before any page is
 * refreshed.
 */
#include "options/OptionsSheet.h"

#include <cstring>
#include <memory>

#include "base/text/Utf16.h"
#include "options/OptionValues.h"
#include "options/SettingsStore.h"
#include "platform/CommonDialogs.h"
#include "platform/FileReader.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/Resources.h"
#include "platform/Shell.h"
#include "platform/Ui.h"
#include "resources/Menus.h"
#include "resources/Strings.h"

namespace vellicor::options {

namespace {

constexpr std::u16string_view kHelpFile = u"Vellicor.chm";
constexpr std::u16string_view kNotOptionFile = u"This is not a valid options file.";

// The folder part of a path, with its separator; empty when there is none.
std::u16string FolderOf(std::u16string_view path) {
  auto slash = path.find_last_of(u"\\/");
  return slash == std::u16string_view::npos ? std::u16string() : std::u16string(path.substr(0, slash + 1));
}

void Report(std::u16string_view text) { platform::AppMessageBox(text, platform::mb::Ok | platform::mb::IconExclamation); }

void ReportFileError(std::uint32_t lastError, std::u16string_view path) {
  std::u16string_view format;
  switch (lastError) {
    case 2:
    case 3: format = u"%s was not found."; break;
    case 5: format = u"Access to %s was denied."; break;
    case 32:
    case 33: format = u"%s is in use by another program."; break;
    case 8: format = u"%s is too large."; break;
    default: format = u"An unexpected error occurred while accessing %s."; break;
  }
  Report(text::Format(format, {path}));
}

}  // namespace

platform::Rect TemplateButtonRect(const platform::Rect& ok, const platform::Rect& cancel) {
  // The button keeps OK's size, is shifted left by OK's width plus the OK-to-Cancel gap, and is
  // then widened 40 to the left. Example: OK at 200 with width 75 and Cancel at 285 give dx -160
  // and the span 0..115.
  std::int32_t dx = ok.left - ok.Width() - cancel.left;
  platform::Rect r{ok.left + dx, ok.top, ok.right + dx, ok.bottom};
  r.left -= 40;
  return r;
}

std::u16string OptionsSheetCaption(std::int32_t funcState, std::int32_t useGlobalOption) {
  return funcState == 1 && useGlobalOption == 0 ? u"Current Vellicor Options" : u"Options";
}

std::intptr_t ShowOptionsSheet() {
  CRegistry::SetRootKey(platform::reg::CurrentUser, kMakerFolder);
  std::int32_t funcState = CRegistry::ReadDword(kProductKey, u"FuncState", 0);
  // UseGlobalOption only matters in mode 1, so it stays 0 in the other modes. The caption is then
  // "Current Vellicor Options" only for mode 1 with UseGlobalOption 0.
  std::int32_t useGlobal = funcState == 1 ? CRegistry::ReadDword(kProductKey, u"UseGlobalOption", 0) : 0;
  COptionsSheet sheet(OptionsSheetCaption(funcState, useGlobal), 0);
  sheet.SetFuncState(funcState);
  return sheet.DoModal();
}

COptionsSheet::COptionsSheet(std::u16string caption, std::int32_t selectPage)
    : CPropertySheet(std::move(caption), selectPage), m_layerColor(*this), m_scale(*this), m_object(*this),
      m_other(*this) {
  AddPage(&m_layerColor);
  AddPage(&m_scale);
  AddPage(&m_object);
  AddPage(&m_other);
}

// UseGlobalOption is read from the registry again on each call, not taken from the value
// ShowOptionsSheet used for the caption.
std::u16string COptionsSheet::OptionKey() const { return SheetOptionKey(m_nFuncState, ReadUseGlobalOption()); }

void COptionsSheet::TableKindChanged(bool block) {
  m_layerColor.UpdateTableKind(block);
  m_other.SetInsertionPointFlag(block);
}

COptionsPage* COptionsSheet::OptionsPage(std::int32_t index) {
  switch (index) {
    case 0: return &m_layerColor;
    case 1: return &m_scale;
    case 2: return &m_object;
    case 3: return &m_other;
    default: return nullptr;
  }
}

void COptionsSheet::OnInitDialog() {
  std::int32_t stored = CRegistry::ReadDword(kProductKey, u"ActivePageIndex", 0);
  // Page 0 first in every case: the other pages reach into it.
  SetActivePage(0);
  // A negative stored index falls back to 0. An index at or past the page count leaves page 0
  // showing.
  if (stored < 0) stored = 0;
  if (stored < GetPageCount()) SetActivePage(stored);

  platform::PropertySheetWindow& w = Window();
  platform::Rect rect = TemplateButtonRect(w.ButtonRect(platform::id::Ok), w.ButtonRect(platform::id::Cancel));
  auto* library = platform::Current().resources;
  // Without a resource library, the button label is loaded in English.
  resources::Language language = library ? library->UiLanguage() : resources::Language::English;
  w.AddButton(kTemplateButton, resources::LoadString(resources::IDS_TEMPLATE, language), rect);
}

bool COptionsSheet::OnCommand(std::int32_t id, std::uint16_t code) {
  switch (id) {
    case platform::kIdHelp: OpenHelp(); return true;
    case kTemplateButton: ShowTemplateMenu(); return true;
    case resources::ID_LOAD_FROM_FILE: LoadFromFile(); return true;
    case resources::ID_SAVE_TO_FILE: SaveToFile(); return true;
    default: return false;
  }
}

void COptionsSheet::OpenHelp() {
  auto* shell = platform::Current().shell;
  if (shell) shell->Open(FolderOf(shell->ModulePath()) + std::u16string(kHelpFile));
}

void COptionsSheet::ShowTemplateMenu() {
  auto* dialogs = platform::Current().commonDialogs;
  const resources::MenuResource* menu = resources::FindMenu(resources::IDR_TEMPLATE_MENU);
  if (!dialogs || !menu) return;
  platform::Rect button = Window().ButtonRect(kTemplateButton);
  platform::Point at = Window().ClientToScreen({button.left, button.bottom});
  std::uint16_t command = dialogs->TrackPopupMenu(*menu, 0, at.x, at.y);
  // A chosen item goes back through OnCommand, so the load and save entries reach the same
  // handlers as direct commands. 0 means the menu was dismissed.
  if (command != 0) OnCommand(command, 0);
}

bool COptionsSheet::CreateAllPages() {
  std::int32_t active = GetActiveIndex();
  // Showing each page once creates its controls before a load or save touches them. The previously
  // active page is then restored.
  for (std::int32_t i = 0; i < GetPageCount(); ++i) SetActivePage(i);
  SetActivePage(active);
  // A page that refused to be left (its message shown) stops the command.
  for (std::int32_t i = 0; i < GetPageCount(); ++i)
    if (!GetPage(i)->IsCreated()) return false;
  return true;
}

void COptionsSheet::LoadFromFile() {
  auto* dialogs = platform::Current().commonDialogs;
  auto* reader = platform::Current().fileReader;
  if (!dialogs || !reader) return;
  platform::FileDialogOptions options;
  options.open = true;
  options.filter = kOptionFileFilter;
  options.defaultExtension = u"opt";
  options.initialFolder = CRegistry::ReadString(kProductKey, u"OptionFileFolder", u"");
  auto path = dialogs->FileDialog(options);
  if (!path) return;
  std::u16string folder = FolderOf(*path);
  // The folder is stored with a trailing separator; a path with no folder part stores a lone
  // backslash.
  if (folder.empty() || (folder.back() != u'\\' && folder.back() != u'/')) folder.push_back(u'\\');
  CRegistry::WriteString(kProductKey, u"OptionFileFolder", folder);

  // The folder is remembered before the pages are created or the file is read, so it is kept even
  // when the load stops.
  if (!CreateAllPages()) return;
  std::uint32_t lastError = 0;
  auto bytes = reader->ReadAll(*path, kOptionFileLimit, lastError);
  if (!bytes) {
    ReportFileError(lastError, *path);
    return;
  }
  try {
    OptionReader in(*bytes);
    std::u16string signature = in.String();
    std::int32_t version = in.Int();
    // The signature is compared case-insensitively. Only versions newer than kOptionFileVersion
    // are refused; older ones reach each page's Deserialize, which chooses the layout.
    if (!text::EqualsIgnoreCase(signature, kOptionFileSignature) || version > kOptionFileVersion) {
      MessageBox(kNotOptionFile);
      return;
    }
    // A version of 0 or less is read with the version-1 layout.
    if (version < 1) version = 1;
    // If a later page throws, earlier pages have already taken new field values, but no page is
    // refreshed, so the controls keep the values shown before.
    for (std::int32_t i = 0; i < GetPageCount(); ++i) OptionsPage(i)->Deserialize(in, version);
  } catch (const OptionFileError&) {
    Report(text::Format(u"Unexpected end of file while reading %s.", {std::u16string_view(*path)}));
    return;
  }
  for (std::int32_t i = 0; i < GetPageCount(); ++i) OptionsPage(i)->RefreshAfterLoad();
}

void COptionsSheet::SaveToFile() {
  auto* dialogs = platform::Current().commonDialogs;
  auto* files = platform::Current().files;
  if (!dialogs || !files) return;
  platform::FileDialogOptions options;
  options.open = false;
  options.filter = kOptionFileFilter;
  options.defaultExtension = u"opt";
  options.fileName = u"Untitled";
  options.overwritePrompt = true;
  options.hideReadOnly = true;
  options.fileMustExist = false;
  auto path = dialogs->FileDialog(options);
  if (!path) return;
  if (!CreateAllPages()) return;

  std::uint32_t lastError = 0;
  std::unique_ptr<platform::OutputFile> file = files->CreateTruncate(*path, lastError);
  if (!file) {
    ReportFileError(lastError, *path);
    return;
  }
  OptionWriter out;
  out.String(kOptionFileSignature);
  out.Int(kOptionFileVersion);
  bool taken = true;
  // UpdateData(true) moves each page's controls into its fields. The loop stops at the first page
  // that refuses, leaving the later pages untouched.
  for (std::int32_t i = 0; i < GetPageCount() && taken; ++i) taken = GetPage(i)->UpdateData(true);
  // A page that refused its input leaves only the header in the file.
  if (taken)
    for (std::int32_t i = 0; i < GetPageCount(); ++i) OptionsPage(i)->Serialize(out);
  const auto& bytes = out.Bytes();
  // The code 0 matches no case in ReportFileError, so a failed write or flush shows the
  // unexpected-error message.
  if (!file->Write(bytes.data(), bytes.size()) || !file->Flush()) ReportFileError(0, *path);
}

}  // namespace vellicor::options
