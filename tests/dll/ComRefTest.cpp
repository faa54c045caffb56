// The Windows layer's owners of COM references and strings: each reference is released exactly
// once whichever way it leaves (adopt, share, copy, move, reset, out-parameter, detach), and
// BSTRs and EXCEPINFO strings reach the system's free. Frees are seen through a malloc spy with
// the BSTR cache turned off, so every SysFreeString is a CoTaskMemFree.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "base/com/ComError.h"
#include "platform/win32/DispatchClient.h"
#include "DllTestSupport.h"

namespace vellicor::dlltest {
namespace {

// An object on the test's stack that counts the calls of its IUnknown.
struct Counted : IDispatch {
  int addRefs = 0, releases = 0;
  std::function<void()> onRelease;
  LONG Held() const { return addRefs - releases; }

  ::HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    *out = nullptr;
    if (!IsEqualIID(riid, ::IID_IUnknown) && !IsEqualIID(riid, ::IID_IDispatch)) return E_NOINTERFACE;
    AddRef();
    *out = static_cast<IDispatch*>(this);
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++addRefs - releases); }
  ULONG STDMETHODCALLTYPE Release() override {
    ++releases;
    if (onRelease) onRelease();
    return static_cast<ULONG>(addRefs - releases);
  }
  ::HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  ::HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** out) override {
    *out = nullptr;
    return E_NOTIMPL;
  }
  ::HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID* ids) override {
    *ids = 7;
    return S_OK;
  }
  // Answers `invokeResult`, filling the caller's EXCEPINFO with three new strings.
  ::HRESULT invokeResult = DISP_E_EXCEPTION;
  std::vector<BSTR> handedOut;
  ::HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO* e, UINT*) override {
    e->scode = E_ABORT;
    e->bstrSource = SysAllocString(L"source");
    e->bstrDescription = SysAllocString(L"what went wrong");
    e->bstrHelpFile = SysAllocString(L"help.chm");
    handedOut = {e->bstrSource, e->bstrDescription, e->bstrHelpFile};
    return invokeResult;
  }
};

TEST(ComRef, AdoptShareCopyAndMoveReleaseOnce) {
  Counted object;
  {
    ComRef<IDispatch> adopted(&object);  // the creator's reference, taken over
    EXPECT_EQ(object.addRefs, 0);
    ComRef<IDispatch> copy = adopted;
    EXPECT_EQ(object.Held(), 1);
    ComRef<IDispatch> moved = std::move(copy);
    EXPECT_FALSE(copy);
    EXPECT_EQ(moved.Get(), &object);
    EXPECT_EQ(object.Held(), 1);
    ComRef<IUnknown> base = moved;  // to a base interface
    EXPECT_EQ(object.Held(), 2);
    ComRef<IUnknown> baseMoved = std::move(moved);
    EXPECT_EQ(object.Held(), 2);
    EXPECT_FALSE(moved);
  }
  EXPECT_EQ(object.addRefs, 2);
  EXPECT_EQ(object.releases, 3);  // every reference the owners held, adopted one included

  Counted other;
  {
    auto shared = ComRef<IDispatch>::Share(&other);
    EXPECT_EQ(other.addRefs, 1);
    ComRef<IDispatch> target = ComRef<IDispatch>::Share(&object);
    target = shared;  // the old target goes once, the new one is shared
    EXPECT_EQ(object.addRefs, 3);
    EXPECT_EQ(object.releases, 4);
    EXPECT_EQ(other.Held(), 2);
    target = target;
    EXPECT_EQ(other.Held(), 2);
    target = std::move(shared);
    EXPECT_EQ(other.Held(), 1);
    target = nullptr;
    EXPECT_EQ(other.Held(), 0);
    EXPECT_FALSE(ComRef<IDispatch>::Share(nullptr));
  }
  EXPECT_EQ(other.Held(), 0);
  EXPECT_EQ(object.releases, 4);
}

