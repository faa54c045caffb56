/*
 * Reads one worksheet part in a single forward pass into a model sheet. ParseWorksheet makes a
 * WorksheetReader whose Read sends each root child to its own reader. Because the pass is in file
 * order, sheetFormatPr settings such as zeroHeight shape only the rows read after it. Cell and row
 * records, text, and merges are charged to the Budget in the context, which is shared by every
 * sheet parsed with it, so limits span the workbook. Shared formula masters are kept per part for
 * their followers. After the pass, conditional rules are ordered and rows without a stated height
 * are fitted.
 */
#include "spreadsheet/xlsx/WorksheetPart.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "spreadsheet/model/CellValue.h"
#include "spreadsheet/model/CellFit.h"
#include "base/HostCodes.h"
#include "spreadsheet/numfmt/Calendar.h"
#include "spreadsheet/xlsx/ConditionalFormatting.h"
#include "spreadsheet/xlsx/DrawingRefs.h"
#include "spreadsheet/xlsx/FormulaShift.h"
#include "spreadsheet/xlsx/Geometry.h"
#include "spreadsheet/xlsx/Values.h"
#include "spreadsheet/xlsx/XlsxReader.h"
#include "spreadsheet/xlsx/XmlReader.h"

namespace vellicor::xlsx {

namespace {

// Merges up to this size are charged to maxMergedCells. For example, A1:B32768 has 65536 cells and
// is charged, while A1:B32769 is counted only as one of at most 4096 large merges.
constexpr std::int64_t kIndexedMergeCells = 65536;  // the model indexes merges up to this size cell by cell
// Row heights from ht are clamped to this value, and a defaultRowHeight above it is ignored.
constexpr double kMaxRowHeight = 409.5;              // points

// A shared formula's master cell and raw text, kept in masters_ under its si so that followers can
// be shifted by their offset from it.
struct SharedMaster {
  std::int32_t row, col;
  std::string text;
};

// A selection held with its pane until the view's active pane is known.
struct Selected {
  std::string pane;
  model::Selection selection;
};

class WorksheetReader {
 public:
  WorksheetReader(std::string_view xml, model::Sheet& sheet, const SheetContext& ctx)
      : xml_(xml), r_(xml, XmlLimits{ctx.limits.maxXmlDepth}), sheet_(sheet), ctx_(ctx) {}

  // Must be called once per reader, since the XmlReader only moves forward.
  void Read() {
    if (r_.Next() != XmlReader::Token::Start || !r_.Is(Ns::Main, "worksheet")) throw FormatError("not a worksheet part");
    // The defaults are set before any child is read, so a sheet without sheetFormatPr still has a
    // row height and an 8-digit column width.
    realDefaultRowHeight_ = ctx_.defaultRowHeight;
    sheet_.SetDefaultRowHeight(realDefaultRowHeight_);
    sheet_.SetDefaultColumnWidth(DefaultColumnWidthPoints(8, ctx_.maxDigitWidth));
    bool sawView = false;
    ForEachChild(r_, [&] {
      // Drawing references are offered first whatever their namespace, and an element that is
      // consumed there is not looked at again.
      if (ctx_.drawingRefs && ReadDrawingReference(r_, *ctx_.drawingRefs, ctx_.limits.maxListEntries)) return;
      if (r_.Namespace() != Ns::Main) return;
      std::string_view n = r_.Name();
      if (n == "dimension") ReadDimension();
      else if (n == "sheetViews") {
        ForEachChild(r_, [&] {
          if (r_.Is(Ns::Main, "sheetView") && !sawView) {
            sawView = true;
            ReadSheetView();
          }
        });
      } else if (n == "sheetFormatPr") ReadFormat();
      else if (n == "cols") ReadColumns();
      else if (n == "sheetData") ReadSheetData();
      else if (n == "mergeCells") ReadMerges();
      else if (n == "conditionalFormatting") ReadConditionalFormatting(r_, ctx_.styles.dxfs, ctx_.limits, ctx_.budget, rules_);
      else if (n == "printOptions") {
        if (auto g = r_.Attr("gridLines")) sheet_.printGridlines = ParseBool(*g).value_or(false);
      }
    });
    if (r_.Next() != XmlReader::Token::Eof) r_.Fail("content after the root element");
    // Rules from every conditionalFormatting element are gathered first, then ordered once.
    sheet_.conditionalFormats = InPriorityOrder(std::move(rules_));
    // Rows the file gives no height grow to fit their fonts and wrapped text, unless the sheet
    // fixes the height of such rows.
    if (!zeroHeight_ && !fixedDefaultHeight_) {
      // Rows can arrive out of order through their r attributes, so the list is sorted into
      // ascending order before fitting.
      std::sort(statedRows_.begin(), statedRows_.end());
      model::FitRowHeights(ctx_.workbook, sheet_, statedRows_, textmetrics::DefaultMeasurer());
    }
  }

