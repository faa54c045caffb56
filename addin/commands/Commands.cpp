// The commands behind the ribbon buttons and the automation methods of IVellicorAddin. Each
// entry point answers S_OK whatever its command did (the picture methods excepted): the commands
// report their own failures, and nothing may escape into the host.
#include <utility>

#include "addin/VellicorAddin.h"
#include "addin/commands/ButtonPicture.h"
#include "addin/commands/InstallFolder.h"
#include "drawing/ProjectWiseCheck.h"
#include "options/OptionsSheet.h"
#include "platform/Platform.h"
#include "platform/Ui.h"

namespace vellicor {

namespace {

template <typename F>
HRESULT Command(F&& run) {
  try {
    std::forward<F>(run)();
  } catch (...) {
    // Every command reports its own failures; whatever is left must not cross the COM boundary.
  }
  return hr::Ok;
}

}  // namespace

void CVellicorAddin::RunFinishCommand() {
  if (CheckProjectWiseDocument(m_pApplication) == platform::id::Yes) ImportWorksheet(0);
}

void CVellicorAddin::RunRangeImportCommand() {
  if (CheckProjectWiseDocument(m_pApplication) == platform::id::Yes) ImportWorksheet(1);
}

void CVellicorAddin::RunOptionsCommand() {
  // The sheet stores what the user confirmed; its result is not looked at.
  options::ShowOptionsSheet();
}

void CVellicorAddin::RunHelpCommand() {
  // The shell's answer is not looked at: a missing help file is not reported.
  if (auto* shell = platform::Current().shell) shell->Open(GetInstallFolder() + std::u16string(kHelpFileName));
}

HRESULT CVellicorAddin::LoadAutoCADImage(std::u16string_view, DispatchPtr& picture) {
  try {
    return LoadButtonPicture(picture);
  } catch (...) {
    picture = nullptr;
    return hr::Fail;
  }
}

HRESULT CVellicorAddin::GetAutoCADImage(const DispatchPtr&, DispatchPtr& picture) { return LoadAutoCADImage({}, picture); }

HRESULT CVellicorAddin::OnRibbonFinish(const DispatchPtr&) { return Command([this] { RunFinishCommand(); }); }
HRESULT CVellicorAddin::OnRibbonRangeImport(const DispatchPtr&) { return Command([this] { RunRangeImportCommand(); }); }
HRESULT CVellicorAddin::OnRibbonOptions(const DispatchPtr&) { return Command([this] { RunOptionsCommand(); }); }
HRESULT CVellicorAddin::OnRibbonHelp(const DispatchPtr&) { return Command([this] { RunHelpCommand(); }); }
HRESULT CVellicorAddin::Vellicor_Finish() { return Command([this] { RunFinishCommand(); }); }
HRESULT CVellicorAddin::Vellicor_RangeImport() { return Command([this] { RunRangeImportCommand(); }); }
HRESULT CVellicorAddin::Vellicor_Option() { return Command([this] { RunOptionsCommand(); }); }
HRESULT CVellicorAddin::Vellicor_Help() { return Command([this] { RunHelpCommand(); }); }
HRESULT CVellicorAddin::ImportWorksheetMethod(std::int32_t bSelectedRange) {
  return Command([this, bSelectedRange] { ImportWorksheet(bSelectedRange); });
}

}  // namespace vellicor
