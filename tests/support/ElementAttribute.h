#pragma once
// An attribute read out of a saved state's XML text, as a test compares it.
#include <cstddef>
#include <string>

namespace OrvelTest {

// The attribute name="..." of the text's first element of that name, or "" when there is none.
inline std::string ElementAttribute(const std::string& text, const std::string& element, const std::string& name) {
  const std::size_t at = text.find("<" + element + " ");
  if (at == std::string::npos) return "";
  const std::string tag = text.substr(at, text.find('>', at) - at);
  const std::size_t value = tag.find(" " + name + "=\"");
  if (value == std::string::npos) return "";
  const std::size_t from = value + name.size() + 3;
  return tag.substr(from, tag.find('"', from) - from);
}

}  // namespace OrvelTest
