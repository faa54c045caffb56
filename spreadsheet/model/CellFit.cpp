/*
 * Works out how cell text lays out in pixels for two jobs: shortening a number's display text to a
 * narrower General form or to '#'s when it overflows its column or merge area, and finding row
 * heights that fit each cell's font lines and wrapped text. RowFitter serves both FittedRowHeight
 * and FitRowHeights; it caches one line height per style index and combines it with rich-text run
 * fonts, merge areas and wrapping. Heights are worked in pixels (points / 0.75) and turned back
 * into points clamped between the sheet's default height and 409.5. FitRowHeights skips rows
 * listed in stated, which must be sorted, and hidden rows.
 */
#include "spreadsheet/model/CellFit.h"

#include <algorithm>
#include <cmath>

#include "spreadsheet/numfmt/General.h"

namespace vellicor::model {

namespace {

constexpr int kPadding = 5;          // pixels of a column that text does not use
constexpr int kLinePadding = 2;      // pixels the host adds to each line of a row
constexpr double kMaxRowHeight = 409.5;  // points
// 409.5 points / 0.75 = 546 pixels.
constexpr int kMaxRowPixels = 546;

// E.g. 15 points gives 20 pixels; the 1e-6 stops a quotient like 19.9999999 flooring to 19. Zero
// or negative points give 0.
int Pixels(double points) { return points > 0 ? static_cast<int>(std::floor(points / 0.75 + 1e-6)) : 0; }

textmetrics::FontSpec Spec(const Font& f) { return {f.name, f.size, f.bold, f.italic}; }

// Matches "general" in any ASCII letter case; a different length fails at once.
bool IsGeneral(std::u16string_view code) {
  constexpr std::u16string_view kGeneral = u"general";
  if (code.size() != kGeneral.size()) return false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    char16_t c = code[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != kGeneral[i]) return false;
  }
  return true;
}

bool AllHashes(const std::u16string& text) {
  // An empty text is not all hashes.
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char16_t c) { return c == u'#'; });
}

// The lines a text takes when wrapped to `width` pixels: at spaces, a word wider than the line
// broken between characters, a new line at each line feed. Counting stops at `maxLines`.
int WrappedLines(std::u16string_view text, const textmetrics::FontSpec& font, int width, int maxLines,
                 const textmetrics::Measurer& measurer) {
  // At least 1 pixel keeps a very narrow column from turning each comparison below into a new
  // line.
  width = std::max(width, 1);
  // Text the measurer cannot size counts as 0 wide.
  auto charWidth = [&](std::size_t i, std::size_t n) { return measurer.TextWidth(font, text.substr(i, n)).value_or(0); };
  int lines = 1, used = 0;
  std::size_t i = 0;
  while (i < text.size() && lines < maxLines) {
    if (text[i] == u'\n') {
      ++lines;
      used = 0;
      ++i;
      continue;
    }
    if (text[i] == u' ') {  // spaces may run past the edge: they never start a line
      used += charWidth(i, 1);
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && text[end] != u' ' && text[end] != u'\n') ++end;
    int word = measurer.TextWidth(font, text.substr(i, end - i)).value_or(0);
    // A word moves to a new line only when something is already on the current one.
    if (used > 0 && used + word > width) {
      ++lines;
      used = 0;
    }
    if (word <= width) {
      used += word;
    } else {
      // A word wider than the line breaks between characters, taking a high surrogate together
      // with its pair; e.g. width 50 and twelve 10-pixel letters give three lines of 5, 5 and 2.
      for (std::size_t k = i; k < end && lines < maxLines;) {
        std::size_t n = (text[k] >= 0xD800 && text[k] < 0xDC00 && k + 1 < end) ? 2 : 1;
        int w = charWidth(k, n);
        if (used > 0 && used + w > width) {
          ++lines;
          used = 0;
        }
        used += w;
        k += n;
      }
    }
    i = end;
  }
  return std::min(lines, maxLines);
}

// Row heights by cell, with the line height of each style's font measured once.
class RowFitter {
 public:
  RowFitter(const Workbook& wb, const Sheet& sheet, const textmetrics::Measurer& m) : wb_(wb), sheet_(sheet), m_(m) {}

  // The pixels the cell needs; nothing when its font cannot be measured.
  std::optional<int> CellHeight(std::int32_t row, std::int32_t col, const Cell& cell) {
    const CellStyle& style = wb_.Style(cell.style);
    // The line height is the tallest of the style's font and each rich-text run's font.
    std::optional<int> line = StyleLine(cell.style);
    for (const auto& run : cell.Runs())
      if (auto l = m_.LineHeight(Spec(run.font))) line = std::max(line.value_or(0), *l);
    // A cell with no measurable font gives nothing, so it leaves the row height alone.
    if (!line) return std::nullopt;
    const bool wraps = style.wrapText && cell.value.kind == ValueKind::Text && !cell.value.text.empty();
    // Shortcut for a plain, unwrapped cell whose line fits the default row; e.g. a 20-pixel
    // default and a 16-pixel line give 18.
    if (!wraps && cell.Runs().empty() && *line + kLinePadding <= Pixels(sheet_.DefaultRowHeight())) return *line + kLinePadding;
    // The host leaves cells merged over several rows out, and does not wrap merged cells.
    const Rect area = sheet_.MergeAreaOf(row, col);
    // 0 keeps such cells from raising the row.
    if (area.bottom > area.top) return 0;
    int lines = 1;
    if (wraps && area.right == area.left) {
      int width = Pixels(sheet_.ColumnWidth(col)) - kPadding;
      // The line count is capped just past what the tallest row can show; e.g. an 18-pixel line
      // allows 546 / 20 + 1 = 28.
      lines = WrappedLines(wb_.DisplayText(sheet_, row, col), Spec(style.font), width,
                           kMaxRowPixels / (*line + kLinePadding) + 1, m_);
    }
    // E.g. 3 lines of an 18-pixel font give 60 pixels.
    return lines * (*line + kLinePadding);
  }

