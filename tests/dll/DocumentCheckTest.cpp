// The document-store check of Finish and Range Import in the library itself: the registered
// add-in, created in this process, connected to the stand-in host whose COM add-in list holds a
// connector double. The connector is reached through its own interface, the confirmation dialog
// and the questions are real windows, answered here by a played user, and the companion is a
// window of this program that counts the imports it receives.
#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/com/Identifiers.h"
#include "import/Protocol.h"
#include "resources/Dialogs.h"
#include "spreadsheet/com/ComFace.h"
#include "spreadsheet/com/ConnectorDouble.h"
#include "spreadsheet/host/ComAddIns.h"
#include "spreadsheet/host/HostApplication.h"
#include "platform/win32/WideText.h"
#include "DllTestSupport.h"
#include "addin/win32/Guids.h"

#include "OfficeAddin_i.h"
#include "Vellicor_i.h"

namespace vellicor::dlltest {
namespace {

using standin::com::ConnectorDouble;
using Calls = std::vector<std::u16string>;

const std::wstring kConnectorClassKey = L"CLSID\\{88CCE1C4-8A32-4DA2-8ED4-743FBB0E9BA5}";
const wchar_t kDialogCaption[] = L"Vellicor for ProjectWise";
const std::u16string kLocalPathQuestion =
    u". Are you sure you want to use the local path of the workbook for the imported table?";

// The user on this thread: a thread timer finds the confirmation dialog and message boxes from
// inside their modal loops, records what they show and answers them.
class PlayedUser {
 public:
  PlayedUser() : timer_(SetTimer(nullptr, 0, 50, &LookForWindows)) { active_ = this; }
  ~PlayedUser() {
    KillTimer(nullptr, timer_);
    active_ = nullptr;
  }
  PlayedUser(const PlayedUser&) = delete;
  PlayedUser& operator=(const PlayedUser&) = delete;

  int dialogControl = IDOK;  // the button clicked in the confirmation dialog; 0 closes it
  int question = IDNO;       // the answer to a Yes/No question
  std::vector<std::u16string> dialogs;  // the document line of each confirmation dialog
  std::vector<std::u16string> boxes;    // the text of each message box

 private:
  static std::u16string Text(HWND hwnd) {
    wchar_t buffer[1024] = {};
    GetWindowTextW(hwnd, buffer, 1024);
    return platform::win32::FromWide(buffer);
  }

  static BOOL CALLBACK Answer(HWND hwnd, LPARAM) {
    wchar_t cls[16] = {};
    GetClassNameW(hwnd, cls, 16);
    if (std::wcscmp(cls, L"#32770") != 0 || !IsWindowVisible(hwnd) || GetPropW(hwnd, L"VellicorAnswered")) return TRUE;
    PlayedUser& user = *active_;
    if (Text(hwnd) == platform::win32::FromWide(kDialogCaption)) {
      SetPropW(hwnd, L"VellicorAnswered", reinterpret_cast<HANDLE>(1));
      user.dialogs.push_back(Text(GetDlgItem(hwnd, resources::IDC_PW_DOCUMENT)));
      if (user.dialogControl) PostMessageW(GetDlgItem(hwnd, user.dialogControl), BM_CLICK, 0, 0);
      else PostMessageW(hwnd, WM_CLOSE, 0, 0);
    } else if (HWND text = GetDlgItem(hwnd, 0xFFFF)) {
      SetPropW(hwnd, L"VellicorAnswered", reinterpret_cast<HANDLE>(1));
      user.boxes.push_back(Text(text));
      PostMessageW(hwnd, WM_COMMAND, GetDlgItem(hwnd, IDYES) ? user.question : IDOK, 0);
    }
    return TRUE;
  }
  static void CALLBACK LookForWindows(HWND, UINT, UINT_PTR, DWORD) {
    if (active_) EnumThreadWindows(GetCurrentThreadId(), &Answer, 0);
  }

  static inline PlayedUser* active_ = nullptr;
  UINT_PTR timer_;
};

class DocumentCheck : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RunRegsvr32(DllPath(), false); }

  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Zemtra");
    RegisterConnector(true);
    OpenCompanion();

    auto book = std::make_unique<model::Workbook>();
    book->name = u"Plan.xlsx";
    book->path = u"C:\\Data";
    book->AddSheet(u"Sheet1").At(1, 1).value = model::CellValue::Number(1);
    host_->AddWorkbook(std::move(book));
    host_->AddComAddIn(std::u16string(kProgId), u"Vellicor2025");
    connector_.Reset(new ConnectorDouble());
    host_->AddComAddIn(std::u16string(kProjectWiseConnectorProgId)).object = Variant::Object(connector_->HostObject());

