// The stand-in host's objects: each answers the members of one type of the object model.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "addin/host/Dispatch.h"
#include "spreadsheet/host/HostApplication.h"
#include "spreadsheet/model/Workbook.h"

namespace vellicor::standin {

using AppPtr = std::shared_ptr<HostApplication>;

// The add-in makes and drops a dozen host objects per cell, nearly all of a few sizes: their
// blocks (object and count together) go back to a small per-thread free list for the next one
// rather than to the general heap.
namespace pool {
void* Allocate(std::size_t bytes);
void Free(void* block, std::size_t bytes) noexcept;

template <typename T>
struct Allocator {
  using value_type = T;
  Allocator() = default;
  template <typename U> Allocator(const Allocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { Free(p, n * sizeof(T)); }
  template <typename U> bool operator==(const Allocator<U>&) const noexcept { return true; }
};
}  // namespace pool

// A new host object, in a pooled block.
template <typename T, typename... A>
std::shared_ptr<T> Make(A&&... args) {
  return std::allocate_shared<T>(pool::Allocator<T>(), std::forward<A>(args)...);
}

// Common plumbing: fault checks and argument access.
class HostObject : public Dispatch {
 public:
  HostObject(AppPtr app, std::u16string_view kind) : app_(std::move(app)), kind_(kind) {}
  Variant Invoke(host::Member member, DispKind kind, std::span<const Variant> args) final;
  HRESULT Query(HostInterface iid, std::shared_ptr<Dispatch>& out) override;

 protected:
  virtual Variant Do(host::Member member, DispKind kind, std::span<const Variant> args) = 0;
  virtual std::u16string FaultAddress() const { return {}; }
  void CheckFault(host::Member member);  // throws the error of a fault set on this call
  [[noreturn]] static void NotFound(host::Member member);
  static const Variant& Arg(std::span<const Variant> args, std::size_t i);
  static bool Given(std::span<const Variant> args, std::size_t i) { return i < args.size() && !args[i].IsMissing(); }

  AppPtr app_;
  std::u16string_view kind_;
};

class ApplicationObject final : public HostObject {
 public:
  explicit ApplicationObject(AppPtr app) : HostObject(std::move(app), u"Application") {}
 protected:
  Variant Do(host::Member member, DispKind kind, std::span<const Variant> args) override;
};

class WorkbookObject final : public HostObject {
 public:
  WorkbookObject(AppPtr app, model::Workbook* wb) : HostObject(std::move(app), u"Workbook"), wb_(wb) {}
 protected:
  Variant Do(host::Member member, DispKind kind, std::span<const Variant> args) override;
 private:
  model::Workbook* wb_;
};

class WorksheetObject final : public HostObject {
 public:
  WorksheetObject(AppPtr app, model::Workbook* wb, model::Sheet* sheet)
      : HostObject(std::move(app), u"Worksheet"), wb_(wb), sheet_(sheet) {}
  // Range(Cell1[, Cell2]) on `sheet`, as Worksheet.Range and Application.Range answer it.
  static Variant RangeOf(const AppPtr& app, model::Workbook* wb, model::Sheet* sheet, std::span<const Variant> args);
 protected:
  Variant Do(host::Member member, DispKind kind, std::span<const Variant> args) override;
 private:
  model::Workbook* wb_;
  model::Sheet* sheet_;
};

// A chart sheet: a sheet without cells, which answers no query for the worksheet interface.
class ChartSheetObject final : public HostObject {
 public:
  ChartSheetObject(AppPtr app, model::Sheet* sheet) : HostObject(std::move(app), u"Chart"), sheet_(sheet) {}
 protected:
  Variant Do(host::Member member, DispKind kind, std::span<const Variant> args) override;
 private:
  model::Sheet* sheet_;
};

class PageSetupObject final : public HostObject {
 public:
  PageSetupObject(AppPtr app, model::Sheet* sheet) : HostObject(std::move(app), u"PageSetup"), sheet_(sheet) {}
 protected:
  Variant Do(host::Member member, DispKind kind, std::span<const Variant> args) override;
 private:
  model::Sheet* sheet_;
};

// A defined name. Its Name is the name as defined, qualified by its sheet for a sheet-level
// name: "Prices", "Sheet1!Local", "'My Sheet'!Local".
class NameObject final : public HostObject {
 public:
  NameObject(AppPtr app, const model::Workbook& wb, const model::DefinedName& name);
 protected:
  Variant Do(host::Member member, DispKind kind, std::span<const Variant> args) override;
 private:
  std::u16string name_;
};

// A selected drawing object: it has no cell-range interface.
class ShapeSelectionObject final : public HostObject {
 public:
  explicit ShapeSelectionObject(AppPtr app) : HostObject(std::move(app), u"Picture") {}
  HRESULT Query(HostInterface iid, std::shared_ptr<Dispatch>& out) override;
 protected:
  Variant Do(host::Member member, DispKind, std::span<const Variant>) override { NotFound(member); }
};

// The areas of a range. Nearly every range the add-in meets (a cell, its merge area) has one,
// kept inline so that making such a range allocates nothing beyond the object.
class AreaList {
 public:
  explicit AreaList(const model::Rect& one) : one_(one), single_(true) {}
  explicit AreaList(std::vector<model::Rect> areas) : single_(areas.size() == 1) {
    if (single_) one_ = areas[0];
    else many_ = std::move(areas);
  }
  std::size_t size() const { return single_ ? 1 : many_.size(); }
  const model::Rect* begin() const { return single_ ? &one_ : many_.data(); }
  const model::Rect* end() const { return begin() + size(); }
  const model::Rect& operator[](std::size_t i) const { return begin()[i]; }
  const model::Rect& front() const { return *begin(); }
  std::vector<model::Rect> Vector() const { return {begin(), end()}; }

