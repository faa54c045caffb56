/*
 * Reads the package layer of an OOXML archive. Relationship parts become lists of Relationship
 * whose internal targets are turned into package-relative part names. The content-types part
 * becomes two maps that are looked up per part. ResolveTarget serves both sides:
 * ParseRelationships resolves each target against its source part, and ContentTypes normalizes
 * override part names through it with an empty source, so a lookup by a resolved name can match.
 * Keys are ASCII-lowercased on both store and lookup, and both parsers demand their root element
 * at depth 1 and cap their entries.
 */
#include "spreadsheet/xlsx/Package.h"

#include "spreadsheet/xlsx/Values.h"
#include "spreadsheet/xlsx/XmlReader.h"

namespace vellicor::xlsx {

namespace {

// Lowercases ASCII letters only; every other byte, UTF-8 sequences included, passes through, so
// comparisons ignore ASCII case alone.
std::string Fold(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Returns -1 for a non-digit so that ResolveTarget can keep a malformed escape literally.
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Inserts "_rels/" before the last path segment; a name with no slash gets it at the front.
std::string RelationshipsPartOf(std::string_view part) {
  std::size_t slash = part.rfind('/');
  if (slash == std::string_view::npos) return "_rels/" + std::string(part) + ".rels";
  return std::string(part.substr(0, slash + 1)) + "_rels/" + std::string(part.substr(slash + 1)) + ".rels";
}

std::string ResolveTarget(std::string_view sourcePart, std::string_view target) {
  std::string decoded;
  // Escapes are decoded before the path is split, so "%2F" becomes a separator and "%2E%2E"
  // becomes "..". A '%' not followed by two hex digits is kept as is, and backslashes become
  // slashes.
  for (std::size_t i = 0; i < target.size(); ++i) {
    if (target[i] == '%' && i + 2 < target.size() && Hex(target[i + 1]) >= 0 && Hex(target[i + 2]) >= 0) {
      decoded += static_cast<char>(Hex(target[i + 1]) * 16 + Hex(target[i + 2]));
      i += 2;
    } else {
      decoded += target[i] == '\\' ? '/' : target[i];
    }
  }
  std::vector<std::string> segments;
  std::string_view path = decoded;
  // An absolute target starts from the root; a relative one starts from the source part's folder.
  // Example: source "xl/worksheets/sheet1.xml" and target "../drawings/d1.xml" give [xl,
  // worksheets], then ".." pops to [xl], giving "xl/drawings/d1.xml".
  if (!path.empty() && path.front() == '/') {
    path.remove_prefix(1);
  } else {
    std::size_t slash = sourcePart.rfind('/');
    std::string_view folder = slash == std::string_view::npos ? std::string_view{} : sourcePart.substr(0, slash);
    while (!folder.empty()) {
      std::size_t s = folder.find('/');
      segments.emplace_back(folder.substr(0, s));
      folder = s == std::string_view::npos ? std::string_view{} : folder.substr(s + 1);
    }
  }
  while (true) {
    std::size_t s = path.find('/');
    std::string_view seg = path.substr(0, s);
    if (seg == "..") {
      // A ".." with nothing left to pop climbs above the root; the empty result is what callers
      // see as no part.
      if (segments.empty()) return {};
      segments.pop_back();
    } else if (!seg.empty() && seg != ".") {
      segments.emplace_back(seg);
    }
    if (s == std::string_view::npos) break;
    path.remove_prefix(s + 1);
  }
  std::string out;
  for (const auto& seg : segments) {
    if (!out.empty()) out += '/';
    out += seg;
  }
  return out;
}

bool IsRelationshipType(std::string_view type, std::string_view name) {
  constexpr std::string_view kTransitional = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  constexpr std::string_view kStrict = "http://purl.oclc.org/ooxml/officeDocument/relationships/";
  // The type must be exactly a prefix followed by name; the length check rejects a longer type
  // that only starts with them. The comparison is case-sensitive.
  for (auto prefix : {kTransitional, kStrict})
    if (type.size() == prefix.size() + name.size() && type.substr(0, prefix.size()) == prefix && type.substr(prefix.size()) == name)
      return true;
  return false;
}

std::vector<Relationship> ParseRelationships(std::string_view xml, std::string_view sourcePart, std::size_t maxEntries) {
  XmlReader r(xml);
  std::vector<Relationship> out;
  bool root = false;
  for (auto t = r.Next(); t != XmlReader::Token::Eof; t = r.Next()) {
    if (t != XmlReader::Token::Start) continue;
    // Depth alone tells the root from its entries; deeper elements and other names are skipped.
    if (r.Depth() == 1) {
      if (!r.Is(Ns::PackageRelationships, "Relationships")) throw FormatError("not a relationships part");
      root = true;
      continue;
    }
    if (r.Depth() != 2 || !r.Is(Ns::PackageRelationships, "Relationship")) continue;
    // Checked before adding, so exactly maxEntries relationships are accepted and the next one
    // throws.
    if (out.size() >= maxEntries) throw FormatError("more than " + std::to_string(maxEntries) + " relationships");
    auto id = r.Attr("Id");
    auto type = r.Attr("Type");
    auto target = r.Attr("Target");
    if (!id || !type || !target) throw FormatError("relationship without Id, Type or Target");
    Relationship rel;
    rel.id = *id;
    rel.type = *type;
    auto mode = r.Attr("TargetMode");
    rel.external = mode && *mode == "External";
    // External targets are not part names and stay raw.
    rel.target = rel.external ? std::string(*target) : ResolveTarget(sourcePart, *target);
    out.push_back(std::move(rel));
  }
  // A part with no start element at all also fails here.
  if (!root) throw FormatError("not a relationships part");
  return out;
}

ContentTypes::ContentTypes(std::string_view xml, std::size_t maxEntries) {
  XmlReader r(xml);
  bool root = false;
  for (auto t = r.Next(); t != XmlReader::Token::Eof; t = r.Next()) {
    if (t != XmlReader::Token::Start) continue;
    if (r.Depth() == 1) {
      if (!r.Is(Ns::ContentTypes, "Types")) throw FormatError("not a content types part");
      root = true;
      continue;
    }
    if (r.Depth() != 2) continue;
    // The cap counts stored keys; a duplicate extension or part name overwrites its entry without
    // growing the count.
    if (defaults_.size() + overrides_.size() >= maxEntries) throw FormatError("more than " + std::to_string(maxEntries) + " content types");
    auto type = r.Attr("ContentType");
    if (!type) continue;
    if (r.Is(Ns::ContentTypes, "Default")) {
      if (auto ext = r.Attr("Extension")) defaults_[Fold(*ext)] = std::string(*type);
    } else if (r.Is(Ns::ContentTypes, "Override")) {
      // The empty source makes ResolveTarget strip the leading slash and resolve dots, so
      // "/xl/Workbook.xml" is stored as "xl/workbook.xml" and matches resolved relationship
      // targets.
      if (auto name = r.Attr("PartName")) overrides_[Fold(ResolveTarget("", *name))] = std::string(*type);
    }
  }
  if (!root) throw FormatError("not a content types part");
}

std::string_view ContentTypes::Of(std::string_view part) const {
  std::string key = Fold(part);
  if (auto it = overrides_.find(key); it != overrides_.end()) return it->second;
  std::size_t dot = key.rfind('.');
  std::size_t slash = key.rfind('/');
  // Only a dot inside the last segment starts an extension: "xl/a.b/c" has none, while
  // "xl/media/img.PNG" looks up "png".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  if (auto it = defaults_.find(key.substr(dot + 1)); it != defaults_.end()) return it->second;
  return {};
}

}  // namespace vellicor::xlsx
