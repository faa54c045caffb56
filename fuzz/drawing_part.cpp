// The drawing part reader (xl/drawings/drawingN.xml) with the parts it reaches: the input is a
// parts list (fuzz/PartsList.h) whose first part is the drawing; a relationship id names the
// part of that name, so seeds bring their charts and pictures along. Parts named *.vml,
// ctrlProp* and activeX* go to the legacy-drawing and control readers.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "fuzz/PartsList.h"
#include "spreadsheet/xlsx/ControlParts.h"
#include "spreadsheet/xlsx/DrawingPart.h"
#include "spreadsheet/xlsx/Values.h"
#include "spreadsheet/xlsx/VmlPart.h"
#include "spreadsheet/xlsx/XmlReader.h"

using namespace vellicor;

namespace {

constexpr std::size_t kMaxElements = 20000;

void CheckObject(const model::DrawingObject& o, std::size_t depth) {
  VELLICOR_FUZZ_CHECK(depth <= 33);
  for (const model::DrawingObject& member : o.members) CheckObject(member, depth + 1);
}

// A sheet with columns and rows of several sizes, as anchors are placed over them.
model::Sheet& Geometry() {
  static model::Sheet sheet(u"Sheet1");
  static bool ready = false;
  if (!ready) {
    sheet.SetColumnWidth(2, 105);
    sheet.SetColumnHidden(4, true);
    sheet.SetRowHeight(2, 30);
    sheet.SetRowHidden(5, true);
    ready = true;
  }
  return sheet;
}

bool StartsWith(const std::string& s, std::string_view prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto list = fuzz::ReadPartsList(data, size);
  if (list.empty()) return 0;
  std::map<std::string, std::string> parts(list.begin() + 1, list.end());

  xlsx::XmlLimits xml;
  xml.maxDepth = 64;
  std::size_t elements = 0;
  xlsx::DrawingContext ctx{Geometry(), xlsx::DefaultThemeColors(), xml, 32, {}, {}, {}, {}};
  ctx.count = [&] {
    if (++elements > kMaxElements) throw xlsx::DrawingPartRefused("too many elements");
  };
  ctx.target = [&](std::string_view id) { return parts.count(std::string(id)) ? std::string(id) : std::string(); };
  ctx.read = [&](const std::string& part, bool isXml) -> std::optional<std::string> {
    auto it = parts.find(part);
    if (it == parts.end()) return std::nullopt;
    std::string bytes = it->second;
    if (isXml) xlsx::PrepareXmlText(bytes);
    return bytes;
  };
  ctx.warn = [](const std::string&) {};

  try {
    std::string drawing = list.front().second;
    xlsx::PrepareXmlText(drawing);
    for (const model::DrawingObject& o : xlsx::ParseDrawingPart(drawing, ctx)) CheckObject(o, 0);
    VELLICOR_FUZZ_CHECK(elements <= kMaxElements);
  } catch (const xlsx::XmlError&) {
  } catch (const xlsx::FormatError&) {
  } catch (const xlsx::DrawingPartRefused&) {
  }

  for (const auto& [name, bytes] : parts) {
    try {
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".vml") == 0) {
        VELLICOR_FUZZ_CHECK(xlsx::ParseVmlPart(bytes, 100).size() <= 100);
      } else if (StartsWith(name, "ctrlProp")) {
        std::string text = bytes;
        xlsx::PrepareXmlText(text);
        (void)xlsx::ParseControlProps(text, xml);
      } else if (StartsWith(name, "activeX")) {
        std::string text = bytes;
        xlsx::PrepareXmlText(text);
        (void)xlsx::ParseActiveXPart(text, xml);
      }
    } catch (const xlsx::XmlError&) {
    } catch (const xlsx::FormatError&) {
    }
  }
  return 0;
}
