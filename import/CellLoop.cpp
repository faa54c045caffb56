#include "import/CellLoop.h"

#include <algorithm>

#include "base/HostCodes.h"
#include "base/text/Utf16.h"
#include "import/CellReaders.h"
#include "import/CellRecord.h"
#include "import/ImageFormulaMap.h"
#include "import/ImportContext.h"
#include "import/ProgressDialog.h"
#include "import/SignalDialog.h"
#include "options/OptionValues.h"

namespace vellicor {

namespace {

constexpr std::u16string_view kSource = u"import\\CellLoop.cpp";
constexpr double kHiddenSize = 0.000001;  // points: below this a row or column is hidden
constexpr std::size_t kMaxFormula = 511;   // longer formulas are not sent

using host::Member;

// Value types that general alignment puts on the right: the integers, reals, dates and decimals.
bool IsRightAlignedType(VARTYPE vt) {
  switch (vt) {
    case VT_I2: case VT_I4: case VT_R4: case VT_R8: case VT_DATE: case VT_DECIMAL: case VT_I1: case VT_UI1:
    case VT_UI2: case VT_UI4: case VT_I8: case VT_UI8: case VT_INT: case VT_UINT:
      return true;
    default:
      return false;
  }
}

template <std::size_t N>
void CopyField(char16_t (&field)[N], std::u16string_view text) {
  text::CopyToField(field, N, text);
}

// Address(RowAbsolute, ColumnAbsolute, ReferenceStyle A1).
std::u16string AbsoluteAddress(Dispatch& range, std::int32_t row, std::int32_t column) {
  return range.Get(Member::Address, {Variant::Int(row), Variant::Int(column), Variant::Int(1)}).ToString();
}

// Takes the formula, when formulas are read; a host error ends this step quietly.
void ReadFormula(CellRecord& rec, Dispatch& cell, ImportContext& addin) {
  try {
    std::u16string formula;
    if (cell.Get(Member::HasFormula).ToBool()) {
      addin.Trace(kSource, 1012);
      formula = cell.Get(Member::Formula).ToString();
    }
    if (formula.empty() || formula.size() > kMaxFormula) return;
    std::u16string normalised = NormaliseFormula(formula);
    std::u16string key = RemoveDollars(std::u16string_view(rec.address, text::FieldLength(rec.address, 32)));
    std::u16string chosen = formula;
    auto& map = ImageFormulaMap::Instance();
    if (IsImageFormula(normalised)) {
      map.Set(std::move(key), normalised);
    } else if (auto found = map.Find(RemoveDollars(normalised))) {
      chosen = *found;
    }
    CopyField(rec.formula, chosen);
    std::u16string format = cell.Get(Member::NumberFormat).ToString();
    CopyField(rec.numberFormat, std::u16string_view(format).substr(0, 127));
  } catch (const ComError& e) {
    if (e.Error() == hr::XlBusy) throw;  // a busy host ends the import
  }
}

// What every cell of one range shares.
struct TableFrame {
  std::int32_t rows = 0, columns = 0;
  bool gridlines = false;     // printed gridlines stand in for missing borders
  bool takeFormulas = false;  // formulas (and image formulas) are read
};

// First stage: the range's geometry and size, the progress range, the table size sent ahead of
// the cells, and the options that decide what is read of each cell.
TableFrame ReadTableFrame(RangeImport& job) {
  ImportContext& addin = *job.addin;
  Dispatch& range = *job.range;
  TableFrame frame;

  addin.Trace(kSource, 901);
  DispatchPtr pageSetup = job.worksheet->GetObject(Member::PageSetup);
  if (!pageSetup) throw ComError(hr::Pointer);
  addin.Trace(kSource, 904);
  frame.gridlines = pageSetup->Get(Member::PrintGridlines).ToBool();
  addin.Trace(kSource, 907);

  job.top = range.Get(Member::Top).ToDouble();
  job.left = range.Get(Member::Left).ToDouble();
  job.width = range.Get(Member::Width).ToDouble();
  job.height = range.Get(Member::Height).ToDouble();
  DispatchPtr rowsObj = range.GetObject(Member::Rows);
  DispatchPtr colsObj = range.GetObject(Member::Columns);
  if (!rowsObj || !colsObj) throw ComError(hr::Pointer);
  frame.rows = rowsObj->Get(Member::Count).ToInt32();
  frame.columns = colsObj->Get(Member::Count).ToInt32();
  addin.Trace(kSource, 919);

  job.progress->SetText(text::Format(u"Table Size: %d rows X %d columns",
                                     {static_cast<std::int64_t>(frame.rows), static_cast<std::int64_t>(frame.columns)}));
  job.progress->SetRange(0, static_cast<std::int32_t>(static_cast<std::int64_t>(frame.rows) * frame.columns));
  job.progress->SetPos(0);
  job.progress->SetStep(1);
  addin.Trace(kSource, 930);

  if (job.signal) job.signal->SendTableSize(frame.rows, frame.columns);

  addin.Log(job.workbook->Get(Member::FullName).ToString(), 936);
  addin.Log(job.sheetName, 937);
  addin.Log(job.rangeText, 938);

  std::int32_t tableObjOpt = options::ReadDwordOption(u"TableObjOpt", options::kProductKey);
  std::int32_t excelImageFunc = options::ReadDwordOption(u"ExcelImageFunc", options::kProductKey);
  std::int32_t importFormula = options::ReadDwordOption(u"ImportFormula", options::kProductKey);
  frame.takeFormulas = excelImageFunc != 0 || (tableObjOpt != 0 && importFormula != 0);
  return frame;
}

// Second stage, for a cell that is not hidden: everything but its size, which the caller has
// read. Returns how much of the record's text field the shown text took.
std::size_t ReadVisibleCell(CellRecord& rec, Dispatch& cell, std::int32_t row, std::int32_t col, const RangeImport& job,
                            const TableFrame& frame) {
  ImportContext& addin = *job.addin;
  std::size_t textUsed = 0;

  addin.Trace(kSource, 983);
  DispatchPtr mergeArea = cell.GetObject(Member::MergeArea);
  DispatchPtr interior = cell.GetObject(Member::Interior);
  DispatchPtr font = cell.GetObject(Member::Font);
  DispatchPtr borders = cell.GetObject(Member::Borders);
  if (!mergeArea || !interior || !font || !borders) throw ComError(hr::Pointer);
  addin.Trace(kSource, 990);

  std::u16string address = AbsoluteAddress(cell, row, col);
  CopyField(rec.address, address);
  addin.Trace(address, 995);

  std::u16string shown = cell.Get(Member::Text).ToString();
  if (!shown.empty() && shown.size() <= 4095) {
    std::size_t escaped = EscapeRecordText(shown, rec.text, std::size(rec.text));
    textUsed = std::min(escaped, std::size(rec.text) - 1) + 1;
  }
  addin.Trace(kSource, 1002);

  VARTYPE valueType = cell.Get(Member::Value).Type();

  if (frame.takeFormulas) ReadFormula(rec, cell, addin);

  addin.Trace(kSource, 1050);
  rec.orientation = cell.Get(Member::Orientation).ToInt32();
  rec.indentLevel = cell.Get(Member::IndentLevel).ToInt32();
  rec.wrapText = cell.Get(Member::WrapText).ToBool() ? 1 : 0;
  rec.left = cell.Get(Member::Left).ToDouble() - job.left;
  rec.top = cell.Get(Member::Top).ToDouble() - job.top;

  addin.Trace(kSource, 1060);
  rec.horzAlign = cell.Get(Member::HorizontalAlignment).ToInt32();
  if (!shown.empty() && rec.horzAlign == xl::HAlignGeneral) {
    addin.Trace(kSource, 1063);
    if (rec.orientation == xl::OrientUpward) rec.horzAlign = xl::HAlignRight;
    else if (rec.orientation == xl::OrientDownward) rec.horzAlign = xl::HAlignLeft;
    else if (IsRightAlignedType(valueType)) rec.horzAlign = xl::HAlignRight;
  }
  rec.vertAlign = cell.Get(Member::VerticalAlignment).ToInt32();
  addin.Trace(kSource, 1080);

  CopyField(rec.mergeAddress, AbsoluteAddress(*mergeArea, row, col));
  addin.Trace(kSource, 1085);
  rec.mergeWidth = mergeArea->Get(Member::Width).ToDouble();
  rec.mergeHeight = mergeArea->Get(Member::Height).ToDouble();
  addin.Trace(kSource, 1089);

  ReadFill(rec, *interior, *job.workbook, addin);
  addin.Trace(kSource, 1094);
  ReadBorders(rec, *borders, BorderIndexSet::Cell, frame.gridlines, addin);
  addin.Trace(kSource, 1110);
  ReadFont(rec, *font, cell, true, addin);
  ReadConditions(rec, cell, *job.workbook, *job.worksheet, addin);
  return textUsed;
}

}  // namespace

void ReadRangeCells(RangeImport& job) {
  if (!job.progress) return;
  ImportContext& addin = *job.addin;
  const TableFrame frame = ReadTableFrame(job);

  // One buffer serves every cell: each send returns only after the companion has copied it.
  auto record = std::make_unique<CellRecord>();
  CellRecord& rec = *record;
  // How much of the text field the last cell may have written: the shown text is the one writer
  // there, and clearing the record for the next cell stops at that (the field is 8 KB).
  std::size_t textUsed = std::size(rec.text);

  for (std::int32_t& row = *job.row = 1; row <= frame.rows; ++row) {
    addin.Log(u"iRow ", row);
    for (std::int32_t& col = *job.column = 1; col <= frame.columns; ++col) {
      addin.Log(u"iCol ", col);

      rec.Reset(textUsed);
      textUsed = 0;
      CopyField(rec.rangeText, job.rangeText);
      CopyField(rec.sheetName, job.sheetName);

      DispatchPtr cell = job.range->GetObject(Member::Item, {Variant::Int(row), Variant::Int(col)});
      if (!cell) throw ComError(hr::Pointer);
      addin.Trace(kSource, 966);
      rec.width = cell->Get(Member::Width).ToDouble();
      addin.Trace(kSource, 968);
      rec.height = cell->Get(Member::Height).ToDouble();
      addin.Trace(kSource, 971);

      // A hidden row or column still sends its record, with the size and nothing else.
      if (rec.width >= kHiddenSize && rec.height >= kHiddenSize) {
        textUsed = ReadVisibleCell(rec, *cell, row, col, job, frame);
        addin.Trace(kSource, 1119);
        job.progress->StepIt();
        addin.Trace(kSource, 1122);
        if (job.signal) job.signal->SendRecord(rec.Bytes());
        addin.Trace(kSource, 1126);
      } else {
        job.progress->StepIt();
        if (job.signal) job.signal->SendRecord(rec.Bytes());
      }
    }
  }
}

}  // namespace vellicor
