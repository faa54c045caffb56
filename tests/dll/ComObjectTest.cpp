// The registered add-in class in this process, as the host and automation clients reach it:
// its interface table, IDispatch from its type libraries, the ribbon, the pictures, aggregation,
// the class object and the library's unloading.
#include <gtest/gtest.h>

#include <string>

#include "addin/automation/AddinMethods.h"
#include "addin/com/AddinObject.h"
#include "base/com/Identifiers.h"
#include "base/text/Utf16.h"
#include "resources/Ribbon.h"
#include "spreadsheet/com/ComFace.h"
#include "spreadsheet/host/HostApplication.h"
#include "tools/win32/harness/BoxAnswerer.h"
#include "DllTestSupport.h"
#include "addin/win32/Guids.h"

#include <olectl.h>

#include "OfficeAddin_i.h"
#include "Vellicor_i.h"

namespace vellicor::dlltest {
namespace {

// The library's class identifier is converted once to a Windows GUID for CoCreateInstance and
// DllGetClassObject.
const GUID kClsid = library::ToIid(CLSID_VellicorAddin);

// Copies unit by unit; char16_t and wchar_t are both 16 bits on Windows, so every code unit
// carries over unchanged.
std::wstring Wide(std::u16string_view s) { return std::wstring(s.begin(), s.end()); }

// Returns the DISPID, or in its place the failing HRESULT, so one comparison checks either; both
// are LONG on Windows.
DISPID IdOf(IDispatch* object, const std::wstring& name) {
  DISPID id = DISPID_UNKNOWN;
  // GetIDsOfNames takes a non-const array of names, hence the const_cast; the name itself is not
  // changed.
  LPOLESTR names[] = {const_cast<LPOLESTR>(name.c_str())};
  ::HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  return SUCCEEDED(hr) ? id : hr;
}

class AddinClass : public ::testing::Test {
 protected:
  // Runs regsvr32 on the library once, before any test of the suite creates the class.
  static void SetUpTestSuite() { RunRegsvr32(DllPath(), false); }
  void SetUp() override {
    // Each test gets its own single-threaded apartment and a fresh object, asked for IUnknown so
    // the tests query every other interface themselves.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    ASSERT_EQ(CoCreateInstance(kClsid, nullptr, CLSCTX_INPROC_SERVER, ::IID_IUnknown, object_.OutVoid()), S_OK);
  }
  void TearDown() override {
    // The object is released while COM is still initialised; afterwards any message box the add-in
    // raised during the test is turned into a failure.
    object_.Reset();
    CoUninitialize();
    for (const auto& box : boxes_.Seen())
      ADD_FAILURE() << "the add-in reported: " << std::string(box.text.begin(), box.text.end());
  }

  // ASSERT inside a void helper ends only the helper, so the calling test keeps running after a
  // failed query.
  template <typename T>
  void Query(const GUID& iid, ComRef<T>& out) {
    ASSERT_EQ(object_->QueryInterface(iid, out.OutVoid()), S_OK);
  }

