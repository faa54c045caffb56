/*
 * Wraps host objects in COM IDispatch faces so that outside COM clients can call them by member
 * name. GetIDsOfNames maps a case-folded name to a host::Member number shifted by kDispIdBase.
 * Invoke removes the shift, converts the COM arguments into Variants, calls the inner object and
 * converts its result back. Object arguments that are faces are unwrapped to their inner objects,
 * and object results leave as new faces. GetTypeInfo answers with a minimal ITypeInfo carrying one
 * GUID and name per class, cached per C++ type, while two process-wide counters track live objects
 * and name lookups.
 */
#include "spreadsheet/com/ComFace.h"

#include <atomic>
#include <cstring>
#include <cxxabi.h>
#include <cstdlib>
#include <exception>
#include <map>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "addin/host/Members.h"
#include "base/text/Utf16.h"
#include "platform/win32/ComRef.h"
#include "platform/win32/ComVariant.h"
#include "platform/win32/DispatchClient.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32.h"

namespace vellicor::standin::com {

namespace {

using platform::win32::Bstr;
using platform::win32::ComExportable;
using platform::win32::ComRef;
using platform::win32::DispatchClient;
using platform::win32::ExcepInfo;

// Asked for by Unwrap: answered only by the face, with the face itself.
const GUID kIidFace = {0x6440f6b8, 0x8c9a, 0x417e, {0xb5, 0xd7, 0xfd, 0x12, 0x81, 0xf4, 0xb8, 0xb4}};

// Count of Face and TypeInfo objects alive: each constructor raises it and each destructor lowers
// it; LiveObjects reads it.
std::atomic<long> g_live{0};
// Counts the GetIDsOfNames calls that got past the argument checks; NameLookups reads it.
std::atomic<std::uint64_t> g_nameLookups{0};

// Members are numbered 0 to kCount-1, the only range Invoke accepts once kDispIdBase is removed.
constexpr std::size_t kMembers = static_cast<std::size_t>(host::Member::kCount);

// Member names folded to upper case, for the case-insensitive lookup of GetIDsOfNames.
const std::unordered_map<std::u16string, host::Member>& MemberIndex() {
  // Built on the first call; C++ makes the initialisation of a function-local static thread-safe,
  // and the map lives until the process ends.
  static const auto* index = [] {
    auto* m = new std::unordered_map<std::u16string, host::Member>();
    for (std::size_t i = 0; i < kMembers; ++i) {
      auto member = static_cast<host::Member>(i);
      // emplace keeps the first member when two names fold to the same upper-case key.
      m->emplace(text::ToUpper(host::MemberName(member)), member);
    }
    return m;
  }();
  return *index;
}

BSTR NewBstr(std::u16string_view s) {
  // Length-counted, so the view needs no terminating null; SysAllocStringLen returns nullptr when
  // it cannot allocate.
  return SysAllocStringLen(reinterpret_cast<const OLECHAR*>(s.data()), static_cast<UINT>(s.size()));
}

// What a type information says about one class of host object.
struct ClassInfo {
  GUID guid{};
  std::u16string name;
};

std::u16string ClassName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  // Falls back to the raw type name when demangling fails.
  std::string full = status == 0 && demangled ? demangled : type.name();
  // __cxa_demangle allocates with malloc, and free accepts the null it returns on failure.
  std::free(demangled);
  std::size_t colon = full.rfind("::");
  std::string name = colon == std::string::npos ? full : full.substr(colon + 2);
  // A name such as ChartObject becomes Chart; a name of exactly Object is kept whole, since only
  // names longer than six characters lose the suffix.
  if (name.size() > 6 && name.ends_with("Object")) name.resize(name.size() - 6);
  return text::FromUtf8(name);
}

// A GUID for a class without a published interface id: a hash of its name, so that it is the
// same in every process (version-5 style bits).
GUID NameGuid(std::u16string_view name) {
  // Two 64-bit xor-and-multiply hashes over the UTF-16 units, with different seeds; the second
  // also offsets each unit, so the two halves of the GUID do not repeat each other.
  std::uint64_t h1 = 0xcbf29ce484222325ull, h2 = 0x84222325cbf29ce4ull;
  for (char16_t c : name) {
    h1 = (h1 ^ c) * 0x100000001b3ull;
    h2 = (h2 ^ (c + 0x5bd1u)) * 0x100000001b3ull;
  }
  GUID g{};
  g.Data1 = static_cast<unsigned long>(h1 >> 32);
  g.Data2 = static_cast<unsigned short>(h1 >> 16);
  // Data1 takes bits 32 to 63 of h1, Data2 bits 16 to 31, and Data3 the low 12 bits under a
  // version nibble of 5.
  g.Data3 = static_cast<unsigned short>((h1 & 0x0FFF) | 0x5000);
  // Data4[i] takes byte i of h2, lowest byte first.
  for (int i = 0; i < 8; ++i) g.Data4[i] = static_cast<unsigned char>(h2 >> (8 * i));
  // Forces the top two bits of Data4[0] to binary 10, the variant field.
  g.Data4[0] = static_cast<unsigned char>((g.Data4[0] & 0x3F) | 0x80);
  return g;
}

const ClassInfo& InfoOf(Dispatch& object) {
  static std::mutex mutex;
  static std::map<std::type_index, ClassInfo> classes;
  // The cache is keyed by dynamic type and guarded by a mutex, so each class is probed once; the
  // returned reference stays valid because std::map never moves its nodes.
  std::lock_guard<std::mutex> lock(mutex);
  auto [it, inserted] = classes.try_emplace(std::type_index(typeid(object)));
  if (inserted) {
    DispatchPtr probe;
    // The first interface the object answers wins, in the order application, worksheet, range.
    if (object.Query(HostInterface::Application, probe) == S_OK) {
      it->second = {platform::win32::InterfaceId(HostInterface::Application), u"_Application"};
    } else if (object.Query(HostInterface::Worksheet, probe) == S_OK) {
      it->second = {platform::win32::InterfaceId(HostInterface::Worksheet), u"_Worksheet"};
    } else if (object.Query(HostInterface::Range, probe) == S_OK) {
      it->second = {platform::win32::InterfaceId(HostInterface::Range), u"Range"};
    } else {
      // None of the three: the demangled class name and a GUID hashed from it.
      std::u16string name = ClassName(typeid(object));
      it->second = {NameGuid(name), name};
    }
  }
  return it->second;
}

// The type information of one class: its GUID and name, nothing else.
class TypeInfo final : public ITypeInfo {
 public:
  // Copies the class info, so it does not depend on the caller's ClassInfo living on.
  explicit TypeInfo(const ClassInfo& info) : info_(info) { ++g_live; }
  ~TypeInfo() { --g_live; }

