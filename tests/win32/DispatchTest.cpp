// The host over IDispatch: VARIANT conversion, the client against counting COM fakes, and the
// client against the stand-in's COM face, which must read a workbook exactly as the stand-in
// does in-process.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "addin/VellicorAddin.h"
#include "addin/host/Members.h"
#include "base/text/Utf16.h"
#include "import/ImageFormulaMap.h"
#include "options/SettingsStore.h"
#include "platform/sim/SimPlatform.h"
#include "spreadsheet/com/ComFace.h"
#include "spreadsheet/com/ConnectorDouble.h"
#include "spreadsheet/host/HostApplication.h"
#include "tools/companion/ReferenceCompanion.h"
#include "platform/win32/ComVariant.h"
#include "platform/win32/DispatchClient.h"
#include "platform/win32/WideText.h"
#include "StandInBook.h"
#include "Win32TestSupport.h"

namespace vellicor {
namespace {

using host::Member;
using platform::win32::DispatchClient;
namespace face = standin::com;

// ---- VARIANT <-> Variant ----------------------------------------------------------------------

IDispatch* RefuseObject(const DispatchPtr&) { throw ComError(DISP_E_TYPEMISMATCH); }
// Object converter for FromComVariant that turns any IDispatch into a null object; RefuseObject
// above is its partner for ToComVariant and throws DISP_E_TYPEMISMATCH, so a conversion that
// handed it an object would fail the test that uses it.
DispatchPtr NoObject(IDispatch*) { return nullptr; }

// Round trip for each kind of value: Variant to VARIANT and back, where both the VARTYPE code and
// the value must survive, so VT_R4 1.5 must come back as VT_R4 and not widened to VT_R8. The list
// holds only a null object, so if ToComVariant passed it to RefuseObject the exception would fail
// the test.
TEST(ComVariant, EveryTypeKeepsItsCodeAndValueBothWays) {
  // The first string is built with an explicit length of 6 (a, the zero, b, the accented letter,
  // and the two UTF-16 units of the last character); without the count the literal would stop at
  // the embedded zero.
  const Variant values[] = {
      Variant::Empty(), Variant::Null(), Variant::Short(-3), Variant::Int(-70000), Variant::OfType(VT_R4, 1.5),
      Variant::Double(0.1), Variant::Currency(-12345678), Variant::Date(45000.75),
      Variant::String(std::u16string(u"a\0b\u00e9\U0001F600", 6)), Variant::String(u""),
      Variant::Error(hr::XlBusy), Variant::Missing(), Variant::Bool(true), Variant::Bool(false), Variant::Unknown(),
      Variant::OfType(VT_DECIMAL, 1234.5), Variant::OfType(VT_I1, -5), Variant::OfType(VT_UI1, 200),
      Variant::OfType(VT_UI2, 60000), Variant::OfType(VT_UI4, 4000000000.0), Variant::Long64(-(1LL << 40)),
      Variant::OfType(VT_UI8, 1125899906842624.0), Variant::OfType(VT_INT, -7), Variant::OfType(VT_UINT, 7),
      Variant::Object(nullptr),
  };
  // SCOPED_TRACE labels each failure with the VARTYPE under test, so a failing entry can be told
  // apart in the loop.
  for (const Variant& v : values) {
    SCOPED_TRACE(v.Type());
    // A fresh one-slot VARIANT holder for each value, so no value left over from the previous
    // round can be read back by mistake.
    platform::win32::ComVariants com(1);
    platform::win32::ToComVariant(v, com[0], &RefuseObject);
    // Checked apart from the value: two variants could compare equal while the code in the VARIANT
    // differs.
    EXPECT_EQ(V_VT(&com[0]), v.Type());
    EXPECT_EQ(platform::win32::FromComVariant(com[0], &NoObject), v);
  }
}

// FromComVariant must follow VT_BYREF pointers, one level or through a referenced VARIANT, and
// must refuse SAFEARRAYs with DISP_E_TYPEMISMATCH.
TEST(ComVariant, ByReferenceValuesAreReadThroughAndArraysRefused) {
  LONG number = -42;
  VARIANT ref;
  VariantInit(&ref);
  // The VARIANT points at a local LONG; reading it must dereference and give Int(-42), not the
  // pointer.
  V_VT(&ref) = VT_BYREF | VT_I4;
  V_I4REF(&ref) = &number;
  EXPECT_EQ(platform::win32::FromComVariant(ref, &NoObject), Variant::Int(-42));

  VARIANT inner;
  VariantInit(&inner);
  V_VT(&inner) = VT_BSTR;
  V_BSTR(&inner) = SysAllocString(L"$B$2");
  // Same VARIANT reused as a reference to another VARIANT that holds a BSTR, adding one more
  // indirection before the string.
  V_VT(&ref) = VT_BYREF | VT_VARIANT;
  V_VARIANTREF(&ref) = &inner;
  EXPECT_EQ(platform::win32::FromComVariant(ref, &NoObject), Variant::String(u"$B$2"));
  // Only inner owns the BSTR, so only inner is cleared; ref merely borrowed pointers to number and
  // inner.
  VariantClear(&inner);

  // A two-element VARIANT vector with lower bound 0; its contents never matter because the read
  // must be refused before them.
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, 2);
  VARIANT arrayValue;
  VariantInit(&arrayValue);
  V_VT(&arrayValue) = VT_ARRAY | VT_VARIANT;
  V_ARRAY(&arrayValue) = array;
  // If the read returns instead of throwing, ADD_FAILURE records it; the catch then checks the
  // exact code.
  try {
    platform::win32::FromComVariant(arrayValue, &NoObject);
    ADD_FAILURE() << "an array was read";
  } catch (const ComError& e) {
    EXPECT_EQ(e.Error(), DISP_E_TYPEMISMATCH);
  }
  // VariantClear on a VT_ARRAY value destroys the SAFEARRAY, so the array is freed here whether or
  // not the read threw.
  VariantClear(&arrayValue);
}

// ---- the client against a counting fake -------------------------------------------------------

// An IDispatch that counts its references and name lookups, keeps what Invoke was given, and
// answers as it is told.
class FakeDispatch final : public IDispatch {
 public:
  // Starts at 1 for the test's own stack object; tests check it returns to 1 once every client and
  // argument is gone.
  LONG refs = 1;
  // Counts GetIDsOfNames calls, which lets tests see whether the client caches DISPIDs.
  int nameLookups = 0;
  ::HRESULT nameResult = S_OK;
  // Recorded before the IID is judged, so even a refused query shows what was asked.
  GUID lastQueried{};
  IDispatch* queryAnswer = nullptr;  // what QueryInterface hands out for any other id
  // Invoke's last call.
  WORD flags = 0;
  // DISPID of the last Invoke, compared with the 1000-plus-length id that GetIDsOfNames hands out.
  DISPID invoked = 0;
  // Named-argument DISPIDs of the last call; a put is expected to carry DISPID_PROPERTYPUT here.
  std::vector<DISPID> named;
  std::vector<Variant> received;      // rgvarg as given (last argument first)
  // Parallel to received: the raw VARTYPE of each rgvarg entry, which shows a Missing argument
  // crossing as VT_ERROR.
  std::vector<VARTYPE> receivedTypes;
  // Whether the caller passed a result pointer; gets and calls do, puts do not.
  bool resultRequested = false;
  std::vector<LONG> argumentRefs;     // references of object arguments while the call runs
  // Invoke's answer.
  std::function<::HRESULT(VARIANT*, EXCEPINFO*)> answer = [](VARIANT*, EXCEPINFO*) { return S_OK; };

