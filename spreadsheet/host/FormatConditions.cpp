/*
 * Exposes a sheet's conditional formats through the host object model. FormatConditionsObject
 * gathers, in sheet order, pointers to the conditions that meet any requested area, and Item hands
 * out FormatConditionObjects. Each of these gives Font, Interior and Borders views of the same
 * differential format, and Borders gives one Border per side. None of these objects copies model
 * data; each holds a pointer into the sheet, so the sheet and its condition list must stay
 * unchanged while they live.
 */
#include "spreadsheet/host/FormatConditions.h"

#include <algorithm>

namespace vellicor::standin {

using host::Member;

namespace {

[[noreturn]] void AppDefinedError() { throw ComError(hr::XlAppDefined, u"Application-defined or object-defined error"); }

Variant Obj(DispatchPtr p) { return Variant::Object(std::move(p)); }

// An attribute the condition defines, or Null.
template <typename T, typename F>
Variant Defined(const std::optional<T>& v, F make) {
  // make turns the stored value into a variant: Defined(f.bold, Variant::Bool) gives Bool(true)
  // for a set bold and Null when bold is unset.
  return v ? make(*v) : Variant::Null();
}

Variant Color(const model::ColorValue& c) { return Variant::Double(c.color); }
Variant ColorIndex(const model::ColorValue& c) { return Variant::Int(c.colorIndex); }

}  // namespace

FormatConditionsObject::FormatConditionsObject(AppPtr app, model::Workbook* wb, model::Sheet* sheet,
                                               std::span<const model::Rect> areas)
    : HostObject(std::move(app), u"FormatConditions"), wb_(wb), sheet_(sheet) {
  // The items point into sheet->conditionalFormats. A condition that meets two of the areas is
  // still added only once, because each condition is tested once.
  for (const auto& c : sheet->conditionalFormats)
    if (std::any_of(areas.begin(), areas.end(), [&](const model::Rect& r) { return c.Intersects(r); }))
      items_.push_back(&c);
}

Variant FormatConditionsObject::Do(Member m, DispKind, std::span<const Variant> args) {
  switch (m) {
    case Member::Count: return Variant::Int(static_cast<std::int32_t>(items_.size()));
    case Member::Item: {
      std::int32_t i = Arg(args, 0).ToInt32();
      // Indexing is 1-based: with two conditions, Item(2) is items_[1], and 0 or 3 raise the
      // application-defined error.
      if (i < 1 || static_cast<std::size_t>(i) > items_.size()) AppDefinedError();
      return Obj(Make<FormatConditionObject>(app_, wb_, sheet_, items_[static_cast<std::size_t>(i - 1)]));
    }
    default: NotFound(m);
  }
}

Variant FormatConditionObject::Do(Member m, DispKind, std::span<const Variant>) {
  const model::ConditionalFormat& c = *condition_;
  auto formula = [](const std::u16string& f) {
    // A condition without a second formula therefore raises an error on Formula2 rather than
    // answering an empty string.
    if (f.empty()) AppDefinedError();
    return Variant::String(f);
  };
  switch (m) {
    case Member::Type: return Variant::Int(c.type);
    case Member::Operator:
      // Only cell-value conditions have an operator; the host refuses the question for others.
      if (c.type != xl::ConditionCellValue || c.op == 0) AppDefinedError();
      return Variant::Int(c.op);
    case Member::Formula1: return formula(c.formula1);
    case Member::Formula2: return formula(c.formula2);
    case Member::AppliesTo: return Obj(Make<RangeObject>(app_, wb_, sheet_, c.appliesTo));
    case Member::StopIfTrue: return Variant::Bool(c.stopIfTrue);
    // Font, Interior and Borders point at the condition's own format, so they read it live.
    case Member::Font: return Obj(Make<ConditionFontObject>(app_, &c.format));
    case Member::Interior: return Obj(Make<ConditionInteriorObject>(app_, &c.format));
    case Member::Borders: return Obj(Make<ConditionBordersObject>(app_, &c.format));
    default: NotFound(m);
  }
}

Variant ConditionFontObject::Do(Member m, DispKind, std::span<const Variant>) {
  const model::DifferentialFormat& f = *format_;
  switch (m) {
    case Member::Bold: return Defined(f.bold, Variant::Bool);
    case Member::Italic: return Defined(f.italic, Variant::Bool);
    case Member::Strikethrough: return Defined(f.strikethrough, Variant::Bool);
    case Member::Underline: return Defined(f.underline, Variant::Int);
    case Member::Color: return Defined(f.fontColor, Color);
    case Member::ColorIndex: return Defined(f.fontColor, ColorIndex);
    // A conditional format cannot change the font's name, size or script.
    case Member::Name: case Member::Size: case Member::Superscript: case Member::Subscript: return Variant::Null();
    default: NotFound(m);
  }
}

Variant ConditionInteriorObject::Do(Member m, DispKind, std::span<const Variant>) {
  const model::DifferentialFormat& f = *format_;
  switch (m) {
    case Member::Color: return Defined(f.fillColor, Color);
    case Member::ColorIndex:
      // f.pattern is optional, so this holds only when the pattern is explicitly none and no fill
      // colour is set. An unset pattern with no colour still reads Null.
      if (!f.fillColor && f.pattern == xl::None) return Variant::Int(xl::None);  // "no fill"
      return Defined(f.fillColor, ColorIndex);
    case Member::Pattern: return Defined(f.pattern, Variant::Int);
    case Member::PatternColorIndex: return Defined(f.patternColor, ColorIndex);
    default: NotFound(m);
  }
}

Variant ConditionBordersObject::Do(Member m, DispKind, std::span<const Variant> args) {
  switch (m) {
    // The count is fixed at four, whatever sides the format defines.
    case Member::Count: return Variant::Int(4);
    case Member::Item: {
      // Side gives a pointer to the format's optional line for that side, or null for an index it
      // does not know.
      const std::optional<model::BorderLine>* side = format_->Side(Arg(args, 0).ToInt32());
      if (!side) AppDefinedError();
      return Obj(Make<ConditionBorderObject>(app_, side));
    }
    default: NotFound(m);
  }
}

Variant ConditionBorderObject::Do(Member m, DispKind, std::span<const Variant>) {
  const std::optional<model::BorderLine>& side = *side_;
  // A side the format leaves undefined reads Null for every attribute.
  auto defined = [&](auto get) { return side ? get(*side) : Variant::Null(); };
  switch (m) {
    case Member::LineStyle: return defined([](const model::BorderLine& b) { return Variant::Int(b.lineStyle); });
    case Member::Weight: return defined([](const model::BorderLine& b) { return Variant::Int(b.weight); });
    case Member::Color: return defined([](const model::BorderLine& b) { return Variant::Double(b.color); });
    case Member::ColorIndex: return defined([](const model::BorderLine& b) { return Variant::Int(b.colorIndex); });
    default: NotFound(m);
  }
}

}  // namespace vellicor::standin
