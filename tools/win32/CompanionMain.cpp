// vellicor-companion.exe: the reference companion as a process of its own. It owns the window
// the add-in looks for, writes one JSON object per message received (the same JSON Lines as the
// in-process companion), and can ask the add-in for an import.
//
//   vellicor-companion.exe [--out FILE] [--raw] [--deadline SECONDS]
//                          [--request sheet|selection [--wait-addin SECONDS] [--stay]]
//
// Without --request it runs until its window gets WM_CLOSE or the deadline passes. With
// --request it sends MSG_IMPORT_REQUEST to the add-in's window (waiting for that window up to
// --wait-addin seconds), receives the import's messages during that send, writes
//   {"message":"MSG_IMPORT_REQUEST","lParam":1,"result":0}
// and ends (or, with --stay, keeps running). Exit status: 0 done, 2 bad arguments, 3 no add-in
// window, 4 the companion window exists already or could not be created, 5 output not writable.
#include <cstdio>
#include <cwchar>
#include <optional>
#include <string>

#include "import/Protocol.h"
#include "tools/companion/Json.h"
#include "tools/companion/ReferenceCompanion.h"
#include "platform/win32/Win32Platform.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32.h"

#include <fcntl.h>
#include <io.h>

namespace {

using namespace vellicor;

struct Options {
  std::wstring out;
  bool raw = false;
  double deadline = 0;  // seconds; 0 = none
  std::optional<bool> request;  // true = selection
  double waitAddin = 0;
  bool stay = false;
};

void Usage() {
  std::fputws(L"usage: vellicor-companion [--out FILE] [--raw] [--deadline SECONDS]\n"
              L"                          [--request sheet|selection [--wait-addin SECONDS] [--stay]]\n",
              stderr);
}

bool ParseSeconds(const wchar_t* text, double& out) {
  wchar_t* end = nullptr;
  out = std::wcstod(text, &end);
  return end && *end == 0 && out >= 0 && out < 1e6;
}

bool Parse(int argc, wchar_t** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::wstring a = argv[i];
    bool hasValue = i + 1 < argc;
    if (a == L"--raw") {
      o.raw = true;
    } else if (a == L"--stay") {
      o.stay = true;
    } else if (a == L"--out" && hasValue) {
      o.out = argv[++i];
    } else if (a == L"--deadline" && hasValue) {
      if (!ParseSeconds(argv[++i], o.deadline)) return false;
    } else if (a == L"--wait-addin" && hasValue) {
      if (!ParseSeconds(argv[++i], o.waitAddin)) return false;
    } else if (a == L"--request" && hasValue) {
      std::wstring what = argv[++i];
      if (what == L"sheet") o.request = false;
      else if (what == L"selection") o.request = true;
      else return false;
    } else {
      return false;
    }
  }
  return true;
}

void CALLBACK DeadlinePassed(HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(0); }

// Handles what is waiting, then waits for more up to `ms` milliseconds. False once WM_QUIT came.
bool Pump(DWORD ms) {
  MsgWaitForMultipleObjects(0, nullptr, FALSE, ms, QS_ALLINPUT);
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) return false;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  Options options;
  if (!Parse(argc, argv, options)) {
    Usage();
    return 2;
  }

  std::FILE* out = stdout;
  if (!options.out.empty()) {
    out = _wfopen(options.out.c_str(), L"wb");
    if (!out) {
      std::fwprintf(stderr, L"vellicor-companion: cannot write %ls\n", options.out.c_str());
      return 5;
    }
  } else {
    _setmode(_fileno(stdout), _O_BINARY);  // JSON Lines end with a bare line feed
  }
  // A cell record decodes to some 2 KB of JSON: a large buffer spares a system call per line.
  std::setvbuf(out, nullptr, _IOFBF, 1 << 20);
  auto write = [out](const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), out);
    std::fputc('\n', out);
  };
  auto finish = [&](int status) {
    std::fflush(out);
    if (out != stdout) std::fclose(out);
    return status;
  };

  platform::win32::Win32Platform platform;
  platform.ui.responder = [](const platform::win32::MessageBoxCall&) { return 1; };
  platform.windows.onClose = [](platform::WindowHandle) { PostQuitMessage(0); };

  if (platform.windows.FindWindow(kCompanionWindowTitle)) {
    std::fputws(L"vellicor-companion: a companion window exists already\n", stderr);
    return finish(4);
  }
  companion::ReferenceCompanion companion(write, options.raw);
  if (!companion.Open()) {
    std::fputws(L"vellicor-companion: cannot create the companion window\n", stderr);
    return finish(4);
  }
  if (options.deadline > 0) SetTimer(nullptr, 0, static_cast<UINT>(options.deadline * 1000), &DeadlinePassed);

  if (options.request) {
    const bool selection = *options.request;
    ULONGLONG giveUp = GetTickCount64() + static_cast<ULONGLONG>(options.waitAddin * 1000);
    while (!platform.windows.FindWindow(kAddinWindowCaption) && GetTickCount64() < giveUp) {
      if (!Pump(20)) return finish(3);
    }
    std::optional<std::intptr_t> result = companion.RequestImport(selection);
    if (!result) {
      std::fputws(L"vellicor-companion: no add-in window\n", stderr);
      return finish(3);
    }
    write(companion::JsonObject()
              .Add("message", "MSG_IMPORT_REQUEST")
              .Add("lParam", std::int64_t{selection ? 1 : 0})
              .Add("result", static_cast<std::int64_t>(*result))
              .Text());
    std::fflush(out);
    if (!options.stay) return finish(0);
  }

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return finish(0);
}