 private:
  model::Rect one_{};
  std::vector<model::Rect> many_;
  bool single_;
};

class RangeObject final : public HostObject {
 public:
  enum class View { Cells, Rows, Columns };
  RangeObject(AppPtr app, model::Workbook* wb, model::Sheet* sheet, std::vector<model::Rect> areas,
              View view = View::Cells)
      : HostObject(std::move(app), u"Range"), wb_(wb), sheet_(sheet), areas_(std::move(areas)), view_(view) {}
  RangeObject(AppPtr app, model::Workbook* wb, model::Sheet* sheet, const model::Rect& area, View view = View::Cells)
      : HostObject(std::move(app), u"Range"), wb_(wb), sheet_(sheet), areas_(area), view_(view) {}
  RangeObject(AppPtr app, model::Workbook* wb, model::Sheet* sheet, const AreaList& areas, View view)
      : HostObject(std::move(app), u"Range"), wb_(wb), sheet_(sheet), areas_(areas), view_(view) {}
  std::vector<model::Rect> Areas() const { return areas_.Vector(); }
  model::Sheet* SheetPtr() const { return sheet_; }

 protected:
  Variant Do(host::Member member, DispKind kind, std::span<const Variant> args) override;
  std::u16string FaultAddress() const override;

 private:
  const model::Rect& First() const { return areas_.front(); }
  Variant MakeRange(const model::Rect& area) const;
  std::u16string FormatAreas(bool rowAbs, bool colAbs) const;
  Variant Address(std::span<const Variant> args) const;
  Variant Find(std::span<const Variant> args) const;
  Variant CellValue() const;
  Variant CellFormula() const;
  // A formatting property over every cell: Null when the cells differ.
  template <typename F> Variant Uniform(F&& get) const;