  ::HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    // Stored first so lastQueried reflects every query, including the ones that fail.
    lastQueried = riid;
    // IUnknown and IDispatch both return this fake with one new reference, as QueryInterface
    // requires.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch)) {
      AddRef();
      *out = static_cast<IDispatch*>(this);
      return S_OK;
    }
    // Any other IID is answered with queryAnswer plus a reference of its own, so a test can make a
    // second fake play the role of a requested interface.
    if (queryAnswer) {
      queryAnswer->AddRef();
      *out = queryAnswer;
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // Counts only; with refs starting at 1 the value returned is the new count.
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
  // Never deletes, so the count may reach 0 and the object stays valid; tests read refs to judge
  // balance.
  ULONG STDMETHODCALLTYPE Release() override { return --refs; }  // lives on the test's stack
  ::HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
    *n = 0;
    return S_OK;
  }
  ::HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** out) override {
    *out = nullptr;
    return E_NOTIMPL;
  }
  ::HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* ids) override {
    // Each call counts, even when nameResult makes it fail.
    ++nameLookups;
    *ids = 1000 + static_cast<DISPID>(std::wcslen(names[0]));
    // The id is written as 1000 plus the length of the first name (Item gives 1004), and it is
    // written even when nameResult reports a failure.
    return nameResult;
  }
  ::HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD f, DISPPARAMS* p, VARIANT* result, EXCEPINFO* e,
                                     UINT*) override {
    // Everything below describes only the most recent Invoke; the vectors are cleared so a call
    // with fewer arguments leaves nothing behind.
    invoked = id;
    flags = f;
    named.assign(p->rgdispidNamedArgs, p->rgdispidNamedArgs + p->cNamedArgs);
    received.clear();
    receivedTypes.clear();
    argumentRefs.clear();
    // rgvarg is walked in its own order, which COM defines as last argument first, so received[0]
    // is the final argument the client was given.
    for (UINT i = 0; i < p->cArgs; ++i) {
      receivedTypes.push_back(V_VT(&p->rgvarg[i]));
      // A non-null object argument is not converted (NoObject would drop it); instead an AddRef
      // and Release pair reads the live count, recorded in argumentRefs, and an Unknown
      // placeholder stands in received.
      if (V_VT(&p->rgvarg[i]) == VT_DISPATCH && V_DISPATCH(&p->rgvarg[i])) {
        IDispatch* arg = V_DISPATCH(&p->rgvarg[i]);
        arg->AddRef();
        // Release returns the count after the release, which equals the count the object had while
        // the call runs, e.g. 3 when the client, the argument holder and the caller each hold one.
        argumentRefs.push_back(static_cast<LONG>(arg->Release()));
        received.push_back(Variant::Unknown());
      } else {
        received.push_back(platform::win32::FromComVariant(p->rgvarg[i], &NoObject));
      }
    }
    // A null result pointer marks a call that wants no value back, as a property put should be.
    resultRequested = result != nullptr;
    // The test-supplied answer chooses the HRESULT and may fill the result and the EXCEPINFO.
    return answer(result, e);
  }
};

// Attach takes a new reference to the pointer it is given; Adopt takes over one the caller already
// holds; neither leaves an extra reference behind.
TEST(DispatchClientOverFake, HoldsExactlyOneReference) {
  FakeDispatch fake;
  {
    // Attach adds one: 1 becomes 2.
    auto client = DispatchClient::Attach(&fake);
    EXPECT_EQ(fake.refs, 2);
    // NewComReference hands back the same pointer with one more reference (3) that the caller owns
    // and must release.
    IDispatch* again = client->NewComReference();
    EXPECT_EQ(again, &fake);
    EXPECT_EQ(fake.refs, 3);
    again->Release();
  }
  // Destroying the client released exactly its one reference, back to 1.
  EXPECT_EQ(fake.refs, 1);
  // The extra AddRef (2) is the reference Adopt takes over; ending the scope leaves 1, which shows
  // Adopt added none of its own.
  fake.AddRef();
  { auto adopted = DispatchClient::Adopt(&fake); }
  EXPECT_EQ(fake.refs, 1);
  // Attaching nothing gives no client rather than a client around null.
  EXPECT_EQ(DispatchClient::Attach(nullptr), nullptr);
}

TEST(DispatchClientOverFake, ArgumentsAreReversedAndPutValuesNamed) {
  FakeDispatch fake;
  auto client = DispatchClient::Attach(&fake);

  // Arguments in natural order: 3, Missing, "B2"; the fake should see them reversed in rgvarg.
  client->Get(Member::Item, {Variant::Int(3), Variant::Missing(), Variant::String(u"B2")});
  // Get asks for property-get and method together, so the callee may answer either way.
  EXPECT_EQ(fake.flags, DISPATCH_PROPERTYGET | DISPATCH_METHOD);
  EXPECT_EQ(fake.invoked, 1004);  // 1000 + length of "Item"
  EXPECT_TRUE(fake.named.empty());
  EXPECT_TRUE(fake.resultRequested);
  ASSERT_EQ(fake.received.size(), 3u);
  // received[0] is the last argument, "B2"; received[2] is the first, 3.
  EXPECT_EQ(fake.received[0], Variant::String(u"B2"));
  // Missing crosses as VT_ERROR, which the reader turns back into a missing value.
  EXPECT_EQ(fake.receivedTypes[1], VT_ERROR);
  EXPECT_TRUE(fake.received[1].IsMissing());
  EXPECT_EQ(fake.received[2], Variant::Int(3));

  // Put sends one value named DISPID_PROPERTYPUT and passes no result pointer.
  client->Put(Member::ScreenUpdating, Variant::Bool(false));
  EXPECT_EQ(fake.flags, DISPATCH_PROPERTYPUT);
  EXPECT_EQ(fake.named, std::vector<DISPID>{DISPID_PROPERTYPUT});
  EXPECT_FALSE(fake.resultRequested);
  EXPECT_EQ(fake.received, std::vector<Variant>{Variant::Bool(false)});

  // An indexed put: the value is the last argument in natural order and the first in rgvarg.
  Variant indexed[] = {Variant::Int(1), Variant::String(u"x")};
  // An explicit put with an index: natural order (1, "x") arrives as ("x", 1), so the value is
  // rgvarg[0] where the named DISPID_PROPERTYPUT points.
  client->Invoke(Member::Value, DispKind::PropertyPut, indexed);
  EXPECT_EQ(fake.received, (std::vector<Variant>{Variant::String(u"x"), Variant::Int(1)}));

  // Call with no arguments uses DISPATCH_METHOD alone and sends an empty rgvarg.
  client->Call(Member::Activate);
  EXPECT_EQ(fake.flags, DISPATCH_METHOD);
  EXPECT_TRUE(fake.received.empty());
  // A put with no arguments has no value to name, so the client throws ComError instead of
  // invoking.
  EXPECT_THROW(client->Invoke(Member::Value, DispKind::PropertyPut, {}), ComError);
}