 private:
  // Prefixes the reader's current line to the message.
  [[noreturn]] void Fail(const std::string& what) const {
    throw FormatError("line " + std::to_string(r_.Line()) + ": " + what);
  }

  void ReadDimension() {
    auto ref = r_.Attr("ref");
    if (!ref) return;
    auto rect = ParseRange(*ref);
    if (!rect) Fail("dimension '" + std::string(*ref) + "' is outside the sheet (at most 1048576 rows and 16384 columns)");
    // The claim is only a hint: never reserve more than the part's bytes could hold.
    std::uint64_t room = ctx_.limits.maxCells - std::min(ctx_.limits.maxCells, ctx_.budget.cells);
    // For example, A1:Z1000 claims 26000 cells, but a 100000-byte part reserves at most 100000/24
    // = 4166.
    std::uint64_t hint = std::min<std::uint64_t>({static_cast<std::uint64_t>(rect->Count()), room, xml_.size() / 24});
    sheet_.ReserveCells(static_cast<std::size_t>(hint));
  }

  // Gathers every selection of the view, then keeps the one whose pane is the active pane, or else
  // the last one read.
  void ReadSheetView() {
    std::string activePane = "topLeft";
    std::vector<Selected> selections;
    ForEachChild(r_, [&] {
      if (r_.Is(Ns::Main, "pane")) {
        activePane = std::string(r_.Attr("activePane").value_or("topLeft"));
      } else if (r_.Is(Ns::Main, "selection")) {
        Selected s;
        s.pane = std::string(r_.Attr("pane").value_or("topLeft"));
        s.selection.areas.clear();
        std::string_view sqref = r_.Attr("sqref").value_or("");
        // The sqref is split on spaces, and empty pieces from doubled spaces are skipped.
        while (!sqref.empty()) {
          std::size_t space = sqref.find(' ');
          std::string_view piece = sqref.substr(0, space);
          if (!piece.empty()) {
            auto rect = ParseRange(piece);
            if (!rect) Fail("selection '" + std::string(piece) + "' is outside the sheet");
            // Every piece is validated, but only the first 2048 areas are kept.
            if (s.selection.areas.size() < 2048) s.selection.areas.push_back(*rect);
          }
          if (space == std::string_view::npos) break;
          sqref.remove_prefix(space + 1);
        }
        std::optional<CellRef> active;
        if (auto a = r_.Attr("activeCell")) {
          active = ParseCellRef(*a);
          if (!active) Fail("active cell '" + std::string(*a) + "' is outside the sheet");
        }
        // With no areas, the active cell becomes a one-cell area, or a default Rect when there is
        // none.
        if (s.selection.areas.empty())
          s.selection.areas.push_back(active ? model::Rect{active->row, active->col, active->row, active->col} : model::Rect{});
        // Without activeCell, the top-left of the first area is active.
        if (!active) active = CellRef{s.selection.areas.front().top, s.selection.areas.front().left};
        s.selection.activeRow = active->row;
        s.selection.activeColumn = active->col;
        selections.push_back(std::move(s));
      }
    });
    for (const auto& s : selections)
      if (s.pane == activePane) {
        sheet_.GetSelection() = s.selection;
        return;
      }
    if (!selections.empty()) sheet_.GetSelection() = selections.back().selection;
  }

