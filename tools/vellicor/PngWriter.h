// PNG pictures of an import, drawn from their SVG by librsvg. The library (and the forty others
// it brings: cairo, pango, glib, ...) is opened when a PNG is first asked for, so that every other
// run of the tool starts without loading it.
#pragma once

#include <string>

namespace vellicor::tool {

// True when this build and this machine write PNG pictures: librsvg was found when the build was
// configured, and its library loads now.
bool CanWritePng();
// Renders an SVG document into a PNG file, two pixels per point, at most 8192 pixels a side.
// Returns an empty string, or the problem.
std::string WritePng(const std::string& svg, const std::string& path);

}  // namespace vellicor::tool
