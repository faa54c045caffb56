// A host object reached by late binding: the one shape in which the add-in sees Excel's
// objects (Application, Workbook, Worksheet, Range, Font, ...). On Windows it wraps an
// IDispatch pointer; the stand-in host implements it over its workbook model.
#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <span>

#include "base/com/ComError.h"
#include "base/com/Variant.h"
#include "addin/host/Members.h"

namespace vellicor {

// The interfaces the add-in asks host objects for (QueryInterface).
enum class HostInterface {
  Application,  // Excel's _Application
  Worksheet,    // Excel's _Worksheet: a sheet that holds cells (a chart sheet has none)
  Range,        // Excel's Range: a selection that is a cell range
  COMAddIn,     // Office's COMAddIn: the add-in's own entry in the COM add-in list
  ProjectWiseConnector,  // the document-store connector's interface; the object found also
                         // implements IProjectWiseConnector (drawing/ProjectWiseCheck.h)
};

enum class DispKind { PropertyGet, PropertyPut, Method };

class Dispatch : public std::enable_shared_from_this<Dispatch> {
 public:
  virtual ~Dispatch() = default;

  // Invokes a member. Arguments are in their natural order (first argument first); an
  // omitted optional argument is Variant::Missing(). Failures throw ComError.
  virtual Variant Invoke(host::Member member, DispKind kind, std::span<const Variant> args) = 0;

  // QueryInterface: S_OK and the object, or an error code (E_NOINTERFACE) and null.
  virtual HRESULT Query(HostInterface iid, std::shared_ptr<Dispatch>& out) = 0;

  // The name of the object's type from its type information (ITypeInfo::GetDocumentation of
  // the first type, default locale), for example u"IMdcCheckBox"; nothing when it has none.
  virtual std::optional<std::u16string> TypeName() { return std::nullopt; }

  // Convenience forms of Invoke.
  Variant Get(host::Member m) { return Invoke(m, DispKind::PropertyGet, {}); }
  Variant Get(host::Member m, std::initializer_list<Variant> args) {
    return Invoke(m, DispKind::PropertyGet, std::span<const Variant>(args.begin(), args.size()));
  }
  void Put(host::Member m, const Variant& value) {
    Invoke(m, DispKind::PropertyPut, std::span<const Variant>(&value, 1));
  }
  Variant Call(host::Member m, std::initializer_list<Variant> args = {}) {
    return Invoke(m, DispKind::Method, std::span<const Variant>(args.begin(), args.size()));
  }
  // A property that must yield an object; "Nothing" comes back as null.
  std::shared_ptr<Dispatch> GetObject(host::Member m, std::initializer_list<Variant> args = {}) {
    return Get(m, args).ToObject();
  }
};

using DispatchPtr = std::shared_ptr<Dispatch>;

}  // namespace vellicor
