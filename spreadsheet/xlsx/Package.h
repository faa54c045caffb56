// The package layer of OOXML: content types, relationships and part names.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vellicor::xlsx {

struct Relationship {
  std::string id;
  std::string type;
  std::string target;  // resolved part name (no leading '/'), or the raw target when external
  bool external = false;
};

// Parses a .rels part; targets are resolved against `sourcePart` ("" for the package root).
// Throws FormatError for more than `maxEntries` relationships.
std::vector<Relationship> ParseRelationships(std::string_view xml, std::string_view sourcePart, std::size_t maxEntries);

// "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels"; "" -> "_rels/.rels".
std::string RelationshipsPartOf(std::string_view part);

// A part name from a relationship target: absolute ("/xl/a.xml") or relative to the source
// part's folder, with "." and ".." resolved and %XX escapes decoded. Empty when the target
// climbs above the package root.
std::string ResolveTarget(std::string_view sourcePart, std::string_view target);

// True for the relationship type named `name` in the transitional or the strict vocabulary
// (".../officeDocument/2006/relationships/worksheet" or
// "http://purl.oclc.org/ooxml/officeDocument/relationships/worksheet").
bool IsRelationshipType(std::string_view type, std::string_view name);

class ContentTypes {
 public:
  ContentTypes(std::string_view xml, std::size_t maxEntries);
  // The content type of a part (by override, else by extension); empty when unknown.
  std::string_view Of(std::string_view part) const;

 private:
  std::unordered_map<std::string, std::string> defaults_, overrides_;  // folded keys
};

}  // namespace vellicor::xlsx
