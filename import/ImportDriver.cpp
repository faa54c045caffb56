// ImportWorksheet: chooses the range, frames the transfer to the companion and
// turns every failure into a result code and, for most, a report.
#include "import/ImportContext.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>
#include <vector>

#include "addin/log/LogFile.h"
#include "addin/log/Reports.h"
#include "base/text/Utf16.h"
#include "import/CellLoop.h"
#include "import/ProgressDialog.h"
#include "import/ShapePass.h"
#include "import/SignalDialog.h"
#include "options/OptionValues.h"
#include "options/SettingsStore.h"
#include "platform/Platform.h"

namespace vellicor {

namespace {

constexpr std::u16string_view kSource = u"import\\ImportDriver.cpp";
using host::Member;

// Result codes of an import refused before it starts.
constexpr std::int32_t kNoApplication = 1330;
constexpr std::int32_t kNoActiveSheet = 1378;
constexpr std::int32_t kNoSelection = 1393;
constexpr std::int32_t kSelectionNotRange = 1405;
constexpr std::int32_t kNoRange = 1564;

// Screen updating is off for the whole import and back on at every way out; errors of either
// call are ignored.
class ScreenUpdatingOff {
 public:
  explicit ScreenUpdatingOff(Dispatch& app) : app_(app) { Put(false); }
  ~ScreenUpdatingOff() { Put(true); }

