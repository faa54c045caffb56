// The host's enumeration codes, by name: what the add-in reads and passes on, and what the
// stand-in host's workbook model stores as they are.
#pragma once

#include <cstdint>

namespace vellicor::xl {

constexpr std::int32_t None = -4142;       // xlNone / xlLineStyleNone / xlUnderlineStyleNone
constexpr std::int32_t Automatic = -4105;  // xlColorIndexAutomatic

// Horizontal alignment.
constexpr std::int32_t HAlignGeneral = 1;
constexpr std::int32_t HAlignLeft = -4131;
constexpr std::int32_t HAlignCenter = -4108;
constexpr std::int32_t HAlignRight = -4152;
constexpr std::int32_t HAlignFill = 5;
constexpr std::int32_t HAlignJustify = -4130;
constexpr std::int32_t HAlignCenterAcrossSelection = 7;
constexpr std::int32_t HAlignDistributed = -4117;

// Vertical alignment.
constexpr std::int32_t VAlignTop = -4160;
constexpr std::int32_t VAlignCenter = -4108;
constexpr std::int32_t VAlignBottom = -4107;
constexpr std::int32_t VAlignJustify = -4130;
constexpr std::int32_t VAlignDistributed = -4117;

// Orientation: degrees -90..90, or one of these.
constexpr std::int32_t OrientHorizontal = -4128;
constexpr std::int32_t OrientUpward = -4171;
constexpr std::int32_t OrientDownward = -4170;
constexpr std::int32_t OrientVertical = -4166;

// Underline.
constexpr std::int32_t UnderlineSingle = 2;
constexpr std::int32_t UnderlineDouble = -4119;
constexpr std::int32_t UnderlineSingleAccounting = 4;
constexpr std::int32_t UnderlineDoubleAccounting = 5;

// Border line styles and weights.
constexpr std::int32_t LineContinuous = 1;
constexpr std::int32_t LineDash = -4115;
constexpr std::int32_t LineDashDot = 4;
constexpr std::int32_t LineDashDotDot = 5;
constexpr std::int32_t LineDot = -4118;
constexpr std::int32_t LineDouble = -4119;
constexpr std::int32_t LineSlantDashDot = 13;
constexpr std::int32_t WeightHairline = 1;
constexpr std::int32_t WeightThin = 2;
constexpr std::int32_t WeightMedium = -4138;
constexpr std::int32_t WeightThick = 4;

// Interior patterns.
constexpr std::int32_t PatternSolid = 1;

// Border indexes.
constexpr std::int32_t DiagonalDown = 5;
constexpr std::int32_t DiagonalUp = 6;
constexpr std::int32_t EdgeLeft = 7;
constexpr std::int32_t EdgeTop = 8;
constexpr std::int32_t EdgeBottom = 9;
constexpr std::int32_t EdgeRight = 10;

// Border indexes of a conditional format's Borders.
constexpr std::int32_t ConditionEdgeTop = -4160;
constexpr std::int32_t ConditionEdgeBottom = -4107;
constexpr std::int32_t ConditionEdgeLeft = -4131;
constexpr std::int32_t ConditionEdgeRight = -4152;

// FormatCondition.Type.
constexpr std::int32_t ConditionCellValue = 1;
constexpr std::int32_t ConditionExpression = 2;
constexpr std::int32_t ConditionColorScale = 3;
constexpr std::int32_t ConditionDataBar = 4;
constexpr std::int32_t ConditionTop10 = 5;
constexpr std::int32_t ConditionIconSets = 6;
constexpr std::int32_t ConditionUniqueValues = 8;
constexpr std::int32_t ConditionTextString = 9;
constexpr std::int32_t ConditionBlanks = 10;
constexpr std::int32_t ConditionTimePeriod = 11;
constexpr std::int32_t ConditionAboveAverage = 12;
constexpr std::int32_t ConditionNoBlanks = 13;
constexpr std::int32_t ConditionErrors = 16;
constexpr std::int32_t ConditionNoErrors = 17;

// FormatCondition.Operator of cell-value conditions.
constexpr std::int32_t OpBetween = 1;
constexpr std::int32_t OpNotBetween = 2;
constexpr std::int32_t OpEqual = 3;
constexpr std::int32_t OpNotEqual = 4;
constexpr std::int32_t OpGreater = 5;
constexpr std::int32_t OpLess = 6;
constexpr std::int32_t OpGreaterEqual = 7;
constexpr std::int32_t OpLessEqual = 8;

// Error values of cells (CVErr codes).
constexpr std::int32_t ErrNull = 2000;
constexpr std::int32_t ErrDiv0 = 2007;
constexpr std::int32_t ErrValue = 2015;
constexpr std::int32_t ErrRef = 2023;
constexpr std::int32_t ErrName = 2029;
constexpr std::int32_t ErrNum = 2036;
constexpr std::int32_t ErrNA = 2042;

}  // namespace vellicor::xl

