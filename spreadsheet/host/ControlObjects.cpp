/*
 * Answers the properties of worksheet controls from their model records. ControlFormatObject reads
 * a form control and decides by its kind which properties exist. The OLE path is a chain
 * OLEFormat, then OLEObject, then ActiveXControl, each step a new wrapper over the same model
 * control pointer, so that control must outlive all of them.
 */
#include "spreadsheet/host/ControlObjects.h"

namespace vellicor::standin {

using host::Member;

namespace {

// Form-control kinds (Shape.FormControlType).
constexpr std::int32_t kCheckBox = 1, kDropDown = 2, kListBox = 6, kOptionButton = 7, kScrollBar = 8, kSpinner = 9;

// What the host raises when a control's kind has no such property.
[[noreturn]] void NoSuchProperty(Member m) {
  throw ComError(hr::XlAppDefined,
                 u"Unable to get the " + std::u16string(host::MemberName(m)) + u" property of the ControlFormat class");
}

}  // namespace

Variant ControlFormatObject::Do(Member m, DispKind, std::span<const Variant>) {
  const std::int32_t kind = control_->kind;
  // Drop-downs and list boxes keep their choice in listIndex, and scroll bars and spinners have a
  // min..max range. So Value of a list kind is its listIndex, and of a check box, option button or
  // range kind it is value; any other kind raises NoSuchProperty.
  const bool list = kind == kDropDown || kind == kListBox;
  const bool range = kind == kScrollBar || kind == kSpinner;
  switch (m) {
    case Member::Value:
      if (list) return Variant::Int(control_->listIndex);
      if (kind == kCheckBox || kind == kOptionButton || range) return Variant::Int(control_->value);
      NoSuchProperty(m);
    case Member::ListIndex:
      if (!list) NoSuchProperty(m);
      return Variant::Int(control_->listIndex);
    case Member::ListFillRange:
      if (!list) NoSuchProperty(m);
      return Variant::String(control_->listFillRange);
    case Member::Max:
      if (!range) NoSuchProperty(m);
      return Variant::Int(control_->max);
    case Member::Min:
      if (!range) NoSuchProperty(m);
      return Variant::Int(control_->min);
    default: NotFound(m);
  }
}

Variant OleFormatObject::Do(Member m, DispKind, std::span<const Variant>) {
  if (m != Member::Object) NotFound(m);
  return Variant::Object(Make<OleObjectObject>(app_, control_));
}

Variant OleObjectObject::Do(Member m, DispKind, std::span<const Variant>) {
  if (m != Member::Object) NotFound(m);
  return Variant::Object(Make<ActiveXControlObject>(app_, control_));
}

std::optional<std::u16string> ActiveXControlObject::TypeName() { return control_->typeName; }

Variant ActiveXControlObject::Do(Member m, DispKind, std::span<const Variant>) {
  if (m != Member::Value) NotFound(m);
  // A control with no stored value reads as Empty, not as False.
  return control_->value ? Variant::Bool(*control_->value) : Variant::Empty();
}

}  // namespace vellicor::standin
