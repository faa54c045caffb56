// vellicor-harness.exe: plays the host for the registered add-in library. It loads a workbook
// into the stand-in host, shows it through the stand-in's IDispatch face, creates the add-in by
// its ProgID as the host does, and runs the given steps in order:
//
//   vellicor-harness.exe --workbook FILE [--sheet NAME] [--select REF] [--version TEXT]
//                        [--serve-while PID] [--null-application] STEP...
//
//   connect     _IDTExtensibility2::OnConnection with the Application (none with
//               --null-application) and the add-in's COMAddIn entry; then reads the entry's
//               Object back and checks it is the add-in
//   customui    IRibbonExtensibility::GetCustomUI
//   finish      "OnRibbonFinish" called by name through IDispatch, as the ribbon does
//   range       "OnRibbonRangeImport" by name
//   import:N    "ImportWorksheet" by name with bSelectedRange N
//   serve       handles messages until the process --serve-while names has ended (a companion
//               whose import request runs here)
//   disconnect  _IDTExtensibility2::OnDisconnection
//
// Each step prints one line: its name, the HRESULT, and what it observed, for example
//   connect 0x00000000 object=addin window=present
//   customui 0x00000000 chars=812
//   disconnect 0x00000000 window=absent
// A message box the add-in shows is answered at once (the harness has no user) and printed as
//   box "Vellicor" "Can't get the application object."
// Exit status: 0 all steps ran and no box was shown; 1 a box was shown; 2 bad arguments;
// 3 the workbook could not be loaded; 4 the add-in could not be created.
#include <cstdio>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "base/com/Identifiers.h"
#include "base/text/Utf16.h"
#include "import/Protocol.h"
#include "spreadsheet/com/ComFace.h"
#include "spreadsheet/host/ComAddIns.h"
#include "spreadsheet/host/HostApplication.h"
#include "spreadsheet/model/A1.h"
#include "spreadsheet/xlsx/XlsxReader.h"
#include "tools/win32/harness/BoxAnswerer.h"
#include "platform/win32/ComRef.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Platform.h"
#include "platform/win32/Win32.h"

#include "OfficeAddin_i.h"

namespace {

namespace model = vellicor::model;
namespace platform = vellicor::platform;
namespace standin = vellicor::standin;
namespace text = vellicor::text;
using vellicor::kAddinWindowCaption;
using vellicor::kProgId;
using vellicor::platform::win32::FromWide;
using vellicor::platform::win32::Wide;

struct Options {
  std::wstring workbook, sheet, select, version = L"16.0";
  DWORD serveWhile = 0;
  bool nullApplication = false;
  std::vector<std::wstring> steps;
};

void Usage() {
  std::fputws(L"usage: vellicor-harness --workbook FILE [--sheet NAME] [--select REF] [--version TEXT]\n"
              L"                        [--serve-while PID] [--null-application] STEP...\n"
              L"steps: connect customui finish range import:N serve disconnect\n",
              stderr);
}

bool Parse(int argc, wchar_t** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::wstring a = argv[i];
    bool hasValue = i + 1 < argc;
    if (a == L"--workbook" && hasValue) o.workbook = argv[++i];
    else if (a == L"--sheet" && hasValue) o.sheet = argv[++i];
    else if (a == L"--select" && hasValue) o.select = argv[++i];
    else if (a == L"--version" && hasValue) o.version = argv[++i];
    else if (a == L"--serve-while" && hasValue) o.serveWhile = static_cast<DWORD>(std::wcstoul(argv[++i], nullptr, 10));
    else if (a == L"--null-application") o.nullApplication = true;
    else if (!a.empty() && a[0] != L'-') o.steps.push_back(a);
    else return false;
  }
  return !o.workbook.empty();
}

// ---- the host side ----------------------------------------------------------------------------

using vellicor::platform::win32::Bstr;
using vellicor::platform::win32::ComRef;
using vellicor::platform::win32::ExcepInfo;

// The custom array of the _IDTExtensibility2 calls, which may replace it.
struct CustomArray {
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, 0);
  CustomArray() = default;
  CustomArray(const CustomArray&) = delete;
  CustomArray& operator=(const CustomArray&) = delete;
  ~CustomArray() { SafeArrayDestroy(array); }
};