  // Values outside their ranges are ignored: defaultRowHeight must be 0..409.5, baseColWidth an
  // integer 0..255, and defaultColWidth 0..256. A valid defaultColWidth overrides baseColWidth.
  void ReadFormat() {
    if (auto h = r_.Attr("defaultRowHeight"))
      if (auto v = ParseDouble(*h); v && *v >= 0 && *v <= kMaxRowHeight) realDefaultRowHeight_ = *v;
    zeroHeight_ = ParseBool(r_.Attr("zeroHeight").value_or("0")).value_or(false);
    fixedDefaultHeight_ = ParseBool(r_.Attr("customHeight").value_or("0")).value_or(false);
    // Under zeroHeight the sheet default becomes 0, but realDefaultRowHeight_ keeps the stated
    // height for rows listed later.
    sheet_.SetDefaultRowHeight(zeroHeight_ ? 0 : realDefaultRowHeight_);
    double base = 8;
    if (auto b = r_.Attr("baseColWidth"))
      if (auto v = ParseInt(*b); v && *v >= 0 && *v <= 255) base = static_cast<double>(*v);
    double width = DefaultColumnWidthPoints(base, ctx_.maxDigitWidth);
    if (auto w = r_.Attr("defaultColWidth"))
      if (auto v = ParseDouble(*w); v && *v >= 0 && *v <= 256) width = ColumnWidthPoints(*v, ctx_.maxDigitWidth);
    sheet_.SetDefaultColumnWidth(width);
  }

  // Maps a cellXfs index to the model's style. An unparsable or out-of-range index falls back to
  // the first entry, so styleIds must not be empty.
  std::uint32_t StyleId(std::string_view s) const {
    auto v = ParseInt(s);
    if (!v || *v < 0 || static_cast<std::uint64_t>(*v) >= ctx_.styleIds.size()) return ctx_.styleIds.front();
    return ctx_.styleIds[static_cast<std::size_t>(*v)];
  }

  void ReadColumns() {
    // Allows 4 × 16384 = 65536 column slots across all col elements. For example, four elements
    // each covering 1..16384 use the whole budget, and a fifth fails.
    std::int64_t budget = 4 * static_cast<std::int64_t>(model::kMaxColumns);
    ForEachChild(r_, [&] {
      if (!r_.Is(Ns::Main, "col")) return;
      auto min = ParseInt(r_.Attr("min").value_or(""));
      auto max = ParseInt(r_.Attr("max").value_or(""));
      if (!min || !max || *min < 1 || *max < *min || *max > model::kMaxColumns)
        Fail("column range outside the sheet (columns 1 to 16384)");
      budget -= *max - *min + 1;
      if (budget < 0) Fail("too many overlapping column definitions");
      std::optional<double> width;
      if (auto w = r_.Attr("width"))
        if (auto v = ParseDouble(*w); v && *v >= 0) width = ColumnWidthPoints(std::min(*v, 256.0), ctx_.maxDigitWidth);
      bool hidden = ParseBool(r_.Attr("hidden").value_or("0")).value_or(false);
      std::uint32_t style = 0;
      if (auto s = r_.Attr("style")) style = StyleId(*s);
      for (auto c = static_cast<std::int32_t>(*min); c <= *max; ++c) {
        if (width) sheet_.SetColumnWidth(c, *width);
        if (hidden) sheet_.SetColumnHidden(c, true);
        // A style that maps to model index 0 is not applied.
        if (style) sheet_.SetColumnStyle(c, style);
      }
    });
  }

  void ReadMerges() {
    ForEachChild(r_, [&] {
      if (!r_.Is(Ns::Main, "mergeCell")) return;
      auto ref = r_.Attr("ref");
      if (!ref) return;
      auto rect = ParseRange(*ref);
      if (!rect) Fail("merged area '" + std::string(*ref) + "' is outside the sheet");
      // Single cells are not kept as merges.
      if (rect->Count() < 2) return;
      if (rect->Count() <= kIndexedMergeCells) {
        ctx_.budget.mergedCells += static_cast<std::uint64_t>(rect->Count());
        if (ctx_.budget.mergedCells > ctx_.limits.maxMergedCells)
          Fail("merged areas cover more than " + std::to_string(ctx_.limits.maxMergedCells) + " cells");
      } else if (++largeMerges_ > 4096) {
        Fail("more than 4096 merged areas larger than 65536 cells");
      }
      sheet_.AddMerge(*rect);
    });
  }

  void ReadSheetData() {
    // Row numbering starts at 0, so the first row without r becomes row 1 and each later one
    // follows the previous row. An explicit r may jump to any row, earlier ones included.
    std::int32_t row = 0;
    ForEachChild(r_, [&] {
      if (!r_.Is(Ns::Main, "row")) return;
      if (auto rr = r_.Attr("r")) {
        auto v = ParseInt(*rr);
        if (!v || *v < 1 || *v > model::kMaxRows) Fail("row number '" + std::string(*rr) + "' is outside the sheet (1 to 1048576)");
        row = static_cast<std::int32_t>(*v);
      } else {
        if (row >= model::kMaxRows) Fail("more than 1048576 rows");
        ++row;
      }
      ReadRowAttributes(row);
      // Reset for each row, so a cell without r in a new row starts at column 1.
      std::int32_t col = 0;
      ForEachChild(r_, [&] {
        if (r_.Is(Ns::Main, "c")) ReadCell(row, col);
      });
    });
  }

