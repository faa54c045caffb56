// The host over IDispatch: a host object (Application, Range, Font, ...) reached by late
// binding, as the add-in reaches Excel's objects on Windows.
//
// Member names (host::MemberName) are resolved with GetIDsOfNames once per object type and
// cached: the type is the GUID of the object's type information (GetTypeInfo), so all Range
// objects share one table; an object without type information keeps a table of its own. Calls
// go through IDispatch::Invoke with the arguments reversed into DISPPARAMS; omitted optional
// arguments travel as VT_ERROR DISP_E_PARAMNOTFOUND; a DISP_E_EXCEPTION becomes a ComError with
// the EXCEPINFO's code and description, any other failure a ComError with its HRESULT.
//
//   IDispatch* excel = ...;                       // from the host, or the stand-in's COM face
//   auto app = DispatchClient::Attach(excel);     // takes a reference of its own
//   std::u16string version = app->Get(host::Member::Version).ToString();
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "addin/host/Dispatch.h"
#include "platform/win32/ComExportable.h"
#include "platform/win32/ComRef.h"

namespace vellicor::platform::win32 {

class DispatchClient final : public Dispatch, public ComExportable {
 public:
  // Wraps `object`, taking a reference of its own (AddRef); null gives null.
  static std::shared_ptr<DispatchClient> Attach(IDispatch* object);
  // Wraps `object`, taking over a reference the caller owns; null gives null.
  static std::shared_ptr<DispatchClient> Adopt(IDispatch* object);
  ~DispatchClient() override;
  DispatchClient(const DispatchClient&) = delete;
  DispatchClient& operator=(const DispatchClient&) = delete;

  Variant Invoke(host::Member member, DispKind kind, std::span<const Variant> args) override;
  // QueryInterface with Excel's _Application or Range, Office's COMAddIn, or the document-store
  // connector's interface id; the answer is a new client over the interface returned (for the
  // connector a ConnectorClient, which is also an IProjectWiseConnector).
  HRESULT Query(HostInterface iid, std::shared_ptr<Dispatch>& out) override;
  IDispatch* NewComReference() override;
  // GetTypeInfo(0, LOCALE_USER_DEFAULT), then the type's name from GetDocumentation(MEMBERID_NIL);
  // nothing when the object has no type information or it names nothing.
  std::optional<std::u16string> TypeName() override;

  IDispatch* Interface() const { return object_.Get(); }  // no reference added
  // The member's DISPID, resolved once per type. Throws ComError when the object does not
  // know the name.
  std::int32_t DispId(host::Member member);

  // GetIDsOfNames calls made by all clients so far (tests and benchmarks).
  static std::uint64_t NameLookups();
  // Forgets the cached tables of all types (clients keep the table they have).
  static void ClearTypeCache();

  struct Table;

 private:
  explicit DispatchClient(ComRef<IDispatch> object) : object_(std::move(object)) {}
  Table& Ids();

  ComRef<IDispatch> object_;
  std::shared_ptr<Table> ids_;  // found at the first call
};

// The interface id QueryInterface is given for each HostInterface.
const _GUID& InterfaceId(HostInterface which);

}  // namespace vellicor::platform::win32