// References on objects passed in and returned must balance: every reference taken during a call
// is given back afterwards.
TEST(DispatchClientOverFake, ObjectsCrossWithBalancedReferences) {
  FakeDispatch fake, other;
  auto client = DispatchClient::Attach(&fake);
  {
    auto argument = DispatchClient::Attach(&other);  // other: 2
    client->Get(Member::Range, {Variant::Object(argument)});
    ASSERT_EQ(fake.argumentRefs.size(), 1u);
    EXPECT_EQ(fake.argumentRefs[0], 3);  // the client's, the argument's, the caller's
    // Once the call returns, whatever reference the client took for the VARIANT argument is
    // released again, leaving the argument's and the test's.
    EXPECT_EQ(other.refs, 2);
  }
  // With the argument client gone, only the test's own reference remains.
  EXPECT_EQ(other.refs, 1);

  // A returned object is a new reference owned by the VARIANT; the client keeps one of its own.
  fake.answer = [&](VARIANT* result, EXCEPINFO*) {
    // The fake follows the COM rule for out values: the VARIANT it returns holds a reference of
    // its own.
    other.AddRef();
    V_VT(result) = VT_DISPATCH;
    V_DISPATCH(result) = &other;
    return S_OK;
  };
  {
    // 2 after wrapping is the test's reference plus font's; the reference the VARIANT carried did
    // not stay behind as a third.
    DispatchPtr font = client->GetObject(Member::Font);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(other.refs, 2);
  }
  // Destroying font releases its only reference, back to 1.
  EXPECT_EQ(other.refs, 1);

  // A host object that is no COM object cannot be passed.
  auto host = standin::HostApplication::Create();
  // The in-process application object is a host object but not backed by COM, so converting it
  // into a VARIANT argument throws ComError.
  EXPECT_THROW(client->Get(Member::Range, {Variant::Object(host->ApplicationObject())}), ComError);
}

// Table of EXCEPINFO contents and the HRESULT the client is expected to raise for each: an scode
// is used as is, a wCode is mapped by adding it to 0x80040200 (1004 gives 0x800405EC), neither
// gives DISP_E_EXCEPTION, and a deferred fill-in must be run before the scode is read.
TEST(DispatchClientOverFake, ExceptionsBecomeComErrors) {
  // One EXCEPINFO scenario: what the fake writes (scode, wCode, description, deferred) and the
  // HRESULT expected from the client.
  struct Case {
    const char* name;
    SCODE scode;
    WORD wCode;
    const wchar_t* description;
    bool deferred;
    HRESULT expected;
  };
  // In the last wCode case the sum 0x80040200 + 0xFE00 would spill past the low word; the case
  // expects 0x8004FFFF instead.
  const Case cases[] = {
      {"scode", static_cast<SCODE>(0x800AC472u), 0, L"Excel is busy", false, hr::XlBusy},
      {"wCode", 0, 1004, L"Application-defined", false, MakeHresult(0x80040200u + 1004)},
      {"last wCode", 0, 0xFE00, nullptr, false, MakeHresult(0x8004FFFFu)},
      {"neither", 0, 0, nullptr, false, DISP_E_EXCEPTION},
      {"deferred", static_cast<SCODE>(0x800A03ECu), 0, L"filled in later", true, hr::XlAppDefined},
  };
  // Static so that the inner fill-in lambda, which must convert to a plain function pointer and so
  // cannot capture, can still reach the case being run.
  static const Case* current = nullptr;
  // One fake and one client for all cases; only the answer changes between them, so the client's
  // cached DISPID for Text is reused.
  FakeDispatch fake;
  auto client = DispatchClient::Attach(&fake);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the answer is installed and read inside it, so each Invoke sees the case of its
    // own loop pass.
    current = &c;
    fake.answer = [](VARIANT*, EXCEPINFO* e) {
      const Case& c = *current;
      e->bstrSource = SysAllocString(L"Microsoft Excel");
      e->bstrDescription = c.description ? SysAllocString(c.description) : nullptr;
      if (c.deferred) {
        // In the deferred case scode stays unset until the client calls this function, so the
        // expected code only appears if the client runs the fill-in before reading scode.
        e->pfnDeferredFillIn = [](EXCEPINFO* info) -> ::HRESULT {
          info->scode = current->scode;
          return S_OK;
        };
      } else {
        e->scode = c.scode;
        e->wCode = c.wCode;
      }
      // DISP_E_EXCEPTION is what tells the client to read the EXCEPINFO instead of using the
      // return value as the error.
      return DISP_E_EXCEPTION;
    };
    try {
      client->Get(Member::Text);
      ADD_FAILURE() << "no error";
    } catch (const ComError& e) {
      EXPECT_EQ(e.Error(), c.expected);
      // A null description is expected to come out as empty text, not as a failure.
      EXPECT_EQ(e.Description(), c.description ? platform::win32::FromWide(c.description) : u"");
    }
  }
  // A plain failure without an EXCEPINFO: the return value itself is the error and the description
  // stays empty.
  fake.answer = [](VARIANT*, EXCEPINFO*) { return static_cast<::HRESULT>(E_FAIL); };
  try {
    client->Get(Member::Text);
    ADD_FAILURE() << "no error";
  } catch (const ComError& e) {
    EXPECT_EQ(e.Error(), E_FAIL);
    EXPECT_TRUE(e.Description().empty());
  }
}