  // Charged to the workbook-wide budget for each kept cell and each stored row record.
  void CountRecord() {
    if (++ctx_.budget.cells > ctx_.limits.maxCells)
      Fail("the workbook has more than " + std::to_string(ctx_.limits.maxCells) + " cells and rows");
  }

  void CountText(std::uint64_t units) {
    ctx_.budget.textUnits += units;
    if (ctx_.budget.textUnits > ctx_.limits.maxTextUnits)
      Fail("the cells' texts and formulas exceed the limit of " + std::to_string(ctx_.limits.maxTextUnits) + " characters");
  }

  void ReadRowAttributes(std::int32_t row) {
    std::optional<double> height;
    if (auto ht = r_.Attr("ht"))
      if (auto v = ParseDouble(*ht); v && *v >= 0) height = std::min(*v, kMaxRowHeight);
    if (height) statedRows_.push_back(row);
    // Under zeroHeight, a row listed without ht still gets the real default height, while rows
    // absent from sheetData keep the sheet default of 0.
    if (!height && zeroHeight_) height = realDefaultRowHeight_;
    bool hidden = ParseBool(r_.Attr("hidden").value_or("0")).value_or(false);
    std::uint32_t style = 0;
    // A row's s is honoured only when customFormat is true.
    if (auto s = r_.Attr("s"); s && ParseBool(r_.Attr("customFormat").value_or("0")).value_or(false)) style = StyleId(*s);
    // Rows with nothing to store make no record, so they use none of the budget.
    if (!height && !hidden && !style) return;
    CountRecord();
    if (height) sheet_.SetRowHeight(row, *height);
    if (hidden) sheet_.SetRowHidden(row, true);
    if (style) sheet_.SetRowStyle(row, style);
  }

  // <c>: where it sits, its children, then its value and formula; an empty unstyled cell is not kept.
  void ReadCell(std::int32_t row, std::int32_t& col) {
    // row is this method's own copy, so a cell whose r names another row moves only that cell. The
    // caller's col follows it, so the next cell without r continues from here.
    ReadCellPosition(row, col);
    std::uint32_t style = ctx_.styleIds.front();
    if (auto s = r_.Attr("s")) style = StyleId(*s);
    // Copied: the attribute views end with the next token.
    typeBuffer_.assign(r_.Attr("t").value_or("n"));

    CellParts parts = ReadCellChildren();
    const RichText* rich = nullptr;
    model::CellValue value = CellValueOf(parts, rich);
    // Needs the position just read, because shared followers are shifted by their offset from the
    // master.
    std::u16string formulaText = parts.hasFormula ? FormulaText(parts, row, col) : std::u16string();

    // A valueless, formula-less cell is dropped only when its own style, its row style and its
    // column style are all 0.
    if (value.IsEmpty() && formulaText.empty() && style == 0 && sheet_.RowStyle(row) == 0 && sheet_.ColumnStyle(col) == 0)
      return;
    std::uint64_t runs = rich ? rich->runs.size() : 0;
    // Each run adds 32 units. For example, 10 units of text, a 5-unit formula and 3 runs charge
    // 111.
    CountText(value.text.size() + formulaText.size() + 32 * runs);
    // A cell given twice counts twice against the limit; the sheet keeps the later one.
    model::Cell& cell = sheet_.Append(row, col);
    CountRecord();
    cell.style = style;
    // Runs are resolved against the font of the cell's own style.
    cell.SetRuns(runs ? CellRuns(*rich, ctx_.workbook.Style(style).font) : std::vector<model::TextRun>{});
    cell.value = std::move(value);
    cell.SetFormula(std::move(formulaText));
  }

  // The cell's place: its r attribute, else the column after the previous cell of the row.
  void ReadCellPosition(std::int32_t& row, std::int32_t& col) {
    if (auto ref = r_.Attr("r")) {
      auto cell = ParseCellRef(*ref);
      if (!cell) Fail("cell reference '" + std::string(*ref) + "' is outside the sheet (at most XFD1048576)");
      row = cell->row;
      col = cell->col;
    } else {
      // Column 16384 is the last one, so a further cell without r fails.
      if (col >= model::kMaxColumns) Fail("more than 16384 cells in a row");
      ++col;
    }
  }

