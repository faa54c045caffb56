/*
 * Maps a DrawingML preset geometry name to the MsoAutoShapeType code that draws the same figure,
 * together with the default adjustment values for the few presets that have them here.
 * AdjustmentValue turns a raw guide value into what the model stores: a fraction of 100000 for
 * ordinary guides, or an angle given in 60000ths of a degree and folded into (-180, 180].
 * FindPreset combines the table lookup, the defaults and the angle flag. ReadShape then overlays
 * the shape's own guides on the defaults, using the same conversion.
 */
#include "spreadsheet/xlsx/DrawingPresets.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "spreadsheet/model/Drawing.h"

namespace vellicor::xlsx {

namespace {

// A row of kPresets: a preset name and its auto-shape code.
struct Entry {
  std::string_view name;
  std::int32_t code;
};

// The preset names and the MsoAutoShapeType member that draws the same figure.
constexpr Entry kPresets[] = {
    {"rect", 1}, {"parallelogram", 2}, {"trapezoid", 3}, {"diamond", 4}, {"roundRect", 5}, {"octagon", 6},
    {"triangle", 7}, {"rtTriangle", 8}, {"ellipse", 9}, {"hexagon", 10}, {"plus", 11}, {"pentagon", 12},
    {"can", 13}, {"cube", 14}, {"bevel", 15}, {"foldedCorner", 16}, {"smileyFace", 17}, {"donut", 18},
    {"noSmoking", 19}, {"blockArc", 20}, {"heart", 21}, {"lightningBolt", 22}, {"sun", 23}, {"moon", 24},
    {"arc", 25}, {"bracketPair", 26}, {"bracePair", 27}, {"plaque", 28}, {"leftBracket", 29},
    {"rightBracket", 30}, {"leftBrace", 31}, {"rightBrace", 32}, {"rightArrow", 33}, {"leftArrow", 34},
    {"upArrow", 35}, {"downArrow", 36}, {"leftRightArrow", 37}, {"upDownArrow", 38}, {"quadArrow", 39},
    {"leftRightUpArrow", 40}, {"bentArrow", 41}, {"uturnArrow", 42}, {"leftUpArrow", 43}, {"bentUpArrow", 44},
    {"curvedRightArrow", 45}, {"curvedLeftArrow", 46}, {"curvedUpArrow", 47}, {"curvedDownArrow", 48},
    {"stripedRightArrow", 49}, {"notchedRightArrow", 50}, {"homePlate", 51}, {"chevron", 52},
    {"rightArrowCallout", 53}, {"leftArrowCallout", 54}, {"upArrowCallout", 55}, {"downArrowCallout", 56},
    {"leftRightArrowCallout", 57}, {"upDownArrowCallout", 58}, {"quadArrowCallout", 59}, {"circularArrow", 60},
    {"flowChartProcess", 61}, {"flowChartAlternateProcess", 62}, {"flowChartDecision", 63},
    {"flowChartInputOutput", 64}, {"flowChartPredefinedProcess", 65}, {"flowChartInternalStorage", 66},
    {"flowChartDocument", 67}, {"flowChartMultidocument", 68}, {"flowChartTerminator", 69},
    {"flowChartPreparation", 70}, {"flowChartManualInput", 71}, {"flowChartManualOperation", 72},
    {"flowChartConnector", 73}, {"flowChartOffpageConnector", 74}, {"flowChartPunchedCard", 75},
    {"flowChartPunchedTape", 76}, {"flowChartSummingJunction", 77}, {"flowChartOr", 78}, {"flowChartCollate", 79},
    {"flowChartSort", 80}, {"flowChartExtract", 81}, {"flowChartMerge", 82}, {"flowChartOnlineStorage", 83},
    {"flowChartDelay", 84}, {"flowChartMagneticTape", 85}, {"flowChartMagneticDisk", 86},
    {"flowChartMagneticDrum", 87}, {"flowChartDisplay", 88}, {"irregularSeal1", 89}, {"irregularSeal2", 90},
    {"star4", 91}, {"star5", 92}, {"star8", 93}, {"star16", 94}, {"star24", 95}, {"star32", 96}, {"ribbon2", 97},
    {"ribbon", 98}, {"ellipseRibbon2", 99}, {"ellipseRibbon", 100}, {"verticalScroll", 101},
    {"horizontalScroll", 102}, {"wave", 103}, {"doubleWave", 104}, {"wedgeRectCallout", 105},
    {"wedgeRoundRectCallout", 106}, {"wedgeEllipseCallout", 107}, {"cloudCallout", 108},
    {"borderCallout1", 109}, {"borderCallout2", 110}, {"borderCallout3", 111}, {"accentCallout1", 113},
    {"accentCallout2", 114}, {"accentCallout3", 115}, {"callout1", 117}, {"callout2", 118}, {"callout3", 119},
    {"accentBorderCallout1", 121}, {"accentBorderCallout2", 122}, {"accentBorderCallout3", 123},
    {"actionButtonBlank", 125}, {"actionButtonHome", 126}, {"actionButtonHelp", 127},
    {"actionButtonInformation", 128}, {"actionButtonForwardNext", 129}, {"actionButtonBackPrevious", 130},
    {"actionButtonEnd", 131}, {"actionButtonBeginning", 132}, {"actionButtonReturn", 133},
    {"actionButtonDocument", 134}, {"actionButtonSound", 135}, {"actionButtonMovie", 136},
    {"flowChartOfflineStorage", 139}, {"leftRightRibbon", 140}, {"diagStripe", 141}, {"pie", 142},
    {"nonIsoscelesTrapezoid", 143}, {"decagon", 144}, {"heptagon", 145}, {"dodecagon", 146}, {"star6", 147},
    {"star7", 148}, {"star10", 149}, {"star12", 150}, {"round1Rect", 151}, {"round2SameRect", 152},
    {"round2DiagRect", 153}, {"snipRoundRect", 154}, {"snip1Rect", 155}, {"snip2SameRect", 156},
    {"snip2DiagRect", 157}, {"frame", 158}, {"halfFrame", 159}, {"teardrop", 160}, {"chord", 161},
    {"corner", 162}, {"mathPlus", 163}, {"mathMinus", 164}, {"mathMultiply", 165}, {"mathDivide", 166},
    {"mathEqual", 167}, {"mathNotEqual", 168}, {"cornerTabs", 169}, {"squareTabs", 170}, {"plaqueTabs", 171},
    {"gear6", 172}, {"gear9", 173}, {"funnel", 174}, {"pieWedge", 175}, {"leftCircularArrow", 176},
    {"leftRightCircularArrow", 177}, {"swooshArrow", 178}, {"cloud", 179}, {"chartX", 180}, {"chartStar", 181},
    {"chartPlus", 182}, {"lineInv", 183},
};

// Defaults of the presets whose adjustments a reader of the host looks at, from the presets'
// definitions (<a:gd name="adj" fmla="val N">).
std::vector<float> Defaults(std::string_view name) {
  // Scales raw guide values to fractions. Example: 16667 gives 0.16667 and 115470 gives 1.1547.
  auto f = [](std::initializer_list<double> v) {
    std::vector<float> out;
    for (double d : v) out.push_back(static_cast<float>(d / 100000.0));
    return out;
  };
  if (name == "roundRect") return f({16667});
  if (name == "octagon") return f({29289});
  if (name == "triangle") return f({50000});
  if (name == "hexagon") return f({25000, 115470});
  if (name == "rightArrow" || name == "leftArrow" || name == "upArrow" || name == "downArrow") return f({50000, 50000});
  // The arc's defaults are angles. 16200000 is 270 degrees, which folds to -90, and 0 stays 0.
  if (name == "arc") return {AdjustmentValue(16200000, true), AdjustmentValue(0, true)};
  if (name == "bentConnector3" || name == "curvedConnector3") return f({50000});
  if (name == "bentConnector4" || name == "curvedConnector4") return f({50000, 50000});
  if (name == "bentConnector5" || name == "curvedConnector5") return f({50000, 50000, 50000});
  // Other presets get no defaults, so ReadShape builds their adjustments from the guides alone.
  return {};
}

}  // namespace

float AdjustmentValue(double n, bool angle) {
  // Example: 25000 gives 0.25.
  if (!angle) return static_cast<float>(n / 100000.0);
  // Example: 5400000 gives 90 degrees, and -12600000 gives fmod(-210, 360) = -210, which the next
  // lines turn into 150.
  double degrees = std::fmod(n / 60000.0, 360.0);
  // These two steps fold the angle into (-180, 180]: 270 becomes -90, and -180 becomes 180.
  if (degrees > 180) degrees -= 360;
  if (degrees <= -180) degrees += 360;
  return static_cast<float>(degrees);
}

PresetShape FindPreset(std::string_view prst) {
  PresetShape out;
  out.autoShapeType = model::kAutoShapeMixed;
  // A linear scan that stops at the first name that matches. An unknown or empty name keeps the
  // mixed type.
  for (const Entry& e : kPresets)
    if (e.name == prst) {
      out.autoShapeType = e.code;
      break;
    }
  out.defaultAdjustments = Defaults(prst);
  // ReadShape passes this flag to AdjustmentValue for every guide, so for these presets every
  // value is read as an angle.
  out.angles = prst == "arc" || prst == "pie" || prst == "chord";  // every adjustment of these is an angle
  return out;
}

}  // namespace vellicor::xlsx