TEST(ComRef, ResetOutAndDetach) {
  Counted first, second;
  ComRef<IDispatch> ref = ComRef<IDispatch>::Share(&first);
  // The owner is already empty when the release runs: a release that reaches it again finds
  // nothing to release twice.
  IDispatch* seenDuringRelease = &first;
  first.onRelease = [&] { seenDuringRelease = ref.Get(); };
  ref.Reset();
  EXPECT_EQ(seenDuringRelease, nullptr);
  EXPECT_EQ(first.Held(), 0);
  first.onRelease = nullptr;

  // Out lets go of what was held, then takes what the callee hands over.
  ref = ComRef<IDispatch>::Share(&first);
  ASSERT_EQ(second.QueryInterface(::IID_IDispatch, ref.OutVoid()), S_OK);
  EXPECT_EQ(first.Held(), 0);
  EXPECT_EQ(second.Held(), 1);
  EXPECT_EQ(ref.Get(), &second);
  *ref.Out() = ComRef<IDispatch>::Share(&first).Detach();
  EXPECT_EQ(second.Held(), 0);
  EXPECT_EQ(first.Held(), 1);

  IDispatch* detached = ref.Detach();
  EXPECT_FALSE(ref);
  EXPECT_EQ(first.Held(), 1);  // the caller's now
  ref.Reset(detached);
  EXPECT_EQ(first.Held(), 1);
  ref.Reset();
  EXPECT_EQ(first.Held(), 0);
  EXPECT_EQ(first.releases, 3);
  EXPECT_EQ(second.releases, 1);
}

// Records CoTaskMemFree's blocks.
class FreeSpy final : public IMallocSpy {
 public:
  std::vector<void*> freed;

  // How many freed blocks hold `s` (a BSTR starts a few bytes into its block).
  int TimesFreed(BSTR s) const {
    int n = 0;
    for (void* block : freed) {
      auto* start = static_cast<char*>(block);
      auto* text = reinterpret_cast<char*>(s);
      if (start < text && text - start <= 16) ++n;
    }
    return n;
  }

  ::HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (IsEqualIID(riid, ::IID_IUnknown) || IsEqualIID(riid, IID_IMallocSpy)) {
      *out = static_cast<IMallocSpy*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  SIZE_T STDMETHODCALLTYPE PreAlloc(SIZE_T size) override { return size; }
  void* STDMETHODCALLTYPE PostAlloc(void* block) override { return block; }
  void* STDMETHODCALLTYPE PreFree(void* block, BOOL) override {
    if (block) freed.push_back(block);
    return block;
  }
  void STDMETHODCALLTYPE PostFree(BOOL) override {}
  SIZE_T STDMETHODCALLTYPE PreRealloc(void* block, SIZE_T size, void** newBlock, BOOL) override {
    *newBlock = block;
    return size;
  }
  void* STDMETHODCALLTYPE PostRealloc(void* block, BOOL) override { return block; }
  void* STDMETHODCALLTYPE PreGetSize(void* block, BOOL) override { return block; }
  SIZE_T STDMETHODCALLTYPE PostGetSize(SIZE_T size, BOOL) override { return size; }
  void* STDMETHODCALLTYPE PreDidAlloc(void* block, BOOL) override { return block; }
  int STDMETHODCALLTYPE PostDidAlloc(void*, BOOL, int actual) override { return actual; }
  void STDMETHODCALLTYPE PreHeapMinimize() override {}
  void STDMETHODCALLTYPE PostHeapMinimize() override {}
};

class ComStrings : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Without the cache a freed BSTR goes straight back to the task allocator.
    using NoCache = void(WINAPI*)();
    auto setNoCache = reinterpret_cast<NoCache>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"oleaut32.dll"), "SetOaNoCache")));
    ASSERT_NE(setNoCache, nullptr);
    setNoCache();
  }
  void SetUp() override {
    spy_.freed.clear();
    ASSERT_EQ(CoRegisterMallocSpy(&spy_), S_OK);
  }
  void TearDown() override { CoRevokeMallocSpy(); }  // the spy outlives any block still out

  static inline FreeSpy spy_;
};

TEST_F(ComStrings, BstrFreesWhatItHoldsOnce) {
  BSTR held = nullptr, replaced = nullptr, detached = nullptr;
  {
    Bstr text(u"left behind");
    held = text.Get();
    EXPECT_EQ(text.Text(), u"left behind");
    EXPECT_EQ(text.Length(), 11u);
    Bstr moved = std::move(text);
    EXPECT_FALSE(text);
    EXPECT_EQ(moved.Get(), held);

    Bstr out(u"replaced by the callee");
    replaced = out.Get();
    *out.Out() = SysAllocString(L"from the callee");
    EXPECT_EQ(spy_.TimesFreed(replaced), 1);
    EXPECT_EQ(out.Text(), u"from the callee");

    Bstr given(u"given away");
    detached = given.Detach();
    EXPECT_FALSE(given);
    spy_.freed.clear();  // freed blocks may be handed out again: count from here
  }
  EXPECT_EQ(spy_.TimesFreed(held), 1);
  EXPECT_EQ(spy_.freed.size(), 2u);  // `moved` and `out`, nothing else
  EXPECT_EQ(spy_.TimesFreed(detached), 0);
  EXPECT_EQ(SysStringLen(detached), 10u);  // still the caller's, whole
  SysFreeString(detached);
  EXPECT_EQ(spy_.TimesFreed(detached), 1);
  EXPECT_EQ(Bstr().Text(), u"");
}

