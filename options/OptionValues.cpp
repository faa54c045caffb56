#include "options/OptionValues.h"

#include "base/text/Utf16.h"
#include "options/SettingsStore.h"

namespace vellicor::options {

namespace {

using enum KeyKind;
using enum ValueType;

// name, key, type, number default, text default
constexpr OptionValue kValues[] = {
    {u"FuncState", Product, Dword, 0, {}},                 // mode set by the companion: 0 normal, 1, 2
    {u"UseGlobalOption", Product, Dword, 0, {}},           // mode 1: non-zero = product key's options
    {u"CurDrawingFolder", Product, String, 0, u""},        // folder of the current drawing
    {u"ActivePageIndex", Product, Dword, 0, {}},           // page shown when the options open
    {u"OptionFileFolder", Product, String, 0, u""},        // folder of the last option file loaded
    {u"SupportWMF", Product, Dword, 1, {}},                // unknown drawing objects as metafiles
    {u"LogImport", Product, Dword, 0, {}},                 // write the import log
    {u"ShowError", Product, Dword, 1, {}},                 // show the import's error reports
    {u"SaveLatestFolder", Product, Dword, 1, {}},          // remember the workbook's folder (mode 0)
    {u"LatestFolder", Product, String, 0, u""},            // folder remembered by the last import
    {u"ExcelImageFunc", Product, Dword, 0, {}},            // read formulas for every table kind
    {u"ImportFormula", Product, Dword, 1, {}},             // read formulas for AutoCAD tables
    {u"PicturesFolder", Product, String, 0, u""},          // folder of picture files
    {u"LinkPathType", Product, Dword, 0, {}},              // 0 full, 1 relative, 2 no path
    {u"HasShiftChar", Product, Dword, 0, {}},              // offset descenders
    {u"ShiftChar", Product, String, 0, u"gjqpy"},          // characters with descenders
    {u"ShiftPoints", Product, Real, 0, u"0"},              // descender offset, points
    {u"EmbedWorkbook", Product, Dword, 0, {}},             // embed the workbook
    {u"InsertionPointType", InsertionPoint, Dword, 0, {}}, // 0 left top .. 3 right bottom
    {u"BorderLayer", Option, String, 0, u""},              // layer for borders ("*" = none)
    {u"TextLayer", Option, String, 0, u""},                // layer for text
    {u"AutoShapeLayer", Option, String, 0, u""},           // layer for shapes
    {u"FillLayer", Option, String, 0, u""},                // layer for fills
    {u"ImageLayer", Option, String, 0, u""},               // layer for pictures
    {u"LineClrOpt", Option, Dword, 1, {}},                 // border colour rule
    {u"TextClrOpt", Option, Dword, 1, {}},                 // text colour rule
    {u"ThinColorIndex", Option, Dword, 0, {}},             // colour of thin borders (index + 1)
    {u"ThickColorIndex", Option, Dword, 0, {}},            // colour of thick borders
    {u"RegularColorIndex", Option, Dword, 0, {}},          // colour of regular text
    {u"BoldColorIndex", Option, Dword, 0, {}},             // colour of bold text
    {u"FillColorByLayer", Option, Dword, 0, {}},           // fill colour by layer / table style
    {u"TableObjOpt", Option, Dword, 0, {}},                // 0 anonymous block, 1 AutoCAD table
    {u"BorderObjOpt", Option, Dword, 0, {}},               // 0 polyline, 1 line
    {u"UseFontOpt", Option, Dword, 1, {}},                 // 0 AutoCAD font, 1 Excel font
    {u"TextObjOpt", Option, Dword, 0, {}},                 // 0 MText, 1 Text
    {u"TableHasTitle", Option, Dword, 1, {}},              // table has a title row
    {u"TableHasHeader", Option, Dword, 1, {}},             // table has a header row
    {u"ApplyTableStyleTextAlign", Option, Dword, 0, {}},   // table style's text alignment
    {u"ImportObj", Option, Dword, 127, {}},                // bit mask of imported objects
    {u"RotationDegree", Option, Real, 0, u"0"},            // table rotation, degrees
    {u"OnlyPrintArea", Option, Dword, 0, {}},              // import the print area only
    {u"UseRangeName", Option, Dword, 0, {}},               // range text = the selection's name
    {u"LineSpacing", Option, Real, 0, u"-1.16"},           // paragraph spacing; <= 0: paragraph off
    {u"CellScaleOpt", Option, Dword, 1, {}},               // 0 autofit cell, 1 scale
    {u"CellScaleIndex", Option, Dword, 0, {}},             // scale list position (0 custom)
    {u"CellDrawingUnits", Option, Real, 0, u"1"},          // cell scale: drawing units ...
    {u"CellExcelPoints", Option, Real, 0, u"72"},          // ... per Excel points
    {u"FontScaleOpt", Option, Dword, 0, {}},               // 0 autofit font, 1 scale
    {u"FontScaleIndex", Option, Dword, 0, {}},             // scale list position for text heights
    {u"FontDrawingUnits", Option, Real, 0, u"1"},          // text scale: drawing units ...
    {u"FontExcelPoints", Option, Real, 0, u"72"},          // ... per Excel font points
    {u"DefineCellWidthsHeights", Option, Dword, 0, {}},    // use the width/height map
    {u"DefineFontSizes", Option, Dword, 0, {}},            // use the font size map
    {u"ColumnWidths", Option, String, 0, u""},             // ";"-separated, drawing units
    {u"RowHeights", Option, String, 0, u""},               // ";"-separated, drawing units
    {u"FontSizes", Option, String, 0, u""},                // "pt:height*width" joined by ";"
};

}  // namespace

std::u16string CurrentTableKey() { return text::Format(u"%s\\CurrentOptions", {kProductKey}); }

std::span<const OptionValue> AllOptionValues() { return kValues; }

const OptionValue* FindOptionValue(std::u16string_view name) {
  for (const auto& v : kValues)
    if (text::EqualsIgnoreCase(v.name, name)) return &v;
  return nullptr;
}

std::u16string ImportOptionKey(std::int32_t funcState, std::int32_t useGlobalOption) {
  if (funcState == 2 || (funcState == 1 && useGlobalOption == 0)) return CurrentTableKey();
  return std::u16string(kProductKey);
}

std::u16string SheetOptionKey(std::int32_t funcState, std::int32_t useGlobalOption) {
  if (funcState == 1 && useGlobalOption == 0) return CurrentTableKey();
  return std::u16string(kProductKey);
}

std::int32_t ReadDwordOption(std::u16string_view name, std::u16string_view key) {
  const OptionValue* v = FindOptionValue(name);
  return CRegistry::ReadDword(key, name, v ? v->dwordDefault : 0);
}

std::u16string ReadStringOption(std::u16string_view name, std::u16string_view key) {
  const OptionValue* v = FindOptionValue(name);
  return CRegistry::ReadString(key, name, v ? v->textDefault : std::u16string_view{});
}

std::int32_t ReadFuncState() { return ReadDwordOption(u"FuncState", kProductKey); }
std::int32_t ReadUseGlobalOption() { return ReadDwordOption(u"UseGlobalOption", kProductKey); }

}  // namespace vellicor::options
