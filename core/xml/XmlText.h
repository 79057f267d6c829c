#pragma once
// Reading and printing of XML text for the data objects. The printed forms are fixed: other
// instances and builds read them back byte for byte.
#include <cstddef>
#include <string>

#include "core/xml/XmlTree.h"

namespace Orvel::Serialization::Xml {

// Bounds on what a document may hold; beyond them it is refused as it is read, so that a hostile
// document costs no more than reading its allowed part.
struct ParseLimits {
  int maxDepth;
  int maxPerElement;  // attributes, and separately child nodes, of one element
  long maxItems;      // elements, attributes and text runs of the whole document
};

// Parses length bytes (no NUL among them) into document; false on malformed text or a bound passed.
// Text keeps every blank; runs of blanks between child elements are dropped as layout.
bool Parse(const char* text, std::size_t length, const ParseLimits& limits, Document& document);

// Compact form: no line breaks, attribute values in double quotes, " />" closing an empty element.
void PrintCompact(const Document& document, std::string& out);
// File form: each top-level node on its own line, nested elements indented by four blanks per level.
void PrintIndented(const Document& document, std::string& out);

}  // namespace Orvel::Serialization::Xml
