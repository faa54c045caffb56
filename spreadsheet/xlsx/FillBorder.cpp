/*
 * Reads <fill> and <border> into FileFill and FileBorder, keeping what the file states and leaving
 * resolution to the caller; only main-namespace children count.
 */
#include "spreadsheet/xlsx/FillBorder.h"

#include "spreadsheet/xlsx/Styles.h"
#include "spreadsheet/xlsx/Values.h"
#include "spreadsheet/xlsx/XmlReader.h"

namespace vellicor::xlsx {

FileFill ReadFill(XmlReader& r) {
  FileFill f;
  ForEachChild(r, [&] {
    if (r.Namespace() != Ns::Main) return;
    if (r.Name() == "patternFill") {
      // Without patternType the pattern stays unset, telling the caller none was given.
      if (auto t = r.Attr("patternType")) f.pattern = PatternCode(*t);
      ForEachChild(r, [&] {
        if (r.Is(Ns::Main, "fgColor")) f.fg = ReadColor(r);
        else if (r.Is(Ns::Main, "bgColor")) f.bg = ReadColor(r);
      });
    } else if (r.Name() == "gradientFill") {
      // type path gives the rectangular code; linear, a missing type or any other type gives the
      // linear one.
      f.pattern = r.Attr("type").value_or("linear") == "path" ? kPatternRectangularGradient : kPatternLinearGradient;
      // The host shows a gradient by the colour of its first stop.
      bool first = true;
      ForEachChild(r, [&] {
        if (!r.Is(Ns::Main, "stop") || !first) return;
        first = false;
        ForEachChild(r, [&] {
          // Only the first <color> of the first stop is kept.
          if (r.Is(Ns::Main, "color") && f.fg.kind == FileColor::Kind::Absent) f.fg = ReadColor(r);
        });
      });
    }
  });
  return f;
}

FileBorder ReadBorder(XmlReader& r) {
  FileBorder b;
  // A missing diagonal flag reads as 0, and an unparsable one as false.
  b.diagonalUp = ParseBool(r.Attr("diagonalUp").value_or("0")).value_or(false);
  b.diagonalDown = ParseBool(r.Attr("diagonalDown").value_or("0")).value_or(false);
  ForEachChild(r, [&] {
    if (r.Namespace() != Ns::Main) return;
    std::string_view n = r.Name();
    // start and end are stored as left and right.
    FileSide* side = n == "left" || n == "start" ? &b.left
                   : n == "right" || n == "end"  ? &b.right
                   : n == "top"                  ? &b.top
                   : n == "bottom"               ? &b.bottom
                   : n == "diagonal"             ? &b.diagonal
                                                 : nullptr;
    if (!side) return;
    // A side with no style attribute stays undefined even when it has a colour.
    if (auto style = r.Attr("style")) side->style = std::string(*style);
    ForEachChild(r, [&] {
      if (r.Is(Ns::Main, "color")) side->color = ReadColor(r);
    });
  });
  return b;
}

}  // namespace vellicor::xlsx
