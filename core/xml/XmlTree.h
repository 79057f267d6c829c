#pragma once
// The document tree behind the XML data objects: elements with ordered attributes and ordered child
// nodes (elements and runs of text). Look-ups by name are hashed once an element holds more than a
// few items, so reading every value of a large element costs linear time in all.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Orvel::Serialization::Xml {

struct Attribute {
  std::string name;
  std::string value;
};

class Element;

// A child node: an element, or (element null) a run of text.
struct Node {
  std::unique_ptr<Element> element;
  std::string text;
};

class Element {
 public:
  explicit Element(std::string name);
  ~Element();
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;

  const std::string& GetName() const { return mName; }

  const std::vector<Attribute>& GetAttributes() const { return mAttributes; }
  const std::string* FindAttribute(std::string_view name) const;
  // Replaces the value of the attribute of that name, or appends the attribute at the end.
  void SetAttribute(std::string_view name, std::string_view value);
  // Appends an attribute read from a document; false when the name is already taken.
  bool AddAttribute(std::string name, std::string value);
  void RemoveAttribute(std::string_view name);
  void ClearAttributes();

  const std::vector<Node>& GetChildren() const { return mChildren; }
  // Appends a child element; nameAttribute, when given, becomes its "name" attribute.
  Element* AppendElement(std::string name, const char* nameAttribute = nullptr);
  void AppendText(std::string text);
  // The first child element with that name, or whose "name" attribute holds key.
  Element* FindChild(std::string_view name) const;
  Element* FindChildByNameAttribute(std::string_view key) const;
  void RemoveChild(const Element* child);
  void ClearChildren();
  // Text runs made only of blanks between child elements are layout, not content.
  void DropLayoutText();
  // The first child node's text when that node is text, else null.
  const std::string* GetFirstText() const;

 private:
  struct Index;
  Index& GetIndex() const;
  void DropAttributeIndex() const;
  void DropChildIndex() const;

  std::string mName;
  std::vector<Attribute> mAttributes;
  std::vector<Node> mChildren;
  mutable std::unique_ptr<Index> mIndex;
};

struct Document {
  bool hasDeclaration = false;
  std::string version, encoding, standalone;
  std::vector<std::unique_ptr<Element>> elements;  // top level; the first is the root

  Element* GetRoot() const { return elements.empty() ? nullptr : elements.front().get(); }
  void Clear();
};

}  // namespace Orvel::Serialization::Xml
