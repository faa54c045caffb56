/*
 * Reads a worksheet's conditionalFormatting element into model rules. The sqref list becomes the
 * areas that every rule of the element shares. Each cfRule gets the host's type and operator
 * codes, its differential format by dxfId, and up to two formulas; text and blank rules that omit
 * a formula get the one Excel implies. Areas, rules and formula characters are charged to the
 * shared Budget, and a FormatError is thrown once a limit is passed. Rules are collected with
 * their priority, and InPriorityOrder sorts them afterwards.
 */
#include "spreadsheet/xlsx/ConditionalFormatting.h"

#include <algorithm>
#include <limits>

#include "spreadsheet/xlsx/Values.h"
#include "spreadsheet/xlsx/XlsxReader.h"
#include "spreadsheet/xlsx/XmlReader.h"

namespace vellicor::xlsx {

namespace xl = vellicor::xl;

namespace {

struct Code {
  std::string_view name;
  std::int32_t value;
};

// Several file types share one host code: uniqueValues and duplicateValues, and the four text
// rules.
constexpr Code kTypes[] = {
    {"cellIs", xl::ConditionCellValue},         {"expression", xl::ConditionExpression},
    {"colorScale", xl::ConditionColorScale},    {"dataBar", xl::ConditionDataBar},
    {"top10", xl::ConditionTop10},              {"iconSet", xl::ConditionIconSets},
    {"uniqueValues", xl::ConditionUniqueValues}, {"duplicateValues", xl::ConditionUniqueValues},
    {"containsText", xl::ConditionTextString},  {"notContainsText", xl::ConditionTextString},
    {"beginsWith", xl::ConditionTextString},    {"endsWith", xl::ConditionTextString},
    {"containsBlanks", xl::ConditionBlanks},    {"notContainsBlanks", xl::ConditionNoBlanks},
    {"timePeriod", xl::ConditionTimePeriod},    {"aboveAverage", xl::ConditionAboveAverage},
    {"containsErrors", xl::ConditionErrors},    {"notContainsErrors", xl::ConditionNoErrors},
};
constexpr Code kOperators[] = {
    {"between", xl::OpBetween},         {"notBetween", xl::OpNotBetween}, {"equal", xl::OpEqual},
    {"notEqual", xl::OpNotEqual},       {"greaterThan", xl::OpGreater},   {"lessThan", xl::OpLess},
    {"greaterThanOrEqual", xl::OpGreaterEqual}, {"lessThanOrEqual", xl::OpLessEqual},
};

// Linear search in which the first matching name wins; an unknown name gives 0.
template <std::size_t N>
std::int32_t Lookup(const Code (&table)[N], std::string_view name) {
  for (const auto& c : table)
    if (c.name == name) return c.value;
  return 0;
}

[[noreturn]] void Fail(const XmlReader& r, const std::string& what) {
  throw FormatError("line " + std::to_string(r.Line()) + ": " + what);
}

// The formula Excel writes for a text or blanks rule, for files that leave it out. `cell` is the
// top-left cell of the rule's areas, relative ("B2").
std::u16string ImpliedFormula(std::string_view type, std::u16string_view text, std::u16string_view cell) {
  // A quote in the text is doubled, as in a formula string literal, so say "hi" becomes "say
  // ""hi""".
  std::u16string quoted = u"\"";
  for (char16_t c : text) {
    if (c == u'"') quoted += u'"';
    quoted += c;
  }
  quoted += u'"';
  std::u16string a(cell);
  // Example: containsText with text ab and anchor B2 gives NOT(ISERROR(SEARCH("ab",B2))).
  if (type == "containsText") return u"NOT(ISERROR(SEARCH(" + quoted + u"," + a + u")))";
  if (type == "notContainsText") return u"ISERROR(SEARCH(" + quoted + u"," + a + u"))";
  if (type == "beginsWith") return u"LEFT(" + a + u",LEN(" + quoted + u"))=" + quoted;
  if (type == "endsWith") return u"RIGHT(" + a + u",LEN(" + quoted + u"))=" + quoted;
  if (type == "containsBlanks") return u"LEN(TRIM(" + a + u"))=0";
  if (type == "notContainsBlanks") return u"LEN(TRIM(" + a + u"))>0";
  // Other types have no implied formula.
  return {};
}

}  // namespace

std::int32_t ConditionTypeCode(std::string_view type) { return Lookup(kTypes, type); }
std::int32_t ConditionOperatorCode(std::string_view op) { return Lookup(kOperators, op); }

void ReadConditionalFormatting(XmlReader& r, const std::vector<model::DifferentialFormat>& dxfs, const Limits& limits,
                               Budget& budget, std::vector<FileRule>& out) {
  std::vector<model::Rect> areas;
  std::string_view sqref = r.Attr("sqref").value_or("");
  // Areas are split at single spaces, and empty pieces from doubled spaces are skipped. One bad
  // area fails the whole part.
  while (!sqref.empty()) {
    std::size_t space = sqref.find(' ');
    std::string_view piece = sqref.substr(0, space);
    if (!piece.empty()) {
      auto rect = ParseRange(piece);
      if (!rect) Fail(r, "conditional format area '" + std::string(piece.substr(0, 40)) + "' is outside the sheet");
      // The area budget is charged before the area is stored, so the count includes the area that
      // crosses the limit.
      if (++budget.conditionalAreas > limits.maxConditionalAreas)
        Fail(r, "conditional formats apply to more than " + std::to_string(limits.maxConditionalAreas) + " areas");
      areas.push_back(*rect);
    }
    if (space == std::string_view::npos) break;
    sqref.remove_prefix(space + 1);
  }
  if (areas.empty()) return r.Skip();  // no areas: nothing it could format
  // The anchor is the first area's top-left cell, written as a one-cell range without $, for use
  // in the implied formulas.
  std::u16string anchor = model::FormatAddress(model::Rect{areas.front().top, areas.front().left,
                                                           areas.front().top, areas.front().left}, false, false);

  ForEachChild(r, [&] {
    if (!r.Is(Ns::Main, "cfRule")) return;
    // Every cfRule counts against the rule budget, even one whose type is dropped below.
    if (++budget.conditionalFormats > limits.maxConditionalFormats)
      Fail(r, "more than " + std::to_string(limits.maxConditionalFormats) + " conditional format rules");
    // Attribute values live until the reader moves on: take them first.
    std::string type(r.Attr("type").value_or(""));
    FileRule fr;
    // A missing or unparsable priority becomes the largest int64, so such rules sort after all
    // numbered ones.
    fr.priority = ParseInt(r.Attr("priority").value_or("")).value_or(std::numeric_limits<std::int64_t>::max());
    model::ConditionalFormat& rule = fr.rule;
    rule.appliesTo = areas;
    rule.type = ConditionTypeCode(type);
    // The operator is read only for cellIs rules; other types keep op at its default.
    if (rule.type == xl::ConditionCellValue) rule.op = ConditionOperatorCode(r.Attr("operator").value_or(""));
    rule.stopIfTrue = ParseBool(r.Attr("stopIfTrue").value_or("0")).value_or(false);
    if (auto id = r.Attr("dxfId")) {
      auto i = ParseInt(*id);
      // A dxfId that is negative, unparsable or past the end of dxfs leaves the rule without a
      // format.
      if (i && *i >= 0 && static_cast<std::uint64_t>(*i) < dxfs.size()) rule.format = dxfs[static_cast<std::size_t>(*i)];
    }
    std::u16string text = ToUtf16(r.Attr("text").value_or(""));
    std::vector<std::u16string> formulas;
    ForEachChild(r, [&] {
      if (!r.Is(Ns::Main, "formula")) return;
      std::string_view f = r.ReadText();
      // Every formula is checked against the length limit, but only the first two are kept.
      if (f.size() > limits.maxFormulaLength) Fail(r, "conditional format formula longer than the limit");
      if (formulas.size() < 2) formulas.push_back(ToUtf16(f));
    });
    // This return comes after the children were read, so the reader has already passed the whole
    // rule when it is dropped.
    if (rule.type == 0) return;  // a type the host does not have
    if (formulas.empty())
      if (std::u16string implied = ImpliedFormula(type, text, anchor); !implied.empty()) formulas.push_back(implied);
    std::uint64_t units = 0;
    for (const auto& f : formulas) units += f.size();
    // Counted in UTF-16 units, without the = that is added below.
    budget.textUnits += units;
    if (budget.textUnits > limits.maxTextUnits)
      Fail(r, "the cells' texts and formulas exceed the limit of " + std::to_string(limits.maxTextUnits) + " characters");
    // An empty formula element leaves its formula unset.
    if (formulas.size() > 0 && !formulas[0].empty()) rule.formula1 = u"=" + formulas[0];
    if (formulas.size() > 1 && !formulas[1].empty()) rule.formula2 = u"=" + formulas[1];
    out.push_back(std::move(fr));
  });
}

std::vector<model::ConditionalFormat> InPriorityOrder(std::vector<FileRule> rules) {
  // stable_sort keeps file order among equal priorities.
  std::stable_sort(rules.begin(), rules.end(), [](const FileRule& a, const FileRule& b) { return a.priority < b.priority; });
  std::vector<model::ConditionalFormat> out;
  out.reserve(rules.size());
  for (auto& r : rules) out.push_back(std::move(r.rule));
  return out;
}

}  // namespace vellicor::xlsx
