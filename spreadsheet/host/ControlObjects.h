// Controls on a worksheet: a form control's ControlFormat, and an ActiveX control reached through
// Shape.OLEFormat.Object (the OLE object) and its property "Object" (the control itself).
#pragma once

#include "spreadsheet/host/Objects.h"
#include "spreadsheet/model/Drawing.h"

namespace vellicor::standin {

// Shape.ControlFormat: Value, ListIndex, ListFillRange, Max, Min, as the control's kind has them.
class ControlFormatObject final : public HostObject {
 public:
  ControlFormatObject(AppPtr app, const model::FormControl* control)
      : HostObject(std::move(app), u"ControlFormat"), control_(control) {}
 protected:
  Variant Do(host::Member member, DispKind kind, std::span<const Variant> args) override;
 private:
  const model::FormControl* control_;
};

// Shape.OLEFormat: Object, the OLE object of the shape.
class OleFormatObject final : public HostObject {
 public:
  OleFormatObject(AppPtr app, const model::ActiveXControl* control)
      : HostObject(std::move(app), u"OLEFormat"), control_(control) {}
 protected:
  Variant Do(host::Member member, DispKind kind, std::span<const Variant> args) override;
 private:
  const model::ActiveXControl* control_;
};

// The OLE object on the sheet (Excel's OLEObject): its property Object is the control.
class OleObjectObject final : public HostObject {
 public:
  OleObjectObject(AppPtr app, const model::ActiveXControl* control)
      : HostObject(std::move(app), u"OLEObject"), control_(control) {}
 protected:
  Variant Do(host::Member member, DispKind kind, std::span<const Variant> args) override;
 private:
  const model::ActiveXControl* control_;
};

// The ActiveX control: its type information names its class (for example "IMdcCheckBox"); Value
// is a boolean when the control has one, else empty.
class ActiveXControlObject final : public HostObject {
 public:
  ActiveXControlObject(AppPtr app, const model::ActiveXControl* control)
      : HostObject(std::move(app), u"ActiveXControl"), control_(control) {}
  std::optional<std::u16string> TypeName() override;
 protected:
  Variant Do(host::Member member, DispKind kind, std::span<const Variant> args) override;
 private:
  const model::ActiveXControl* control_;
};

}  // namespace vellicor::standin
