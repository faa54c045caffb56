// vellicor-options-shot.exe: shows one page of the options sheet, or one dialog, through the
// Win32 backend and closes it after a while, so that a script can take a picture of the real
// window. Once the window is up, its rectangle on the screen goes to RECT_FILE.
//
//   vellicor-options-shot.exe page INDEX [SECONDS [RECT_FILE]]
//   vellicor-options-shot.exe dialog NUMBER [SECONDS [RECT_FILE]]
//
// INDEX is a page index of the sheet (0 Layer & Color, 1 Scale, 2 Object & Font Map, 3 Other);
// NUMBER a dialog template's resource number: the dialogs of the options (217 column widths and
// row heights, 218 Font Size Map) as their classes show them, any other template with its bare
// controls (215 the document-store confirmation). SECONDS (default 5) is how long the window stays up. RECT_FILE receives
// "LEFT TOP WIDTH HEIGHT" in screen pixels. The language is the user's UI language, as in the
// add-in (under Wine: LC_ALL=ja_JP.UTF-8 for Japanese). The settings are the current user's: run
// it in a throwaway Wine prefix. Exit status: 0 when the window was shown, 2 for bad arguments.
#include <cstdio>
#include <cwchar>
#include <string>

#include "options/FontSizesDialog.h"
#include "options/OptionValues.h"
#include "options/OptionsSheet.h"
#include "options/SettingsStore.h"
#include "options/TableSizeDialog.h"
#include "platform/Dialog.h"
#include "platform/win32/Win32.h"
#include "platform/win32/Win32Platform.h"

namespace {

using namespace vellicor;

std::wstring g_rectFile;
bool g_sheet = false;

// The window this thread shows: the active one.
HWND Shown() { return GetActiveWindow(); }

void CALLBACK RecordRect(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND shown = Shown();
  if (!shown) return;  // not up yet: the timer comes again
  KillTimer(nullptr, timer);
  RECT r{};
  GetWindowRect(shown, &r);
  if (g_rectFile.empty()) return;
  if (FILE* f = _wfopen(g_rectFile.c_str(), L"wb")) {
    std::fprintf(f, "%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
    std::fclose(f);
  }
}

void CALLBACK Close(HWND, UINT, UINT_PTR, DWORD) {
  HWND shown = Shown();
  if (!shown) return;
  if (g_sheet) PostMessageW(shown, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
  else PostMessageW(shown, WM_COMMAND, IDCANCEL, 0);
}

bool Number(const wchar_t* text, long low, long high, long& value) {
  wchar_t* end = nullptr;
  value = std::wcstol(text, &end, 10);
  return *text && *end == L'\0' && value >= low && value <= high;
}

int Usage(const char* problem) {
  std::fprintf(stderr, "vellicor-options-shot: %s\n", problem);
  std::fputs("usage: vellicor-options-shot.exe page INDEX [SECONDS [RECT_FILE]]\n"
             "       vellicor-options-shot.exe dialog NUMBER [SECONDS [RECT_FILE]]\n",
             stderr);
  return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3 || argc > 5) return Usage("wrong number of arguments");
  std::wstring kind = argv[1];
  if (kind != L"page" && kind != L"dialog") return Usage("page or dialog first");
  g_sheet = kind == L"page";
  long which = 0, seconds = 5;
  if (!Number(argv[2], 0, 65535, which)) return Usage("INDEX or NUMBER is a whole number");
  if (argc >= 4 && !Number(argv[3], 1, 600, seconds)) return Usage("SECONDS is 1 to 600");
  if (argc == 5) g_rectFile = argv[4];

  platform::win32::Win32Platform platform;
  CRegistry::SetRootKey(platform::RegKey{0x80000001u}, options::kMakerFolder);  // the current user's hive
  // Thread timers: the system chooses their ids, the callbacks tell them apart.
  SetTimer(nullptr, 0, 300, &RecordRect);
  SetTimer(nullptr, 0, static_cast<UINT>(seconds * 1000), &Close);
  int status = 0;
  if (g_sheet) {
    options::COptionsSheet sheet(u"Options");
    if (which >= sheet.GetPageCount()) {
      status = Usage("no such page");
    } else {
      // The sheet opens on the page it was left on.
      CRegistry::WriteDword(options::kProductKey, u"ActivePageIndex", static_cast<std::int32_t>(which));
      sheet.DoModal();
    }
  } else {
    const resources::DialogTemplate* dialog = resources::FindDialog(static_cast<std::uint16_t>(which));
    if (!dialog) {
      status = Usage("no dialog of that number");
    } else if (which == resources::IDD_TABLE_SIZE) {
      options::CTableSizeDialog(0).DoModal();
    } else if (which == resources::IDD_FONT_SIZES) {
      options::CFontSizesDialog(0).DoModal();
    } else {
      platform::CDialog(dialog).DoModal();
    }
  }
  CRegistry::ResetRoot();
  return status;
}
