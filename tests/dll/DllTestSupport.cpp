/*
 * Implements the helpers that the header declares. Build-given paths are widened from ASCII
 * macros, temporary files get unique names, and whole files are read and split into lines. The
 * "picturePath" field of a JSON line can be cut to its file name or unescaped into a wide path.
 * Process starts a child whose standard output goes to a temporary file, pumps this thread's
 * messages while waiting on it, ends it if it still runs when destroyed, and then deletes the
 * file. Registry readers report a missing key or value as false.
 */
#include "DllTestSupport.h"

namespace vellicor::dlltest {

namespace {

// Each byte becomes one wide character unchanged, which converts correctly only for ASCII text.
std::wstring Widen(const char* ascii) { return std::wstring(ascii, ascii + std::char_traits<char>::length(ascii)); }

}  // namespace

std::wstring DllPath() { return Widen(VELLICOR_DLL_PATH); }
std::wstring HarnessPath() { return Widen(VELLICOR_HARNESS_PATH); }
std::wstring CompanionPath() { return Widen(VELLICOR_COMPANION_PATH); }
std::wstring WorkbookPath() { return Widen(VELLICOR_DLL_WORKBOOK); }
std::wstring ExpectedImportPath() { return Widen(VELLICOR_DLL_EXPECTED_IMPORT); }
std::wstring ExpectedSelectionImportPath() { return Widen(VELLICOR_DLL_EXPECTED_SELECTION); }

std::wstring DllFullPath() {
  wchar_t buffer[MAX_PATH] = {};
  // The buffer starts zero-filled, so the result is empty if the call writes nothing into it.
  GetFullPathNameW(DllPath().c_str(), MAX_PATH, buffer, nullptr);
  return buffer;
}

std::wstring TempPath(const std::wstring& stem) {
  wchar_t folder[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, folder);
  // The process ID and this counter keep names apart across and within processes: the second call
  // in process 412 with stem "x.txt" gives "<temp>vellicor-dll-412-2-x.txt".
  static int counter = 0;
  return std::wstring(folder) + L"vellicor-dll-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
         std::to_wstring(++counter) + L"-" + stem;
}

std::string ReadFileBytes(const std::wstring& path) {
  std::string bytes;
  // Sharing write access lets a file still open for writing by a child be read.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  // A file that cannot be opened reads as an empty string.
  if (file == INVALID_HANDLE_VALUE) return bytes;
  // Reads 64 KiB chunks until ReadFile fails or reports zero bytes at end of file.
  char buffer[65536];
  DWORD n = 0;
  while (ReadFile(file, buffer, sizeof buffer, &n, nullptr) && n > 0) bytes.append(buffer, n);
  CloseHandle(file);
  return bytes;
}

std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : bytes) {
    if (c == '\n') {
      // Only a '\r' directly before '\n' is dropped, so "a\r\nb\n" gives "a" and "b".
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      line.clear();
    } else {
      line.push_back(c);
    }
  }
  // A last line without '\n' is kept, but a trailing '\n' adds no empty element; "a\n\nb" gives
  // "a", "", "b".
  if (!line.empty()) lines.push_back(line);
  return lines;
}

namespace {

constexpr char kPictureKey[] = "\"picturePath\":\"";

// Where the value of "picturePath" starts and ends (before its closing quote) in a line.
bool FindPicturePath(const std::string& line, std::size_t& begin, std::size_t& end) {
  std::size_t at = line.find(kPictureKey);
  if (at == std::string::npos) return false;
  // The scan steps two characters past each backslash, so an escaped quote does not end the value.
  begin = end = at + std::char_traits<char>::length(kPictureKey);
  while (end < line.size() && line[end] != '"') end += line[end] == '\\' ? 2 : 1;
  // False when the line has no closing quote.
  return end < line.size();
}

}  // namespace

std::string WithPictureFileName(const std::string& line) {
  std::size_t begin = 0, end = 0;
  if (!FindPicturePath(line, begin, end)) return line;
  // The name starts after the last separator: a '/', or the escapes of '\\' and '/'.
  std::size_t name = begin;
  for (std::size_t i = begin; i < end; ++i) {
    if (line[i] == '/') {
      name = i + 1;
    } else if (line[i] == '\\') {
      // For the JSON text dir\\pic.png, the backslash pair moves name to 'p', giving
      // "picturePath":"pic.png". Other escapes such as \n are skipped without moving name.
      if (line[i + 1] == '\\' || line[i + 1] == '/') name = i + 2;
      ++i;
    }
  }
  // The closing quote and the rest of the line follow the kept name.
  return line.substr(0, begin) + line.substr(name);
}

std::vector<std::string> WithPictureFileNames(std::vector<std::string> lines) {
  for (std::string& line : lines) line = WithPictureFileName(line);
  return lines;
}