 private:
  void Put(bool on) {
    try {
      app_.Put(Member::ScreenUpdating, Variant::Bool(on));
    } catch (...) {
    }
  }
  Dispatch& app_;
};

std::u16string LogPath() {
  const auto& services = platform::Current();
  char16_t sep = services.shell ? services.shell->PathSeparator() : u'\\';
  std::u16string folder;
  if (services.shell) {
    if (auto docs = services.shell->DocumentsFolder()) folder = *docs;
  }
  if (folder.empty()) folder = std::u16string(u".") + sep;
  if (folder.back() != sep) folder += sep;
  return folder + std::u16string(CLogFile::kFileName);
}

// Gets an object property; the call's result code, or E_POINTER... left to the caller: a
// failed call gives its HRESULT and null, a call that yields nothing gives S_OK and null.
DispatchPtr TryGetObject(Dispatch& obj, Member m, HRESULT& hr) {
  try {
    hr = hr::Ok;
    return obj.GetObject(m);
  } catch (const ComError& e) {
    hr = e.Error();
    return nullptr;
  }
}

// Number of the last row (or column) of a range that starts at `first` and spans `count`.
std::int32_t LastIndex(std::int32_t first, std::int32_t count) {
  const std::int64_t last = static_cast<std::int64_t>(std::max(first, 1)) + count - 1;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(last, count, INT32_MAX));
}

std::vector<std::u16string> SplitAreas(std::u16string_view text) {
  std::vector<std::u16string> pieces;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t comma = text.find(u',', start);
    if (comma == std::u16string_view::npos) comma = text.size();
    if (comma > start) pieces.emplace_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  return pieces;
}

// The range an import reads and the text that names it.
struct ChosenRange {
  DispatchPtr range;
  std::u16string rangeText;  // empty for print-area and used-range imports
};

// The selection as a cell range, named by its address or, with UseRangeName, its defined name.
// 0, or the refusal's result code after its report.
std::int32_t ChooseSelection(ImportContext& addin, Dispatch& app, std::u16string_view optionKey, ChosenRange& out) {
  HRESULT hr = hr::Ok;
  DispatchPtr selection = TryGetObject(app, Member::Selection, hr);
  if (!selection) {
    ShowReport(text::Format(u"Invalid selection: 0x%x, %d", {static_cast<std::int64_t>(hr), std::int64_t{1388}}));
    return kNoSelection;
  }
  addin.Trace(kSource, 1395);
  hr = selection->Query(HostInterface::Range, out.range);
  if (Failed(hr) || !out.range) {
    ShowReport(text::Format(u"Invalid selected range: 0x%x, %d", {static_cast<std::int64_t>(hr), std::int64_t{1400}}));
    return kSelectionNotRange;
  }
  out.rangeText = out.range->Get(Member::Address, {Variant::Missing(), Variant::Missing(), Variant::Int(1)}).ToString();
  addin.Trace(kSource, 1408);
  if (options::ReadDwordOption(u"UseRangeName", optionKey) != 0) {
    try {
      if (DispatchPtr name = out.range->GetObject(Member::Name)) out.rangeText = name->Get(Member::Name).ToString();
    } catch (const ComError&) {
      // not a defined name: the address stays
    }
  }
  return 0;
}

// The block from A1 that holds a large used range (or, without one, 400 x 200 cells): bounded by
// the last non-empty row and column, found backwards, plus 20 %. Null when the host gives none.
DispatchPtr TrimmedBlock(ImportContext& addin, Dispatch& sheet, std::int32_t rows, std::int32_t columns) {
  DispatchPtr cells = sheet.GetObject(Member::Cells);
  if (!cells) throw ComError(hr::Pointer);
  auto findLast = [&](std::int32_t order) {
    return cells->Call(Member::Find, {Variant::String(u"*"), Variant::Missing(), Variant::Missing(), Variant::Missing(),
                                      Variant::Int(order), Variant::Int(2)})
        .ToObject();
  };
  if (rows >= 300) {
    addin.Trace(kSource, 1532);
    if (DispatchPtr found = findLast(1))
      rows = std::min(rows, static_cast<std::int32_t>(found->Get(Member::Row).ToInt32() * 1.2));
  }
  addin.Trace(kSource, 1543);
  if (columns >= 150) {
    if (DispatchPtr found = findLast(2))
      columns = std::min(columns, static_cast<std::int32_t>(found->Get(Member::Column).ToInt32() * 1.2));
  }
  addin.Trace(kSource, 1556);
  DispatchPtr first = cells->GetObject(Member::Item, {Variant::Int(1), Variant::Int(1)});
  DispatchPtr last = cells->GetObject(Member::Item, {Variant::Int(rows), Variant::Int(columns)});
  DispatchPtr block = sheet.GetObject(Member::Range, {Variant::Object(first), Variant::Object(last)});
  if (!block)
    ShowReport(text::Format(u"Invalid range: %ld, %ld", {static_cast<std::int64_t>(rows), static_cast<std::int64_t>(columns)}));
  return block;
}

// The whole sheet: the print area (with OnlyPrintArea; the import then counts as a selected-range
// import), the used range, or the trimmed block from A1. 0, or the refusal's result code.
std::int32_t ChooseSheetRange(ImportContext& addin, Dispatch& sheet, std::u16string_view optionKey, ChosenRange& out,
                              std::int32_t& bSelectedRange) {
  if (options::ReadDwordOption(u"OnlyPrintArea", optionKey) != 0) {
    addin.Trace(kSource, 1436);
    DispatchPtr pageSetup = sheet.GetObject(Member::PageSetup);
    if (!pageSetup) throw ComError(hr::Pointer);
    addin.Trace(kSource, 1438);
    std::u16string printArea = pageSetup->Get(Member::PrintArea).ToString();
    if (!printArea.empty()) {
      out.range = sheet.GetObject(Member::Range, {Variant::String(printArea)});
      addin.Trace(kSource, 1448);
      bSelectedRange = 1;
    }
  }
  if (out.range) return 0;

  DispatchPtr used;
  try {
    used = sheet.GetObject(Member::UsedRange);
  } catch (const ComError&) {
    used = nullptr;  // no used range
  }
  std::int32_t rows = 400, columns = 200;
  if (used) {
    addin.Trace(kSource, 1509);
    rows = used->GetObject(Member::Rows)->Get(Member::Count).ToInt32();
    columns = used->GetObject(Member::Columns)->Get(Member::Count).ToInt32();
    addin.Trace(kSource, 1513);
  }
  addin.Trace(kSource, 1518);
  if (used && rows < 300 && columns < 150) {
    out.range = used;
    return 0;
  }
  if (used) {
    // The block starts at A1: bound it by the used range's last row and column numbers, not its
    // counts, or a used range that starts below or right of A1 loses its last rows and columns.
    rows = LastIndex(used->Get(Member::Row).ToInt32(), rows);
    columns = LastIndex(used->Get(Member::Column).ToInt32(), columns);
  }
  out.range = TrimmedBlock(addin, sheet, rows, columns);
  return out.range ? 0 : kNoRange;
}

}  // namespace