  // What <v>, <f> and <is> said; the texts themselves stay in value_, formula_ and inline_.
  struct CellParts {
    // Flags only. The texts stay in reader members so their buffers are reused from cell to cell.
    bool hasValue = false, hasFormula = false, hasInline = false;
    std::string formulaType, shareIndex;
    bool formulaHasRef = false;
  };

  CellParts ReadCellChildren() {
    CellParts parts;
    // These are cleared per cell. inline_ is not cleared, but it is read only when hasInline is
    // set.
    value_.clear();
    formula_.clear();
    ForEachChild(r_, [&] {
      if (r_.Namespace() != Ns::Main) return;
      std::string_view n = r_.Name();
      if (n == "v") {
        value_.assign(r_.ReadText());
        parts.hasValue = true;
      } else if (n == "f") {
        parts.hasFormula = true;
        parts.formulaType.assign(r_.Attr("t").value_or("normal"));
        parts.shareIndex.assign(r_.Attr("si").value_or(""));
        parts.formulaHasRef = r_.Attr("ref").has_value();
        formula_.assign(r_.ReadText());
        // The cap applies to each formula on its own, and its length is also charged to the text
        // budget in ReadCell.
        if (formula_.size() > ctx_.limits.maxFormulaLength) Fail("formula longer than the limit");
      } else if (n == "is") {
        ReadRichText(r_, ctx_.styles, ctx_.limits.maxStringLength, inline_);
        parts.hasInline = true;
      }
    });
    return parts;
  }

  // The value of the cell's type (typeBuffer_); `rich` is set to the text with its runs when
  // the value is a shared or inline string.
  model::CellValue CellValueOf(const CellParts& parts, const RichText*& rich) {
    // The types are tried in order. inlineStr prefers <is> and falls back to <v>, and with neither
    // the cell is empty. For example, t="s" with <v>3</v> takes sharedStrings[3].
    const std::string& t = typeBuffer_;
    const bool hasValue = parts.hasValue;
    if (t == "inlineStr") {
      if (parts.hasInline) {
        rich = &inline_;
        return model::CellValue::Text(inline_.text);
      }
      if (hasValue) return model::CellValue::Text(ToUtf16(value_, true));
      return {};
    }
    if (hasValue && t == "s") {
      auto index = ParseInt(value_);
      if (!index || *index < 0 || static_cast<std::uint64_t>(*index) >= ctx_.sharedStrings.size())
        Fail("shared string index '" + value_ + "' does not exist");
      rich = &ctx_.sharedStrings[static_cast<std::size_t>(*index)];
      return model::CellValue::Text(rich->text);
    }
    if (hasValue && t == "str") {
      model::CellValue value = model::CellValue::Text(ToUtf16(value_, true));
      if (value.text.size() > ctx_.limits.maxStringLength) Fail("text longer than the limit");
      return value;
    }
    if (hasValue && t == "b") {
      auto b = ParseBool(value_);
      if (!b) Fail("bad boolean value '" + value_ + "'");
      return model::CellValue::Boolean(*b);
    }
    if (hasValue && t == "e") {
      std::u16string text = ToUtf16(value_);
      std::int32_t code = model::ErrorCode(text);
      // ErrorCode gives 0 for unknown error text, which is then kept as plain text.
      return code ? model::CellValue::Error(code) : model::CellValue::Text(std::move(text));
    }
    if (hasValue && t == "d") {
      auto serial = IsoDateSerial(value_, ctx_.date1904);
      if (!serial) Fail("bad date value '" + value_ + "'");
      return model::CellValue::Number(*serial);
    }
    // An empty v gives an empty cell rather than a failure.
    if (hasValue && (t == "n" || t.empty())) {
      if (value_.empty()) return {};
      auto number = ParseDouble(value_);
      // Only the first 40 characters are quoted in the message.
      if (!number) Fail("bad number '" + value_.substr(0, 40) + "'");
      return model::CellValue::Number(*number);
    }
    // An unknown type fails only when the cell has a value, and without one it yields an empty
    // cell.
    if (hasValue) Fail("unknown cell type '" + t + "'");
    return {};
  }