  ComRef<IUnknown> object_;
  harness::BoxAnswerer boxes_;  // a report would otherwise wait for a user forever
};

TEST_F(AddinClass, AnswersItsInterfaceTableWithOneIdentity) {
  // For each interface of the table, asking it for IUnknown must return the very pointer the
  // object was created with, the COM identity rule.
  for (const InterfaceEntry& entry : AddinObject::Interfaces()) {
    ComRef<IUnknown> face, identity;
    ASSERT_EQ(object_->QueryInterface(library::ToIid(entry.iid), face.OutVoid()), S_OK) << text::ToUtf8(entry.iid.ToString());
    ASSERT_EQ(face->QueryInterface(::IID_IUnknown, identity.OutVoid()), S_OK);
    EXPECT_EQ(identity.Get(), object_.Get());
  }
  ComRef<IUnknown> addin, dispatch, none;
  Query(library::ToIid(IID_IVellicorAddin), addin);
  Query(::IID_IDispatch, dispatch);
  EXPECT_EQ(addin.Get(), dispatch.Get());  // IDispatch is the automation interface itself
  // The object is not its own class factory.
  EXPECT_EQ(object_->QueryInterface(::IID_IClassFactory, none.OutVoid()), E_NOINTERFACE);

  ComRef<ISupportErrorInfo> errors;
  Query(::IID_ISupportErrorInfo, errors);
  // Only the automation interface claims rich error information; IDispatch and the ribbon
  // interface answer S_FALSE.
  EXPECT_EQ(errors->InterfaceSupportsErrorInfo(library::ToIid(IID_IVellicorAddin)), S_OK);
  EXPECT_EQ(errors->InterfaceSupportsErrorInfo(::IID_IDispatch), S_FALSE);
  EXPECT_EQ(errors->InterfaceSupportsErrorInfo(library::ToIid(IID_IRibbonExtensibility)), S_FALSE);
}

// The ribbon finds its callbacks by name: every name of the table gives its DISPID.
TEST_F(AddinClass, DispatchNamesAreTheTypeLibrarys) {
  ComRef<IDispatch> dispatch;
  Query(::IID_IDispatch, dispatch);
  for (const AddinMethod& m : AddinMethods()) {
    std::wstring name = Wide(m.name);
    EXPECT_EQ(IdOf(dispatch.Get(), name), m.dispid) << text::ToUtf8(m.name);
    // The lower-cased name must resolve to the same DISPID.
    for (wchar_t& c : name) c = towlower(c);
    EXPECT_EQ(IdOf(dispatch.Get(), name), m.dispid) << "names ignore case";
  }
  EXPECT_EQ(IdOf(dispatch.Get(), L"NoSuchMethod"), DISP_E_UNKNOWNNAME);

  // The object exposes exactly one type description, that of IVellicorAddin.
  UINT count = 0;
  EXPECT_EQ(dispatch->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
  ComRef<ITypeInfo> info;
  ASSERT_EQ(dispatch->GetTypeInfo(0, 0, info.Out()), S_OK);
  Bstr name;
  info->GetDocumentation(MEMBERID_NIL, name.Out(), nullptr, nullptr, nullptr);
  EXPECT_EQ(name.Text(), u"IVellicorAddin");

  // The Office interfaces answer their own names.
  ComRef<IDispatch> connection, ribbon;
  Query(library::ToIid(IID__IDTExtensibility2), connection);
  Query(library::ToIid(IID_IRibbonExtensibility), ribbon);
  // Each Office interface resolves names from its own type description: a name it does not declare
  // is unknown to it.
  EXPECT_EQ(IdOf(connection.Get(), L"OnConnection"), 1);
  EXPECT_EQ(IdOf(connection.Get(), L"OnBeginShutdown"), 5);
  EXPECT_EQ(IdOf(connection.Get(), L"OnRibbonFinish"), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(IdOf(ribbon.Get(), L"GetCustomUI"), 1);
}

// Calls through IDispatch reach the methods: a retval comes back, a method's failure is the
// caller's to see.
TEST_F(AddinClass, InvokeCallsThroughTheTypeLibrary) {
  ComRef<IDispatch> dispatch, connection;
  Query(::IID_IDispatch, dispatch);
  Query(library::ToIid(IID__IDTExtensibility2), connection);

  VARIANT control, result;
  VariantInit(&control);
  VariantInit(&result);
  // One argument, a null IDispatch standing for the ribbon control; the fields of DISPPARAMS are
  // arguments, named-argument ids, argument count and named count.
  V_VT(&control) = VT_DISPATCH;
  V_DISPATCH(&control) = nullptr;
  DISPPARAMS one{&control, nullptr, 1, 0};
  ASSERT_EQ(dispatch->Invoke(2 /* GetAutoCADImage */, IID_NULL, 0, DISPATCH_METHOD, &one, &result, nullptr, nullptr), S_OK);
  ASSERT_EQ(V_VT(&result), VT_DISPATCH);
  ComRef<IPicture> picture;
  ASSERT_EQ(V_DISPATCH(&result)->QueryInterface(IID_IPicture, picture.OutVoid()), S_OK);
  // VariantClear drops the reference held in the result; `picture` keeps its own.
  VariantClear(&result);
  SHORT type = 0;
  EXPECT_EQ(picture->get_Type(&type), S_OK);
  EXPECT_EQ(type, PICTYPE_BITMAP);

  DISPPARAMS none{nullptr, nullptr, 0, 0};
  // An unknown DISPID and a known method called with zero arguments fail differently: member not
  // found against bad parameter count.
  EXPECT_EQ(dispatch->Invoke(99, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(dispatch->Invoke(3, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), DISP_E_BADPARAMCOUNT);

  // OnStartupComplete answers S_OK, OnBeginShutdown E_NOTIMPL, which automation reports as an
  // exception carrying that code.
  SAFEARRAY* custom = SafeArrayCreateVector(VT_VARIANT, 0, 0);
  VARIANT array;
  // The connection methods take a SAFEARRAY**, so the empty array is passed by reference.
  V_VT(&array) = VT_ARRAY | VT_VARIANT | VT_BYREF;
  V_ARRAYREF(&array) = &custom;
  DISPPARAMS arrayOnly{&array, nullptr, 1, 0};
  // DISPID 4 is OnStartupComplete, which succeeds.
  EXPECT_EQ(connection->Invoke(4, IID_NULL, 0, DISPATCH_METHOD, &arrayOnly, nullptr, nullptr, nullptr), S_OK);
  ExcepInfo exception;
  EXPECT_EQ(connection->Invoke(5, IID_NULL, 0, DISPATCH_METHOD, &arrayOnly, nullptr, exception.Out(), nullptr),
            DISP_E_EXCEPTION);
  EXPECT_EQ(exception->scode, E_NOTIMPL);
  SafeArrayDestroy(custom);
}

TEST_F(AddinClass, PictureMethodsGiveTheButtonPicture) {
  ComRef<IVellicorAddin> addin;
  Query(__uuidof(IVellicorAddin), addin);
  ComRef<IPictureDisp> first, second;
  Bstr id(u"any");
  // `passed` points to the test's own string; the method must neither replace nor free it.
  BSTR passed = id.Get();
  EXPECT_EQ(addin->LoadAutoCADImage(&passed, first.Out()), S_OK);
  EXPECT_EQ(passed, id.Get());  // an [in] parameter: left as it was
  // The picture is given even when no control is passed.
  EXPECT_EQ(addin->GetAutoCADImage(nullptr, second.Out()), S_OK);
  for (IPictureDisp* p : {first.Get(), second.Get()}) {
    ASSERT_NE(p, nullptr);
    ComRef<IPicture> picture;
    ASSERT_EQ(p->QueryInterface(IID_IPicture, picture.OutVoid()), S_OK);
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    picture->get_Width(&width);
    picture->get_Height(&height);
    HDC screen = GetDC(nullptr);
    // 32 pixels in hundredths of a millimetre at the screen's resolution.
    EXPECT_EQ(width, MulDiv(32, 2540, GetDeviceCaps(screen, LOGPIXELSX)));
    EXPECT_EQ(height, MulDiv(32, 2540, GetDeviceCaps(screen, LOGPIXELSY)));
    ReleaseDC(nullptr, screen);
  }
  // A null out-parameter is refused with E_POINTER.
  EXPECT_EQ(addin->LoadAutoCADImage(nullptr, nullptr), E_POINTER);
}

// The host's ribbon request, before and after connections to hosts of both generations.
TEST_F(AddinClass, RibbonOnlyFromVersion12) {
  ComRef<_IDTExtensibility2> connection;
  ComRef<IRibbonExtensibility> ribbon;
  Query(__uuidof(_IDTExtensibility2), connection);
  Query(__uuidof(IRibbonExtensibility), ribbon);
  Bstr id(u"Microsoft.Excel.Workbook"), untouched(u"left alone");

  // `xml` is preset to a string the add-in must leave alone when it answers no XML.
  auto ask = [&](BSTR* xml) { return ribbon->GetCustomUI(id.Get(), xml); };
  BSTR xml = untouched.Get();
  EXPECT_EQ(ask(&xml), E_NOTIMPL);  // no connection yet: version 9
  EXPECT_EQ(xml, untouched.Get());

  auto host = standin::HostApplication::Create();
  ComRef<IDispatch> application(standin::com::ExposeApplication(host));
  SAFEARRAY* custom = SafeArrayCreateVector(VT_VARIANT, 0, 0);
  for (const wchar_t* version : {L"11.0", L"16.0"}) {
    host->version = std::u16string(version, version + 4);
    ASSERT_EQ(connection->OnConnection(application.Get(), ext_cm_External, nullptr, &custom), S_OK);
    xml = untouched.Get();
    // version[1] is '1' only for "11.0": that host gets no XML, while "16.0" gets the ribbon text
    // in a new BSTR that Bstr::Adopt takes over.
    if (version[1] == L'1') {
      EXPECT_EQ(ask(&xml), E_NOTIMPL);
      EXPECT_EQ(xml, untouched.Get());
    } else {
      ASSERT_EQ(ask(&xml), S_OK);
      Bstr answer = Bstr::Adopt(xml);
      EXPECT_NE(answer.Get(), untouched.Get());
      EXPECT_EQ(answer.Text(), resources::RibbonXml());
      EXPECT_EQ(ask(nullptr), E_POINTER);
    }
    // Disconnecting between the two versions makes each connection start afresh.
    EXPECT_EQ(connection->OnDisconnection(ext_dm_UserClosed, &custom), S_OK);
  }
  // OnStartupComplete succeeds, while OnAddInsUpdate is answered with E_NOTIMPL.
  EXPECT_EQ(connection->OnStartupComplete(&custom), S_OK);
  EXPECT_EQ(connection->OnAddInsUpdate(&custom), E_NOTIMPL);
  SafeArrayDestroy(custom);
  connection.Reset();
  ribbon.Reset();
  object_.Reset();  // lets go of the application
  application.Reset();
  EXPECT_EQ(standin::com::LiveObjects(), 0);
}

// An outer object that counts its references and answers IUnknown itself.
class Outer final : public IUnknown {
 public:
  ::HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    // Answers IUnknown with its own identity and hands every other request to the inner object, as
    // aggregation requires.
    if (IsEqualIID(riid, ::IID_IUnknown)) {
      *out = static_cast<IUnknown*>(this);
      AddRef();
      return S_OK;
    }
    return inner ? inner->QueryInterface(riid, out) : E_NOINTERFACE;
  }
  // The object lives on the stack: counts start at one and nothing is ever deleted.
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
  ULONG STDMETHODCALLTYPE Release() override { return --refs; }
  ULONG refs = 1;
  IUnknown* inner = nullptr;
};

using ProcCanUnload = ::HRESULT(STDAPICALLTYPE*)();
// An export as a generic function pointer, to be cast to its real type.
void (*Export(HMODULE module, const char* name))() { return reinterpret_cast<void (*)()>(GetProcAddress(module, name)); }
using ProcGetClassObject = ::HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);

TEST_F(AddinClass, AggregatedObjectDelegatesToItsOuterObject) {
  Outer outer;
  ComRef<IUnknown> refused;
  // When an outer object is given, only IUnknown may be asked for; any other interface is refused.
  EXPECT_EQ(CoCreateInstance(kClsid, &outer, CLSCTX_INPROC_SERVER, ::IID_IDispatch, refused.OutVoid()), CLASS_E_NOAGGREGATION);
  // The inner object's own IUnknown is written straight into `inner`, and creating it takes no
  // reference on the outer one.
  ASSERT_EQ(CoCreateInstance(kClsid, &outer, CLSCTX_INPROC_SERVER, ::IID_IUnknown, reinterpret_cast<void**>(&outer.inner)),
            S_OK);
  ASSERT_NE(outer.inner, nullptr);
  EXPECT_EQ(outer.refs, 1u);

  ComRef<IDispatch> dispatch;
  ASSERT_EQ(outer.inner->QueryInterface(::IID_IDispatch, dispatch.OutVoid()), S_OK);
  EXPECT_EQ(outer.refs, 2u);  // the interface counts on the outer object
  ComRef<IUnknown> identity;
  ASSERT_EQ(dispatch->QueryInterface(::IID_IUnknown, identity.OutVoid()), S_OK);
  // Identity through an aggregated interface is the outer object's.
  EXPECT_EQ(identity.Get(), static_cast<IUnknown*>(&outer));
  identity.Reset();
  // The query for IUnknown raised the count to 3; releasing `identity` brings it back to 2.
  EXPECT_EQ(outer.refs, 2u);
  ComRef<IRibbonExtensibility> ribbon;
  EXPECT_EQ(dispatch->QueryInterface(__uuidof(IRibbonExtensibility), ribbon.OutVoid()), S_OK);  // through the outer
  ribbon.Reset();
  // The aggregated IDispatch still resolves the add-in's names: ImportWorksheet is 13.
  EXPECT_EQ(IdOf(dispatch.Get(), L"ImportWorksheet"), 13);
  dispatch.Reset();
  EXPECT_EQ(outer.refs, 1u);
  // With the last delegated reference gone, releasing the inner IUnknown drops its count to zero.
  EXPECT_EQ(outer.inner->Release(), 0u);
}

TEST_F(AddinClass, ClassObjectAndUnloading) {
  // The fixture's object is released first so that no object holds the library.
  object_.Reset();
  // LoadLibraryW adds a reference to the module, which FreeLibrary at the end takes back.
  HMODULE module = LoadLibraryW(DllPath().c_str());
  ASSERT_NE(module, nullptr);
  auto canUnload = reinterpret_cast<ProcCanUnload>(Export(module, "DllCanUnloadNow"));
  auto getClassObject = reinterpret_cast<ProcGetClassObject>(Export(module, "DllGetClassObject"));
  ASSERT_TRUE(canUnload && getClassObject);
  EXPECT_EQ(canUnload(), S_OK);

  ComRef<IClassFactory> factory;
  const GUID other = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
  // A class the library does not serve is refused outright; the known class asked for a wrong
  // interface gives E_NOINTERFACE.
  EXPECT_EQ(getClassObject(other, ::IID_IClassFactory, factory.OutVoid()), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(getClassObject(kClsid, ::IID_IDispatch, factory.OutVoid()), E_NOINTERFACE);
  ASSERT_EQ(getClassObject(kClsid, ::IID_IClassFactory, factory.OutVoid()), S_OK);
  EXPECT_EQ(canUnload(), S_FALSE);  // a client holds the factory

  ComRef<IUnknown> instance;
  ASSERT_EQ(factory->CreateInstance(nullptr, ::IID_IUnknown, instance.OutVoid()), S_OK);
  // The lock keeps the library loaded even after the factory and the instance are gone.
  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  factory.Reset();
  EXPECT_EQ(canUnload(), S_FALSE);  // an object and a lock
  instance.Reset();
  EXPECT_EQ(canUnload(), S_FALSE);  // the lock
  // The class object is also given out as IUnknown and can then be queried for IClassFactory.
  ASSERT_EQ(getClassObject(kClsid, ::IID_IUnknown, factory.OutVoid()), S_OK);
  ComRef<IClassFactory> asFactory;
  ASSERT_EQ(factory->QueryInterface(::IID_IClassFactory, asFactory.OutVoid()), S_OK);
  // LockServer(FALSE) undoes the one lock, so once both references are released nothing holds the
  // library.
  EXPECT_EQ(asFactory->LockServer(FALSE), S_OK);
  asFactory.Reset();
  factory.Reset();
  EXPECT_EQ(canUnload(), S_OK);
  FreeLibrary(module);
}

}  // namespace
}  // namespace vellicor::dlltest