  ::HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_ITypeInfo)) {
      *out = static_cast<ITypeInfo*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG n = --refs_;
    if (n == 0) delete this;
    return n;
  }

  ::HRESULT STDMETHODCALLTYPE GetTypeAttr(TYPEATTR** out) override {
    if (!out) return E_POINTER;
    // Taken from the COM task allocator to match the CoTaskMemFree in ReleaseTypeAttr.
    auto* attr = static_cast<TYPEATTR*>(CoTaskMemAlloc(sizeof(TYPEATTR)));
    if (!attr) return E_OUTOFMEMORY;
    // Zeroed so that every field not set below, the member counts among them, reads zero.
    std::memset(attr, 0, sizeof *attr);
    attr->guid = info_.guid;
    attr->memidConstructor = MEMBERID_NIL;
    attr->memidDestructor = MEMBERID_NIL;
    attr->cbSizeInstance = sizeof(void*);
    attr->typekind = TKIND_DISPATCH;
    attr->cbAlignment = sizeof(void*);
    attr->wTypeFlags = TYPEFLAG_FDISPATCHABLE;
    *out = attr;
    return S_OK;
  }
  void STDMETHODCALLTYPE ReleaseTypeAttr(TYPEATTR* attr) override { CoTaskMemFree(attr); }
  ::HRESULT STDMETHODCALLTYPE GetDocumentation(MEMBERID id, BSTR* name, BSTR* doc, DWORD* context,
                                               BSTR* helpFile) override {
    // Only the type itself has documentation; any member id fails.
    if (id != MEMBERID_NIL) return TYPE_E_ELEMENTNOTFOUND;
    if (name) *name = NewBstr(info_.name);
    if (doc) *doc = nullptr;
    if (context) *context = 0;
    if (helpFile) *helpFile = nullptr;
    return S_OK;
  }

  ::HRESULT STDMETHODCALLTYPE GetTypeComp(ITypeComp**) override { return E_NOTIMPL; }
  ::HRESULT STDMETHODCALLTYPE GetFuncDesc(UINT, FUNCDESC**) override { return E_NOTIMPL; }
  ::HRESULT STDMETHODCALLTYPE GetVarDesc(UINT, VARDESC**) override { return E_NOTIMPL; }
  ::HRESULT STDMETHODCALLTYPE GetNames(MEMBERID, BSTR*, UINT, UINT*) override { return E_NOTIMPL; }
  ::HRESULT STDMETHODCALLTYPE GetRefTypeOfImplType(UINT, HREFTYPE*) override { return E_NOTIMPL; }
  ::HRESULT STDMETHODCALLTYPE GetImplTypeFlags(UINT, INT*) override { return E_NOTIMPL; }
  ::HRESULT STDMETHODCALLTYPE GetIDsOfNames(LPOLESTR*, UINT, MEMBERID*) override { return E_NOTIMPL; }
  ::HRESULT STDMETHODCALLTYPE Invoke(PVOID, MEMBERID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
  ::HRESULT STDMETHODCALLTYPE GetDllEntry(MEMBERID, INVOKEKIND, BSTR*, BSTR*, WORD*) override { return E_NOTIMPL; }
  ::HRESULT STDMETHODCALLTYPE GetRefTypeInfo(HREFTYPE, ITypeInfo**) override { return E_NOTIMPL; }
  ::HRESULT STDMETHODCALLTYPE AddressOfMember(MEMBERID, INVOKEKIND, PVOID*) override { return E_NOTIMPL; }
  ::HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown*, REFIID, PVOID*) override { return E_NOTIMPL; }
  ::HRESULT STDMETHODCALLTYPE GetMops(MEMBERID, BSTR*) override { return E_NOTIMPL; }
  ::HRESULT STDMETHODCALLTYPE GetContainingTypeLib(ITypeLib**, UINT*) override { return E_NOTIMPL; }
  // Nothing to free: GetFuncDesc and GetVarDesc never hand out a descriptor.
  void STDMETHODCALLTYPE ReleaseFuncDesc(FUNCDESC*) override {}
  void STDMETHODCALLTYPE ReleaseVarDesc(VARDESC*) override {}

 private:
  // Starts at one for the creator's reference; Release deletes the object when the count reaches
  // zero.
  std::atomic<ULONG> refs_{1};
  ClassInfo info_;
};