// Names are cached per object here because the fake has no type information; a lookup failure is
// asked again unless it says the name is unknown.
TEST(DispatchClientOverFake, NamesAreLookedUpOnceAndUnknownNamesRemembered) {
  FakeDispatch fake;
  auto client = DispatchClient::Attach(&fake);
  // Three gets of Value: the first looks the name up, the next two use the cached DISPID.
  for (int i = 0; i < 3; ++i) client->Get(Member::Value);
  EXPECT_EQ(fake.nameLookups, 1);

  // Without type information every object keeps its own table.
  FakeDispatch second;
  DispatchClient::Attach(&second)->Get(Member::Value);
  // The second fake is asked too, even though Value was already resolved on the first: each object
  // without type information keeps its own table.
  EXPECT_EQ(second.nameLookups, 1);

  fake.nameResult = E_FAIL;  // a passing failure is asked again
  EXPECT_THROW(client->Get(Member::Text), ComError);
  EXPECT_THROW(client->Get(Member::Text), ComError);
  // 1 from Value plus 2 from the two Text attempts: a general failure is not cached, so each
  // attempt asks again.
  EXPECT_EQ(fake.nameLookups, 3);
  fake.nameResult = DISP_E_UNKNOWNNAME;  // the name itself is unknown: asked once
  for (int i = 0; i < 2; ++i) {
    try {
      client->Get(Member::Zoom);
      ADD_FAILURE() << "no error";
    } catch (const ComError& e) {
      EXPECT_EQ(e.Error(), DISP_E_UNKNOWNNAME);
    }
  }
  // 3 plus 1: the first Zoom attempt asks, the second is refused from the remembered
  // DISP_E_UNKNOWNNAME without asking, yet still throws the same code.
  EXPECT_EQ(fake.nameLookups, 4);
}

