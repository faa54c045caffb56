// Helpers of the Windows tests: temporary files, the companion process, message pumping.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/Win32.h"

namespace vellicor::testing {

// A path in the temporary folder that no other test uses.
std::wstring TempPath(const std::wstring& stem);
// The lines of a file (without their line feeds); empty when it cannot be read.
std::vector<std::string> ReadLines(const std::wstring& path);
std::vector<unsigned char> ReadBytes(const std::wstring& path);

// A program started from the folder of this test program (where vellicor-companion.exe lies).
class ChildProcess {
 public:
  ChildProcess(const std::wstring& program, const std::wstring& arguments);
  ~ChildProcess();  // ends the process if it still runs
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return process_ != nullptr; }
  // Handles this thread's messages (so that the child's sends reach our windows) until the
  // child ends; returns its exit code.
  DWORD PumpUntilExit();
  // Handles this thread's messages until a top-level window with the title exists (its
  // handle), or the child has ended (null).
  HWND WaitForWindow(const wchar_t* title);

 private:
  HANDLE process_ = nullptr;
};

// The path of a program beside this test program.
std::wstring BesideTest(const std::wstring& file);

// Handles what is waiting in this thread's queue.
void PumpPending();

}  // namespace vellicor::testing