// The COM view of one host object; it holds the inner object until its last reference is released.
class Face final : public IDispatch {
 public:
  explicit Face(DispatchPtr inner) : inner_(std::move(inner)) { ++g_live; }
  ~Face() { --g_live; }

  const DispatchPtr& Inner() const { return inner_; }

  ::HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // kIidFace lets Unwrap recognise a face and reach its inner object.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, kIidFace)) {
      *out = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    for (HostInterface kind : {HostInterface::Application, HostInterface::Worksheet, HostInterface::Range, HostInterface::COMAddIn}) {
      if (!IsEqualIID(riid, platform::win32::InterfaceId(kind))) continue;
      try {
        DispatchPtr answer;
        if (inner_->Query(kind, answer) != S_OK || !answer) return E_NOINTERFACE;
        // The inner object answering with itself reuses this face; any other answer gets a new
        // face that carries its own reference.
        if (answer == inner_) {
          AddRef();
          *out = static_cast<IDispatch*>(this);
        } else {
          *out = Expose(std::move(answer));
        }
        return S_OK;
      } catch (...) {
        return E_NOINTERFACE;
      }
    }
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG n = --refs_;
    if (n == 0) delete this;
    return n;
  }

  ::HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 1;
    return S_OK;
  }
  ::HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    try {
      // The class's GUID, so that clients share their name cache per class; the object's own
      // type name where it has one (the controls of one class differ by it).
      ClassInfo info = InfoOf(*inner_);
      // The object's own type name replaces the class name, while the GUID stays the class's.
      if (auto name = inner_->TypeName()) info.name = std::move(*name);
      *out = new TypeInfo(info);
      return S_OK;
    } catch (...) {
      return E_OUTOFMEMORY;
    }
  }

  ::HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    // Nothing to look up.
    if (count == 0) return S_OK;
    if (!names || !ids) return E_POINTER;
    ++g_nameLookups;
    ::HRESULT hr = S_OK;
    try {
      const auto& index = MemberIndex();
      // "name" and "NAME" both fold to NAME and find the same member; a null first name counts as
      // unknown.
      auto it = names[0] ? index.find(text::ToUpper(platform::win32::FromWide(names[0]))) : index.end();
      if (it == index.end()) {
        ids[0] = DISPID_UNKNOWN;
        hr = DISP_E_UNKNOWNNAME;
      } else {
        // Ids are member numbers shifted by kDispIdBase; Invoke subtracts the shift again.
        ids[0] = static_cast<DISPID>(it->second) + kDispIdBase;
      }
    } catch (...) {
      return E_OUTOFMEMORY;
    }
    // Named parameters are not supported: their names are unknown.
    for (UINT i = 1; i < count; ++i) {
      // Each extra name is marked unknown even when the member was found, so the call then returns
      // DISP_E_UNKNOWNNAME.
      ids[i] = DISPID_UNKNOWN;
      hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
  }

  ::HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* exception, UINT* argumentError) override {
    if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    // Done in 64 bits so that no DISPID can wrap into range; any id below kDispIdBase gives a
    // negative number and is rejected.
    std::int64_t number = static_cast<std::int64_t>(id) - kDispIdBase;
    if (number < 0 || number >= static_cast<std::int64_t>(kMembers)) return DISP_E_MEMBERNOTFOUND;
    auto member = static_cast<host::Member>(number);

    DISPPARAMS none{nullptr, nullptr, 0, 0};
    // A null DISPPARAMS is treated as a call with no arguments.
    if (!params) params = &none;
    if (params->cArgs > 0 && !params->rgvarg) return E_INVALIDARG;
    DispKind kind;
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
      // A put needs exactly one named argument, DISPID_PROPERTYPUT, and at least the value itself.
      if (params->cNamedArgs != 1 || !params->rgdispidNamedArgs ||
          params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT || params->cArgs < 1)
        return DISP_E_PARAMNOTFOUND;
      kind = DispKind::PropertyPut;
    } else if (params->cNamedArgs != 0) {
      return DISP_E_NONAMEDARGS;
    } else if (flags & DISPATCH_PROPERTYGET) {
      kind = DispKind::PropertyGet;
    } else if (flags & DISPATCH_METHOD) {
      kind = DispKind::Method;
    } else {
      return E_INVALIDARG;
    }

    // rgvarg holds the arguments last first; for a put the value, rgvarg[0], is the last.
    std::vector<Variant> args;
    const UINT n = params->cArgs;
    try {
      args.reserve(n);
      for (UINT i = 0; i < n; ++i) {
        try {
          // Reverses rgvarg into call order: with n = 3, args[0] comes from rgvarg[2] and args[2]
          // from rgvarg[0], so a put's value ends up last.
          args.push_back(platform::win32::FromComVariant(params->rgvarg[n - 1 - i], &ImportArgument));
        } catch (const ComError&) {
          // Reports the failing position in rgvarg's own order, the order DISPPARAMS uses.
          if (argumentError) *argumentError = n - 1 - i;
          return DISP_E_TYPEMISMATCH;
        }
      }
      Variant value = inner_->Invoke(member, kind, args);
      if (result) {
        // Cleared first, so nothing the caller left in it is read as an old value.
        VariantInit(result);
        platform::win32::ToComVariant(value, *result, &ExportResult);
      }
      return S_OK;
    } catch (const ComError& e) {
      // ComError keeps its own code and description; other exceptions become E_FAIL with their
      // message, or E_UNEXPECTED.
      return Raise(exception, e.Error(), e.Description());
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    } catch (const std::exception& e) {
      return Raise(exception, E_FAIL, text::FromUtf8(e.what()));
    } catch (...) {
      return Raise(exception, E_UNEXPECTED, u"");
    }
  }

 private:
  // The caller's EXCEPINFO receives the strings only once both exist, and owns them from then on.
  static ::HRESULT Raise(EXCEPINFO* exception, HRESULT code, const std::u16string& description) {
    if (!exception) return code;
    std::memset(exception, 0, sizeof *exception);
    try {
      ExcepInfo info;
      info->bstrSource = Bstr(u"Vellicor stand-in host").Detach();
      if (!description.empty()) info->bstrDescription = Bstr(description).Detach();
      info->scode = code;
      *exception = info.Detach();
      return DISP_E_EXCEPTION;
    } catch (const ComError&) {  // no memory for the strings: the code alone
      exception->scode = code;
      return DISP_E_EXCEPTION;
    }
  }

  // An object argument: one of our faces gives back its host object (the stand-in compares
  // ranges by their objects); any other IDispatch is reached through a client.
  static DispatchPtr ImportArgument(IDispatch* object) {
    // A face gives back the very object it wraps, so inner code receives the same object it handed
    // out.
    if (DispatchPtr inner = Unwrap(object)) return inner;
    return DispatchClient::Attach(object);
  }

  static IDispatch* ExportResult(const DispatchPtr& object) {
    // An object that can make its own COM reference is handed over as that reference; any other
    // object gets a new face, so two exports of one object give two distinct faces.
    if (auto* exportable = dynamic_cast<ComExportable*>(object.get())) return exportable->NewComReference();
    return Expose(object);
  }

  std::atomic<ULONG> refs_{1};
  DispatchPtr inner_;
};

}  // namespace

// A new face on every call, with one reference owned by the caller; a null object gives nullptr.
IDispatch* Expose(DispatchPtr object) {
  if (!object) return nullptr;
  return new Face(std::move(object));
}

IDispatch* ExposeApplication(const std::shared_ptr<HostApplication>& host) {
  return host ? Expose(host->ApplicationObject()) : nullptr;
}

DispatchPtr Unwrap(IDispatch* object) {
  if (!object) return nullptr;
  ComRef<IDispatch> face;
  // Only a Face answers kIidFace, so the static_cast is exact; the ComRef releases the extra
  // reference the query added, while the returned pointer keeps the inner object.
  if (FAILED(object->QueryInterface(kIidFace, face.OutVoid())) || !face) return nullptr;
  return static_cast<Face*>(face.Get())->Inner();
}

long LiveObjects() { return g_live.load(); }
std::uint64_t NameLookups() { return g_nameLookups.load(); }

}  // namespace vellicor::standin::com
