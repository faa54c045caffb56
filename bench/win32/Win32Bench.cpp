// Microseconds per record sent by WM_COPYDATA and per host property read through IDispatch,
// each beside its in-process counterpart, measured in one run under the same conditions.
//
//   wine64 vellicor_win32_bench.exe [--quick]
//
// The program also serves as its own receiving process (`--sink`): a window that takes the
// records and does nothing with them, so that the bare transport between processes is seen
// apart from the companion's JSON decoding.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "addin/VellicorAddin.h"
#include "import/CellRecord.h"
#include "import/Protocol.h"
#include "options/SettingsStore.h"
#include "platform/sim/SimPlatform.h"
#include "spreadsheet/com/ComFace.h"
#include "spreadsheet/host/HostApplication.h"
#include "tools/companion/ReferenceCompanion.h"
#include "platform/win32/DispatchClient.h"
#include "platform/win32/Win32Platform.h"
#include "platform/win32/Win32.h"

namespace {

using namespace vellicor;
using Clock = std::chrono::steady_clock;

// This is the window title of the --sink process. Sink creates its window under the same text, and
// Child finds it by this title.
const wchar_t kSinkTitle[] = L"Vellicor benchmark sink";
constexpr int kRows = 200, kColumns = 10;

// These are the rounds timed by Measure; wmain lowers it to 3 for --quick before anything is
// measured.
int g_rounds = 5;

// The median over the rounds of the time per item, in microseconds.
double Measure(int items, const std::function<void()>& run) {
  // The first run is not timed, so one-time setup does not land in a round.
  run();  // warm up
  std::vector<double> perItem;
  for (int i = 0; i < g_rounds; ++i) {
    auto start = Clock::now();
    run();
    std::chrono::duration<double, std::micro> took = Clock::now() - start;
    perItem.push_back(took.count() / items);
  }
  std::sort(perItem.begin(), perItem.end());
  // The middle of the sorted times is index 2 of 5 rounds, or index 1 of 3.
  return perItem[perItem.size() / 2];
}

void Row(const char* what, double us, double baseline) {
  // The ratio is us / baseline, so the baseline row itself prints 1.0x.
  std::printf("  %-58s %9.2f us  %7.1fx\n", what, us, us / baseline);
}

CellRecord SampleRecord() {
  CellRecord r;
  r.Reset();
  r.width = 48;
  r.height = 15;
  const char16_t text[] = u"Item 1234";
  // sizeof text includes the literal's terminating zero, so 20 bytes are copied.
  std::memcpy(r.text, text, sizeof text);
  return r;
}

void Pump() {
  MSG msg;
  // Dispatches every message already queued for this thread, without waiting for new ones.
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// A child process of this program; waits for its window to appear.
struct Child {
  PROCESS_INFORMATION pi{};
  HWND window = nullptr;
  Child(const std::wstring& program, const std::wstring& args, const wchar_t* title) {
    std::wstring command = L"\"" + program + L"\" " + args;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    // CreateProcessW may write into the command line, hence the mutable buffer. On failure, window
    // stays null and pi stays empty, which callers and the destructor check.
    if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return;
    // Polls every 20 ms for the child's window; if the child exits first, window stays null.
    while (!(window = FindWindowW(nullptr, title))) {
      if (WaitForSingleObject(pi.hProcess, 20) == WAIT_OBJECT_0) return;
    }
  }
  ~Child() {
    if (!pi.hProcess) return;
    // WM_CLOSE makes the sink's onClose post a quit, which ends its message loop. A child still
    // running after 30 seconds is terminated.
    if (window) PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(pi.hProcess, 30000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
  }
};

std::wstring Beside(const wchar_t* file) {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring path(self);
  // Returns the directory of this executable plus file. With no separator in the path, npos + 1 is
  // 0 and only file is returned.
  return path.substr(0, path.find_last_of(L"\\/") + 1) + file;
}

int Sink() {
  platform::win32::Win32Platform platform;
  // Closing the window posts a quit, which ends the GetMessageW loop below.
  platform.windows.onClose = [](platform::WindowHandle) { PostQuitMessage(0); };
  std::uint64_t bytes = 0;
  platform.windows.CreateTitledWindow(u"Vellicor benchmark sink", [&](const platform::WindowMessage& m) -> std::intptr_t {
    bytes += m.data.size();
    return 1;
  });
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  // The exit code is 0 only if at least one record arrived.
  return bytes > 0 ? 0 : 1;
}

// Builds a 200 x 10 sheet in the same pattern as FillPlain: a number where r + c is odd, a text
// otherwise.
std::shared_ptr<standin::HostApplication> MakeHost() {
  auto host = standin::HostApplication::Create();
  auto book = std::make_unique<model::Workbook>();
  book->name = u"bench.xlsx";
  model::Sheet& sheet = book->AddSheet(u"Data");
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kColumns; ++c) {
      if ((r + c) % 2) sheet.At(r, c).value = model::CellValue::Number(r * 1000.0 + c);
      else sheet.At(r, c).value = model::CellValue::Text(u"Item " + std::u16string(1, char16_t(u'A' + c % 26)));
    }
  host->AddWorkbook(std::move(book));
  return host;
}

// count records go to windows of this process and crossCount to each child process. Measure
// divides by the matching count, so every row is per record.
void Records(int count, int crossCount) {
  CellRecord record = SampleRecord();
  std::printf("Records by WM_COPYDATA (13,320 bytes each), per record:\n");

  double bare = 0, inProcessJson = 0;
  {
    // This SimPlatform lives only in this block, so it is gone before the Win32 platform below is
    // created.
    platform::sim::SimPlatform sim;
    std::uint64_t bytes = 0;
    auto w = sim.windows.CreateTitledWindow(u"sink", [&](const platform::WindowMessage& m) -> std::intptr_t {
      bytes += m.data.size();
      return 1;
    });
    // This is the baseline: a window of the in-process table whose receiver only adds up sizes.
    bare = Measure(count, [&] { for (int i = 0; i < count; ++i) sim.windows.SendCopyData(w, 0, 0, record.Bytes()); });
    std::size_t json = 0;
    companion::ReferenceCompanion reference([&](const std::string& line) { json += line.size(); });
    reference.Open();
    inProcessJson = Measure(count, [&] {
      for (int i = 0; i < count; ++i) sim.windows.SendCopyData(reference.Window(), 0, 0, record.Bytes());
    });
  }
  Row("in-process window table, receiver copies nothing (baseline)", bare, bare);
  Row("in-process, reference companion decodes to JSON", inProcessJson, bare);

  platform::win32::Win32Platform platform;
  platform.ui.responder = [](const auto&) { return 1; };
  {
    std::uint64_t bytes = 0;
    auto w = platform.windows.CreateTitledWindow(u"Vellicor benchmark own window", [&](const platform::WindowMessage& m) -> std::intptr_t {
      bytes += m.data.size();
      return 1;
    });
    // The window belongs to this thread, so each SendCopyData reaches the handler without crossing
    // processes.
    double own = Measure(count, [&] { for (int i = 0; i < count; ++i) platform.windows.SendCopyData(w, 0, 0, record.Bytes()); });
    Row("Win32 window of this thread, receiver copies nothing", own, bare);
    platform.windows.DestroyWindow(w);
  }
  {
    Child sink(Beside(L"vellicor_win32_bench.exe"), L"--sink", kSinkTitle);
    if (!sink.window) {
      std::printf("  (the sink process did not start)\n");
    } else {
      // The child's raw HWND serves as the platform's window handle.
      auto target = reinterpret_cast<platform::WindowHandle>(sink.window);
      double other = Measure(crossCount, [&] { for (int i = 0; i < crossCount; ++i) platform.windows.SendCopyData(target, 0, 0, record.Bytes()); });
      Row("other process, receiver copies nothing", other, bare);
    }
  }
  {
    // The companion writes its output to the NUL device, so its JSON is discarded.
    Child companion(Beside(L"vellicor-companion.exe"), L"--out NUL --deadline 600", L"54CABFEF-F3CF-49C7-A194-D884FBC74B72");
    if (!companion.window) {
      std::printf("  (the companion process did not start)\n");
    } else {
      auto target = reinterpret_cast<platform::WindowHandle>(companion.window);
      double other = Measure(crossCount, [&] { for (int i = 0; i < crossCount; ++i) platform.windows.SendCopyData(target, 0, 0, record.Bytes()); });
      Row("other process, vellicor-companion.exe decodes to JSON (NUL)", other, bare);
    }
  }
}

void PropertyReads(int count) {
  std::printf("Host property reads, per read:\n");
  auto host = MakeHost();
  DispatchPtr direct = host->ApplicationObject();
  // The same host is reached two ways: its own object directly, and through the COM face wrapped
  // by DispatchClient.
  DispatchPtr remote = platform::win32::DispatchClient::Adopt(standin::com::ExposeApplication(host));
  auto cellOf = [](const DispatchPtr& app) {
    return app->GetObject(host::Member::ActiveSheet)->GetObject(host::Member::Range, {Variant::String(u"C7")});
  };
  DispatchPtr directCell = cellOf(direct), remoteCell = cellOf(remote);
  // Both read C7 of the active sheet, fetched once outside the timing, so only the Value get is
  // measured.
  double in = Measure(count, [&] { for (int i = 0; i < count; ++i) directCell->Get(host::Member::Value); });
  double through = Measure(count, [&] { for (int i = 0; i < count; ++i) remoteCell->Get(host::Member::Value); });
  Row("Range.Value, stand-in in-process (baseline)", in, in);
  Row("Range.Value through IDispatch (COM face, same thread)", through, in);

  // A new object per read, as the cell loop does: Cells.Item(r, c).Text.
  auto cells = [](const DispatchPtr& app) { return app->GetObject(host::Member::ActiveSheet)->GetObject(host::Member::Cells); };
  DispatchPtr directCells = cells(direct), remoteCells = cells(remote);
  auto loop = [&](const DispatchPtr& c) {
    for (int r = 1; r <= kRows; ++r)
      for (int k = 1; k <= kColumns; ++k) c->GetObject(host::Member::Item, {Variant::Int(r), Variant::Int(k)})->Get(host::Member::Text);
  };
  // Each cell costs two calls, Item then Text, so a run is 200 x 10 x 2 = 4000 items. Both rows
  // compare with the single Value read, in.
  double inItem = Measure(kRows * kColumns * 2, [&] { loop(directCells); });
  double throughItem = Measure(kRows * kColumns * 2, [&] { loop(remoteCells); });
  Row("Cells.Item(r, c) then .Text, stand-in in-process", inItem, in);
  Row("Cells.Item(r, c) then .Text through IDispatch", throughItem, in);
}

void Imports() {
  const int cells = kRows * kColumns;
  std::printf("Whole import of %d cells (%d x %d), per cell:\n", cells, kRows, kColumns);
  double inProcess = 0;
  {
    platform::sim::SimPlatform sim;
    std::size_t json = 0;
    companion::ReferenceCompanion reference([&](const std::string& line) { json += line.size(); });
    reference.Open();
    auto host = MakeHost();
    CVellicorAddin addin;
    addin.OnConnection(host->ApplicationObject(), nullptr);
    // Gives the per-cell time: one ImportWorksheet of all 2000 cells per round, divided by 2000.
    inProcess = Measure(cells, [&] { addin.ImportWorksheet(0); });
    addin.OnDisconnection();
    CRegistry::ResetRoot();
  }
  Row("in-process platform, host and companion (baseline)", inProcess, inProcess);

  platform::win32::Win32Platform platform;
  platform.ui.responder = [](const auto&) { return 1; };
  auto host = MakeHost();
  auto importOnWindows = [&] {
    // A fresh add-in is connected on each call, so the measurement taken after the companion
    // starts does not reuse the first connection.
    CVellicorAddin addin;
    addin.OnConnection(platform::win32::DispatchClient::Adopt(standin::com::ExposeApplication(host)), nullptr);
    // Pump dispatches whatever is queued on this thread after each import, inside the timed round.
    double us = Measure(cells, [&] { addin.ImportWorksheet(0); Pump(); });
    addin.OnDisconnection();
    CRegistry::ResetRoot();
    return us;
  };
  Row("Win32: host through IDispatch, no companion running", importOnWindows(), inProcess);
  Child companion(Beside(L"vellicor-companion.exe"), L"--out NUL --deadline 600", L"54CABFEF-F3CF-49C7-A194-D884FBC74B72");
  // This row is measured only when the companion's window was found.
  if (companion.window) Row("Win32: host through IDispatch, companion in another process", importOnWindows(), inProcess);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  int count = 20000;
  for (int i = 1; i < argc; ++i) {
    // --sink turns the process into the receiving window and returns at once, whatever other
    // arguments are given.
    if (std::wcscmp(argv[i], L"--sink") == 0) return Sink();
    if (std::wcscmp(argv[i], L"--quick") == 0) {
      // --quick means 2000 records per part and 3 rounds.
      count = 2000;
      g_rounds = 3;
    }
  }
  std::printf("Vellicor Windows paths (median of %d rounds; ratio to the first row of each part)\n", g_rounds);
  // Cross-process sends use a tenth of the count (2000 by default, 200 with --quick), and property
  // reads use five times it (100,000 or 10,000).
  Records(count, count / 10);
  PropertyReads(count * 5);
  Imports();
  return 0;
}
