/*
 * Maps a font name to the file of its metric-compatible family and returns the path only when that
 * file can be opened. The family table gives the folder and stem, the style flags pick the suffix,
 * and an environment variable can replace the folder.
 */
#include "spreadsheet/textmetrics/TextMetrics.h"
#include "base/text/Utf16.h"

#include <cstdio>
#include <cstdlib>

namespace vellicor::textmetrics {

namespace {

// Office fonts and the Debian fonts with the same metrics. Files are named
// <stem>-Regular/-Bold/-Italic/-BoldItalic.ttf.
struct Family {
  std::u16string_view name;
  const char* folder;  // under /usr/share/fonts/truetype
  const char* stem;
};
constexpr Family kFamilies[] = {
    {u"Calibri", "crosextra", "Carlito"},
    {u"Carlito", "crosextra", "Carlito"},
    {u"Cambria", "crosextra", "Caladea"},
    {u"Caladea", "crosextra", "Caladea"},
    {u"Arial", "liberation2", "LiberationSans"},
    {u"Helvetica", "liberation2", "LiberationSans"},
    {u"Liberation Sans", "liberation2", "LiberationSans"},
    {u"Times New Roman", "liberation2", "LiberationSerif"},
    {u"Liberation Serif", "liberation2", "LiberationSerif"},
    {u"Courier New", "liberation2", "LiberationMono"},
    {u"Liberation Mono", "liberation2", "LiberationMono"},
};


// Opening for reading is the test, so a file that exists but cannot be read counts as absent.
bool Exists(const std::string& path) {
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    std::fclose(f);
    return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> FontFile(std::u16string_view name, bool bold, bool italic) {
  const Family* family = nullptr;
  // Names are compared ignoring case; the loop keeps the last match.
  for (const auto& f : kFamilies)
    if (text::EqualsIgnoreCase(f.name, name)) family = &f;
  if (!family) return std::nullopt;
  // Bold and italic together give "<stem>-BoldItalic.ttf"; neither gives "-Regular".
  std::string file = std::string(family->stem) + (bold && italic ? "-BoldItalic" : bold ? "-Bold" : italic ? "-Italic" : "-Regular") + ".ttf";
  std::string path;
  // When set, VELLICOR_FONT_DIR replaces the whole folder, and the family's folder is not used.
  if (const char* dir = std::getenv("VELLICOR_FONT_DIR")) path = std::string(dir) + "/" + file;
  else path = std::string("/usr/share/fonts/truetype/") + family->folder + "/" + file;
  if (!Exists(path)) return std::nullopt;
  return path;
}

}  // namespace vellicor::textmetrics