std::int32_t ImportWorksheet(ImportContext& addin, std::int32_t bSelectedRange) {
  addin.LogFile().Open(LogPath());
  if (!addin.Application()) return kNoApplication;

  addin.Trace(kSource, 1333);
  std::int32_t shapeIndex = -1, row = 0, column = 0;
  CRegistry::SetRootKey(platform::reg::CurrentUser, options::kMakerFolder);
  std::int32_t funcState = options::ReadFuncState();

  Dispatch& app = *addin.Application();
  ScreenUpdatingOff screen(app);
  std::unique_ptr<CProgressDialog> progress;

  try {
    addin.Trace(kSource, 1354);
    std::int32_t useGlobal = funcState == 1 ? options::ReadUseGlobalOption() : 0;
    std::u16string optionKey = options::ImportOptionKey(funcState, useGlobal);
    std::int32_t objectFlags = options::ReadDwordOption(u"ImportObj", optionKey);

    HRESULT hr = hr::Ok;
    DispatchPtr sheet = TryGetObject(app, Member::ActiveSheet, hr);
    // A chart sheet can be the active sheet too: only a worksheet has cells to import.
    if (sheet) {
      DispatchPtr worksheet;
      hr = sheet->Query(HostInterface::Worksheet, worksheet);
      if (Failed(hr) || !worksheet) sheet = nullptr;
    }
    if (!sheet) {
      ShowReport(text::Format(u"Invalid active worksheet: 0x%x, %d", {static_cast<std::int64_t>(hr), std::int64_t{1373}}));
      return kNoActiveSheet;
    }

    addin.Trace(kSource, 1380);
    ChosenRange chosen;
    if (std::int32_t refused = bSelectedRange != 0 ? ChooseSelection(addin, app, optionKey, chosen)
                                                   : ChooseSheetRange(addin, *sheet, optionKey, chosen, bSelectedRange))
      return refused;
    DispatchPtr range = std::move(chosen.range);
    std::u16string rangeText = std::move(chosen.rangeText);

    addin.Trace(kSource, 1570);
    progress = std::make_unique<CProgressDialog>();

    addin.Trace(kSource, 1575);
    DispatchPtr workbook = app.GetObject(Member::ActiveWorkbook);
    if (!workbook) throw ComError(hr::Pointer);
    std::u16string workbookName = workbook->Get(Member::Name).ToString();
    std::u16string workbookFolder = workbook->Get(Member::Path).ToString();
    addin.Trace(kSource, 1580);
    std::u16string sheetName = sheet->Get(Member::Name).ToString();

    RangeImport job;
    job.addin = &addin;
    job.signal = addin.SignalDialog();
    job.progress = progress.get();
    job.workbook = workbook;
    job.worksheet = sheet;
    job.sheetName = sheetName;
    job.row = &row;
    job.column = &column;
    ShapeImport shapes{addin, sheet, shapeIndex, funcState, objectFlags, workbookFolder, workbookName};

    auto importRange = [&](DispatchPtr r, std::u16string text) {
      job.range = std::move(r);
      job.rangeText = std::move(text);
      ReadRangeCells(job);
      if (objectFlags & options::kImportAutoShape)
        addin.ImportShapes(shapes, job.left, job.top, job.width, job.height, bSelectedRange);
    };

    if (bSelectedRange != 0 && funcState == 0 && rangeText.find(u',') != std::u16string::npos) {
      std::vector<std::u16string> pieces = SplitAreas(rangeText);
      addin.Trace(kSource, 1596);
      for (auto& piece : pieces) {
        DispatchPtr area = sheet->GetObject(Member::Range, {Variant::String(piece)});
        if (!area) throw ComError(hr::Pointer);
        importRange(area, piece);
      }
    } else {
      addin.Trace(kSource, 1611);
      importRange(range, rangeText);
    }

    addin.Trace(kSource, 1622);
    if (funcState == 0 && options::ReadDwordOption(u"SaveLatestFolder", options::kProductKey) != 0)
      CRegistry::WriteString(options::kProductKey, u"LatestFolder", workbookFolder);

    addin.Trace(kSource, 1628);
    if (CSignalDialog* signal = addin.SignalDialog()) signal->SendStatus(kStatusFinished);
    addin.Trace(kSource, 1633);
    progress.reset();
    return 0;
  } catch (const ComError& e) {
    progress.reset();
    if (e.Error() == hr::XlBusy) return e.Error();
    if (options::ReadDwordOption(u"ShowError", options::kProductKey) != 0) {
      ShowReport(text::Format(u"Zemtra Vellicor Error: %s, %d, %d, %d, %d",
                              {std::u16string_view(ComErrorText(e.Error())), static_cast<std::int64_t>(addin.StepMarker()),
                               static_cast<std::int64_t>(shapeIndex), static_cast<std::int64_t>(row),
                               static_cast<std::int64_t>(column)}));
    }
    return addin.StepMarker();
  } catch (...) {
    progress.reset();
    if (options::ReadDwordOption(u"ShowError", options::kProductKey) != 0) {
      ShowReport(text::Format(u"Unknown Error: %d, %d, %d, %d",
                              {static_cast<std::int64_t>(addin.StepMarker()), static_cast<std::int64_t>(shapeIndex),
                               static_cast<std::int64_t>(row), static_cast<std::int64_t>(column)}));
    }
    return addin.StepMarker();
  }
}

}  // namespace vellicor
