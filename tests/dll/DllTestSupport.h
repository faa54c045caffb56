// Helpers of the add-in library's tests under Wine: the programs and files the build placed,
// registration by the system's tool, child processes whose output is kept, COM references
// (the Windows layer's own ComRef, Bstr and ExcepInfo).
#pragma once

#include <string>
#include <vector>

#include "platform/win32/ComRef.h"
#include "platform/win32/Win32.h"

namespace vellicor::dlltest {

// Paths the build gives (Unix form, which Wine resolves on its Z: drive).
std::wstring DllPath();        // Vellicor.dll
std::wstring HarnessPath();    // vellicor-harness.exe
std::wstring CompanionPath();  // vellicor-companion.exe
std::wstring WorkbookPath();   // the workbook the harness loads: samples/sample.xlsx
// The native import's JSON Lines of the harness's workbook: whole sheet, and selection A1:C4.
std::wstring ExpectedImportPath();
std::wstring ExpectedSelectionImportPath();

// The DLL's full path as the system reports a loaded module's path (Z:\...\Vellicor.dll).
std::wstring DllFullPath();

// A path in the temporary folder that no other test uses.
std::wstring TempPath(const std::wstring& stem);
std::string ReadFileBytes(const std::wstring& path);
// Lines without their line ends ("\r\n" or "\n").
std::vector<std::string> SplitLines(const std::string& bytes);

// Picture files of drawing-object records. The two imports write them to different folders
// (the native tool below its documents folder, the library below the Wine user's Documents),
// so lines are compared with each "picturePath" cut to its file name.
std::string WithPictureFileName(const std::string& line);
std::vector<std::string> WithPictureFileNames(std::vector<std::string> lines);
// The "picturePath" of a record's line, unescaped; empty when the line has none.
std::wstring PicturePath(const std::string& line);
// The last component of a path (after the last '\\' or '/').
std::wstring FileNameOf(const std::wstring& path);

// A program run with its standard output kept in a file.
class Process {
 public:
  Process(const std::wstring& program, const std::wstring& arguments);
  ~Process();  // ends the process if it still runs
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  bool Started() const { return process_ != nullptr; }
  DWORD Id() const { return id_; }
  // Handles this thread's messages (so that the child's sends reach this process's windows)
  // until the child ends; its exit code.
  DWORD PumpUntilExit();
  // Handles messages until a top-level window with the title exists; null when the child ended.
  HWND WaitForWindow(const std::wstring& title);
  std::vector<std::string> OutputLines() const;

 private:
  HANDLE process_ = nullptr;
  DWORD id_ = 0;
  std::wstring output_;
};

// regsvr32 /s [/u] DLL: its exit code (0 when the library's entry point succeeded).
DWORD RunRegsvr32(const std::wstring& dll, bool unregister);

// Registry reads of the tests. Missing keys or values give nothing.
bool KeyExists(HKEY root, const std::wstring& path);
bool ReadString(HKEY root, const std::wstring& path, const std::wstring& name, std::wstring& out);
bool ReadDword(HKEY root, const std::wstring& path, const std::wstring& name, DWORD& out);

using platform::win32::Bstr;
using platform::win32::ComRef;
using platform::win32::ExcepInfo;

}  // namespace vellicor::dlltest