  // The formula as the cell shows it: a shared formula's master is kept and its followers are
  // the master's formula moved to their place; a data table's cells have none.
  std::u16string FormulaText(const CellParts& parts, std::int32_t row, std::int32_t col) {
    // An si that does not parse is keyed as -1.
    if (parts.formulaType == "shared" && !parts.shareIndex.empty()) {
      auto si = ParseInt(parts.shareIndex).value_or(-1);
      if (parts.formulaHasRef && !formula_.empty()) {
        // A later master with the same si replaces the earlier one. For example, a master at B2
        // and a follower at B5 give ShiftFormula the offset (3, 0).
        masters_[si] = SharedMaster{row, col, formula_};
        return u"=" + ToUtf16(formula_);
      }
      if (auto it = masters_.find(si); it != masters_.end())
        return u"=" + ToUtf16(ShiftFormula(it->second.text, row - it->second.row, col - it->second.col));
      // A follower with no known master keeps its own text, if it has any.
      if (!formula_.empty()) return u"=" + ToUtf16(formula_);
      return {};
    }
    // Data table cells and empty formulas yield no formula, and every other formula is prefixed
    // with '='.
    if (parts.formulaType != "dataTable" && !formula_.empty()) return u"=" + ToUtf16(formula_);
    return {};
  }

  std::string_view xml_;
  XmlReader r_;
  model::Sheet& sheet_;
  const SheetContext& ctx_;
  // The defaultRowHeight of the file, kept even when zeroHeight makes the sheet's default 0.
  double realDefaultRowHeight_ = 15;
  bool zeroHeight_ = false;
  bool fixedDefaultHeight_ = false;         // <sheetFormatPr customHeight="1">
  std::vector<std::int32_t> statedRows_;  // rows with a height of their own
  // Merges larger than kIndexedMergeCells seen in this part, capped at 4096.
  std::uint64_t largeMerges_ = 0;
  std::unordered_map<std::int64_t, SharedMaster> masters_;
  // Buffers reused for each cell.
  std::string typeBuffer_, value_, formula_;
  RichText inline_;
  std::vector<FileRule> rules_;
};

}  // namespace

std::optional<double> IsoDateSerial(std::string_view s, bool date1904) {
  auto number = [&](std::size_t at, std::size_t len) -> std::optional<std::int64_t> {
    if (at + len > s.size()) return std::nullopt;
    std::int64_t v = 0;
    for (std::size_t i = at; i < at + len; ++i) {
      if (s[i] < '0' || s[i] > '9') return std::nullopt;
      v = v * 10 + (s[i] - '0');
    }
    return v;
  };
  // All three numbers parse only when the text has at least 10 characters, and the || checks stop
  // early on failure. This makes s[4] and s[7] in range.
  auto y = number(0, 4), m = number(5, 2), d = number(8, 2);
  // The day is checked only against 1..31, not against the month.
  if (!y || !m || !d || s[4] != '-' || s[7] != '-' || *m < 1 || *m > 12 || *d < 1 || *d > 31) return std::nullopt;
  double serial = static_cast<double>(
      numfmt::SerialOfDate(static_cast<int>(*y), static_cast<int>(*m), static_cast<int>(*d), date1904));
  std::size_t i = 10;
  if (i < s.size() && s[i] == 'T') {
    auto hh = number(i + 1, 2), mm = number(i + 4, 2);
    // mm parsing proves s has at least i + 6 characters, so s[i + 3] is in range. An hour of 24 is
    // accepted.
    if (!hh || !mm || s[i + 3] != ':' || *hh > 24 || *mm > 59) return std::nullopt;
    double seconds = 0;
    i += 6;
    if (i < s.size() && s[i] == ':') {
      std::size_t end = i + 1;
      while (end < s.size() && ((s[end] >= '0' && s[end] <= '9') || s[end] == '.')) ++end;
      auto sec = ParseDouble(s.substr(i + 1, end - i - 1));
      if (!sec || *sec >= 61) return std::nullopt;
      seconds = *sec;
      i = end;
    }
    // For example, T12:00 adds 43200 / 86400 = 0.5 day.
    serial += (*hh * 3600.0 + *mm * 60.0 + seconds) / 86400.0;
  }
  // A time zone suffix (Z, +01:00) is ignored: Excel stores local times.
  if (i < s.size() && s[i] != 'Z' && s[i] != '+' && s[i] != '-') return std::nullopt;
  return serial;
}

void ParseWorksheet(std::string_view xml, model::Sheet& sheet, const SheetContext& context) {
  // Each call uses a fresh reader, so shared formula masters never carry over between parts.
  WorksheetReader(xml, sheet, context).Read();
}

}  // namespace vellicor::xlsx
