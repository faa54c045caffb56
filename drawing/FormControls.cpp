/*
 * Copies the state of a form control, or of an ActiveX check box whose type is IMdcCheckBox, from
 * the host's shape objects into a ShapeRecord. ReadFormControl reads through the shape's
 * ControlFormat and, for a drop-down, resolves the selected entry's text through the application.
 * ReadActiveXCheckBox walks OLEFormat.Object.Object and reports by its result whether it applied.
 */
#include "drawing/FormControls.h"

#include <string>

namespace vellicor {

namespace {

using host::Member;
using namespace control_kind;

constexpr std::u16string_view kPopdownsSheet = u"popdowns!";

void RemoveAll(std::u16string& text, std::u16string_view piece) {
  // The search resumes at the erase point, because the rest of the text has moved there:
  // "popdowns!A1:popdowns!A5" becomes "A1:A5".
  for (std::size_t at = text.find(piece); at != std::u16string::npos; at = text.find(piece, at)) text.erase(at, piece.size());
}

// The displayed text of the drop-down's selected entry, when it can be resolved.
void ReadDropDownEntry(ShapeRecord& record, Dispatch& format, Dispatch* application) {
  try {
    std::int32_t n = format.Get(Member::ListIndex).ToInt32();
    // A ListIndex of zero or below, or no application, leaves the text unchanged.
    if (n <= 0 || !application) return;
    std::u16string address = format.Get(Member::ListFillRange).ToString();
    RemoveAll(address, kPopdownsSheet);
    DispatchPtr range = application->GetObject(Member::Range, {Variant::String(address)});
    if (!range) return;
    // Takes the n-th row, first column of the list range: ListIndex 3 with list A1:A5 gives A3.
    DispatchPtr entry = range->GetObject(Member::Item, {Variant::Int(n), Variant::Int(1)});
    if (!entry) return;
    SetField(record.text, entry->Get(Member::Text).ToString());
  } catch (...) {
    // An entry that cannot be resolved leaves the text as it was.
  }
}

}  // namespace

void ReadFormControl(ShapeRecord& record, Dispatch& shape, Dispatch* application) {
  record.controlType = shape.Get(Member::FormControlType).ToInt32();
  DispatchPtr format = shape.GetObject(Member::ControlFormat);
  // Without a ControlFormat the caller gets a ComError. Errors from the reads below also
  // propagate, unlike in the drop-down lookup.
  if (!format) throw ComError(hr::Pointer);
  const std::int32_t kind = record.controlType;
  if (kind == kCheckBox || kind == kOptionButton || kind == kScrollBar)
    record.controlValue = format->Get(Member::Value).ToInt32();
  if (kind == kDropDown) ReadDropDownEntry(record, *format, application);
  if (kind == kScrollBar) {
    record.controlMax = format->Get(Member::Max).ToInt32();
    record.controlMin = format->Get(Member::Min).ToInt32();
  }
  // A list box is sent as kSentListBox, after its readings were chosen by its original kind.
  if (kind == kListBox) record.controlType = kSentListBox;
}

bool ReadActiveXCheckBox(ShapeRecord& record, Dispatch& shape) {
  try {
    DispatchPtr ole = shape.GetObject(Member::OLEFormat);
    DispatchPtr object = ole ? ole->GetObject(Member::Object) : nullptr;
    if (!object) return false;
    DispatchPtr control = object->GetObject(Member::Object);
    if (!control) return false;
    std::optional<std::u16string> type = control->TypeName();
    if (!type || *type != u"IMdcCheckBox") return false;
    Variant value = control->Get(Member::Value);
    // Only a VT_BOOL value is taken, as 1 or 0. Otherwise controlValue stays as it was, while the
    // control is still recorded as a check box.
    if (value.Type() == VT_BOOL) record.controlValue = value.RawInt() != 0 ? 1 : 0;
  } catch (...) {
    return false;
  }
  record.controlType = kCheckBox;
  return true;
}

}  // namespace vellicor
