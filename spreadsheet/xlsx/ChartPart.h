// xl/charts/chartN.xml: what a chart shows, from the values cached in the part (the cells the
// series refer to are not consulted): its kind, title and series.
#pragma once

#include <functional>
#include <string_view>

#include "spreadsheet/model/Drawing.h"
#include "spreadsheet/xlsx/XmlReader.h"

namespace vellicor::xlsx {

// `count` is called for every series and every cached point (the loader's budget; it throws to
// refuse the part). Throws FormatError or XmlError.
model::ChartData ParseChartPart(std::string_view xml, const XmlLimits& limits, const std::function<void()>& count);

}  // namespace vellicor::xlsx
