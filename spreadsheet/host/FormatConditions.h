// Conditional formats as the host's objects show them: Range.FormatConditions of a cell (the
// conditions whose areas meet it, Item(1) first), each FormatCondition with its type, operator,
// formulas and areas, and the Font, Interior and Borders of its differential format. An
// attribute the condition leaves undefined reads as Null, so that a reader keeps the cell's own.
#pragma once

#include <span>
#include <vector>

#include "spreadsheet/host/Objects.h"
#include "spreadsheet/model/ConditionalFormat.h"

namespace vellicor::standin {

class FormatConditionsObject final : public HostObject {
 public:
  // The conditions of `sheet` that meet any of `areas`.
  FormatConditionsObject(AppPtr app, model::Workbook* wb, model::Sheet* sheet, std::span<const model::Rect> areas);
 protected:
  Variant Do(host::Member member, DispKind kind, std::span<const Variant> args) override;
 private:
  model::Workbook* wb_;
  model::Sheet* sheet_;
  std::vector<const model::ConditionalFormat*> items_;
};

class FormatConditionObject final : public HostObject {
 public:
  FormatConditionObject(AppPtr app, model::Workbook* wb, model::Sheet* sheet, const model::ConditionalFormat* condition)
      : HostObject(std::move(app), u"FormatCondition"), wb_(wb), sheet_(sheet), condition_(condition) {}
 protected:
  Variant Do(host::Member member, DispKind kind, std::span<const Variant> args) override;
 private:
  model::Workbook* wb_;
  model::Sheet* sheet_;
  const model::ConditionalFormat* condition_;
};

// Font, Interior, Borders and Border of a condition's differential format.
class ConditionFontObject final : public HostObject {
 public:
  ConditionFontObject(AppPtr app, const model::DifferentialFormat* format)
      : HostObject(std::move(app), u"Font"), format_(format) {}
 protected:
  Variant Do(host::Member member, DispKind kind, std::span<const Variant> args) override;
 private:
  const model::DifferentialFormat* format_;
};

class ConditionInteriorObject final : public HostObject {
 public:
  ConditionInteriorObject(AppPtr app, const model::DifferentialFormat* format)
      : HostObject(std::move(app), u"Interior"), format_(format) {}
 protected:
  Variant Do(host::Member member, DispKind kind, std::span<const Variant> args) override;
 private:
  const model::DifferentialFormat* format_;
};

// Item takes the condition's side indexes: -4160 top, -4107 bottom, -4131 left, -4152 right.
class ConditionBordersObject final : public HostObject {
 public:
  ConditionBordersObject(AppPtr app, const model::DifferentialFormat* format)
      : HostObject(std::move(app), u"Borders"), format_(format) {}
 protected:
  Variant Do(host::Member member, DispKind kind, std::span<const Variant> args) override;
 private:
  const model::DifferentialFormat* format_;
};

class ConditionBorderObject final : public HostObject {
 public:
  ConditionBorderObject(AppPtr app, const std::optional<model::BorderLine>* side)
      : HostObject(std::move(app), u"Border"), side_(side) {}
 protected:
  Variant Do(host::Member member, DispKind kind, std::span<const Variant> args) override;
 private:
  const std::optional<model::BorderLine>* side_;
};

}  // namespace vellicor::standin
