// The drawing objects of a worksheet: shapes, lines and connectors, text boxes, groups,
// pictures, charts and controls, as the host's Shapes collection shows them.
// Lengths are points, angles degrees, colours RGB numbers 0x00BBGGRR; codes are Office's own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/HostCodes.h"

namespace vellicor::model {

// Shape.Type and AutoShapeType codes, shared with the add-in.
namespace shape_type = office::shape_type;
using office::kAutoShapeMixed;

struct ShapeLine {
  bool visible = true;
  double weight = 0.75;            // points
  std::uint32_t color = 0;         // RGB
  double transparency = 0;         // 0 opaque .. 1 invisible
  std::int32_t dashStyle = 1;      // MsoLineDashStyle: 1 solid
  std::int32_t beginArrowStyle = 1, beginArrowLength = 2, beginArrowWidth = 2;  // 1 none; 2 medium
  std::int32_t endArrowStyle = 1, endArrowLength = 2, endArrowWidth = 2;
};

struct ShapeFill {
  bool visible = true;
  std::uint32_t color = 0xFFFFFF;  // RGB
  double transparency = 0;
};

// A run of shape text with one font. Text uses '\n' between lines inside a paragraph ("\v" in
// the file's <a:br/>) and never holds the paragraph mark.
struct ShapeRun {
  std::u16string text;
  std::u16string fontName = u"Calibri";
  double size = 11;                // points
  bool bold = false, italic = false;
  std::int32_t underline = -4142;  // Excel underline code: -4142 none, 2 single, -4119 double
  std::uint32_t color = 0;         // RGB
};

struct ShapeParagraph {
  std::vector<ShapeRun> runs;
  std::int32_t indentLevel = 1;    // 1-based, as ParagraphFormat2.IndentLevel
  std::int32_t bulletType = 0;     // MsoBulletType: 0 none, 1 unnumbered, 2 numbered, 3 picture
  char16_t bulletCharacter = 0;    // for bulletType 1
  std::u16string bulletFont;       // face name of the bullet's font (empty: the first run's)
  std::int32_t numberStyle = 0;    // MsoNumberedBulletStyle for bulletType 2 (3 "1.", 2 "1)")
  std::int32_t number = 0;         // the paragraph's number in its list, for bulletType 2
};

struct ShapeText {
  std::vector<ShapeParagraph> paragraphs;
  std::int32_t horizontalAlignment = -4131;  // Excel codes: -4131 left, -4108 center, -4152 right, -4130 justify
  std::int32_t verticalAlignment = -4160;    // -4160 top, -4108 center, -4107 bottom
  std::int32_t orientation = 1;              // MsoTextOrientation: 1 horizontal, 2 upward, 3 downward, 5 vertical
};

// A legacy form control (Shape.FormControlType and its ControlFormat).
struct FormControl {
  std::int32_t kind = 0;           // 0 button, 1 check box, 2 drop-down, 3 edit box, 4 group box,
                                   // 5 label, 6 list box, 7 option button, 8 scroll bar, 9 spinner
  std::int32_t value = 0;          // check box / option button: 1 on, -4146 off, 2 mixed; scroll bar: position
  std::int32_t min = 0, max = 100;
  std::int32_t listIndex = 0;      // drop-down and list box: 1-based selection, 0 none
  std::u16string listFillRange;    // "$A$1:$A$5" or "Sheet2!$A$1:$A$5", as stored
};

// An ActiveX control: the programmatic name of its class and its Value, when boolean.
struct ActiveXControl {
  std::u16string typeName;         // the control's type name, for example u"IMdcCheckBox"
  std::optional<bool> value;
};

// The data a chart shows, from the values cached in its part.
struct ChartSeries {
  std::u16string name;
  std::vector<std::u16string> categories;
  std::vector<double> values;
};
struct ChartData {
  enum class Kind { Bar, Column, Line, Pie, Area, Scatter, Other };
  Kind kind = Kind::Column;
  std::u16string title;
  std::vector<ChartSeries> series;
};

// An image as the file holds it.
struct Picture {
  std::vector<std::uint8_t> bytes;
  std::u16string clipboardName;    // u"PNG", u"JFIF" or u"GIF" (what Shape.Copy offers); empty for other kinds
};

struct DrawingObject {
  std::u16string name;             // Shape.Name
  std::int32_t shapeType = shape_type::kAutoShape;
  std::int32_t autoShapeType = 1;  // MsoAutoShapeType; kAutoShapeMixed for lines, pictures, charts, controls, groups
  bool connector = false;
  std::int32_t connectorType = 1;  // 1 straight, 2 elbow, 3 curved
  double left = 0, top = 0, width = 0, height = 0;  // points from the top-left of cell A1
  double rotation = 0;             // degrees clockwise
  bool flipH = false, flipV = false;
  bool visible = true;
  std::vector<float> adjustments;  // Adjustments.Item(1..n)
  ShapeLine line;
  ShapeFill fill;
  std::optional<ShapeText> text;
  std::optional<FormControl> control;
  std::optional<ActiveXControl> activeX;
  std::optional<Picture> picture;
  std::optional<ChartData> chart;
  std::vector<DrawingObject> members;  // a group's members, in the sheet's coordinates
};

}  // namespace vellicor::model
