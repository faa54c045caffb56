#include "spreadsheet/host/Objects.h"

#include <algorithm>
#include <cmath>

#include "base/text/Utf16.h"
#include "spreadsheet/host/ComAddIns.h"
#include "spreadsheet/host/Evaluation.h"
#include "spreadsheet/host/FormatConditions.h"
#include "spreadsheet/host/ShapeObjects.h"
#include "spreadsheet/model/CellFit.h"
#include "spreadsheet/numfmt/NumberFormat.h"

namespace vellicor::standin {

using host::Member;
using model::Rect;

namespace {

// "Application-defined or object-defined error", what the host raises for bad arguments.
[[noreturn]] void AppDefinedError() { throw ComError(hr::XlAppDefined, u"Application-defined or object-defined error"); }

// Callers pass nullptr to answer an object member that has no object, for example ActiveWorkbook
// when no workbook is active.
Variant Obj(DispatchPtr p) { return Variant::Object(std::move(p)); }

// Every kind other than a property put is handled as a read by the members below.
bool IsPut(DispKind k) { return k == DispKind::PropertyPut; }

}  // namespace

// ---- Object blocks ---------------------------------------------------------------------------

namespace pool {
namespace {

// Class c holds blocks of (c + 1) * 16 bytes, so the 16 classes serve requests of 1 to 256 bytes;
// anything larger goes straight to the heap.
constexpr std::size_t kGrain = 16, kClasses = 16;  // blocks up to 256 bytes are kept
// This bounds what one thread keeps idle to 32 * 16 * (1 + 2 + ... + 16) = 32 * 2176 = 69632
// bytes.
constexpr int kKeep = 32;                          // per size, per thread

// A freed block is reused in place as a list node, so even the smallest class (16 bytes) must have
// room for one pointer.
struct FreeBlock { FreeBlock* next; };
// head is the most recently freed block, so reuse is last-in first-out; count lets Free stop
// caching at kKeep.
struct FreeList { FreeBlock* head; int count; };

// Trivially destructible, so still usable while the thread's other objects are destroyed.
thread_local FreeList t_lists[kClasses];
// Set when this thread's Closer runs; from then on Free returns every block to the heap.
thread_local bool t_closed;

// Hands the kept blocks back to the heap when the thread ends.
struct Closer {
  // The flag is raised before the lists are drained, so blocks freed afterwards by other
  // thread-locals being destroyed go to the heap instead of into lists that would never be emptied
  // again.
  ~Closer() {
    t_closed = true;
    for (FreeList& list : t_lists)
      while (FreeBlock* b = list.head) { list.head = b->next; ::operator delete(b); }
  }
};
// Referenced only from Allocate, so a thread gets its Closer constructed, and its clean-up
// registered, once it takes a new block from the heap.
thread_local Closer t_closer;

// Rounds up to whole 16-byte grains and counts from zero: 1..16 gives 0, 17..32 gives 1, 256 gives
// 15 and 257 gives 16, outside the pool. A request of 0 wraps to the largest size_t and so also
// bypasses the pool.
std::size_t ClassOf(std::size_t bytes) { return (bytes + kGrain - 1) / kGrain - 1; }

}  // namespace

// A hit reuses the newest block of the class. A miss allocates the full class size, not the
// request, so the block can later serve any request of that class: 20 bytes is class 1 and gets a
// 32-byte block.
void* Allocate(std::size_t bytes) {
  std::size_t c = ClassOf(bytes);
  if (c < kClasses) {
    FreeList& list = t_lists[c];
    if (FreeBlock* b = list.head) {
      list.head = b->next;
      --list.count;
      return b;
    }
    (void)&t_closer;  // registers the clean-up for this thread
    return ::operator new((c + 1) * kGrain);
  }
  return ::operator new(bytes);
}

// The byte count must be the one given to Allocate, so that both compute the same class. A pooled
// block is kept only while the thread is open and its list holds fewer than kKeep; otherwise it
// goes back to the heap.
void Free(void* block, std::size_t bytes) noexcept {
  std::size_t c = ClassOf(bytes);
  if (c < kClasses && !t_closed && t_lists[c].count < kKeep) {
    FreeList& list = t_lists[c];
    // The block's old contents are dead, so its first bytes are overwritten with the link to the
    // previous head.
    list.head = new (block) FreeBlock{list.head};
    ++list.count;
    return;
  }
  ::operator delete(block);
}

}  // namespace pool

// ---- HostObject ------------------------------------------------------------------------------

Variant HostObject::Invoke(Member member, DispKind kind, std::span<const Variant> args) {
  // The counter goes up before the fault check, so a call that raises a fault is still counted.
  ++app_->calls;
  if (app_->HasFaults()) [[unlikely]] CheckFault(member);
  return Do(member, kind, args);
}

// Out of line, so that a call without faults set stays a counter, a test and the member's answer.
[[gnu::noinline]] void HostObject::CheckFault(Member member) {
  // The address is passed as a callable rather than as text, so it is only formatted if the app's
  // CheckFault calls it.
  app_->CheckFault(kind_, member, [this] { return FaultAddress(); });
}

HRESULT HostObject::Query(HostInterface iid, std::shared_ptr<Dispatch>& out) {
  // Only these three kinds answer their interface, matched on the object's kind name; every other
  // query gets NoInterface and a null out.
  bool ok = (iid == HostInterface::Application && kind_ == u"Application") ||
            (iid == HostInterface::Worksheet && kind_ == u"Worksheet") ||
            (iid == HostInterface::Range && kind_ == u"Range");
  out = ok ? shared_from_this() : nullptr;
  return ok ? hr::Ok : hr::NoInterface;
}

void HostObject::NotFound(Member member) {
  throw ComError(hr::DispMemberNotFound, u"Unknown member " + std::u16string(host::MemberName(member)));
}

// Required arguments go through here: an index past the end, or an omitted argument, raises
// DispParamNotFound. Optional ones are tested with Given instead.
const Variant& HostObject::Arg(std::span<const Variant> args, std::size_t i) {
  if (i >= args.size() || args[i].IsMissing()) throw ComError(hr::DispParamNotFound, u"Argument not optional");
  return args[i];
}

// A selected shape exposes none of the host interfaces.
HRESULT ShapeSelectionObject::Query(HostInterface, std::shared_ptr<Dispatch>& out) {
  out = nullptr;
  return hr::NoInterface;
}

// ---- Application -----------------------------------------------------------------------------

Variant ApplicationObject::Do(Member m, DispKind kind, std::span<const Variant> args) {
  // May be null when no workbook is active; each case that uses wb checks it first.
  model::Workbook* wb = app_->ActiveWorkbook();
  switch (m) {
    case Member::Version:
      return Variant::String(app_->version);
    case Member::ScreenUpdating:
      if (IsPut(kind)) {
        app_->screenUpdating = Arg(args, 0).ToBool();
        // Every put is logged, including one that repeats the current value.
        app_->screenUpdatingLog.push_back(app_->screenUpdating);
        return {};
      }
      return Variant::Bool(app_->screenUpdating);
    case Member::ActiveWorkbook:
      return Obj(wb ? Make<WorkbookObject>(app_, wb) : nullptr);
    case Member::ActiveSheet: {
      if (!wb || wb->SheetCount() == 0) return Obj(nullptr);
      model::Sheet& sheet = wb->SheetAt(wb->activeSheet);
      // The active sheet answers as a chart sheet object or a worksheet object depending on its
      // type.
      if (!sheet.IsWorksheet()) return Obj(Make<ChartSheetObject>(app_, &sheet));
      return Obj(Make<WorksheetObject>(app_, wb, &sheet));
    }
    case Member::Selection: {
      if (!wb || wb->SheetCount() == 0) return Obj(nullptr);
      model::Sheet& sheet = wb->SheetAt(wb->activeSheet);
      // On a chart sheet the chart itself is selected.
      if (app_->selectionIsShape || !sheet.IsWorksheet()) return Obj(Make<ShapeSelectionObject>(app_));
      // The range carries every area of the sheet's selection, not only the first.
      return Obj(Make<RangeObject>(app_, wb, &sheet, sheet.GetSelection().areas));
    }
    case Member::ActiveWindow:
      return Obj(wb ? Make<WindowObject>(app_) : nullptr);
    case Member::Workbooks:
      return Obj(Make<WorkbooksObject>(app_));
    case Member::COMAddIns:
      return Obj(Make<ComAddInsObject>(app_));
    case Member::Range: {
      // Resolved against the active sheet, or the worksheet that a qualified address or a
      // defined name points into.
      if (!wb || wb->SheetCount() == 0) AppDefinedError();
      // Starts from the active sheet, which may be a chart sheet; the check below rejects that
      // unless an argument redirects to a worksheet.
      model::Sheet* sheet = &wb->SheetAt(wb->activeSheet);
      const Variant& cell1 = Arg(args, 0);
      if (cell1.IsObject()) {
        // A range object argument moves the lookup to that range's sheet; any other object keeps
        // the active sheet.
        if (auto* r = dynamic_cast<RangeObject*>(cell1.RawObject().get())) sheet = r->SheetPtr();
      } else {
        std::u16string text = cell1.ToString(), sheetName;
        std::u16string_view ref;
        // "Data!A1" switches to the worksheet Data when it exists. A qualifier naming an unknown
        // sheet leaves the active sheet in place, where RangeOf then rejects the mismatched
        // qualifier.
        if (model::SplitSheetQualifier(text, sheetName, ref) && !sheetName.empty()) {
          if (model::Sheet* named = wb->FindWorksheet(sheetName)) sheet = named;
        } else if (!model::ParseAreas(text)) {
          if (auto named = wb->ResolveName(text, sheet->IsWorksheet() ? sheet : nullptr)) sheet = named->sheet;
        }
      }
      if (!sheet || !sheet->IsWorksheet()) AppDefinedError();
      // The chosen sheet only sets the context; RangeOf parses the arguments again against it.
      return WorksheetObject::RangeOf(app_, wb, sheet, args);
    }
    case Member::Evaluate: {
      std::u16string formula = Arg(args, 0).ToString();
      // With no sheet, or with a chart sheet active, the formula is evaluated without a sheet.
      model::Sheet* sheet = wb && wb->SheetCount() ? &wb->SheetAt(wb->activeSheet) : nullptr;
      if (sheet && !sheet->IsWorksheet()) sheet = nullptr;
      // An installed evaluator takes precedence over the built-in one.
      if (app_->evaluator) return app_->evaluator(formula, sheet);
      return EvaluateFormula(app_, wb, sheet, formula);
    }
    default:
      NotFound(m);
  }
}

// ---- Workbook --------------------------------------------------------------------------------

Variant WorkbookObject::Do(Member m, DispKind kind, std::span<const Variant> args) {
  switch (m) {
    case Member::Name: return Variant::String(wb_->name);
    case Member::Path: return Variant::String(wb_->path);
    case Member::FullName: return Variant::String(wb_->FullName());
    // Save does nothing and returns an empty answer.
    case Member::Save: return {};
    case Member::Colors: {
      std::int32_t index = Arg(args, 0).ToInt32();
      // The palette is indexed from 1 to 56 by callers, so Colors(1) reads palette[0].
      if (index < 1 || index > 56) AppDefinedError();
      return Variant::Double(wb_->palette[static_cast<std::size_t>(index - 1)]);
    }
    default: NotFound(m);
  }
}

// ---- Worksheet -------------------------------------------------------------------------------

Variant WorksheetObject::Do(Member m, DispKind kind, std::span<const Variant> args) {
  switch (m) {
    case Member::Name: return Variant::String(sheet_->Name());
    case Member::PageSetup: return Obj(Make<PageSetupObject>(app_, sheet_));
    case Member::UsedRange: {
      // A sheet with no used block yields a range over a value-initialised Rect.
      auto block = sheet_->UsedBlock().value_or(Rect{});
      return Obj(Make<RangeObject>(app_, wb_, sheet_, std::vector<Rect>{block}));
    }
    case Member::Cells:
      // Cells spans the whole grid, from row 1 and column 1 to the model's limits.
      return Obj(Make<RangeObject>(app_, wb_, sheet_, std::vector<Rect>{Rect{1, 1, model::kMaxRows, model::kMaxColumns}}));
    case Member::Range: return RangeOf(app_, wb_, sheet_, args);
    // The shapes object is given the address of the sheet's own drawings list.
    case Member::Shapes: return Obj(Make<ShapesObject>(app_, u"Shapes", &sheet_->drawings));
    case Member::Evaluate: {
      std::u16string formula = Arg(args, 0).ToString();
      if (app_->evaluator) return app_->evaluator(formula, sheet_);
      return EvaluateFormula(app_, wb_, sheet_, formula);
    }
    default: NotFound(m);
  }
}

// Range(Cell1[, Cell2]) of a worksheet: an address or defined name, or two corner ranges.
Variant WorksheetObject::RangeOf(const AppPtr& app, model::Workbook* wb, model::Sheet* sheet, std::span<const Variant> args) {
  // Turns one argument into areas of this sheet. A range object must lie on this sheet. Text is
  // tried first as a plain address, then as an address qualified with this sheet's name (compared
  // without case), then as a defined name that points into this sheet. Anything else raises the
  // application-defined error.
  auto corners = [&](const Variant& v) -> std::vector<Rect> {
    if (v.IsObject()) {
      auto* r = dynamic_cast<RangeObject*>(v.ToObject().get());
      if (!r || r->SheetPtr() != sheet) AppDefinedError();
      return r->Areas();
    }
    std::u16string text = v.ToString();
    if (auto areas = model::ParseAreas(text)) return *areas;
    std::u16string sheetName;
    std::u16string_view ref;
    if (model::SplitSheetQualifier(text, sheetName, ref) && !sheetName.empty() &&
        text::EqualsIgnoreCase(sheetName, sheet->Name())) {
      if (auto areas = model::ParseAreas(ref)) return *areas;
    }
    if (auto named = wb->ResolveName(text, sheet); named && named->sheet == sheet) return named->areas;
    AppDefinedError();
  };
  std::vector<Rect> a = corners(Arg(args, 0));
  // With a second corner the result is the bounding box of the first area of each. Range("B2",
  // "D1:E1") takes top 1, left 2, bottom 2 and right 5, giving B1:E2; any further areas are
  // dropped.
  if (Given(args, 1)) {
    std::vector<Rect> b = corners(args[1]);
    Rect r{std::min(a[0].top, b[0].top), std::min(a[0].left, b[0].left), std::max(a[0].bottom, b[0].bottom),
           std::max(a[0].right, b[0].right)};
    a = {r};
  }
  return Obj(Make<RangeObject>(app, wb, sheet, std::move(a)));
}

// A chart sheet answers Name only.
Variant ChartSheetObject::Do(Member m, DispKind, std::span<const Variant>) {
  if (m == Member::Name) return Variant::String(sheet_->Name());
  NotFound(m);
}

// ---- PageSetup, Name, Window ----------------------------------------------------------------

Variant PageSetupObject::Do(Member m, DispKind kind, std::span<const Variant> args) {
  switch (m) {
    case Member::PrintArea:
      // The print area is stored as the given text, without being parsed.
      if (IsPut(kind)) { sheet_->printArea = Arg(args, 0).ToString(); return {}; }
      return Variant::String(sheet_->printArea);
    case Member::PrintGridlines:
      if (IsPut(kind)) { sheet_->printGridlines = Arg(args, 0).ToBool(); return {}; }
      return Variant::Bool(sheet_->printGridlines);
    default: NotFound(m);
  }
}

namespace {

// A sheet name as a reference writes it: quoted, inner quotes doubled, unless it is a plain word
// that cannot be read as a cell address or a number.
std::u16string SheetPrefix(std::u16string_view sheet) {
  // A plain name is non-empty, does not start with a digit, does not parse as an A1 address and is
  // neither TRUE nor FALSE.
  bool plain = !sheet.empty() && !(sheet[0] >= u'0' && sheet[0] <= u'9') && !model::ParseArea(sheet) &&
               !text::EqualsIgnoreCase(sheet, u"TRUE") && !text::EqualsIgnoreCase(sheet, u"FALSE");
  // An R1C1-style address (R, C, R1C1, RC2) also needs quotes.
  if (plain && (sheet[0] == u'R' || sheet[0] == u'r' || sheet[0] == u'C' || sheet[0] == u'c')) {
    std::size_t i = 0;
    auto digits = [&] { while (i < sheet.size() && sheet[i] >= u'0' && sheet[i] <= u'9') ++i; };
    if (sheet[i] == u'R' || sheet[i] == u'r') { ++i; digits(); }
    if (i < sheet.size() && (sheet[i] == u'C' || sheet[i] == u'c')) { ++i; digits(); }
    if (i == sheet.size()) plain = false;
  }
  // A space, a quote or any other ASCII character besides letters, digits, underscore and dot
  // forces quotes; characters above 0x7F do not.
  for (char16_t c : sheet)
    if (!(c == u'_' || c == u'.' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c > 0x7F))
      plain = false;
  if (plain) return std::u16string(sheet) + u'!';
  // "It's" becomes 'It''s'! and "Q1 Sales" becomes 'Q1 Sales'!.
  std::u16string out = u"'";
  for (char16_t c : sheet) {
    out += c;
    if (c == u'\'') out += c;
  }
  return out + u"'!";
}

}  // namespace

NameObject::NameObject(AppPtr app, const model::Workbook& wb, const model::DefinedName& name)
    : HostObject(std::move(app), u"Name"), name_(name.name) {
  // A sheet-scoped name gets its sheet prefix, so Total on sheet Data reads "Data!Total". A
  // negative or out-of-range index keeps the bare name.
  if (name.sheetIndex >= 0 && static_cast<std::size_t>(name.sheetIndex) < wb.SheetCount())
    name_ = SheetPrefix(wb.SheetAt(static_cast<std::size_t>(name.sheetIndex)).Name()) + name_;
}

Variant NameObject::Do(Member m, DispKind, std::span<const Variant>) {
  if (m == Member::Name) return Variant::String(name_);
  NotFound(m);
}

Variant WindowObject::Do(Member m, DispKind kind, std::span<const Variant> args) {
  // Zoom is kept on the shared app object, so every window object reads and writes the same value.
  if (m != Member::Zoom) NotFound(m);
  if (IsPut(kind)) {
    app_->windowZoom = Arg(args, 0).ToDouble();
    app_->windowZoomLog.push_back(app_->windowZoom);
    return {};
  }
  return Variant::Double(app_->windowZoom);
}

// ---- Range -----------------------------------------------------------------------------------

Variant ValueVariant(const model::Workbook& wb, const model::Sheet& sheet, std::int32_t row, std::int32_t col) {
  // A cell that is not stored reads as Empty, just like a stored empty value.
  const model::Cell* cell = sheet.Find(row, col);
  if (!cell) return Variant::Empty();
  const auto& v = cell->value;
  switch (v.kind) {
    case model::ValueKind::Empty: return Variant::Empty();
    case model::ValueKind::Text: return Variant::String(v.text);
    case model::ValueKind::Boolean: return Variant::Bool(v.number != 0);
    case model::ValueKind::Error:
      // The model's error number is combined with 0x800A0000 to form the error code; number 7
      // becomes 0x800A0007.
      return Variant::Error(MakeHresult(0x800A0000u | static_cast<std::uint32_t>(v.number)));
    case model::ValueKind::Number:
      // A number's Variant type follows the category of the cell's number format.
      switch (numfmt::Classify(wb.Style(cell->style).numberFormat)) {
        case numfmt::Category::Date: case numfmt::Category::Time: case numfmt::Category::DateTime:
          return Variant::Date(v.number);
        case numfmt::Category::Currency:
          // Currency is stored scaled by 10000 and rounded, so 1.23456 becomes 12346. Beyond
          // 9.2e14 the scaled value would approach the int64 limit of about 9.2e18, so such
          // numbers are answered as Double instead.
          if (std::fabs(v.number) < 9.2e14) return Variant::Currency(std::llround(v.number * 10000.0));
          return Variant::Double(v.number);
        default:
          return Variant::Double(v.number);
      }
  }
  return {};
}

std::u16string RangeObject::FormatAreas(bool rowAbs, bool colAbs) const {
  // A single area goes through the one-area overload; several areas go through the vector
  // overload.
  if (areas_.size() == 1) return model::FormatAddress(areas_.front(), rowAbs, colAbs);
  return model::FormatAddress(areas_.Vector(), rowAbs, colAbs);
}

// Fault addresses are always written with absolute rows and columns.
std::u16string RangeObject::FaultAddress() const { return FormatAreas(true, true); }

Variant RangeObject::MakeRange(const Rect& area) const {
  return Obj(Make<RangeObject>(app_, wb_, sheet_, area));
}

template <typename F>
Variant RangeObject::Uniform(F&& get) const {
  // A single cell answers directly. Otherwise every cell of every area is read, and the first
  // difference returns Null. An area above 65536 cells stops the scan: it answers with the value
  // found in earlier areas, or with its own top-left cell if none was found. For example, A1:A3
  // holding 1, 1, 2 answers Null.
  constexpr std::int64_t kScanLimit = 65536;  // beyond this the first cell speaks for the block
  if (areas_.size() == 1 && areas_[0].Count() == 1) return get(areas_[0].top, areas_[0].left);
  std::optional<Variant> result;
  for (const Rect& r : areas_) {
    if (r.Count() > kScanLimit) return result ? *result : get(r.top, r.left);
    for (std::int32_t row = r.top; row <= r.bottom; ++row)
      for (std::int32_t col = r.left; col <= r.right; ++col) {
        Variant v = get(row, col);
        if (!result) result = v;
        else if (!(*result == v)) return Variant::Null();
      }
  }
  // A range in which no cell was read answers Null.
  return result.value_or(Variant::Null());
}

Variant RangeObject::Address(std::span<const Variant> args) const {
  // Both parts default to absolute. ReferenceStyle (argument 2) accepts only 1. External (argument
  // 3) prefixes the workbook and sheet, for example "[wb]Data!$B$2". The sheet name is inserted as
  // is, without the quoting that SheetPrefix applies.
  bool rowAbs = Given(args, 0) ? args[0].ToBool() : true;
  bool colAbs = Given(args, 1) ? args[1].ToBool() : true;
  if (Given(args, 2) && args[2].ToInt32() != 1) throw ComError(hr::NotImpl, u"R1C1 addresses are not supported");
  std::u16string text = FormatAreas(rowAbs, colAbs);
  if (Given(args, 3) && args[3].ToBool()) {
    std::u16string sheet = sheet_->Name();
    text = u"[" + wb_->name + u"]" + sheet + u"!" + text;
  }
  return Variant::String(std::move(text));
}

// Find(What, After, LookIn, LookAt, SearchOrder, SearchDirection, ...). Only the backward search
// for any non-empty cell ("*") that the add-in makes is answered; it starts after the first cell,
// so it wraps round to the last cell of the range.
Variant RangeObject::Find(std::span<const Variant> args) const {
  // Only the first area is searched. SearchOrder 2 ranks cells by columns, anything else by rows,
  // and the highest-ranked non-empty cell wins. With A5 and C2 filled, a search by rows gives A5
  // and a search by columns gives C2.
  std::u16string what = Arg(args, 0).ToString();
  std::int32_t order = Given(args, 4) ? args[4].ToInt32() : 1;
  std::int32_t direction = Given(args, 5) ? args[5].ToInt32() : 1;
  if (what != u"*" || direction != 2) throw ComError(hr::NotImpl, u"Only Find(\"*\", ..., previous) is supported");
  const Rect& area = First();
  std::optional<std::pair<std::int32_t, std::int32_t>> best;
  sheet_->ForEachCell([&](std::int32_t row, std::int32_t col, const model::Cell& cell) {
    if (!area.Contains(row, col)) return;
    // A cell with a formula counts even when its value is empty.
    if (cell.value.IsEmpty() && cell.Formula().empty()) return;
    if (!best) { best = {row, col}; return; }
    bool later = order == 2 ? (col > best->second || (col == best->second && row > best->first))
                            : (row > best->first || (row == best->first && col > best->second));
    if (later) best = {row, col};
  });
  // When the area holds no non-empty cell, the answer is a null object.
  if (!best) return Obj(nullptr);
  return MakeRange(Rect{best->first, best->second, best->first, best->second});
}

Variant RangeObject::CellValue() const {
  const Rect& r = First();
  // Only a range of exactly one cell in one area can be read; anything larger raises NotImpl.
  if (r.Count() != 1 || areas_.size() != 1) throw ComError(hr::NotImpl, u"Value of several cells is not supported");
  return ValueVariant(*wb_, *sheet_, r.top, r.left);
}

Variant RangeObject::CellFormula() const {
  // Each cell answers its formula when it has one and otherwise its constant as text. Uniform
  // turns cells that differ into Null.
  return Uniform([&](std::int32_t row, std::int32_t col) -> Variant {
    const model::Cell* c = sheet_->Find(row, col);
    if (!c) return Variant::String({});
    if (!c->Formula().empty()) return Variant::String(c->Formula());
    switch (c->value.kind) {
      case model::ValueKind::Empty: return Variant::String({});
      case model::ValueKind::Text: return Variant::String(c->value.text);
      case model::ValueKind::Boolean: return Variant::String(c->value.number != 0 ? u"TRUE" : u"FALSE");
      case model::ValueKind::Error: return Variant::String(std::u16string(model::ErrorText(static_cast<std::int32_t>(c->value.number))));
      // Numbers take the text produced by Variant's Double-to-string conversion.
      case model::ValueKind::Number: return Variant::String(Variant::Double(c->value.number).ToString());
    }
    return Variant::String({});
  });
}

Variant RangeObject::Do(Member m, DispKind kind, std::span<const Variant> args) {
  // Most members below look only at the first area, f.
  const Rect& f = First();
  auto style = [&](std::int32_t row, std::int32_t col) -> const model::CellStyle& { return wb_->StyleOf(*sheet_, row, col); };
  switch (m) {
    case Member::Address: return Address(args);
    case Member::Count: {
      // In the Rows and Columns views, Count is the row or column count of the first area. In the
      // Cells view it sums every area in 64 bits and raises DispOverflow above INT32_MAX.
      if (view_ == View::Rows) return Variant::Int(f.Rows());
      if (view_ == View::Columns) return Variant::Int(f.Columns());
      std::int64_t n = 0;
      for (const auto& r : areas_) n += r.Count();
      if (n > INT32_MAX) throw ComError(hr::DispOverflow, u"Overflow");
      return Variant::Int(static_cast<std::int32_t>(n));
    }
    case Member::Rows: return Obj(Make<RangeObject>(app_, wb_, sheet_, areas_, View::Rows));
    case Member::Columns: return Obj(Make<RangeObject>(app_, wb_, sheet_, areas_, View::Columns));
    case Member::Item: {
      std::int32_t row = Arg(args, 0).ToInt32();
      std::int32_t col = Given(args, 1) ? args[1].ToInt32() : 1;
      // For f = B2:D3 (3 columns), Item(5) gives index 4, row 4 / 3 + 1 = 2 and column 4 % 3 + 1 =
      // 2, which is C3. In the other views a lone index is used as a row with column 1.
      if (!Given(args, 1) && view_ == View::Cells) {  // Item(index): row-major within the first area
        std::int32_t index = row - 1;
        row = index / f.Columns() + 1;
        col = index % f.Columns() + 1;
      }
      // Offsets count from the top-left of f and may point outside it, for example Item(0, 1) is
      // the cell above. They are computed in 64 bits so that the range check sees the true value.
      std::int64_t r = static_cast<std::int64_t>(f.top) + row - 1, c = static_cast<std::int64_t>(f.left) + col - 1;
      if (r < 1 || c < 1 || r > model::kMaxRows || c > model::kMaxColumns) AppDefinedError();
      auto ri = static_cast<std::int32_t>(r), ci = static_cast<std::int32_t>(c);
      return MakeRange(Rect{ri, ci, ri, ci});
    }
    case Member::Row: return Variant::Int(f.top);
    case Member::Column: return Variant::Int(f.left);
    case Member::Left: return Variant::Double(sheet_->ColumnLeft(f.left));
    case Member::Top: return Variant::Double(sheet_->RowTop(f.top));
    // Width is the left edge of the column after the last one minus the left edge of the first
    // column; Height works the same way with rows.
    case Member::Width: return Variant::Double(sheet_->ColumnLeft(f.right + 1) - sheet_->ColumnLeft(f.left));
    case Member::Height: return Variant::Double(sheet_->RowTop(f.bottom + 1) - sheet_->RowTop(f.top));
    case Member::MergeArea: {
      // A multi-cell range answers with its own areas; a single cell answers with the sheet's
      // merge area that contains it.
      if (f.Count() != 1) return Obj(Make<RangeObject>(app_, wb_, sheet_, areas_.Vector()));
      return MakeRange(sheet_->MergeAreaOf(f.top, f.left));
    }
    case Member::Areas: return Obj(Make<AreasObject>(app_, wb_, sheet_, areas_.Vector()));
    case Member::FormatConditions: return Obj(Make<FormatConditionsObject>(app_, wb_, sheet_, std::span<const Rect>(areas_.begin(), areas_.size())));
    case Member::Name: {
      // When NameFor finds no defined name for these areas, the application-defined error is
      // raised.
      const model::DefinedName* dn = wb_->NameFor(*sheet_, areas_.Vector());
      if (!dn) AppDefinedError();
      return Obj(Make<NameObject>(app_, *wb_, *dn));
    }
    case Member::Text:
      return Uniform([&](std::int32_t row, std::int32_t col) {
        return Variant::String(model::ColumnText(*wb_, *sheet_, row, col, textmetrics::DefaultMeasurer()));
      });
    case Member::Value: return CellValue();
    case Member::HasFormula:
      return Uniform([&](std::int32_t row, std::int32_t col) {
        const model::Cell* c = sheet_->Find(row, col);
        return Variant::Bool(c && !c->Formula().empty());
      });
    case Member::Formula: return CellFormula();
    case Member::NumberFormat:
      return Uniform([&](std::int32_t row, std::int32_t col) { return Variant::String(style(row, col).numberFormat); });
    case Member::Orientation:
      return Uniform([&](std::int32_t row, std::int32_t col) { return Variant::Int(style(row, col).orientation); });
    case Member::IndentLevel:
      return Uniform([&](std::int32_t row, std::int32_t col) { return Variant::Int(style(row, col).indentLevel); });
    case Member::WrapText:
      return Uniform([&](std::int32_t row, std::int32_t col) { return Variant::Bool(style(row, col).wrapText); });
    case Member::HorizontalAlignment:
      return Uniform([&](std::int32_t row, std::int32_t col) { return Variant::Int(style(row, col).horizontalAlignment); });
    case Member::VerticalAlignment:
      return Uniform([&](std::int32_t row, std::int32_t col) { return Variant::Int(style(row, col).verticalAlignment); });
    // Font, Interior and Borders cover only the first area.
    case Member::Font: return Obj(Make<FontObject>(app_, wb_, sheet_, f));
    case Member::Interior: return Obj(Make<InteriorObject>(app_, wb_, sheet_, f));
    case Member::Borders: return Obj(Make<BordersObject>(app_, wb_, sheet_, f));
    case Member::Find: return Find(args);
    case Member::Characters: {
      // Start counts from 1 and is passed on counting from 0; the default Length of -1 means up to
      // the end of the text.
      std::int32_t start = Given(args, 0) ? args[0].ToInt32() : 1;
      std::int32_t length = Given(args, 1) ? args[1].ToInt32() : -1;
      if (start < 1) AppDefinedError();
      return Obj(Make<CharactersObject>(app_, wb_, sheet_, f.top, f.left, start - 1, length));
    }
    case Member::Activate: {
      auto& sel = sheet_->GetSelection();
      // When the first cell already lies inside the selection, only the active cell moves;
      // otherwise the selection is replaced by this range's areas.
      bool inside = std::any_of(sel.areas.begin(), sel.areas.end(), [&](const Rect& r) { return r.Contains(f.top, f.left); });
      if (!inside) sel.areas = areas_.Vector();
      sel.activeRow = f.top;
      sel.activeColumn = f.left;
      return Variant::Bool(true);
    }
    default: NotFound(m);
  }
}

Variant AreasObject::Do(Member m, DispKind, std::span<const Variant> args) {
  switch (m) {
    case Member::Count: return Variant::Int(static_cast<std::int32_t>(areas_.size()));
    case Member::Item: {
      std::int32_t i = Arg(args, 0).ToInt32();
      // Items count from 1, so Item(1) is areas_[0].
      if (i < 1 || static_cast<std::size_t>(i) > areas_.size()) throw ComError(hr::DispBadIndex, u"Invalid index");
      return Obj(Make<RangeObject>(app_, wb_, sheet_, std::vector<Rect>{areas_[static_cast<std::size_t>(i - 1)]}));
    }
    default: NotFound(m);
  }
}

// ---- Font, Interior, Borders -----------------------------------------------------------------

namespace {
template <typename F>
Variant OverBlock(const model::Rect& b, F&& get) {
  // Like Uniform but over a single block. A block of more than 65536 cells answers from its
  // top-left cell without scanning.
  constexpr std::int64_t kScanLimit = 65536;
  if (b.Count() == 1 || b.Count() > kScanLimit) return get(b.top, b.left);
  std::optional<Variant> result;
  for (std::int32_t row = b.top; row <= b.bottom; ++row)
    for (std::int32_t col = b.left; col <= b.right; ++col) {
      Variant v = get(row, col);
      if (!result) result = v;
      else if (!(*result == v)) return Variant::Null();
    }
  return *result;
}
}  // namespace

// One font property over characters [first, first + count) of a cell: Null where its runs
// differ. A cell without runs answers from its style straight away, the common case.
template <typename G>
Variant CharFontValue(const model::Workbook& wb, const model::Sheet& sheet, std::int32_t row, std::int32_t col,
                      std::int32_t first, std::int32_t count, G&& get) {
  const model::Cell* cell = sheet.Find(row, col);
  // A stored cell uses its own style; an absent cell gets its style through StyleOf.
  const model::Font& base = (cell ? wb.Style(cell->style) : wb.StyleOf(sheet, row, col)).font;
  if (!cell || cell->Runs().empty()) return get(base);
  // Character positions are counted in UTF-16 units of the displayed text.
  auto length = static_cast<std::int32_t>(wb.DisplayText(sheet, row, col).size());
  // A negative count runs to the end of the text; for a 5-unit text with first 1 and count 10, end
  // is clamped to 5.
  std::int32_t end = count < 0 ? length : std::min(length, first + count);
  // An empty or out-of-range span answers with the cell's base font.
  if (first >= end) return get(base);
  std::optional<Variant> result;
  for (std::int32_t p = first; p < end; ++p) {
    const model::Font* font = &base;
    // Every run covering position p is checked and the last match wins, so a later run overrides
    // an earlier one that overlaps it.
    for (const auto& run : cell->Runs())
      if (static_cast<std::uint32_t>(p) >= run.start && static_cast<std::uint32_t>(p) < run.start + run.length) font = &run.font;
    Variant v = get(*font);
    if (!result) result = std::move(v);
    else if (!(*result == v)) return Variant::Null();
  }
  return std::move(*result);
}

Variant FontObject::Do(Member m, DispKind, std::span<const Variant>) {
  // Each cell of the block is read through CharFontValue with this object's character span, and
  // OverBlock merges the results.
  auto over = [&](auto get) {
    return OverBlock(block_, [&](std::int32_t r, std::int32_t c) {
      return CharFontValue(*wb_, *sheet_, r, c, first_, count_, get);
    });
  };
  switch (m) {
    case Member::Name: return over([](const model::Font& f) { return Variant::String(f.name); });
    case Member::Size: return over([](const model::Font& f) { return Variant::Double(f.size); });
    case Member::Bold: return over([](const model::Font& f) { return Variant::Bool(f.bold); });
    case Member::Italic: return over([](const model::Font& f) { return Variant::Bool(f.italic); });
    case Member::Underline: return over([](const model::Font& f) { return Variant::Int(f.underline); });
    case Member::Strikethrough: return over([](const model::Font& f) { return Variant::Bool(f.strikethrough); });
    case Member::Superscript: return over([](const model::Font& f) { return Variant::Bool(f.superscript); });
    case Member::Subscript: return over([](const model::Font& f) { return Variant::Bool(f.subscript); });
    case Member::Color: return over([](const model::Font& f) { return Variant::Double(f.color); });
    case Member::ColorIndex: return over([](const model::Font& f) { return Variant::Int(f.colorIndex); });
    default: NotFound(m);
  }
}

Variant CharactersObject::Do(Member m, DispKind, std::span<const Variant>) {
  // The text is rebuilt on each call, and start and length are clamped to it: for "Hello" with
  // start 7, first becomes 5 and count 0.
  std::u16string text = wb_->DisplayText(*sheet_, row_, col_);
  auto size = static_cast<std::int32_t>(text.size());
  std::int32_t first = std::min(start_, size);
  std::int32_t count = length_ < 0 ? size - first : std::min(length_, size - first);
  switch (m) {
    case Member::Count: return Variant::Int(count);
    case Member::Text: return Variant::String(text.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
    case Member::Font:
      // The font covers only this one cell, using the span after clamping.
      return Obj(Make<FontObject>(app_, wb_, sheet_, model::Rect{row_, col_, row_, col_}, first, count));
    default: NotFound(m);
  }
}

Variant InteriorObject::Do(Member m, DispKind, std::span<const Variant>) {
  auto over = [&](auto get) {
    return OverBlock(block_, [&](std::int32_t r, std::int32_t c) { return get(wb_->StyleOf(*sheet_, r, c).fill); });
  };
  switch (m) {
    case Member::Color: return over([](const model::Fill& f) { return Variant::Double(f.color); });
    case Member::ColorIndex: return over([](const model::Fill& f) { return Variant::Int(f.colorIndex); });
    case Member::Pattern: return over([](const model::Fill& f) { return Variant::Int(f.pattern); });
    case Member::PatternColorIndex: return over([](const model::Fill& f) { return Variant::Int(f.patternColorIndex); });
    default: NotFound(m);
  }
}

Variant BordersObject::Do(Member m, DispKind, std::span<const Variant> args) {
  if (m != Member::Item) NotFound(m);
  std::int32_t index = Arg(args, 0).ToInt32();
  // Indexes outside DiagonalDown through 12 raise the application-defined error.
  if (index < xl::DiagonalDown || index > 12) AppDefinedError();
  return Obj(Make<BorderObject>(app_, wb_, sheet_, block_, index));
}

Variant BorderObject::Do(Member m, DispKind, std::span<const Variant>) {
  // Indexes 11 and 12 (inside lines) answer for a single cell as no line.
  auto line = [&](std::int32_t r, std::int32_t c) -> model::BorderLine {
    if (index_ > xl::EdgeRight) return {};
    return wb_->StyleOf(*sheet_, r, c).borders.At(index_);
  };
  // Every border member is read through OverBlock, so a block whose cells differ answers Null.
  auto over = [&](auto get) { return OverBlock(block_, [&](std::int32_t r, std::int32_t c) { return get(line(r, c)); }); };
  switch (m) {
    case Member::LineStyle: return over([](const model::BorderLine& b) { return Variant::Int(b.lineStyle); });
    case Member::Weight: return over([](const model::BorderLine& b) { return Variant::Int(b.weight); });
    case Member::Color: return over([](const model::BorderLine& b) { return Variant::Double(b.color); });
    case Member::ColorIndex: return over([](const model::BorderLine& b) { return Variant::Int(b.colorIndex); });
    default: NotFound(m);
  }
}

}  // namespace vellicor::standin
