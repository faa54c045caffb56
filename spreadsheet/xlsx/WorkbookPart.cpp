/*
 * Reads the workbook part in one pass with XmlReader: it checks the root, then takes the date
 * system, the first view's active tab, the sheets in file order and the defined names from the
 * root's children, and skips elements of other namespaces. Each list is checked against its
 * caller-given cap before an entry is added, and any breach throws FormatError.
 */
#include "spreadsheet/xlsx/WorkbookPart.h"

#include <algorithm>

#include "spreadsheet/xlsx/Values.h"
#include "spreadsheet/xlsx/XmlReader.h"

namespace vellicor::xlsx {

WorkbookInfo ParseWorkbook(std::string_view xml, std::size_t maxSheets, std::size_t maxNames, std::size_t maxFormulaLength) {
  WorkbookInfo info;
  XmlReader r(xml);
  if (r.Next() != XmlReader::Token::Start || !r.Is(Ns::Main, "workbook")) throw FormatError("not a workbook part");
  bool sawView = false;
  ForEachChild(r, [&] {
    if (r.Namespace() != Ns::Main) return;
    std::string_view n = r.Name();
    if (n == "workbookPr") {
      // An unreadable date1904 value counts as false, the 1900 system.
      if (auto v = r.Attr("date1904")) info.date1904 = ParseBool(*v).value_or(false);
    } else if (n == "bookViews") {
      ForEachChild(r, [&] {
        // Only the first workbookView is read, and sawView makes later ones no-ops.
        if (!r.Is(Ns::Main, "workbookView") || sawView) return;
        sawView = true;
        // The tab is clamped to 0..1<<20, so "-3" or unparsable text gives 0. It is not compared
        // with the number of sheets here.
        if (auto tab = r.Attr("activeTab"))
          info.activeTab = static_cast<std::size_t>(std::clamp<std::int64_t>(ParseInt(*tab).value_or(0), 0, 1 << 20));
      });
    } else if (n == "sheets") {
      ForEachChild(r, [&] {
        if (!r.Is(Ns::Main, "sheet")) return;
        // The cap is checked before the push, so exactly maxSheets sheets pass and the next one
        // throws.
        if (info.sheets.size() >= maxSheets) throw FormatError("more than " + std::to_string(maxSheets) + " sheets");
        auto name = r.Attr("name");
        auto id = r.Attr(Ns::Relationships, "id");
        if (!name || name->empty() || !id) throw FormatError("a sheet without name or relationship id");
        SheetEntry sheet;
        sheet.name = ToUtf16(*name);
        sheet.relationshipId = std::string(*id);
        // A missing state means visible, and any value other than hidden or veryHidden leaves the
        // sheet shown.
        std::string_view state = r.Attr("state").value_or("visible");
        sheet.hidden = state == "hidden" || state == "veryHidden";
        info.sheets.push_back(std::move(sheet));
      });
    } else if (n == "definedNames") {
      ForEachChild(r, [&] {
        if (!r.Is(Ns::Main, "definedName")) return;
        if (info.names.size() >= maxNames) throw FormatError("more than " + std::to_string(maxNames) + " defined names");
        NameEntry name;
        auto nameAttr = r.Attr("name");
        if (!nameAttr || nameAttr->empty()) throw FormatError("a defined name without a name");
        name.name = ToUtf16(*nameAttr);
        // An unparsable localSheetId becomes -2, which keeps it apart from the -1 default of
        // workbook-level names.
        if (auto local = r.Attr("localSheetId")) name.localSheetId = ParseInt(*local).value_or(-2);
        name.hidden = ParseBool(r.Attr("hidden").value_or("0")).value_or(false);
        std::string_view text = r.ReadText();
        // The cap applies to the raw text, before the optional leading '=' is dropped.
        if (text.size() > maxFormulaLength) throw FormatError("a defined name's formula is too long");
        if (!text.empty() && text.front() == '=') text.remove_prefix(1);
        name.refersTo = ToUtf16(text);
        info.names.push_back(std::move(name));
      });
    }
  });
  if (r.Next() != XmlReader::Token::Eof) r.Fail("content after the root element");
  // A part whose other elements all parsed is still rejected when it lists no sheet.
  if (info.sheets.empty()) throw FormatError("the workbook has no sheets");
  return info;
}

}  // namespace vellicor::xlsx