::HRESULT InvokeByName(IDispatch* object, const wchar_t* name, WORD flags, std::vector<VARIANT> args, VARIANT* result) {
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  ::HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(hr)) return hr;
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  ExcepInfo exception;
  return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, exception.Out(), nullptr);
}

bool SameObject(IUnknown* a, IUnknown* b) {
  ComRef<IUnknown> ua, ub;
  if (!a || !b || FAILED(a->QueryInterface(IID_IUnknown, ua.OutVoid())) ||
      FAILED(b->QueryInterface(IID_IUnknown, ub.OutVoid())))
    return false;
  return ua.Get() == ub.Get();
}

const wchar_t* AddinWindow() {
  return FindWindowW(nullptr, Wide(kAddinWindowCaption).c_str()) ? L"present" : L"absent";
}

// The boxes answered since the last line, then the step's own line.
const vellicor::harness::BoxAnswerer* g_boxes = nullptr;
std::size_t g_boxesPrinted = 0;

void Line(const std::wstring& step, ::HRESULT hr, const std::wstring& detail = {}) {
  for (const auto& seen = g_boxes->Seen(); g_boxesPrinted < seen.size(); ++g_boxesPrinted)
    std::wprintf(L"box \"%ls\" \"%ls\"\n", seen[g_boxesPrinted].caption.c_str(), seen[g_boxesPrinted].text.c_str());
  std::wprintf(L"%ls 0x%08lX%ls%ls\n", step.c_str(), static_cast<unsigned long>(hr), detail.empty() ? L"" : L" ",
               detail.c_str());
  std::fflush(stdout);
}

