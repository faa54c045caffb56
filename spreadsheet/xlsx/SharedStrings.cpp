/*
 * Turns shared-strings XML and inline string elements into RichText. ReadRichText walks one
 * element, appending the text of its direct <t> children and of each <r> run, and records each
 * run's UTF-16 span and resolved font. ParseSharedStrings calls it once per <si>. CellRuns later
 * maps a RichText onto a cell, dropping the runs when they add nothing to the cell's font.
 */
#include "spreadsheet/xlsx/SharedStrings.h"

#include <algorithm>

#include "spreadsheet/xlsx/Styles.h"
#include "spreadsheet/xlsx/Values.h"
#include "spreadsheet/xlsx/XmlReader.h"

namespace vellicor::xlsx {

namespace {

void AppendText(XmlReader& r, std::u16string& out, std::size_t maxLength) {
  // The limit is checked after each append, so it bounds the whole text of one string in UTF-16
  // units, not one <t>.
  AppendUtf16(out, r.ReadText(), true);
  if (out.size() > maxLength)
    throw FormatError("text of " + std::to_string(out.size()) + " characters, longer than the limit of " +
                      std::to_string(maxLength));
}

}  // namespace

void ReadRichText(XmlReader& r, const StyleSheet& styles, std::size_t maxLength, RichText& out) {
  out.text.clear();
  out.runs.clear();
  ForEachChild(r, [&] {
    // Children other than <t> and <r>, such as <rPh>, fall through both branches, which keeps
    // phonetic text out.
    if (r.Namespace() != Ns::Main) return;
    if (r.Name() == "t") {
      AppendText(r, out.text, maxLength);
    } else if (r.Name() == "r") {
      RichRun run;
      // The start is taken before the run's text is appended; a run with no <t> ends with length
      // 0.
      run.start = static_cast<std::uint32_t>(out.text.size());
      ForEachChild(r, [&] {
        if (r.Is(Ns::Main, "rPr")) {
          // Run fonts inherit a missing name or size from the stylesheet's default font.
          run.font = ResolveFont(ReadFont(r), styles.colors, styles.defaultFont);
          run.hasFont = true;
        } else if (r.Is(Ns::Main, "t")) {
          AppendText(r, out.text, maxLength);
        }
      });
      run.length = static_cast<std::uint32_t>(out.text.size()) - run.start;
      out.runs.push_back(std::move(run));
    }
  });
}

std::vector<RichText> ParseSharedStrings(std::string_view xml, const StyleSheet& styles, std::size_t maxLength,
                                         std::uint64_t maxCount) {
  std::vector<RichText> strings;
  XmlReader r(xml);
  if (r.Next() != XmlReader::Token::Start || !r.Is(Ns::Main, "sst")) throw FormatError("not a shared strings part");
  if (auto unique = r.Attr("uniqueCount"))
    if (auto n = ParseInt(*unique); n && *n > 0)
      strings.reserve(static_cast<std::size_t>(std::min<std::int64_t>(*n, static_cast<std::int64_t>(xml.size() / 8))));
  ForEachChild(r, [&] {
    if (!r.Is(Ns::Main, "si")) return;
    if (strings.size() >= maxCount) throw FormatError("more than " + std::to_string(maxCount) + " shared strings");
    strings.emplace_back();
    ReadRichText(r, styles, maxLength, strings.back());
  });
  // Only end of input may follow the root's end.
  if (r.Next() != XmlReader::Token::Eof) r.Fail("content after the root element");
  return strings;
}

std::vector<model::TextRun> CellRuns(const RichText& text, const model::Font& cellFont) {
  std::vector<model::TextRun> runs;
  if (text.runs.empty()) return runs;
  bool uniform = true;
  runs.reserve(text.runs.size());
  for (const auto& r : text.runs) {
    // Zero-length runs are dropped, and a run without its own font takes the cell's font.
    if (r.length == 0) continue;
    const model::Font& font = r.hasFont ? r.font : cellFont;
    if (!(font == cellFont)) uniform = false;
    runs.push_back({r.start, r.length, font});
  }
  // When every kept run's font equals the cell's, the cell's font already shows the whole text, so
  // no runs are returned.
  if (uniform) runs.clear();
  return runs;
}

}  // namespace vellicor::xlsx