// Query sends the IID that InterfaceId gives for the host interface and wraps whatever
// QueryInterface returns.
TEST(DispatchClientOverFake, QueryAsksForTheHostInterfaceIds) {
  FakeDispatch fake, range;
  auto client = DispatchClient::Attach(&fake);
  DispatchPtr out;
  // The fake answers only IUnknown and IDispatch and has no queryAnswer yet, so Query returns
  // E_NOINTERFACE and clears out.
  EXPECT_EQ(client->Query(HostInterface::Application, out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_TRUE(IsEqualIID(fake.lastQueried, platform::win32::InterfaceId(HostInterface::Application)));
  wchar_t text[64];
  // The interface ids are pinned to fixed registry-format strings so a change in the id table
  // fails here.
  StringFromGUID2(platform::win32::InterfaceId(HostInterface::Range), text, 64);
  EXPECT_STREQ(text, L"{00020846-0000-0000-C000-000000000046}");
  StringFromGUID2(platform::win32::InterfaceId(HostInterface::Application), text, 64);
  EXPECT_STREQ(text, L"{000208D5-0000-0000-C000-000000000046}");
  StringFromGUID2(platform::win32::InterfaceId(HostInterface::COMAddIn), text, 64);
  EXPECT_STREQ(text, L"{000C033A-0000-0000-C000-000000000046}");

  // From now on any IID other than IUnknown or IDispatch is answered with the range fake.
  fake.queryAnswer = &range;
  EXPECT_EQ(client->Query(HostInterface::Range, out), S_OK);
  ASSERT_NE(out, nullptr);
  // The returned object is a DispatchClient around exactly the pointer QueryInterface gave.
  EXPECT_EQ(static_cast<DispatchClient*>(out.get())->Interface(), &range);
  // 2 is range's own reference plus the one QueryInterface gave, which out took over without
  // adding another.
  EXPECT_EQ(range.refs, 2);
  out.reset();
  // Resetting out releases that single reference.
  EXPECT_EQ(range.refs, 1);
}

// The connector's object: asked for its own interface id, then called through that interface's
// slots with BSTRs that cross whole (an embedded zero, text beyond Latin-1) and are freed.
TEST(DispatchClientOverConnector, CallsTheConnectorsOwnSlots) {
  // The connector's interface id is pinned like the host ids.
  wchar_t text[64];
  StringFromGUID2(platform::win32::InterfaceId(HostInterface::ProjectWiseConnector), text, 64);
  EXPECT_STREQ(text, L"{4F0485EF-CBC0-4A33-8DE9-253CF76D5F64}");

  // Allocated with new because it is reference counted and freed by its last Release at the end of
  // the test.
  auto* connector = new face::ConnectorDouble();
  // Eleven UTF-16 units including an accented letter and an embedded zero, so the reference must
  // cross as a counted BSTR to compare equal.
  const std::u16string reference(u"pw://d\u00f6c\0/7", 11);
  connector->reference = reference;
  connector->status = 50000;
  {
    auto client = DispatchClient::Attach(connector);
    DispatchPtr out;
    // Query is expected to return an object that also implements the connector's own interface,
    // which dynamic_cast then reaches.
    ASSERT_EQ(client->Query(HostInterface::ProjectWiseConnector, out), S_OK);
    auto* asked = dynamic_cast<IProjectWiseConnector*>(out.get());
    ASSERT_NE(asked, nullptr);
    std::u16string got = u"before";
    std::int32_t status = 0;
    // LookupDocument writes the reference and status through its out parameters; the whole
    // eleven-unit string must arrive.
    EXPECT_EQ(asked->LookupDocument(got, status), S_OK);
    EXPECT_EQ(got, reference);
    EXPECT_EQ(status, 50000);
    EXPECT_EQ(asked->DocumentAction(u"pw://doc", 1013), S_OK);
    EXPECT_EQ(asked->SetTablePath(u""), S_OK);
    // The double logs each call in order, starting with the query; SetTablePath with empty text
    // shows as "path " with nothing after the space.
    EXPECT_EQ(connector->calls, (std::vector<std::u16string>{u"query", u"lookup", u"action pw://doc 1013", u"path "}));

    // Each failure is the caller's to see; a failed lookup leaves the answers alone.
    connector->lookupResult = E_FAIL;
    connector->actionResult = MakeHresult(0x80010108u);
    connector->pathResult = E_ACCESSDENIED;
    got = u"before";
    status = 3;
    // A failed lookup returns the connector's HRESULT and leaves got and status at the values they
    // had before.
    EXPECT_EQ(asked->LookupDocument(got, status), E_FAIL);
    EXPECT_EQ(got, u"before");
    EXPECT_EQ(status, 3);
    EXPECT_EQ(asked->DocumentAction(u"x", 1010), MakeHresult(0x80010108u));
    EXPECT_EQ(asked->SetTablePath(u"x"), E_ACCESSDENIED);

    // An object without the interface is no connector.
    connector->answersInterface = false;
    // With the interface switched off the query fails and out is reset to null, dropping the
    // earlier connector wrapper.
    EXPECT_EQ(client->Query(HostInterface::ProjectWiseConnector, out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
  }
  // Client and out are gone, so only the reference from new remains; the final Release frees the
  // double.
  EXPECT_EQ(connector->References(), 1);
  connector->Release();
}

// ---- the client against the stand-in's COM face -----------------------------------------------

// What one call gave: a value, or a failure with its code and description.
struct Outcome {
  // True when the call threw ComError; then error and description hold its code and text and value
  // is unused.
  bool failed = false;
  HRESULT error = S_OK;
  std::u16string description;
  Variant value;
};

// Reads one member as a property get, turning a ComError into an Outcome so both sides of a
// comparison can be judged the same way; other exceptions still propagate.
Outcome Call(const DispatchPtr& object, Member member, const std::vector<Variant>& args) {
  Outcome o;
  try {
    o.value = object->Invoke(member, DispKind::PropertyGet, args);
  } catch (const ComError& e) {
    o.failed = true;
    o.error = e.Error();
    o.description = e.Description();
  }
  return o;
}

// One member read with its arguments; children are read on the object that read returns, which
// gives a tree of reads.
struct Probe {
  Member member;
  std::vector<Variant> args = {};
  std::vector<Probe> children = {};  // read on the object the member returns
};

// Reads the same members on both objects and checks that the answers agree in type, value and
// failure; returns the number of reads compared.
int Compare(const DispatchPtr& direct, const DispatchPtr& remote, const std::vector<Probe>& probes, const std::string& path) {
  // Counts this level's reads plus every child read returned by the recursive calls.
  int reads = 0;
  for (const Probe& p : probes) {
    // Path used in failure messages, such as Application.ActiveSheet.Name.
    std::string where = path + "." + text::ToUtf8(host::MemberName(p.member));
    Outcome a = Call(direct, p.member, p.args), b = Call(remote, p.member, p.args);
    ++reads;
    EXPECT_EQ(a.failed, b.failed) << where;
    // When either side fails both must fail with the same code and description, and the children
    // are skipped since no object came back.
    if (a.failed || b.failed) {
      EXPECT_EQ(a.error, b.error) << where;
      EXPECT_EQ(a.description, b.description) << where;
      continue;
    }
    // Types are compared first; objects are then compared by nullness and by recursing into
    // children, other values by equality.
    EXPECT_EQ(a.value.Type(), b.value.Type()) << where;
    if (a.value.IsObject() && b.value.IsObject()) {
      DispatchPtr x = a.value.ToObject(), y = b.value.ToObject();
      EXPECT_EQ(x == nullptr, y == nullptr) << where;
      // Children are read only when both sides returned an object.
      if (x && y) reads += Compare(x, y, p.children, where);
    } else {
      // For strings the direct side's text is printed to make a mismatch readable.
      EXPECT_EQ(a.value, b.value) << where << ": " << text::ToUtf8(a.value.IsString() ? a.value.RawString() : u"");
    }
  }
  return reads;
}

// Reads made on each cell; when every object comes back a cell costs 91 reads: the Item read, 21
// plain reads, MergeArea 5, Font 11, Interior 5, Borders 41 and Characters 7.
std::vector<Probe> CellProbes() {
  std::vector<Probe> borders;
  // Eight border indices, each read for four members, giving 1 + 8 × 5 = 41 reads under Borders.
  for (int i = 5; i <= 12; ++i)
    borders.push_back({Member::Item, {Variant::Int(i)}, {{Member::LineStyle}, {Member::Weight}, {Member::Color}, {Member::ColorIndex}}});
  return {
      {Member::Address},
      {Member::Address, {Variant::Bool(false), Variant::Bool(false)}},
      {Member::Row}, {Member::Column}, {Member::Left}, {Member::Top}, {Member::Width}, {Member::Height},
      {Member::Text}, {Member::Value}, {Member::HasFormula}, {Member::Formula}, {Member::NumberFormat},
      {Member::Orientation}, {Member::IndentLevel}, {Member::WrapText}, {Member::HorizontalAlignment},
      {Member::VerticalAlignment}, {Member::Name}, {Member::FormatConditions}, {Member::Count},
      {Member::MergeArea, {}, {{Member::Address}, {Member::Count}, {Member::Width}, {Member::Height}}},
      {Member::Font, {}, {{Member::Name}, {Member::Size}, {Member::Bold}, {Member::Italic}, {Member::Underline},
                          {Member::Strikethrough}, {Member::Superscript}, {Member::Subscript}, {Member::Color}, {Member::ColorIndex}}},
      {Member::Interior, {}, {{Member::Color}, {Member::ColorIndex}, {Member::Pattern}, {Member::PatternColorIndex}}},
      {Member::Borders, {}, borders},
      {Member::Characters, {Variant::Int(1), Variant::Int(4)},
       {{Member::Text}, {Member::Count}, {Member::Font, {}, {{Member::Bold}, {Member::Italic}, {Member::Color}}}}},
  };
}

// Fixture with one workbook host seen two ways: direct_ in-process and remote_ through the COM
// face and the client.
class OverFace : public ::testing::Test {
 protected:
  // The client's type cache is cleared so each test's name lookups start from nothing.
  OverFace() { DispatchClient::ClearTypeCache(); }
  ~OverFace() override {
    // remote_ is released here because members are destroyed only after the destructor body, which
    // would be too late for the check below.
    remote_.reset();
    EXPECT_EQ(face::LiveObjects(), 0) << "a COM object of the face was not released";
  }
  // Declaration order matters: host_ must exist before direct_ and remote_ are built from it.
  std::shared_ptr<standin::HostApplication> host_ = testing::MakeStandInHost();
  DispatchPtr direct_ = host_->ApplicationObject();
  // Adopt takes over the reference ExposeApplication returns instead of adding one, so reset
  // leaves no live face object.
  DispatchPtr remote_ = DispatchClient::Adopt(face::ExposeApplication(host_));
};

TEST_F(OverFace, ReadsTheWorkbookExactlyAsTheStandInDoes) {
  // Application-level reads, including arguments that must fail on both sides alike, such as a
  // range name that does not exist.
  std::vector<Probe> application = {
      {Member::Version}, {Member::ScreenUpdating}, {Member::Evaluate, {Variant::String(u"1+1")}},
      {Member::ActiveWorkbook, {}, {{Member::Name}, {Member::Path}, {Member::FullName}, {Member::Colors, {Variant::Int(1)}},
                                    {Member::Colors, {Variant::Int(56)}}, {Member::Colors, {Variant::Int(57)}}}},
      {Member::ActiveWindow, {}, {{Member::Zoom}}},
      {Member::Selection, {}, {{Member::Address}, {Member::Count}, {Member::Areas, {}, {{Member::Count}}}}},
      {Member::ActiveSheet, {}, {
          {Member::Name},
          {Member::UsedRange, {}, {{Member::Address}, {Member::Rows, {}, {{Member::Count}}}, {Member::Columns, {}, {{Member::Count}}}}},
          {Member::PageSetup, {}, {{Member::PrintArea}, {Member::PrintGridlines}}},
          {Member::Range, {Variant::String(u"Prices")}, {{Member::Address}}},
          {Member::Range, {Variant::String(u"B2:C3"), Variant::Missing()}, {{Member::Address}}},
          {Member::Range, {Variant::String(u"no such name")}},
          {Member::NumberFormat},
      }},
  };
  // Each probe is read on both objects and compared.
  int reads = Compare(direct_, remote_, application, "Application");

  // The Cells collection of the active sheet, read as a 10 by 6 grid.
  DispatchPtr directCells = direct_->GetObject(Member::ActiveSheet)->GetObject(Member::Cells);
  DispatchPtr remoteCells = remote_->GetObject(Member::ActiveSheet)->GetObject(Member::Cells);
  const auto probes = CellProbes();
  for (int r = 1; r <= 10; ++r) {
    for (int c = 1; c <= 6; ++c) {
      std::vector<Variant> at = {Variant::Int(r), Variant::Int(c)};
      // Each cell is reached by Item(row, column) and then read with the full cell probe list.
      reads += Compare(directCells, remoteCells, {{Member::Item, at, probes}}, "Cells(" + std::to_string(r) + "," + std::to_string(c) + ")");
    }
  }
  // Up to 60 cells × 91 reads = 5460 plus the application reads, so a run that skipped many
  // children would fall below 5000.
  EXPECT_GT(reads, 5000);

  // The types the host gives cell values arrive as they left.
  auto value = [&](int r, int c) { return remoteCells->Get(Member::Item, {Variant::Int(r), Variant::Int(c)}).ToObject()->Get(Member::Value); };
  // Row 8 of the host's sheet holds a date, a currency, a boolean and an error; each must keep its
  // VARTYPE through the face.
  EXPECT_EQ(value(8, 1).Type(), VT_DATE);
  EXPECT_EQ(value(8, 2).Type(), VT_CY);
  EXPECT_EQ(value(8, 3), Variant::Bool(true));
  // The error value must arrive with its exact code, not as a general failure.
  EXPECT_EQ(value(8, 4), Variant::Error(MakeHresult(0x800A07D7u)));
  // An empty cell reads as VT_EMPTY, not as an empty string or zero.
  EXPECT_EQ(value(7, 6).Type(), VT_EMPTY);
}

// Faults are added to the host; the Range one is tied to "$B$3", so B3 fails while C3 reads
// normally.
TEST_F(OverFace, HostFailuresArriveWithCodeAndDescription) {
  host_->AddFault({u"Range", Member::Text, hr::XlBusy, u"Cell is being edited", u"$B$3"});
  host_->AddFault({u"Worksheet", Member::Name, E_FAIL, u"", u""});
  DispatchPtr cells = remote_->GetObject(Member::ActiveSheet)->GetObject(Member::Cells);
  // Item(3, 2) is row 3, column 2, the cell at $B$3.
  DispatchPtr b3 = cells->GetObject(Member::Item, {Variant::Int(3), Variant::Int(2)});
  try {
    b3->Get(Member::Text);
    ADD_FAILURE() << "no error";
  } catch (const ComError& e) {
    EXPECT_EQ(e.Error(), hr::XlBusy);
    EXPECT_EQ(e.Description(), u"Cell is being edited");
  }
  try {
    remote_->GetObject(Member::ActiveSheet)->Get(Member::Name);
    ADD_FAILURE() << "no error";
  } catch (const ComError& e) {
    EXPECT_EQ(e.Error(), E_FAIL);
    // An empty description on the host side must arrive as empty text.
    EXPECT_EQ(e.Description(), u"");
  }
  // C3 is not covered by the fault and gives its text.
  EXPECT_EQ(cells->GetObject(Member::Item, {Variant::Int(3), Variant::Int(3)})->Get(Member::Text), Variant::String(u"200"));
}

// Names are resolved once per class of object, both in the face and in the client, however many
// objects of that class are read.
TEST_F(OverFace, NamesAreResolvedOncePerClassOfObject) {
  DispatchPtr cells = remote_->GetObject(Member::ActiveSheet)->GetObject(Member::Cells);
  // Both counters are cumulative over the run, so only the difference across the loop is checked.
  auto faceBefore = face::NameLookups();
  auto clientBefore = DispatchClient::NameLookups();
  for (int r = 1; r <= 6; ++r)
    for (int c = 1; c <= 4; ++c) {
      // 24 cells, each read through Item, Value, Text, Font and Bold: 120 calls on five names.
      DispatchPtr cell = cells->GetObject(Member::Item, {Variant::Int(r), Variant::Int(c)});
      cell->Get(Member::Value);
      cell->Get(Member::Text);
      cell->GetObject(Member::Font)->Get(Member::Bold);
    }
  // Range.Item, Range.Value, Range.Text, Range.Font and Font.Bold: once each for 24 cells.
  EXPECT_EQ(face::NameLookups() - faceBefore, 5u);
  // The client also asks only five times, because with type information its cache is shared by
  // class, unlike the per-object tables of the fake.
  EXPECT_EQ(DispatchClient::NameLookups() - clientBefore, 5u);
}

TEST_F(OverFace, QueryAnswersTheExcelInterfacesOfTheObject) {
  DispatchPtr out;
  // The application object answers its own interface id but not the Range one.
  EXPECT_EQ(remote_->Query(HostInterface::Application, out), S_OK);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->Get(Member::Version), Variant::String(u"16.0"));
  EXPECT_EQ(remote_->Query(HostInterface::Range, out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);

  DispatchPtr selection = remote_->GetObject(Member::Selection);
  // A range selection answers the Range interface, and the answered object reads the same address.
  ASSERT_EQ(selection->Query(HostInterface::Range, out), S_OK);
  EXPECT_EQ(out->Get(Member::Address), Variant::String(u"$A$2:$D$6"));

  // With a shape selected, Selection returns an object that is no range.
  host_->selectionIsShape = true;
  DispatchPtr picture = remote_->GetObject(Member::Selection);
  EXPECT_EQ(picture->Query(HostInterface::Range, out), E_NOINTERFACE);

  // A worksheet answers for _Worksheet; an active chart sheet does not.
  ASSERT_EQ(remote_->GetObject(Member::ActiveSheet)->Query(HostInterface::Worksheet, out), S_OK);
  // The _Worksheet answer reads the same name as the sheet it came from.
  EXPECT_EQ(out->Get(Member::Name), remote_->GetObject(Member::ActiveSheet)->Get(Member::Name));
  model::Workbook& book = *host_->ActiveWorkbook();
  // A chart sheet is added and made active as the last sheet, so ActiveSheet now returns it.
  book.AddSheet(u"Chart1", model::SheetKind::Chart);
  book.activeSheet = book.SheetCount() - 1;
  DispatchPtr chart = remote_->GetObject(Member::ActiveSheet);
  EXPECT_EQ(chart->Get(Member::Name), Variant::String(u"Chart1"));
  // A chart sheet does not answer for _Worksheet, and out is cleared.
  EXPECT_EQ(chart->Query(HostInterface::Worksheet, out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
}

// Objects passed back as arguments reach the stand-in as its own objects.
TEST_F(OverFace, RangeObjectsPassedBackAreTheHostsOwn) {
  // Objects the client got from the face are passed back as arguments in the next call.
  DispatchPtr sheet = remote_->GetObject(Member::ActiveSheet);
  DispatchPtr from = sheet->GetObject(Member::Range, {Variant::String(u"B2")});
  DispatchPtr to = sheet->GetObject(Member::Range, {Variant::String(u"C4")});
  // Range(from, to) with two object arguments; the host can only compute $B$2:$C$4 if the face
  // turns them back into its own range objects.
  DispatchPtr block = sheet->GetObject(Member::Range, {Variant::Object(from), Variant::Object(to)});
  EXPECT_EQ(block->Get(Member::Address), Variant::String(u"$B$2:$C$4"));

  // Puts reach the host in order, as the screen-updating log shows.
  remote_->Put(Member::ScreenUpdating, Variant::Bool(false));
  remote_->Put(Member::ScreenUpdating, Variant::Bool(true));
  EXPECT_EQ(host_->screenUpdatingLog, (std::vector<bool>{false, true}));
}

// The face's own answers to what a late-binding caller can get wrong.
TEST_F(OverFace, InvokeRefusesMalformedCalls) {
  // The raw IDispatch is driven without the client, so each malformed call reaches the face
  // directly; its one reference is released at the end.
  IDispatch* app = face::ExposeApplication(host_);
  DISPID value = 0, upper = 0, unknown = 0;
  LPOLESTR valueName[] = {const_cast<LPOLESTR>(L"version")};
  LPOLESTR upperName[] = {const_cast<LPOLESTR>(L"VERSION")};
  LPOLESTR unknownName[] = {const_cast<LPOLESTR>(L"NoSuchMember")};
  // Name lookup ignores case: "version" and "VERSION" give the same id, the member's number plus
  // kDispIdBase.
  EXPECT_EQ(app->GetIDsOfNames(IID_NULL, valueName, 1, 0, &value), S_OK);
  EXPECT_EQ(app->GetIDsOfNames(IID_NULL, upperName, 1, 0, &upper), S_OK);
  EXPECT_EQ(value, upper);
  EXPECT_EQ(value, static_cast<DISPID>(Member::Version) + face::kDispIdBase);
  // An unknown name fails with DISP_E_UNKNOWNNAME and writes DISPID_UNKNOWN into the id.
  EXPECT_EQ(app->GetIDsOfNames(IID_NULL, unknownName, 1, 0, &unknown), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(unknown, DISPID_UNKNOWN);

  VARIANT arg;
  VariantInit(&arg);
  V_VT(&arg) = VT_BOOL;
  V_BOOL(&arg) = VARIANT_FALSE;
  DISPID put = DISPID_PROPERTYPUT;
  // Three argument sets: nothing, one value named DISPID_PROPERTYPUT, and the same value unnamed.
  DISPPARAMS none{nullptr, nullptr, 0, 0}, oneNamed{&arg, &put, 1, 1}, unnamed{&arg, nullptr, 1, 0};
  DISPID screen = static_cast<DISPID>(Member::ScreenUpdating) + face::kDispIdBase;
  struct Case { const char* name; DISPID id; WORD flags; DISPPARAMS* params; ::HRESULT expected; };
  // Ids outside the member range, a put without the named value and a get with a named argument
  // are each refused with their own code; a well-formed put succeeds.
  const Case cases[] = {
      {"DISPID_VALUE", DISPID_VALUE, DISPATCH_PROPERTYGET, &none, DISP_E_MEMBERNOTFOUND},
      {"past the last member", static_cast<DISPID>(Member::kCount) + face::kDispIdBase, DISPATCH_PROPERTYGET, &none, DISP_E_MEMBERNOTFOUND},
      {"put without the named value", screen, DISPATCH_PROPERTYPUT, &unnamed, DISP_E_PARAMNOTFOUND},
      {"named argument on a get", value, DISPATCH_PROPERTYGET, &oneNamed, DISP_E_NONAMEDARGS},
      {"put", screen, DISPATCH_PROPERTYPUT, &oneNamed, S_OK},
  };
  for (const Case& c : cases) {
    VARIANT result;
    VariantInit(&result);
    // result is initialised and cleared around each call so no value leaks between cases.
    EXPECT_EQ(app->Invoke(c.id, IID_NULL, 0, c.flags, c.params, &result, nullptr, nullptr), c.expected) << c.name;
    VariantClear(&result);
  }
  // A riid other than IID_NULL is refused with DISP_E_UNKNOWNINTERFACE.
  EXPECT_EQ(app->Invoke(value, IID_IDispatch, 0, DISPATCH_PROPERTYGET, &none, nullptr, nullptr, nullptr),
            DISP_E_UNKNOWNINTERFACE);

  // Without an EXCEPINFO the host's error code is the result itself.
  host_->AddFault({u"Application", Member::Version, hr::XlBusy, u"busy", u""});
  // With no EXCEPINFO to fill, Invoke returns the host's code itself instead of DISP_E_EXCEPTION.
  EXPECT_EQ(app->Invoke(value, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, nullptr, nullptr, nullptr), hr::XlBusy);
  // 0 shows the face object held no reference beyond the one ExposeApplication returned.
  EXPECT_EQ(app->Release(), 0u);
}

TEST_F(OverFace, ReferenceCountsFollowTheRules) {
  // The fixture's remote_ is already alive, so counts are measured against this baseline.
  long before = face::LiveObjects();
  IDispatch* app = face::ExposeApplication(host_);
  // Each ExposeApplication makes a new face object.
  EXPECT_EQ(face::LiveObjects(), before + 1);
  IDispatch* same = nullptr;
  // Querying for IDispatch returns the same pointer with one more reference.
  ASSERT_EQ(app->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&same)), S_OK);
  EXPECT_EQ(same, app);
  ITypeInfo* info = nullptr;
  // The type information is itself a face object, counted by LiveObjects.
  ASSERT_EQ(app->GetTypeInfo(0, 0, &info), S_OK);
  TYPEATTR* attr = nullptr;
  ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
  // The type describes the Application interface id.
  EXPECT_TRUE(IsEqualGUID(attr->guid, platform::win32::InterfaceId(HostInterface::Application)));
  info->ReleaseTypeAttr(attr);
  EXPECT_EQ(face::LiveObjects(), before + 2);
  // The type info held only the reference GetTypeInfo gave.
  EXPECT_EQ(info->Release(), 0u);
  // 1 left: the reference from ExposeApplication.
  EXPECT_EQ(same->Release(), 1u);
  EXPECT_EQ(face::Unwrap(app), direct_ == nullptr ? nullptr : face::Unwrap(app));
  // Unwrap reaches the host object behind the face.
  EXPECT_NE(face::Unwrap(app), nullptr);
  // The last reference frees the face object and the live count returns to the baseline.
  EXPECT_EQ(app->Release(), 0u);
  EXPECT_EQ(face::LiveObjects(), before);
}

// ---- drawing objects over the face: float32 geometry, booleans, type names ------------------

// A host object of the drawing kind: geometry as float32 (as the host gives it), booleans, and
// the type name an ActiveX control has. Keeps the arguments of the last call.
class DrawingObject final : public Dispatch {
 public:
  // An empty type name makes the face fall back to the class name, as the type-name test checks.
  explicit DrawingObject(std::optional<std::u16string> typeName) : typeName_(std::move(typeName)) {}
  // Arguments of the last Invoke of any member, replaced on every call.
  std::vector<Variant> received;

  // Answers a fixed value per member regardless of the arguments or call kind: float geometry as
  // VT_R4, booleans for Visible and Value.
  Variant Invoke(Member member, DispKind, std::span<const Variant> args) override {
    received.assign(args.begin(), args.end());
    switch (member) {
      case Member::Left: return Variant::OfType(VT_R4, 0.1f);
      case Member::Rotation: return Variant::OfType(VT_R4, -30.5f);
      case Member::Visible: return Variant::Bool(false);
      case Member::Value: return Variant::Bool(true);
      default: return Variant::Empty();
    }
  }
  // Never answers any interface, so Query always fails and clears out.
  HRESULT Query(HostInterface, DispatchPtr& out) override {
    out = nullptr;
    return E_NOINTERFACE;
  }
  std::optional<std::u16string> TypeName() override { return typeName_; }

 private:
  std::optional<std::u16string> typeName_;
};

TEST(DrawingOverFace, FloatAndBooleanValuesKeepTheirTypeBothWays) {
  auto object = std::make_shared<DrawingObject>(std::nullopt);
  {
    // Expose wraps a shared host object; Adopt takes over the reference it returns.
    auto remote = DispatchClient::Adopt(face::Expose(object));
    Variant left = remote->Get(Member::Left);
    EXPECT_EQ(left.Type(), VT_R4);
    EXPECT_EQ(left.RawReal(), static_cast<double>(0.1f));  // widened, not rounded to 0.1
    // -30.5 is exact in float, so the double comparison holds after widening.
    EXPECT_EQ(remote->Get(Member::Rotation), Variant::OfType(VT_R4, -30.5));
    EXPECT_EQ(remote->Get(Member::Visible), Variant::Bool(false));
    EXPECT_EQ(remote->Get(Member::Value), Variant::Bool(true));

    // 12.25 is exact in float; the put must arrive as a single VT_R4 value.
    remote->Put(Member::Rotation, Variant::OfType(VT_R4, 12.25));
    ASSERT_EQ(object->received.size(), 1u);
    EXPECT_EQ(object->received[0], Variant::OfType(VT_R4, 12.25));
    // Both boolean values are tried, so a put that always sent one truth value would fail.
    remote->Put(Member::Visible, Variant::Bool(true));
    EXPECT_EQ(object->received, std::vector<Variant>{Variant::Bool(true)});
    remote->Put(Member::Visible, Variant::Bool(false));
    EXPECT_EQ(object->received, std::vector<Variant>{Variant::Bool(false)});
  }
  // Once remote is gone no face object remains alive.
  EXPECT_EQ(face::LiveObjects(), 0);
}

// The client names an object by its type information: the face gives the object's own type
// name, so controls of one class tell themselves apart, and the class name otherwise.
TEST(DrawingOverFace, TypeNameComesFromTheTypeInformation) {
  // Cleared so the per-class name table starts empty for this test.
  DispatchClient::ClearTypeCache();
  {
    auto checkBox = DispatchClient::Adopt(face::Expose(std::make_shared<DrawingObject>(u"IMdcCheckBox")));
    auto optionButton = DispatchClient::Adopt(face::Expose(std::make_shared<DrawingObject>(u"IMdcOptionButton")));
    auto plain = DispatchClient::Adopt(face::Expose(std::make_shared<DrawingObject>(std::nullopt)));
    EXPECT_EQ(checkBox->TypeName(), std::optional<std::u16string>(u"IMdcCheckBox"));
    EXPECT_EQ(optionButton->TypeName(), std::optional<std::u16string>(u"IMdcOptionButton"));
    EXPECT_EQ(plain->TypeName(), std::optional<std::u16string>(u"Drawing"));  // the class, less "Object"
    // One class, one name table, whatever the type names say.
    auto before = DispatchClient::NameLookups();
    checkBox->Get(Member::Value);
    optionButton->Get(Member::Value);
    // One lookup for Value across both objects: the table is shared by class even though their
    // type names differ.
    EXPECT_EQ(DispatchClient::NameLookups() - before, 1u);

    auto host = testing::MakeStandInHost();
    auto application = DispatchClient::Adopt(face::ExposeApplication(host));
    // The application object reports the name of its own interface.
    EXPECT_EQ(application->TypeName(), std::optional<std::u16string>(u"_Application"));
  }
  EXPECT_EQ(face::LiveObjects(), 0);

  // An object without type information has no name.
  FakeDispatch fake;
  // GetTypeInfo on the fake returns E_NOTIMPL, so the name is empty; the temporary client is
  // already gone when refs is checked back at 1.
  EXPECT_EQ(DispatchClient::Attach(&fake)->TypeName(), std::nullopt);
  EXPECT_EQ(fake.refs, 1);
}

// The whole import, read through IDispatch, sends the companion what the direct import sends.
std::vector<std::string> ImportLines(bool throughCom) {
  // Registry root and formula map are reset so the direct and the COM run start from the same
  // state.
  platform::sim::SimPlatform sim;
  CRegistry::ResetRoot();
  ImageFormulaMap::Instance().ResetForTesting();
  std::vector<std::string> lines;
  // Every line the companion sends is collected in order.
  companion::ReferenceCompanion companion([&](const std::string& l) { lines.push_back(l); });
  EXPECT_TRUE(companion.Open());
  auto host = testing::MakeStandInHost();
  // The same host reached either through the face and the client or directly.
  DispatchPtr application = throughCom ? DispatchPtr(DispatchClient::Adopt(face::ExposeApplication(host)))
                                       : host->ApplicationObject();
  {
    // The add-in lives in its own scope so it is destroyed before the checks and the registry
    // reset below.
    CVellicorAddin addin;
    EXPECT_EQ(addin.OnConnection(application, nullptr), S_OK);
    // Both worksheets must import with result 0.
    EXPECT_EQ(addin.ImportWorksheet(0), 0);
    EXPECT_EQ(addin.ImportWorksheet(1), 0);
    addin.OnDisconnection();
  }
  // The import must not have shown any message through the simulated UI.
  EXPECT_TRUE(sim.ui.messages.empty());
  // Reset again so the next run or test does not see this run's registry.
  CRegistry::ResetRoot();
  return lines;
}

TEST(ImportOverFace, SendsWhatTheDirectImportSends) {
  std::vector<std::string> direct = ImportLines(false);
  std::vector<std::string> remote = ImportLines(true);
  // More than 40 lines, so agreement between the two runs is not trivially met by two short
  // outputs.
  EXPECT_GT(direct.size(), 40u);
  // Sizes are asserted first so the loop never indexes past the shorter list.
  ASSERT_EQ(direct.size(), remote.size());
  for (std::size_t i = 0; i < direct.size(); ++i) EXPECT_EQ(direct[i], remote[i]) << "line " << i;
  // Both runs are finished here, so no face object may still be alive.
  EXPECT_EQ(face::LiveObjects(), 0);
}

}  // namespace
}  // namespace vellicor