std::wstring PicturePath(const std::string& line) {
  std::size_t begin = 0, end = 0;
  if (!FindPicturePath(line, begin, end)) return {};
  std::string utf8;
  for (std::size_t i = begin; i < end; ++i) {
    char c = line[i];
    if (c != '\\') {
      utf8.push_back(c);
      continue;
    }
    char e = line[++i];
    switch (e) {
      case 'b': utf8.push_back('\b'); break;
      case 'f': utf8.push_back('\f'); break;
      case 'n': utf8.push_back('\n'); break;
      case 'r': utf8.push_back('\r'); break;
      case 't': utf8.push_back('\t'); break;
      case 'u': {
        // Control characters only (the writer spells everything else out as UTF-8).
        unsigned code = static_cast<unsigned>(std::stoul(line.substr(i + 1, 4), nullptr, 16));
        utf8.push_back(static_cast<char>(code));
        i += 4;
        break;
      }
      default: utf8.push_back(e); break;
    }
  }
  // The first call only measures the wide length, and the second fills the sized string.
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  return wide;
}

std::wstring FileNameOf(const std::wstring& path) {
  // Either separator counts, and a path without one is returned whole.
  std::size_t at = path.find_last_of(L"\\/");
  return at == std::wstring::npos ? path : path.substr(at + 1);
}

Process::Process(const std::wstring& program, const std::wstring& arguments) : output_(TempPath(L"output.txt")) {
  // The handle is inheritable so that the child, created with inheritance on, can use it as its
  // standard output.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE out = CreateFileW(output_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  // Leaves process_ null, so Started() is false and PumpUntilExit returns at once.
  if (out == INVALID_HANDLE_VALUE) return;
  // Quoting the program keeps a path with spaces as one token; arguments go through as given.
  std::wstring command = L"\"" + program + L"\" " + arguments;
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  si.hStdOutput = out;
  si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION pi{};
  // CreateProcessW may write into the command line, hence the mutable buffer.
  if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
    CloseHandle(pi.hThread);
    process_ = pi.hProcess;
    id_ = pi.dwProcessId;
  }
  // The child holds its own inherited copy, so closing this one does not cut off its output.
  CloseHandle(out);
}

Process::~Process() {
  if (process_) {
    // A zero timeout only tests whether the child still runs; the child is killed and awaited so
    // that the output file is no longer in use when it is deleted.
    if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
      TerminateProcess(process_, 99);
      WaitForSingleObject(process_, INFINITE);
    }
    CloseHandle(process_);
  }
  DeleteFileW(output_.c_str());
}

namespace {
void PumpPending() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}
}  // namespace

DWORD Process::PumpUntilExit() {
  // Returns 0xFFFFFFFF when no child was started; otherwise it waits and dispatches messages until
  // the process handle is signalled.
  if (!process_) return static_cast<DWORD>(-1);
  while (MsgWaitForMultipleObjects(1, &process_, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) PumpPending();
  DWORD code = 0;
  GetExitCodeProcess(process_, &code);
  return code;
}

HWND Process::WaitForWindow(const std::wstring& title) {
  if (!process_) return nullptr;
  for (;;) {
    if (HWND h = FindWindowW(nullptr, title.c_str())) return h;
    // Polls every 20 ms and gives up once the child has exited.
    if (MsgWaitForMultipleObjects(1, &process_, FALSE, 20, QS_ALLINPUT) == WAIT_OBJECT_0) return nullptr;
    PumpPending();
  }
}

std::vector<std::string> Process::OutputLines() const { return SplitLines(ReadFileBytes(output_)); }

DWORD RunRegsvr32(const std::wstring& dll, bool unregister) {
  // /s suppresses the tool's message boxes, so its result comes only through the exit code.
  Process tool(L"regsvr32.exe", std::wstring(L"/s ") + (unregister ? L"/u " : L"") + L"\"" + dll + L"\"");
  return tool.PumpUntilExit();
}

bool KeyExists(HKEY root, const std::wstring& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

bool ReadString(HKEY root, const std::wstring& path, const std::wstring& name, std::wstring& out) {
  wchar_t buffer[1024] = {};
  // Size is in bytes, and a value longer than the buffer makes the read fail.
  DWORD size = sizeof buffer;
  // An empty name reads the key's default value.
  if (RegGetValueW(root, path.c_str(), name.empty() ? nullptr : name.c_str(), RRF_RT_REG_SZ, nullptr, buffer, &size) !=
      ERROR_SUCCESS)
    return false;
  out = buffer;
  return true;
}

bool ReadDword(HKEY root, const std::wstring& path, const std::wstring& name, DWORD& out) {
  DWORD size = sizeof out;
  return RegGetValueW(root, path.c_str(), name.c_str(), RRF_RT_REG_DWORD, nullptr, &out, &size) == ERROR_SUCCESS;
}

}  // namespace vellicor::dlltest
