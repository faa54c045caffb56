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