    ASSERT_EQ(CoCreateInstance(library::ToIid(CLSID_VellicorAddin), nullptr, CLSCTX_INPROC_SERVER,
                               __uuidof(IVellicorAddin), addin_.OutVoid()),
              S_OK);
    ASSERT_EQ(addin_->QueryInterface(__uuidof(_IDTExtensibility2), connection_.OutVoid()), S_OK);
    application_.Reset(standin::com::ExposeApplication(host_));
    instance_.Reset(standin::com::Expose(host_->ComAddInObject(kProgId)));
    custom_ = SafeArrayCreateVector(VT_VARIANT, 0, 0);
    ASSERT_EQ(connection_->OnConnection(application_.Get(), ext_cm_Startup, instance_.Get(), &custom_), S_OK);
  }

  void TearDown() override {
    if (connection_) connection_->OnDisconnection(ext_dm_HostShutdown, &custom_);
    connection_.Reset();
    addin_.Reset();
    if (custom_) SafeArrayDestroy(custom_);
    instance_.Reset();
    application_.Reset();
    host_->comAddIns.clear();
    host_.reset();
    if (connector_) {
      EXPECT_EQ(connector_->References(), 1) << "the library keeps a reference to the connector";
      connector_.Reset();
    }
    if (companion_) DestroyWindow(companion_);
    UnregisterClassW(L"VellicorDocumentCheckCompanion", GetModuleHandleW(nullptr));
    RegisterConnector(false);
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Zemtra");
    CoUninitialize();
  }

  static void RegisterConnector(bool registered) {
    if (!registered) {
      RegDeleteTreeW(HKEY_CLASSES_ROOT, kConnectorClassKey.c_str());
      return;
    }
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, kConnectorClassKey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }

  // The companion's window, counting the tables announced to it.
  void OpenCompanion() {
    WNDCLASSW wc{};
    wc.lpszClassName = L"VellicorDocumentCheckCompanion";
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
      if (message == MSG_TABLE_SIZE) ++*reinterpret_cast<int*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
      if (message == MSG_TABLE_SIZE || message == MSG_IMPORT_STATUS || message == WM_COPYDATA) return 0;
      return DefWindowProcW(hwnd, message, wParam, lParam);
    };
    RegisterClassW(&wc);
    companion_ = CreateWindowExW(0, wc.lpszClassName, platform::win32::Wide(kCompanionWindowTitle).c_str(),
                                 WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(companion_, nullptr);
    SetWindowLongPtrW(companion_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&tables_));
  }

  // Runs the command and says whether it imported.
  bool Finish() { return Imported([this] { return addin_->Vellicor_Finish(); }); }
  bool RangeImport() { return Imported([this] { return addin_->Vellicor_RangeImport(); }); }
  template <typename Command>
  bool Imported(Command command) {
    int before = tables_;
    connector_->calls.clear();
    EXPECT_EQ(command(), S_OK);
    return tables_ > before;
  }

  std::shared_ptr<standin::HostApplication> host_ = standin::HostApplication::Create();
  ComRef<ConnectorDouble> connector_;
  ComRef<IVellicorAddin> addin_;
  ComRef<_IDTExtensibility2> connection_;
  ComRef<IDispatch> application_;
  ComRef<IDispatch> instance_;
  SAFEARRAY* custom_ = nullptr;
  HWND companion_ = nullptr;
  int tables_ = 0;
  PlayedUser user_;
};

// A document of the store: saved, the user chooses how it goes back, and the import runs
// whatever the choice.
TEST_F(DocumentCheck, StoreDocumentEachChoiceOfTheDialog) {
  struct Case {
    const char* name;
    int control;  // 0: the close box
    Calls calls;
  };
  const Case cases[] = {
      {"Check In", IDOK, {u"query", u"lookup", u"action pw://doc/7 1010", u"path pw://doc/7?"}},
      {"Update Server Copy", resources::IDC_PW_UPDATE_SERVER, {u"query", u"lookup", u"action pw://doc/7 1010", u"path pw://doc/7"}},
      {"Free", resources::IDC_PW_FREE, {u"query", u"lookup", u"action pw://doc/7 1013", u"path pw://doc/7?"}},
      {"Cancel", IDCANCEL, {u"query", u"lookup", u"action pw://doc/7 1013", u"path pw://doc/7"}},
      {"closed", 0, {u"query", u"lookup", u"action pw://doc/7 1013", u"path pw://doc/7"}},
  };
  connector_->reference = u"pw://doc/7";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    user_.dialogControl = c.control;
    user_.dialogs.clear();
    EXPECT_TRUE(Finish());
    EXPECT_EQ(connector_->calls, c.calls);
    EXPECT_EQ(user_.dialogs, std::vector<std::u16string>{u"Document: Plan.xlsx"});
  }
  // Range Import asks the same way.
  user_.dialogControl = resources::IDC_PW_FREE;
  EXPECT_TRUE(RangeImport());
  EXPECT_EQ(connector_->calls, (Calls{u"query", u"lookup", u"action pw://doc/7 1013", u"path pw://doc/7?"}));
  EXPECT_TRUE(user_.boxes.empty());
}

