// The loader's limits for fuzzing: the same checks as the defaults at a scale where one input
// costs milliseconds and little memory.
#pragma once

#include "spreadsheet/xlsx/XlsxReader.h"

namespace vellicor::fuzz {

inline xlsx::Limits FuzzLoadLimits() {
  xlsx::Limits limits;
  limits.maxPartBytes = 4u << 20;
  limits.maxTotalBytes = 16u << 20;
  limits.ratioGraceBytes = 64u << 10;
  limits.maxZipEntries = 1000;
  limits.maxCells = 100000;
  limits.maxTextUnits = 4u << 20;
  limits.maxMergedCells = 100000;
  limits.maxConditionalFormats = 1000;
  limits.maxConditionalAreas = 10000;
  limits.maxSheets = 64;
  limits.maxCellFormats = 4096;
  limits.maxListEntries = 4096;
  limits.maxXmlDepth = 64;
  limits.maxDrawingElements = 20000;
  limits.maxImageBytes = 4u << 20;
  return limits;
}

}  // namespace vellicor::fuzz
