/*
 * Parses the two kinds of control part into plain values. ParseControlProps requires formControlPr
 * as the root and copies its attributes as written. ParseActiveXPart names the control's class
 * from its class id and, for the two known classes, reads a boolean Value from the ocxPr
 * properties.
 */
#include "spreadsheet/xlsx/ControlParts.h"

#include <cctype>

#include "spreadsheet/xlsx/Values.h"

namespace vellicor::xlsx {

namespace {

// Each attribute value is copied into an owning string so that it outlives the reader's position.
std::optional<std::string> Copy(std::optional<std::string_view> v) {
  if (!v) return std::nullopt;
  return std::string(*v);
}

std::string Upper(std::string_view s) {
  std::string out(s);
  // The unsigned char cast keeps toupper defined for bytes above 127.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

ControlProps ParseControlProps(std::string_view xml, const XmlLimits& limits) {
  XmlReader r(xml, limits);
  if (r.Next() != XmlReader::Token::Start || r.Name() != "formControlPr") throw FormatError("not a form control's properties");
  ControlProps p;
  p.objectType.assign(r.Attr("objectType").value_or(""));
  p.checked = Copy(r.Attr("checked"));
  p.val = Copy(r.Attr("val"));
  p.min = Copy(r.Attr("min"));
  p.max = Copy(r.Attr("max"));
  p.sel = Copy(r.Attr("sel"));
  p.fmlaRange = Copy(r.Attr("fmlaRange"));
  // Skip passes over the root's content; anything other than the end of input after it is an
  // error.
  r.Skip();
  if (r.Next() != XmlReader::Token::Eof) r.Fail("content after the root element");
  return p;
}

model::ActiveXControl ParseActiveXPart(std::string_view xml, const XmlLimits& limits) {
  XmlReader r(xml, limits);
  if (r.Next() != XmlReader::Token::Start || r.Name() != "ocx") throw FormatError("not an ActiveX control part");
  model::ActiveXControl c;
  // The prefixed classid is preferred and the unprefixed one is the fallback. Upper-casing lets
  // hex letters compare regardless of case.
  std::string id = Upper(r.Attr(Ns::Other, "classid").value_or(r.Attr("classid").value_or("")));
  if (id == "{8BD21D40-EC42-11CE-9E0D-00AA006002F3}") c.typeName = u"IMdcCheckBox";
  else if (id == "{8BD21D50-EC42-11CE-9E0D-00AA006002F3}") c.typeName = u"IMdcOptionButton";
  bool boolean = !c.typeName.empty();
  ForEachChild(r, [&] {
    if (r.Name() != "ocxPr") return;
    auto name = r.Attr(Ns::Other, "name");
    if (!name || *name != "Value" || !boolean) return;
    // Upper-cased so that true and True match. Any value not listed, such as 2, leaves Value
    // unset, and a later recognised Value overwrites an earlier one.
    std::string v = Upper(r.Attr(Ns::Other, "value").value_or(""));
    // Forms check boxes persist 1 (ticked), 0 and 2 (neither: no boolean).
    if (v == "1" || v == "TRUE" || v == "-1") c.value = true;
    else if (v == "0" || v == "FALSE") c.value = false;
  });
  return c;
}

}  // namespace vellicor::xlsx