  std::optional<int> StyleLine(std::uint32_t index) {
    // The cache grows only as far as the workbook's style count; an index past it is measured as
    // style 0.
    if (index >= lines_.size()) lines_.resize(std::min<std::size_t>(index + 1, wb_.StyleCount()), kUnknown);
    if (index >= lines_.size()) index = 0;
    // Each style is measured at most once; an unmeasurable font is stored as kNone so it is not
    // retried.
    if (lines_[index] == kUnknown) lines_[index] = m_.LineHeight(Spec(wb_.Style(index).font)).value_or(kNone);
    if (lines_[index] == kNone) return std::nullopt;
    return lines_[index];
  }

 private:
  static constexpr int kUnknown = -1, kNone = -2;
  const Workbook& wb_;
  const Sheet& sheet_;
  const textmetrics::Measurer& m_;
  std::vector<int> lines_;
};

double Points(int pixels, const Sheet& sheet) {
  // E.g. 60 pixels give 45 points; 10 pixels give 7.5, raised to the default height.
  return std::min(kMaxRowHeight, std::max(sheet.DefaultRowHeight(), pixels * 0.75));
}

}  // namespace

std::u16string ColumnText(const Workbook& wb, const Sheet& sheet, std::int32_t row, std::int32_t col,
                          const textmetrics::Measurer& measurer) {
  std::u16string text = wb.DisplayText(sheet, row, col);
  const Cell* cell = sheet.Find(row, col);
  // Only number cells without ShownText are adjusted; every other cell keeps its display text.
  if (!cell || cell->ShownText() || cell->value.kind != ValueKind::Number) return text;
  const Rect area = sheet.MergeAreaOf(row, col);
  // A merged area is as wide as the span of its columns' left edges.
  const double points = area.left == area.right ? sheet.ColumnWidth(col)
                                                : sheet.ColumnLeft(area.right + 1) - sheet.ColumnLeft(area.left);
  // Also catches a NaN width.
  if (!(points > 0)) return text;
  const int room = Pixels(points) - kPadding;
  const CellStyle& style = wb.Style(cell->style);
  const textmetrics::FontSpec font = Spec(style.font);
  auto fits = [&](std::u16string_view t) -> std::optional<bool> {
    auto w = measurer.TextWidth(font, t);
    if (!w) return std::nullopt;
    return *w <= room;
  };
  // A date the format cannot show comes as '#'s already: those fill the column too.
  if (!AllHashes(text)) {
    auto whole = fits(text);
    if (!whole) return text;
    if (*whole) return text;
    // Under General the narrower forms are tried in the order given; the first that fits wins.
    if (IsGeneral(style.numberFormat))
      for (auto& shorter : numfmt::GeneralNarrowTexts(cell->value.number))
        if (fits(shorter).value_or(false)) return shorter;
  }
  auto hash = measurer.TextWidth(font, u"#");
  if (!hash || *hash <= 0) return text;
  // As many '#'s as fit, at least one; e.g. room 59 and a 7-pixel '#' give 8.
  return std::u16string(static_cast<std::size_t>(std::max(1, room / *hash)), u'#');
}

std::optional<double> FittedRowHeight(const Workbook& wb, const Sheet& sheet, std::int32_t row,
                                      const textmetrics::Measurer& measurer) {
  RowFitter fitter(wb, sheet, measurer);
  std::optional<int> tallest;
  // A row style gives the row a one-line minimum even with no cells.
  if (std::uint32_t rs = sheet.RowStyle(row)) {
    if (auto l = fitter.StyleLine(rs)) tallest = *l + kLinePadding;
  }
  sheet.ForEachCellIn(Rect{row, 1, row, kMaxColumns}, [&](std::int32_t r, std::int32_t c, const Cell& cell) {
    if (auto h = fitter.CellHeight(r, c, cell)) tallest = std::max(tallest.value_or(0), *h);
  });
  // Nothing in the row could be measured.
  if (!tallest) return std::nullopt;
  return Points(*tallest, sheet);
}

void FitRowHeights(const Workbook& wb, Sheet& sheet, const std::vector<std::int32_t>& stated,
                   const textmetrics::Measurer& measurer) {
  RowFitter fitter(wb, sheet, measurer);
  const int defaultPixels = Pixels(sheet.DefaultRowHeight());
  std::vector<std::pair<std::int32_t, int>> grown;
  // current is 0 before the first row and negated for a row that is skipped.
  std::int32_t current = 0;
  int tallest = 0;
  auto finish = [&] {
    // Only rows taller than the default are recorded.
    if (current > 0 && tallest > defaultPixels) grown.emplace_back(current, tallest);
  };
  sheet.ForEachCell([&](std::int32_t row, std::int32_t col, const Cell& cell) {
    if (row != current) {
      finish();
      current = row;
      tallest = 0;
      // binary_search needs stated sorted ascending.
      if (std::binary_search(stated.begin(), stated.end(), row) || sheet.RowHidden(row)) current = -row;
      else if (std::uint32_t rs = sheet.RowStyle(row))
        if (auto l = fitter.StyleLine(rs)) tallest = *l + kLinePadding;
    }
    if (current < 0) return;
    if (auto h = fitter.CellHeight(row, col, cell)) tallest = std::max(tallest, *h);
  });
  finish();
  // Heights are set after the walk: setting one may reorder what the walk goes over.
  for (const auto& [row, pixels] : grown) sheet.SetRowHeight(row, Points(pixels, sheet));
}

}  // namespace vellicor::model
