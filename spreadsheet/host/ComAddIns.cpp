/*
 * Answers the Workbooks and COMAddIns collections, and single COMAddIn objects, from the
 * HostApplication's state. Workbooks reports only its count. COMAddIns looks entries up in
 * app_->comAddIns and wraps each hit in a fresh ComAddInObject that shares the entry, so a Connect
 * or Object put through one wrapper is seen by every other wrapper and by the host.
 */
#include "spreadsheet/host/ComAddIns.h"

#include "base/text/Utf16.h"

namespace vellicor::standin {

using host::Member;

Variant WorkbooksObject::Do(Member m, DispKind, std::span<const Variant>) {
  if (m == Member::Count) return Variant::Int(static_cast<std::int32_t>(app_->WorkbookCount()));
  NotFound(m);
}

Variant ComAddInsObject::Do(Member m, DispKind, std::span<const Variant> args) {
  const auto& list = app_->comAddIns;
  switch (m) {
    case Member::Count:
      return Variant::Int(static_cast<std::int32_t>(list.size()));
    // A string is matched to a ProgID case-insensitively, and the first matching entry wins; a
    // number is 1-based, so Item(2) over three entries gives list[1]. Zero, four or an unmatched
    // ProgID falls through to the subscript error below.
    case Member::Item: {
      const Variant& index = Arg(args, 0);
      if (index.IsString()) {
        for (const auto& e : list)
          if (text::EqualsIgnoreCase(e->progId, index.RawString()))
            return Variant::Object(std::make_shared<ComAddInObject>(app_, e));
      } else {
        std::int32_t i = index.ToInt32();
        if (i >= 1 && static_cast<std::size_t>(i) <= list.size())
          return Variant::Object(std::make_shared<ComAddInObject>(app_, list[static_cast<std::size_t>(i - 1)]));
      }
      throw ComError(hr::DispBadIndex, u"Subscript out of range");
    }
    default:
      NotFound(m);
  }
}

HRESULT ComAddInObject::Query(HostInterface iid, std::shared_ptr<Dispatch>& out) {
  if (iid == HostInterface::COMAddIn) {
    out = shared_from_this();
    return hr::Ok;
  }
  // The out pointer is cleared so that a refused query leaves no earlier object in it.
  out = nullptr;
  return hr::NoInterface;
}

Variant ComAddInObject::Do(Member m, DispKind kind, std::span<const Variant> args) {
  bool put = kind == DispKind::PropertyPut;
  switch (m) {
    case Member::ProgId:
      return Variant::String(entry_->progId);
    case Member::Connect:
      if (put) { entry_->connected = Arg(args, 0).ToBool(); return {}; }
      return Variant::Bool(entry_->connected);
    case Member::Object:
      if (put) { entry_->object = Arg(args, 0); return {}; }
      return entry_->object;
    default:
      NotFound(m);
  }
}

}  // namespace vellicor::standin
