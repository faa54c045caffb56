/*
 * Reaches a host object over IDispatch by late binding. Member DISPIDs live in a Table of atomic
 * slots, one per host::Member, shared through a global map by every object whose type information
 * has the same GUID. A client fetches its table once under the map's mutex (Ids) and afterwards
 * reads and writes slots without the lock. Invoke resolves the id through DispId, reverses the
 * arguments into VARIANTs, calls IDispatch::Invoke and turns the result back into a Variant or the
 * failure into a ComError; objects in results are wrapped through Attach. Query maps a
 * HostInterface to its interface id and wraps the answer, as a ConnectorClient for the connector.
 */
#include "platform/win32/DispatchClient.h"

#include <array>
#include <atomic>
#include <climits>
#include <cstring>
#include <map>
#include <mutex>

#include "addin/host/Members.h"
#include "platform/win32/ComRef.h"
#include "platform/win32/ComVariant.h"
#include "platform/win32/ConnectorClient.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32.h"

namespace vellicor::platform::win32 {

namespace {

// The framework's dispatch drivers pass the neutral locale; member names are the same in all.
constexpr LCID kLcid = 0;
// Marks an id slot not yet looked up; a resolved id equal to this value would be looked up again
// on every call.
constexpr std::int32_t kUnresolved = INT32_MIN;
constexpr std::size_t kMembers = static_cast<std::size_t>(host::Member::kCount);

const GUID kIidApplication = {0x000208D5, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const GUID kIidWorksheet = {0x000208D8, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const GUID kIidRange = {0x00020846, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const GUID kIidComAddIn = {0x000C033A, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Byte-wise comparison gives the map a consistent strict order over GUIDs; it is not an ordering
// by field values.
struct GuidLess {
  bool operator()(const GUID& a, const GUID& b) const { return std::memcmp(&a, &b, sizeof(GUID)) < 0; }
};

std::atomic<std::uint64_t> g_nameLookups{0};

DispatchPtr ImportObject(IDispatch* object) { return DispatchClient::Attach(object); }

// A failure of the name itself is a property of the type; anything else (a busy host) may pass.
bool Permanent(HRESULT hr) { return hr == DISP_E_UNKNOWNNAME || hr == DISP_E_MEMBERNOTFOUND; }

// The strings stay with `info`, which frees them however this ends.
[[noreturn]] void ThrowException(ExcepInfo& info) {
  info.FillIn();
  throw ComError(ExceptionCode(info.Get()), info.Description());
}

}  // namespace

// Slots are atomic because clients of one type share them; two clients racing on a slot may both
// call GetIDsOfNames, and the later store wins.
struct DispatchClient::Table {
  std::array<std::atomic<std::int32_t>, kMembers> id;
  std::array<std::atomic<HRESULT>, kMembers> failure;
  Table() {
    for (auto& i : id) i.store(kUnresolved, std::memory_order_relaxed);
    for (auto& f : failure) f.store(S_OK, std::memory_order_relaxed);
  }
};

namespace {
std::mutex g_tablesMutex;
std::map<GUID, std::shared_ptr<DispatchClient::Table>, GuidLess> g_tables;
}  // namespace

std::shared_ptr<DispatchClient> DispatchClient::Attach(IDispatch* object) {
  auto shared = ComRef<IDispatch>::Share(object);
  if (!shared) return nullptr;
  return std::shared_ptr<DispatchClient>(new DispatchClient(std::move(shared)));
}

std::shared_ptr<DispatchClient> DispatchClient::Adopt(IDispatch* object) {
  // Owned from here on, so that a failed allocation below still releases it.
  ComRef<IDispatch> adopted(object);
  if (!adopted) return nullptr;
  return std::shared_ptr<DispatchClient>(new DispatchClient(std::move(adopted)));
}

DispatchClient::~DispatchClient() = default;

IDispatch* DispatchClient::NewComReference() { return ComRef<IDispatch>(object_).Detach(); }

std::uint64_t DispatchClient::NameLookups() { return g_nameLookups.load(); }

void DispatchClient::ClearTypeCache() {
  std::lock_guard<std::mutex> lock(g_tablesMutex);
  g_tables.clear();
}

DispatchClient::Table& DispatchClient::Ids() {
  // Once ids_ is set, no further type-information calls are made for this client.
  if (ids_) return *ids_;
  GUID guid{};
  UINT count = 0;
  if (SUCCEEDED(object_->GetTypeInfoCount(&count)) && count > 0) {
    ComRef<ITypeInfo> info;
    if (SUCCEEDED(object_->GetTypeInfo(0, kLcid, info.Out())) && info) {
      TYPEATTR* attr = nullptr;
      if (SUCCEEDED(info->GetTypeAttr(&attr)) && attr) {
        guid = attr->guid;
        info->ReleaseTypeAttr(attr);
      }
    }
  }
  static const GUID kNull{};
  // When no GUID was read, the object gets a table of its own rather than one keyed by the unset
  // GUID.
  if (std::memcmp(&guid, &kNull, sizeof guid) == 0) {
    ids_ = std::make_shared<Table>();  // no type to share with
  } else {
    std::lock_guard<std::mutex> lock(g_tablesMutex);
    // operator[] inserts an empty pointer for a new GUID, and it is filled on the next line under
    // the same lock, so two clients of a new type end up with one table.
    auto& shared = g_tables[guid];
    if (!shared) shared = std::make_shared<Table>();
    ids_ = shared;
  }
  return *ids_;
}

std::int32_t DispatchClient::DispId(host::Member member) {
  auto index = static_cast<std::size_t>(member);
  if (index >= kMembers) throw ComError(DISP_E_UNKNOWNNAME);
  Table& table = Ids();
  std::int32_t id = table.id[index].load(std::memory_order_relaxed);
  if (id != kUnresolved) return id;
  // A cached permanent failure is rethrown without asking the object again.
  if (HRESULT failure = table.failure[index].load(std::memory_order_relaxed)) throw ComError(failure);

  std::wstring name = Wide(host::MemberName(member));
  LPOLESTR names[] = {name.data()};
  DISPID resolved = DISPID_UNKNOWN;
  ++g_nameLookups;
  HRESULT hr = object_->GetIDsOfNames(IID_NULL, names, 1, kLcid, &resolved);
  if (FAILED(hr)) {
    // Only name failures are remembered; other errors leave the slot unresolved, so the next call
    // retries.
    if (Permanent(hr)) table.failure[index].store(hr, std::memory_order_relaxed);
    throw ComError(hr);
  }
  table.id[index].store(resolved, std::memory_order_relaxed);
  return resolved;
}

Variant DispatchClient::Invoke(host::Member member, DispKind kind, std::span<const Variant> args) {
  DISPID id = DispId(member);
  const std::size_t n = args.size();
  ComVariants arguments(n);
  // DISPPARAMS takes arguments last-first: args {a, b, c} land in rgvarg as {c, b, a}.
  for (std::size_t i = 0; i < n; ++i) ToComVariant(args[n - 1 - i], arguments[i], &ExportComExportable);

  DISPID putId = DISPID_PROPERTYPUT;
  DISPPARAMS params{arguments.Data(), nullptr, static_cast<UINT>(n), 0};
  WORD flags = DISPATCH_METHOD;
  if (kind == DispKind::PropertyPut) {
    // A put needs at least the value, which is the last element of args and so lands in rgvarg[0].
    if (n == 0) throw ComError(DISP_E_BADPARAMCOUNT);
    flags = DISPATCH_PROPERTYPUT;
    params.rgdispidNamedArgs = &putId;  // the value, rgvarg[0], is the named argument
    params.cNamedArgs = 1;
  } else if (kind == DispKind::PropertyGet) {
    // Both flags are sent so that a member the object exposes as a method also answers a get.
    flags = DISPATCH_PROPERTYGET | DISPATCH_METHOD;
  }

  ComVariants result(1);
  // Freed on every path: a host may fill it and still answer something other than
  // DISP_E_EXCEPTION.
  ExcepInfo info;
  UINT argumentError = 0;
  // A put passes no result VARIANT.
  HRESULT hr = object_->Invoke(id, IID_NULL, kLcid, flags, &params,
                               kind == DispKind::PropertyPut ? nullptr : &result[0], info.Out(), &argumentError);
  if (hr == DISP_E_EXCEPTION) ThrowException(info);
  if (FAILED(hr)) throw ComError(hr);
  return FromComVariant(result[0], &ImportObject);
}

std::optional<std::u16string> DispatchClient::TypeName() {
  ComRef<ITypeInfo> info;
  if (FAILED(object_->GetTypeInfo(0, LOCALE_USER_DEFAULT, info.Out())) || !info) return std::nullopt;
  Bstr name;
  HRESULT hr = info->GetDocumentation(MEMBERID_NIL, name.Out(), nullptr, nullptr, nullptr);
  if (FAILED(hr) || !name) return std::nullopt;
  return name.Text();
}

HRESULT DispatchClient::Query(HostInterface iid, std::shared_ptr<Dispatch>& out) {
  out = nullptr;
  ComRef<IUnknown> answer;
  // out was cleared first, so every failing return leaves it null.
  HRESULT hr = object_->QueryInterface(InterfaceId(iid), answer.OutVoid());
  if (FAILED(hr)) return hr;
  if (!answer) return E_NOINTERFACE;
  // Each of these interfaces is a dual interface: its pointer is an IDispatch pointer. The
  // connector's is also called through its own slots. Adopt owns the reference before it can
  // fail.
  void* p = answer.Detach();
  if (iid == HostInterface::ProjectWiseConnector)
    out = ConnectorClient::Adopt(static_cast<IProjectWiseConnectorDual*>(p));
  else
    out = Adopt(static_cast<IDispatch*>(p));
  return S_OK;
}

const GUID& InterfaceId(HostInterface which) {
  switch (which) {
    case HostInterface::Application: return kIidApplication;
    case HostInterface::Worksheet: return kIidWorksheet;
    case HostInterface::Range: return kIidRange;
    case HostInterface::COMAddIn: return kIidComAddIn;
    case HostInterface::ProjectWiseConnector: return kIidProjectWiseConnector;
    default: break;
  }
  return kIidApplication;
}

}  // namespace vellicor::platform::win32
