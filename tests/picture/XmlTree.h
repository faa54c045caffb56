// A strict reader of the XML the picture writes, for the tests: checks well-formedness (one root,
// matched tags, quoted attributes without '<', only the five named references and character
// references, no "--" in comments, only characters XML 1.0 allows, valid UTF-8) and returns the
// elements as a tree to look into.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vellicor::testing {

struct XmlElement {
  std::string name;
  std::map<std::string, std::string> attributes;  // references resolved
  std::string text;                               // character data directly inside
  std::vector<std::unique_ptr<XmlElement>> children;
  std::string Attr(const std::string& key) const {
    auto it = attributes.find(key);
    return it == attributes.end() ? std::string() : it->second;
  }
  // Every element below (and including) this one with the given name, in document order.
  void Find(const std::string& tag, std::vector<const XmlElement*>& out) const {
    if (name == tag) out.push_back(this);
    for (const auto& c : children) c->Find(tag, out);
  }
  std::vector<const XmlElement*> All(const std::string& tag) const {
    std::vector<const XmlElement*> out;
    Find(tag, out);
    return out;
  }
  // The text of this element and its descendants.
  std::string AllText() const {
    std::string s = text;
    for (const auto& c : children) s += c->AllText();
    return s;
  }
};

struct XmlDocument {
  std::unique_ptr<XmlElement> root;
  std::vector<std::string> comments;
  std::string error;  // empty when well-formed
};

XmlDocument ParseXml(const std::string& text);

}  // namespace vellicor::testing
