// The members of the spreadsheet host's object model that the add-in calls, by name.
// The Windows build resolves each name to a DISPID once per object type (late binding);
// the stand-in host answers them directly.
#pragma once

#include <cstdint>
#include <string_view>

namespace vellicor::host {

// Each X(name) entry is expanded twice, once into the Member enumerators below and once into the
// name table in Members.cpp. Both expansions walk the list in the same order, so position n in the
// table always spells enumerator n. Inserting or reordering entries changes the numeric value of
// every later member, but the names stay matched. The group comments are only for reading: the
// enum is flat, so a name used by several object types appears once. Listing it twice would fail
// to compile as a redeclared enumerator. Each entry must also be a valid C++ identifier, because
// it becomes one.
#define VELLICOR_HOST_MEMBERS(X)                                                         \
  /* Application */                                                                        \
  X(Version) X(ScreenUpdating) X(ActiveSheet) X(Selection) X(ActiveWorkbook)               \
  X(ActiveWindow) X(Workbooks) X(COMAddIns) X(Evaluate)                                    \
  /* Workbook */                                                                           \
  X(Name) X(Path) X(FullName) X(Save) X(Colors)                                            \
  /* Worksheet */                                                                          \
  X(PageSetup) X(PrintArea) X(PrintGridlines) X(Range) X(UsedRange) X(Cells) X(Shapes)     \
  /* Range */                                                                              \
  X(Address) X(Rows) X(Columns) X(Count) X(Item) X(Find) X(Row) X(Column) X(Left) X(Top)   \
  X(Width) X(Height) X(MergeArea) X(Text) X(Value) X(HasFormula) X(Formula)                \
  X(NumberFormat) X(Orientation) X(IndentLevel) X(WrapText) X(HorizontalAlignment)         \
  X(VerticalAlignment) X(Font) X(Interior) X(Borders) X(Characters) X(FormatConditions)    \
  X(Areas) X(Activate)                                                                     \
  /* Font */                                                                               \
  X(Bold) X(Italic) X(Underline) X(Strikethrough) X(Color) X(Size) X(Superscript)          \
  X(Subscript)                                                                             \
  /* Interior */                                                                           \
  X(ColorIndex) X(Pattern) X(PatternColorIndex)                                            \
  /* Border */                                                                             \
  X(LineStyle) X(Weight)                                                                   \
  /* FormatCondition */                                                                    \
  X(Type) X(Operator) X(Formula1) X(Formula2) X(AppliesTo) X(StopIfTrue)                   \
  /* Window */                                                                             \
  X(Zoom)                                                                                  \
  /* COM add-ins */                                                                        \
  X(Object) X(ProgId) X(Connect)                                                           \
  /* Shape and the Office drawing objects */                                               \
  X(AutoShapeType) X(Connector) X(Visible) X(Rotation) X(HorizontalFlip) X(VerticalFlip)   \
  X(GroupItems) X(Adjustments) X(ConnectorFormat) X(Line) X(Fill) X(ForeColor) X(RGB)      \
  X(Transparency) X(DashStyle) X(BeginArrowheadStyle) X(BeginArrowheadLength)              \
  X(BeginArrowheadWidth) X(EndArrowheadStyle) X(EndArrowheadLength) X(EndArrowheadWidth)   \
  X(TextFrame) X(TextFrame2) X(TextRange) X(Paragraphs) X(ParagraphFormat) X(Bullet)       \
  X(Character) X(Style) X(Number) X(UnderlineStyle) X(Copy) X(Chart) X(Export)             \
  X(FormControlType) X(ControlFormat) X(ListIndex) X(ListFillRange) X(Max) X(Min)          \
  X(OLEFormat)

// Enumerators start at 0 and rise by one, so Version is 0, ScreenUpdating 1, and so on. kCount,
// placed after the list, equals the number of entries. std::uint16_t leaves room for 65535 members
// before kCount would overflow. MemberName returns an empty view for kCount and for any larger
// value.
enum class Member : std::uint16_t {
// The entry's spelling is reused unchanged as the enumerator, and the table side stringizes the
// same token. For example, X(Font) becomes Member::Font here and u"Font" there.
#define VELLICOR_MEMBER_ENUM(name) name,
  VELLICOR_HOST_MEMBERS(VELLICOR_MEMBER_ENUM)
#undef VELLICOR_MEMBER_ENUM
  kCount
};

// The member's name as the object model spells it, for example u"HorizontalAlignment".
std::u16string_view MemberName(Member m);

}  // namespace vellicor::host