// Office's drawing-object codes, as Shape, FormControl and the text model report them.
namespace vellicor::office {

// Shape.Type (MsoShapeType).
namespace shape_type {
constexpr std::int32_t kAutoShape = 1;
constexpr std::int32_t kChart = 3;
constexpr std::int32_t kGroup = 6;
constexpr std::int32_t kFormControl = 8;
constexpr std::int32_t kLine = 9;
constexpr std::int32_t kOleControl = 12;
constexpr std::int32_t kPicture = 13;
constexpr std::int32_t kTextBox = 17;
}  // namespace shape_type

// Shape.AutoShapeType (MsoAutoShapeType) of the kinds the drawing pass tells apart.
constexpr std::int32_t kAutoShapeMixed = -2;  // pictures, charts, lines, controls, groups
namespace autoshape {
constexpr std::int32_t kRectangle = 1;
constexpr std::int32_t kRoundedRectangle = 5;
constexpr std::int32_t kOctagon = 6;
constexpr std::int32_t kIsoscelesTriangle = 7;
constexpr std::int32_t kOval = 9;
constexpr std::int32_t kHexagon = 10;
constexpr std::int32_t kArc = 25;
constexpr std::int32_t kRightArrow = 33;
constexpr std::int32_t kLeftArrow = 34;
constexpr std::int32_t kUpArrow = 35;
constexpr std::int32_t kDownArrow = 36;
constexpr std::int32_t kFlowchartConnector = 73;
constexpr std::int32_t kFlowchartExtract = 81;
}  // namespace autoshape

// Shape.FormControlType (XlFormControl).
namespace control_kind {
constexpr std::int32_t kButton = 0;
constexpr std::int32_t kCheckBox = 1;
constexpr std::int32_t kDropDown = 2;
constexpr std::int32_t kEditBox = 3;
constexpr std::int32_t kGroupBox = 4;
constexpr std::int32_t kLabel = 5;
constexpr std::int32_t kListBox = 6;
constexpr std::int32_t kOptionButton = 7;
constexpr std::int32_t kScrollBar = 8;
constexpr std::int32_t kSpinner = 9;
}  // namespace control_kind

// BulletFormat2.Type (MsoBulletType) and the two numbering styles written out as text.
namespace bullet {
constexpr std::int32_t kNone = 0;
constexpr std::int32_t kUnnumbered = 1;
constexpr std::int32_t kNumbered = 2;
constexpr std::int32_t kPicture = 3;
constexpr std::int32_t kArabicParenRight = 2;  // BulletFormat2.Style "1)"
constexpr std::int32_t kArabicPeriod = 3;      // BulletFormat2.Style "1."
}  // namespace bullet

// MsoTriState.
constexpr std::int32_t kTrue = -1;
constexpr std::int32_t kFalse = 0;
constexpr std::int32_t kMixed = -2;

}  // namespace vellicor::office
