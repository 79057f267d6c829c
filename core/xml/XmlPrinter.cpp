/*
 * Prints a Document as text, either compact or indented, by walking the elements recursively. Both
 * forms share the start tag, end tag and escaping helpers and differ in the white space they put
 * between nodes. Output is appended to the caller's string, which is not cleared first. Special
 * and control characters are written as references that the parser's ReadEntity turns back.
 */
#include "core/xml/XmlText.h"

namespace Orvel::Serialization::Xml {

namespace {

// The five special characters as entities, and control characters as hexadecimal references so
// that tabs and line breaks inside values come back as they were.
void AppendEscaped(std::string& out, const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default: {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for control
        // characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32) {
          out += "&#x";
          // Two digits are enough below 32: a tab (9) gives "&#x09;".
          out += kHex[byte >> 4];
          out += kHex[byte & 15];
          out += ';';
        } else {
          out += c;
        }
      }
    }
  }
}

void AppendDeclaration(std::string& out, const Document& document) {
  out += "<?xml ";
  // Every part ends in a blank, so empty ones can be left out without upsetting the spacing: <?xml
  // version="1.0" encoding="utf-8" ?>.
  if (!document.version.empty()) out += "version=\"" + document.version + "\" ";
  if (!document.encoding.empty()) out += "encoding=\"" + document.encoding + "\" ";
  if (!document.standalone.empty()) out += "standalone=\"" + document.standalone + "\" ";
  out += "?>";
}

// Leaves the tag open, so that the caller can end it with '>' or, for an element without children,
// with " />".
void AppendStartTag(std::string& out, const Element& element) {
  out += '<';
  out += element.GetName();
  for (const Attribute& a : element.GetAttributes()) {
    out += ' ';
    AppendEscaped(out, a.name);
    out += "=\"";
    AppendEscaped(out, a.value);
    out += '"';
  }
}

void AppendEndTag(std::string& out, const Element& element) {
  out += "</";
  out += element.GetName();
  out += '>';
}

void AppendCompact(std::string& out, const Element& element) {
  AppendStartTag(out, element);
  if (element.GetChildren().empty()) {
    out += " />";
    return;
  }
  out += '>';
  // Nothing is put between the nodes, so texts keep exactly their own white space.
  for (const Node& node : element.GetChildren()) {
    if (node.element) {
      AppendCompact(out, *node.element);
    } else {
      AppendEscaped(out, node.text);
    }
  }
  AppendEndTag(out, element);
}

void AppendIndent(std::string& out, int depth) {
  out.append(static_cast<std::size_t>(depth) * 4, ' ');
}

void AppendIndented(std::string& out, const Element& element, int depth) {
  AppendIndent(out, depth);
  AppendStartTag(out, element);
  const auto& children = element.GetChildren();
  if (children.empty()) {
    out += " />";
    return;
  }
  out += '>';
  // A lone text stays on the line of its tags, as in <gain>0.5</gain>; a line break here would
  // become part of the value when read back.
  if (children.size() == 1 && !children.front().element) {
    AppendEscaped(out, children.front().text);
    AppendEndTag(out, element);
    return;
  }
  // Child elements start on a new line one level deeper, while texts are written where they stand.
  // An element a holding b with the text x gives "<a>", then "    <b>x</b>", then "</a>" on lines
  // of their own.
  for (const Node& node : children) {
    if (node.element) {
      out += '\n';
      AppendIndented(out, *node.element, depth + 1);
    } else {
      AppendEscaped(out, node.text);
    }
  }
  out += '\n';
  AppendIndent(out, depth);
  AppendEndTag(out, element);
}

}  // namespace

void PrintCompact(const Document& document, std::string& out) {
  if (document.hasDeclaration) AppendDeclaration(out, document);
  for (const auto& element : document.elements) AppendCompact(out, *element);
}

void PrintIndented(const Document& document, std::string& out) {
  if (document.hasDeclaration) {
    AppendDeclaration(out, document);
    out += '\n';
  }
  for (const auto& element : document.elements) {
    // Depth 0 puts top-level elements at the left margin; the line break after each one also ends
    // the file with a newline.
    AppendIndented(out, *element, 0);
    out += '\n';
  }
}

}  // namespace Orvel::Serialization::Xml
