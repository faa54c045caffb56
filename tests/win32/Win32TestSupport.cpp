/*
 * Gives the Windows tests files, paths and a child process to work with. ReadLines splits what
 * ReadBytes returns on line feeds. A ChildProcess owns its process handle. Its waits wake either
 * when the process ends or when a message arrives, and they drain this thread's queue through
 * PumpPending. That way this thread's windows keep answering what the child sends while a test
 * waits.
 */
#include "Win32TestSupport.h"

#include <fstream>
#include <iterator>

namespace vellicor::testing {

std::wstring TempPath(const std::wstring& stem) {
  wchar_t folder[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, folder);
  // The process id and the counter keep paths apart between test programs and between calls. For
  // example, the second call with stem "a.log" in process 300 gives <temp>vellicor-300-2-a.log.
  static int counter = 0;
  return std::wstring(folder) + L"vellicor-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
         std::to_wstring(++counter) + L"-" + stem;
}

std::vector<unsigned char> ReadBytes(const std::wstring& path) {
  std::vector<unsigned char> bytes;
  // Read and write sharing lets a file still open in a writer be read, provided that writer's own
  // share mode permits it. A file that cannot be opened gives an empty result.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return bytes;
  unsigned char buffer[65536];
  DWORD n = 0;
  while (ReadFile(file, buffer, sizeof buffer, &n, nullptr) && n > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  CloseHandle(file);
  return bytes;
}

std::vector<std::string> ReadLines(const std::wstring& path) {
  std::vector<unsigned char> bytes = ReadBytes(path);
  std::vector<std::string> lines;
  std::string line;
  for (unsigned char c : bytes) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line.push_back(static_cast<char>(c));
    }
  }
  // A last line with no line feed is still kept. A carriage return before a line feed stays part
  // of its line.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::wstring BesideTest(const std::wstring& file) {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring path(self);
  return path.substr(0, path.find_last_of(L"\\/") + 1) + file;
}

ChildProcess::ChildProcess(const std::wstring& program, const std::wstring& arguments) {
  std::wstring command = L"\"" + program + L"\" " + arguments;
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return;
  CloseHandle(pi.hThread);
  process_ = pi.hProcess;
}

ChildProcess::~ChildProcess() {
  if (!process_) return;
  if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
    TerminateProcess(process_, 99);
    WaitForSingleObject(process_, INFINITE);
  }
  CloseHandle(process_);
}

DWORD ChildProcess::PumpUntilExit() {
  if (!process_) return static_cast<DWORD>(-1);
  for (;;) {
    DWORD wait = MsgWaitForMultipleObjects(1, &process_, FALSE, INFINITE, QS_ALLINPUT);
    if (wait == WAIT_OBJECT_0) break;
    PumpPending();
  }
  DWORD code = 0;
  GetExitCodeProcess(process_, &code);
  return code;
}

void PumpPending() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

HWND ChildProcess::WaitForWindow(const wchar_t* title) {
  if (!process_) return nullptr;
  for (;;) {
    if (HWND h = FindWindowW(nullptr, title)) return h;
    if (MsgWaitForMultipleObjects(1, &process_, FALSE, 20, QS_ALLINPUT) == WAIT_OBJECT_0) return nullptr;
    PumpPending();
  }
}

}  // namespace vellicor::testing
