#pragma once
// The elements of a skin file as the parser sees them after its definitions: a DEFINE child names a new element with
// default attributes (and may stand on another such name), so an element written with that name is its base element
// with the definition's attributes after its own. For tests that read a factory skin's text.
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace OrvelTest {

struct CSkinElement {
  std::string name;        // the base element, IMAGE_PARAM_KNOB and the like
  std::string attributes;  // its own attributes first, then those of its definitions, nearest first
};

inline std::vector<CSkinElement> ResolvedSkinElements(const std::string& xml) {
  const std::regex element(R"(<([A-Z_]+)\s([^>]*)>)");
  const std::regex base(R"re(\bbase_type="([A-Z_]+)")re");
  std::map<std::string, CSkinElement> definitions;  // name -> base and attributes
  std::vector<CSkinElement> elements;
  for (std::sregex_iterator e(xml.begin(), xml.end(), element), end; e != end; ++e) {
    const std::string name = (*e)[1], attributes = (*e)[2];
    const size_t at = static_cast<size_t>(e->position());
    const size_t open = xml.rfind("<DEFINE>", at), close = xml.rfind("</DEFINE>", at);
    const bool defining = open != std::string::npos && (close == std::string::npos || close < open);
    std::smatch match;
    if (defining && std::regex_search(attributes, match, base)) {
      definitions[name] = {match[1], attributes};
      continue;
    }
    CSkinElement resolved{name, attributes};
    for (int depth = 0; definitions.count(resolved.name) != 0 && depth < 8; ++depth) {
      const CSkinElement& definition = definitions[resolved.name];
      resolved.attributes += " " + definition.attributes;
      resolved.name = definition.name;
    }
    elements.push_back(std::move(resolved));
  }
  return elements;
}

}  // namespace OrvelTest