TEST_F(ComStrings, ExcepInfoFreesItsThreeStrings) {
  Counted object;
  std::vector<BSTR> strings;
  {
    ExcepInfo info;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    EXPECT_EQ(object.Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, info.Out(), nullptr), DISP_E_EXCEPTION);
    strings = object.handedOut;
    EXPECT_EQ(info.Source(), u"source");
    EXPECT_EQ(info.Description(), u"what went wrong");
    // Asking again clears the first answer.
    EXPECT_EQ(info.Out()->bstrSource, nullptr);
    for (BSTR s : strings) EXPECT_EQ(spy_.TimesFreed(s), 1);
    EXPECT_EQ(object.Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, info.Out(), nullptr), DISP_E_EXCEPTION);
    strings = object.handedOut;
    spy_.freed.clear();

    // Moved to another owner, they are freed by that one only.
    ExcepInfo moved = std::move(info);
    EXPECT_EQ(info->bstrDescription, nullptr);
    EXPECT_EQ(moved->scode, E_ABORT);
  }
  for (BSTR s : strings) EXPECT_EQ(spy_.TimesFreed(s), 1);

  // Detach hands the strings over whole.
  ExcepInfo info;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  object.Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, info.Out(), nullptr);
  spy_.freed.clear();
  EXCEPINFO raw = info.Detach();
  info.Clear();
  EXPECT_EQ(spy_.TimesFreed(raw.bstrSource), 0);
  EXPECT_EQ(SysStringLen(raw.bstrDescription), 15u);
  SysFreeString(raw.bstrSource);
  SysFreeString(raw.bstrDescription);
  SysFreeString(raw.bstrHelpFile);
}

TEST_F(ComStrings, DeferredFillInRunsOnce) {
  static int fills = 0;
  fills = 0;
  ExcepInfo info;
  info->pfnDeferredFillIn = [](EXCEPINFO* e) -> ::HRESULT {
    ++fills;
    e->bstrDescription = SysAllocString(L"filled later");
    return S_OK;
  };
  info.FillIn();
  info.FillIn();
  EXPECT_EQ(fills, 1);
  BSTR description = info->bstrDescription;
  EXPECT_EQ(info.Description(), u"filled later");
  info.Clear();
  EXPECT_EQ(spy_.TimesFreed(description), 1);
  EXPECT_EQ(info->bstrDescription, nullptr);
}

// The host client frees a host's exception strings on both failure paths: the exception it
// reports, and a failure that came with strings though it is no DISP_E_EXCEPTION.
TEST_F(ComStrings, HostClientFreesTheHostsExceptionStrings) {
  Counted object;
  for (::HRESULT answer : {static_cast<::HRESULT>(DISP_E_EXCEPTION), static_cast<::HRESULT>(E_FAIL)}) {
    object.invokeResult = answer;
    auto client = platform::win32::DispatchClient::Attach(&object);
    object.handedOut.clear();
    spy_.freed.clear();
    try {
      client->Get(host::Member::Value);
      ADD_FAILURE() << "no error";
    } catch (const ComError& e) {
      if (answer == DISP_E_EXCEPTION) {
        EXPECT_EQ(e.Error(), static_cast<HRESULT>(E_ABORT));
        EXPECT_EQ(e.Description(), u"what went wrong");
      } else {
        EXPECT_EQ(e.Error(), static_cast<HRESULT>(E_FAIL));
      }
    }
    ASSERT_EQ(object.handedOut.size(), 3u);
    for (BSTR s : object.handedOut) EXPECT_EQ(spy_.TimesFreed(s), 1) << std::hex << answer;
    client.reset();
    EXPECT_EQ(object.Held(), 0);
  }
}

}  // namespace
}  // namespace vellicor::dlltest