  model::Workbook* wb_;
  model::Sheet* sheet_;
  AreaList areas_;
  View view_;
};

class AreasObject final : public HostObject {
 public:
  AreasObject(AppPtr app, model::Workbook* wb, model::Sheet* sheet, std::vector<model::Rect> areas)
      : HostObject(std::move(app), u"Areas"), wb_(wb), sheet_(sheet), areas_(std::move(areas)) {}
 protected:
  Variant Do(host::Member member, DispKind kind, std::span<const Variant> args) override;
 private:
  model::Workbook* wb_;
  model::Sheet* sheet_;
  std::vector<model::Rect> areas_;
};

// Font, Interior and Borders of a cell block: the formatting of its cells, Null where they differ.
class FontObject final : public HostObject {
 public:
  // The font of a block of cells; with `chars` set, of characters [first, first + count) of the
  // block's single cell.
  FontObject(AppPtr app, model::Workbook* wb, model::Sheet* sheet, model::Rect block)
      : HostObject(std::move(app), u"Font"), wb_(wb), sheet_(sheet), block_(block) {}
  FontObject(AppPtr app, model::Workbook* wb, model::Sheet* sheet, model::Rect block, std::int32_t first, std::int32_t count)
      : HostObject(std::move(app), u"Font"), wb_(wb), sheet_(sheet), block_(block), first_(first), count_(count) {}
 protected:
  Variant Do(host::Member member, DispKind kind, std::span<const Variant> args) override;
 private:
  model::Workbook* wb_;
  model::Sheet* sheet_;
  model::Rect block_;
  std::int32_t first_ = 0, count_ = -1;  // count -1: every character
};

class InteriorObject final : public HostObject {
 public:
  InteriorObject(AppPtr app, model::Workbook* wb, model::Sheet* sheet, model::Rect block)
      : HostObject(std::move(app), u"Interior"), wb_(wb), sheet_(sheet), block_(block) {}
 protected:
  Variant Do(host::Member member, DispKind kind, std::span<const Variant> args) override;
 private:
  model::Workbook* wb_;
  model::Sheet* sheet_;
  model::Rect block_;
};

class BordersObject final : public HostObject {
 public:
  BordersObject(AppPtr app, model::Workbook* wb, model::Sheet* sheet, model::Rect block)
      : HostObject(std::move(app), u"Borders"), wb_(wb), sheet_(sheet), block_(block) {}
 protected:
  Variant Do(host::Member member, DispKind kind, std::span<const Variant> args) override;
 private:
  model::Workbook* wb_;
  model::Sheet* sheet_;
  model::Rect block_;
};

class BorderObject final : public HostObject {
 public:
  BorderObject(AppPtr app, model::Workbook* wb, model::Sheet* sheet, model::Rect block, std::int32_t index)
      : HostObject(std::move(app), u"Border"), wb_(wb), sheet_(sheet), block_(block), index_(index) {}
 protected:
  Variant Do(host::Member member, DispKind kind, std::span<const Variant> args) override;
 private:
  model::Workbook* wb_;
  model::Sheet* sheet_;
  model::Rect block_;
  std::int32_t index_;
};

// Characters(Start, Length) of one cell, and the font of those characters (Null where they differ).
class CharactersObject final : public HostObject {
 public:
  CharactersObject(AppPtr app, model::Workbook* wb, model::Sheet* sheet, std::int32_t row, std::int32_t col,
                   std::int32_t start, std::int32_t length)
      : HostObject(std::move(app), u"Characters"), wb_(wb), sheet_(sheet), row_(row), col_(col), start_(start), length_(length) {}
 protected:
  Variant Do(host::Member member, DispKind kind, std::span<const Variant> args) override;
 private:
  model::Workbook* wb_;
  model::Sheet* sheet_;
  std::int32_t row_, col_, start_, length_;  // start 0-based; length in UTF-16 units
};

class WindowObject final : public HostObject {
 public:
  explicit WindowObject(AppPtr app) : HostObject(std::move(app), u"Window") {}
 protected:
  Variant Do(host::Member member, DispKind kind, std::span<const Variant> args) override;
};

// The variant of a cell value the way the host types it (dates and currency by number format).
Variant ValueVariant(const model::Workbook& wb, const model::Sheet& sheet, std::int32_t row, std::int32_t col);

}  // namespace vellicor::standin
