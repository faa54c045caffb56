// vellicor-options-shot.exe: shows the options sheet through the Win32 backend on one page and
// cancels it after a while, so that a script can take a picture of the real dialog.
//
//   vellicor-options-shot.exe PAGE [SECONDS]
//
// PAGE is the page index (0 Layer & Color, 1 Scale, 2 Object & Font Map, 3 Other); SECONDS
// (default 5) is how long the sheet stays up. The settings are the current user's: run it in a
// throwaway Wine prefix. Exit status: 0 when the sheet was shown, 2 for bad arguments.
#include <cstdio>
#include <cwchar>

#include "options/OptionValues.h"
#include "options/OptionsSheet.h"
#include "options/SettingsStore.h"
#include "platform/win32/Win32.h"
#include "platform/win32/Win32Platform.h"

namespace {

using namespace vellicor;

constexpr wchar_t kCaption[] = L"Options";

void CALLBACK CloseSheet(HWND, UINT, UINT_PTR, DWORD) {
  if (HWND sheet = FindWindowW(nullptr, kCaption)) PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2 || argc > 3) {
    std::fputs("usage: vellicor-options-shot.exe PAGE [SECONDS]\n", stderr);
    return 2;
  }
  wchar_t* end = nullptr;
  long page = std::wcstol(argv[1], &end, 10);
  if (*end != L'\0' || page < 0 || page > 3) {
    std::fputs("vellicor-options-shot: PAGE is 0 to 3\n", stderr);
    return 2;
  }
  long seconds = 5;
  if (argc == 3) {
    seconds = std::wcstol(argv[2], &end, 10);
    if (*end != L'\0' || seconds < 1 || seconds > 600) {
      std::fputs("vellicor-options-shot: SECONDS is 1 to 600\n", stderr);
      return 2;
    }
  }
  platform::win32::Win32Platform platform;
  CRegistry::SetRootKey(platform::RegKey{0x80000001u}, options::kMakerFolder);  // the current user's hive
  // The sheet opens on the page it was left on.
  CRegistry::WriteDword(options::kProductKey, u"ActivePageIndex", static_cast<std::int32_t>(page));
  SetTimer(nullptr, 0, static_cast<UINT>(seconds * 1000), &CloseSheet);
  options::COptionsSheet sheet(u"Options");
  sheet.DoModal();
  CRegistry::ResetRoot();
  return 0;
}