// Not a document of the store: the user decides whether the table refers to the local path.
TEST_F(DocumentCheck, OutsideTheStoreTheUserDecides) {
  connector_->status = 50000;
  connector_->reference = u"ignored";
  user_.question = IDNO;
  EXPECT_FALSE(Finish());
  EXPECT_EQ(connector_->calls, (Calls{u"query", u"lookup"}));
  EXPECT_FALSE(RangeImport());
  user_.question = IDYES;
  EXPECT_TRUE(RangeImport());
  EXPECT_EQ(connector_->calls, (Calls{u"query", u"lookup", u"path C:\\Data\\Plan.xlsx"}));
  EXPECT_TRUE(Finish());
  ASSERT_EQ(user_.boxes.size(), 4u);
  EXPECT_EQ(user_.boxes[0], u"Cannot find Plan.xlsx on the active ProjectWise datasource" + kLocalPathQuestion);
  EXPECT_TRUE(user_.dialogs.empty());
}

// An error the connector marks for the user is asked about without its marks; one it does not
// mark stops the command without a word.
TEST_F(DocumentCheck, ConnectorErrorTexts) {
  connector_->status = 7;
  connector_->reference = u"**Datasource offline..";
  user_.question = IDYES;
  EXPECT_TRUE(Finish());
  EXPECT_EQ(connector_->calls, (Calls{u"query", u"lookup", u"path C:\\Data\\Plan.xlsx"}));
  EXPECT_EQ(user_.boxes, std::vector<std::u16string>{u"Datasource offline" + kLocalPathQuestion});

  connector_->reference = u"Datasource offline.";
  user_.boxes.clear();
  EXPECT_FALSE(Finish());
  EXPECT_EQ(connector_->calls, (Calls{u"query", u"lookup"}));
  EXPECT_TRUE(user_.boxes.empty());
}

// Whatever goes wrong with the connector or the host, the import runs as without a connector,
// and nothing is reported.
TEST_F(DocumentCheck, FailuresLetTheImportRun) {
  struct Case {
    const char* name;
    std::function<void(ConnectorDouble&, standin::HostApplication&)> arrange;
    Calls calls;
    std::size_t dialogs;
  };
  const Case cases[] = {
      {"not registered", [](ConnectorDouble&, standin::HostApplication&) { RegisterConnector(false); }, {}, 0},
      {"no connector interface", [](ConnectorDouble& c, standin::HostApplication&) { c.answersInterface = false; }, {u"query"}, 0},
      {"lookup fails", [](ConnectorDouble& c, standin::HostApplication&) { c.lookupResult = E_FAIL; }, {u"query", u"lookup"}, 0},
      {"saving fails",
       [](ConnectorDouble&, standin::HostApplication& host) {
         standin::Fault fault;
         fault.object = u"Workbook";
         fault.member = host::Member::Save;
         fault.times = 1;
         host.AddFault(fault);
       },
       {u"query", u"lookup"},
       0},
      {"document action fails",
       [](ConnectorDouble& c, standin::HostApplication&) { c.actionResult = MakeHresult(0x80010108u); },
       {u"query", u"lookup", u"action pw://doc 1010"},
       1},
      {"table path fails",
       [](ConnectorDouble& c, standin::HostApplication&) { c.pathResult = E_ACCESSDENIED; },
       {u"query", u"lookup", u"action pw://doc 1010", u"path pw://doc?"},
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RegisterConnector(true);
    connector_->answersInterface = true;
    connector_->lookupResult = connector_->actionResult = connector_->pathResult = S_OK;
    connector_->reference = u"pw://doc";
    user_.dialogs.clear();
    c.arrange(*connector_, *host_);
    EXPECT_TRUE(Finish());
    EXPECT_EQ(connector_->calls, c.calls);
    EXPECT_EQ(user_.dialogs.size(), c.dialogs);
  }
  // Registered but not loaded: the host's add-in list has no entry for it.
  RegisterConnector(true);
  host_->comAddIns.pop_back();
  EXPECT_TRUE(Finish());
  EXPECT_TRUE(connector_->calls.empty());
  EXPECT_TRUE(user_.boxes.empty());
}

}  // namespace
}  // namespace vellicor::dlltest
