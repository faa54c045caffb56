/*
 * Reads a cell's border sides from a host Borders collection into a CellRecord, tracing a marker
 * before each step. The kSides table pairs each side with its record member and its Item index in
 * the cell set and in the conditional-format set, so one loop serves all four sides. Diagonals are
 * read only for the cell set. A host error ends the reading, and the sides already written stay.
 */
#include "import/CellReaders.h"

#include "base/HostCodes.h"
#include "import/ImportContext.h"

namespace vellicor {

namespace {
constexpr std::u16string_view kSource = u"import\\CellBorders.cpp";
using host::Member;

// The member pointer lets the loop below write edgeTop, edgeBottom, edgeLeft or edgeRight through
// one reference.
struct Side {
  BorderEdge CellRecord::*edge;
  std::int32_t cellIndex;       // Borders.Item index of the cell's own side
  std::int32_t conditionIndex;  // index of the side of a conditional format
  std::int32_t marker;          // traced before the side is read (the top side after its object)
};
constexpr Side kSides[] = {
    {&CellRecord::edgeTop, xl::EdgeTop, xl::ConditionEdgeTop, 0},
    {&CellRecord::edgeBottom, xl::EdgeBottom, xl::ConditionEdgeBottom, 3167},
    {&CellRecord::edgeLeft, xl::EdgeLeft, xl::ConditionEdgeLeft, 3205},
    {&CellRecord::edgeRight, xl::EdgeRight, xl::ConditionEdgeRight, 3243},
};

// Converts through double, then int64, then truncates to int32. For example, 16777215.0 becomes
// 16777215.
std::int32_t ColorOf(const Variant& v) { return static_cast<std::int32_t>(static_cast<std::int64_t>(v.ToDouble())); }
}  // namespace

void ReadBorders(CellRecord& rec, Dispatch& borders, BorderIndexSet set, bool gridlines, ImportContext& addin) {
  try {
    for (const Side& side : kSides) {
      if (side.marker) addin.Trace(kSource, side.marker);
      // The same side takes a different Item index depending on whether cell borders or
      // conditional-format borders are read.
      std::int32_t index = set == BorderIndexSet::Cell ? side.cellIndex : side.conditionIndex;
      DispatchPtr border = borders.GetObject(Member::Item, {Variant::Int(index)});
      // A zero marker means the top side, which is traced only after its border object is fetched.
      if (!side.marker) addin.Trace(kSource, 3131);
      // A missing border object or an unusable style skips the side, so those record fields keep
      // their reset values.
      if (!border) continue;
      Variant style = border->Get(Member::LineStyle);
      if (!IsUsable(style)) continue;
      BorderEdge& edge = rec.*side.edge;
      edge.lineStyle = style.ToInt32();
      // Weight is read only for a visible style, and colour is read only when the weight was
      // usable.
      if (edge.lineStyle != xl::None) {
        Variant weight = border->Get(Member::Weight);
        if (IsUsable(weight)) {
          edge.weight = weight.ToInt32();
          Variant color = border->Get(Member::Color);
          if (IsUsable(color)) edge.color = ColorOf(color);
        }
      } else if (gridlines) {
        edge.lineStyle = 1;  // the printed gridline: continuous, thin, black
        edge.weight = 2;
        edge.color = 0;
      }
      // Set for every side whose style was usable, including a None side with no gridline.
      edge.fromCondition = set == BorderIndexSet::Condition ? 1 : 0;
    }
    // Conditional-format borders carry no diagonals.
    if (set != BorderIndexSet::Cell) return;
    struct Diagonal { DiagonalLine CellRecord::*line; std::int32_t index; std::int32_t marker; };
    // Items 5 and 6 go to diagDown and diagUp. Each of their properties is read independently,
    // with no None or gridline handling.
    for (const Diagonal d : {Diagonal{&CellRecord::diagDown, 5, 3283}, Diagonal{&CellRecord::diagUp, 6, 3305}}) {
      addin.Trace(kSource, d.marker);
      DispatchPtr border = borders.GetObject(Member::Item, {Variant::Int(d.index)});
      if (!border) continue;
      DiagonalLine& line = rec.*d.line;
      Variant style = border->Get(Member::LineStyle);
      if (IsUsable(style)) line.lineStyle = style.ToInt32();
      Variant weight = border->Get(Member::Weight);
      if (IsUsable(weight)) line.weight = weight.ToInt32();
      Variant color = border->Get(Member::Color);
      if (IsUsable(color)) line.color = ColorOf(color);
    }
  } catch (const ComError&) {
    // absorbed: the record keeps what was written and the cell is still sent
  }
}

}  // namespace vellicor
