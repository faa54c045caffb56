// Workbooks with drawing parts, made in memory for the drawing tests: a sheet with columns and
// rows of known sizes, a cell, and the drawing, VML and control parts a test supplies.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "spreadsheet/xlsx/XlsxReader.h"
#include "xlsx/PackageFixture.h"

namespace vellicor::xlsx::testing {

inline constexpr const char* kXdrOpen =
    R"(<xdr:wsDr xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing")"
    R"( xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main")"
    R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")"
    R"( xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart")"
    R"( xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006">)";
inline constexpr const char* kXdrClose = "</xdr:wsDr>";

inline std::string Rel(const std::string& id, const std::string& type, const std::string& target) {
  return R"(<Relationship Id=")" + id + R"(" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/)" +
         type + R"(" Target=")" + target + R"("/>)";
}

inline std::string Rels(const std::string& inner) {
  return R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)" + inner +
         "</Relationships>";
}

// EMU of whole points.
inline std::string Emu(double points) { return std::to_string(static_cast<long long>(points * 12700)); }

// An absolute anchor at (x, y) points of size w x h holding `object`.
inline std::string Absolute(double x, double y, double w, double h, const std::string& object) {
  return R"(<xdr:absoluteAnchor><xdr:pos x=")" + Emu(x) + R"(" y=")" + Emu(y) + R"("/><xdr:ext cx=")" + Emu(w) +
         R"(" cy=")" + Emu(h) + R"("/>)" + object + "<xdr:clientData/></xdr:absoluteAnchor>";
}

// A shape with a preset, an xfrm and whatever else `inner` adds to its spPr, then `after`.
inline std::string Shape(const std::string& name, const std::string& prst, const std::string& spPr = "",
                         const std::string& after = "", const std::string& cNvSpPr = "") {
  return R"(<xdr:sp><xdr:nvSpPr><xdr:cNvPr id="2" name=")" + name + R"("/><xdr:cNvSpPr)" + cNvSpPr +
         R"(/></xdr:nvSpPr><xdr:spPr><a:prstGeom prst=")" + prst + R"("><a:avLst/></a:prstGeom>)" + spPr +
         "</xdr:spPr>" + after + "</xdr:sp>";
}

// Sheet1: column A 48 pt (the default), B 105 pt (width 20), C 48 pt; row 1 15 pt, row 2 30 pt,
// row 3 15 pt; A1 holds 42. `references` goes after <sheetData> (<drawing>, <legacyDrawing>,
// <controls>); `sheetRels` are the sheet's relationships.
struct DrawingBook {
  Package package;
  std::string references = R"(<drawing r:id="rId1"/>)";
  std::string sheetRels = Rel("rId1", "drawing", "../drawings/drawing1.xml");

  explicit DrawingBook(const std::string& drawingXml = "") {
    if (!drawingXml.empty()) package.parts["xl/drawings/drawing1.xml"] = drawingXml;
  }
  void DrawingRels(const std::string& inner) { package.parts["xl/drawings/_rels/drawing1.xml.rels"] = Rels(inner); }

  std::unique_ptr<model::Workbook> Load(const Limits& limits = {}) {
    package.parts["xl/worksheets/sheet1.xml"] = Package::Worksheet(
        R"(<row r="1"><c r="A1"><v>42</v></c></row><row r="2" ht="30" customHeight="1"/>)",
        R"(<cols><col min="2" max="2" width="20" customWidth="1"/></cols>)", references);
    package.parts["xl/worksheets/_rels/sheet1.xml.rels"] = Rels(sheetRels);
    TempFile file("book.xlsx", package.Zip());
    return LoadWorkbook(file.Path(), limits);
  }
};

}  // namespace vellicor::xlsx::testing