// Handles messages until the process has ended; false when it cannot be waited for.
bool ServeWhile(DWORD pid) {
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
  if (!process) return false;
  for (;;) {
    DWORD wait = MsgWaitForMultipleObjects(1, &process, FALSE, INFINITE, QS_ALLINPUT);
    if (wait == WAIT_OBJECT_0) break;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  CloseHandle(process);
  return true;
}

std::unique_ptr<model::Workbook> Load(const Options& o) {
  std::unique_ptr<model::Workbook> book;
  try {
    book = vellicor::xlsx::LoadWorkbook(text::ToUtf8(FromWide(o.workbook)));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vellicor-harness: %s\n", e.what());
    return nullptr;
  }
  if (book->SheetCount() == 0) return nullptr;
  if (!o.sheet.empty()) {
    model::Sheet* sheet = book->FindSheet(FromWide(o.sheet));
    if (!sheet) {
      std::fwprintf(stderr, L"vellicor-harness: no sheet named \"%ls\"\n", o.sheet.c_str());
      return nullptr;
    }
    book->activeSheet = *book->IndexOf(*sheet);
  }
  if (!o.select.empty()) {
    auto areas = model::ParseAreas(FromWide(o.select));
    if (!areas || areas->empty()) {
      std::fwprintf(stderr, L"vellicor-harness: \"%ls\" is no cell reference\n", o.select.c_str());
      return nullptr;
    }
    model::Sheet& active = book->SheetAt(book->activeSheet);
    active.GetSelection().areas = *areas;
    active.GetSelection().activeRow = areas->front().top;
    active.GetSelection().activeColumn = areas->front().left;
  }
  return book;
}

int Run(const Options& o) {
  std::unique_ptr<model::Workbook> book = Load(o);
  if (!book) return 3;

  auto host = standin::HostApplication::Create();
  host->version = FromWide(o.version);
  host->AddWorkbook(std::move(book));
  standin::ComAddInEntry& entry = host->AddComAddIn(std::u16string(kProgId), u"Vellicor2025");

  ComRef<IDispatch> application(standin::com::ExposeApplication(host));
  ComRef<IDispatch> instance(standin::com::Expose(host->ComAddInObject(kProgId)));

  CLSID clsid{};
  ComRef<IUnknown> addin;
  ::HRESULT hr = CLSIDFromProgID(Wide(kProgId).c_str(), &clsid);
  if (SUCCEEDED(hr)) hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, addin.OutVoid());
  Line(L"create", hr);
  if (FAILED(hr)) return 4;

  ComRef<_IDTExtensibility2> extensibility;
  ComRef<IRibbonExtensibility> ribbon;
  ComRef<IDispatch> dispatch;
  addin->QueryInterface(__uuidof(_IDTExtensibility2), extensibility.OutVoid());
  addin->QueryInterface(__uuidof(IRibbonExtensibility), ribbon.OutVoid());
  addin->QueryInterface(IID_IDispatch, dispatch.OutVoid());
  if (!extensibility || !ribbon || !dispatch) {
    std::fputws(L"vellicor-harness: the add-in lacks a host interface\n", stderr);
    return 4;
  }

  CustomArray custom;
  for (const std::wstring& step : o.steps) {
    if (step == L"connect") {
      hr = extensibility->OnConnection(o.nullApplication ? nullptr : application.Get(), ext_cm_Startup, instance.Get(),
                                       &custom.array);
      VARIANT object;
      VariantInit(&object);
      ::HRESULT get = InvokeByName(instance.Get(), L"Object", DISPATCH_PROPERTYGET, {}, &object);
      bool published = SUCCEEDED(get) && V_VT(&object) == VT_DISPATCH && SameObject(V_DISPATCH(&object), addin.Get());
      VariantClear(&object);
      Line(step, hr, std::wstring(L"object=") + (published ? L"addin" : L"other") + L" window=" + AddinWindow());
    } else if (step == L"customui") {
      Bstr xml;
      hr = ribbon->GetCustomUI(Bstr(u"Microsoft.Excel.Workbook").Get(), xml.Out());
      Line(step, hr, xml ? L"chars=" + std::to_wstring(xml.Length()) : L"xml=none");
    } else if (step == L"finish" || step == L"range") {
      VARIANT control;
      VariantInit(&control);
      V_VT(&control) = VT_DISPATCH;
      V_DISPATCH(&control) = nullptr;  // the ribbon passes its control; the add-in does not use it
      hr = InvokeByName(dispatch.Get(), step == L"finish" ? L"OnRibbonFinish" : L"OnRibbonRangeImport", DISPATCH_METHOD,
                        {control}, nullptr);
      Line(step, hr);
    } else if (step.rfind(L"import:", 0) == 0) {
      VARIANT selected;
      VariantInit(&selected);
      V_VT(&selected) = VT_I4;
      V_I4(&selected) = std::wcstol(step.c_str() + 7, nullptr, 10);
      hr = InvokeByName(dispatch.Get(), L"ImportWorksheet", DISPATCH_METHOD, {selected}, nullptr);
      Line(step, hr);
    } else if (step == L"serve") {
      Line(step, ServeWhile(o.serveWhile) ? S_OK : E_INVALIDARG);
    } else if (step == L"disconnect") {
      hr = extensibility->OnDisconnection(ext_dm_HostShutdown, &custom.array);
      Line(step, hr, std::wstring(L"window=") + AddinWindow());
    } else {
      std::fwprintf(stderr, L"vellicor-harness: unknown step %ls\n", step.c_str());
      return 2;
    }
  }

  // The host lets go of the add-in's published object first, as it does on unloading: that
  // reference and the add-in's own reference to the host would otherwise keep each other.
  entry.object = vellicor::Variant::Object(nullptr);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  Options options;
  if (!Parse(argc, argv, options)) {
    Usage();
    return 2;
  }
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 4;
  int status = 0;
  bool boxes = false;
  {
    // The harness's own windows and boxes; the add-in library brings its own platform.
    platform::win32::Win32Platform platform;
    platform.ui.responder = [](const platform::win32::MessageBoxCall&) { return IDOK; };
    vellicor::harness::BoxAnswerer answerer;
    g_boxes = &answerer;
    status = Run(options);
    boxes = !answerer.Seen().empty();
    g_boxes = nullptr;
  }
  CoFreeUnusedLibraries();
  CoUninitialize();
  if (status == 0 && boxes) status = 1;
  return status;
}
