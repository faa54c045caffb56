// The stand-in host behind IDispatch: each host object (Application, Workbook, Range, Font, ...)
// wrapped in a small COM object, so that code written for Excel's late binding (DispatchClient,
// or the add-in library itself) talks to the in-memory workbook exactly as it would to Excel.
//
// GetIDsOfNames takes the member names of host::MemberName, ignoring case, and answers the
// member's number plus one (so that no member takes DISPID_VALUE, 0). Invoke turns the
// DISPPARAMS (reversed, the put value named DISPID_PROPERTYPUT) into the object's arguments;
// a ComError of the object comes back as DISP_E_EXCEPTION with its code in EXCEPINFO.scode and
// its description in bstrDescription. QueryInterface answers IUnknown, IDispatch, and Excel's
// _Application, _Worksheet and Range ids when the object answers Query for them. GetTypeInfo
// gives a type information whose GUID names the object's class (Excel's interface ids for the
// application, worksheets and ranges), so that a client can share its name cache among objects
// of one class; its GetDocumentation(MEMBERID_NIL) names the object's own TypeName() when it has
// one (an ActiveX check box reads as "IMdcCheckBox"), else the class.
//
//   auto host = standin::HostApplication::Create();
//   host->AddWorkbook(std::move(book));
//   IDispatch* excel = standin::com::ExposeApplication(host);   // one reference, yours
//   ... hand `excel` to the add-in, or wrap it: DispatchClient::Adopt(excel)
#pragma once

#include <cstdint>
#include <memory>

#include "addin/host/Dispatch.h"
#include "spreadsheet/host/HostApplication.h"

struct IDispatch;

namespace vellicor::standin::com {

// DISPID of a member: its host::Member number plus this.
constexpr std::int32_t kDispIdBase = 1;

// A new COM object over `object` with one reference, which the caller owns; null gives null.
IDispatch* Expose(DispatchPtr object);
// The host's Application object behind IDispatch (one reference, the caller's).
IDispatch* ExposeApplication(const std::shared_ptr<HostApplication>& host);
// The host object inside one of these COM objects; null for any other IDispatch.
DispatchPtr Unwrap(IDispatch* object);

// Objects of the face alive now, type information included (tests check that a client lets
// go of every one).
long LiveObjects();
// GetIDsOfNames calls answered so far.
std::uint64_t NameLookups();

}  // namespace vellicor::standin::com
