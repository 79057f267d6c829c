/*
 * Keeps each XML element's attributes and child nodes in document order and answers look-ups by
 * name. Up to sixteen entries are scanned; above that, the first look-up builds a hash in the
 * element's Index for later ones to reuse. Appending extends a built index or discards it, and
 * removing an attribute or child discards it, so the next look-up rebuilds it from the vectors.
 * Look-ups are const yet may write this cache, so threads sharing an element need outside locking.
 */
#include "core/xml/XmlTree.h"

#include <algorithm>
#include <unordered_map>

namespace Orvel::Serialization::Xml {

namespace {

// Up to this many items a plain scan is cheaper than building a hash.
constexpr std::size_t kScanLimit = 16;

}  // namespace

struct Element::Index {
  // Views into the attribute names: dropped whenever the attribute array moves or shrinks.
  bool attributesBuilt = false;
  std::unordered_map<std::string_view, std::size_t> attributes;
  // First child element per name and per "name" attribute: dropped whenever a child is removed.
  bool childrenBuilt = false;
  // Keys view mName of heap-allocated children, which stays put when mChildren grows.
  std::unordered_map<std::string_view, Element*> byName;
  // Keys are copies, since a child's attribute array can move independently of this index.
  std::unordered_map<std::string, Element*> byNameAttribute;
};

Element::Element(std::string name) : mName(std::move(name)) {}
// Defined here because destroying mIndex needs the complete Index type.
Element::~Element() = default;

Element::Index& Element::GetIndex() const {
  if (!mIndex) mIndex = std::make_unique<Index>();
  return *mIndex;
}

void Element::DropAttributeIndex() const {
  if (!mIndex) return;
  mIndex->attributesBuilt = false;
  mIndex->attributes.clear();
}

void Element::DropChildIndex() const {
  if (!mIndex) return;
  mIndex->childrenBuilt = false;
  mIndex->byName.clear();
  mIndex->byNameAttribute.clear();
}

const std::string* Element::FindAttribute(std::string_view name) const {
  if (mAttributes.size() <= kScanLimit) {
    for (const Attribute& a : mAttributes)
      if (a.name == name) return &a.value;
    return nullptr;
  }
  Index& index = GetIndex();
  if (!index.attributesBuilt) {
    index.attributes.reserve(mAttributes.size());
    for (std::size_t i = 0; i < mAttributes.size(); ++i) index.attributes.emplace(mAttributes[i].name, i);
    index.attributesBuilt = true;
  }
  auto found = index.attributes.find(name);
  return found != index.attributes.end() ? &mAttributes[found->second].value : nullptr;
}

bool Element::AddAttribute(std::string name, std::string value) {
  if (FindAttribute(name) != nullptr) return false;
  // At full capacity push_back moves the strings, and a short name stored inside its string object
  // changes address, which would leave the index keys dangling. With room to spare only the new
  // entry is added: the 18th attribute gets position 17.
  const bool moves = mAttributes.size() == mAttributes.capacity();
  mAttributes.push_back(Attribute{std::move(name), std::move(value)});
  if (moves) {
    DropAttributeIndex();
  } else if (mIndex && mIndex->attributesBuilt) {
    mIndex->attributes.emplace(mAttributes.back().name, mAttributes.size() - 1);
  }
  return true;
}

void Element::SetAttribute(std::string_view name, std::string_view value) {
  if (const std::string* present = FindAttribute(name)) {
    // Names and positions stay as they were, so a built index remains valid.
    const_cast<std::string&>(*present).assign(value);
    return;
  }
  AddAttribute(std::string(name), std::string(value));
}

void Element::RemoveAttribute(std::string_view name) {
  if (FindAttribute(name) == nullptr) return;  // the common case, when a value is written the first time
  auto found = std::find_if(mAttributes.begin(), mAttributes.end(), [&](const Attribute& a) { return a.name == name; });
  if (found == mAttributes.end()) return;
  mAttributes.erase(found);
  // Erasing shifts the later attributes: after position 3 goes, the former 4 is at 3, so stored
  // positions no longer fit.
  DropAttributeIndex();
}

void Element::ClearAttributes() {
  mAttributes.clear();
  DropAttributeIndex();
}

Element* Element::AppendElement(std::string name, const char* nameAttribute) {
  auto child = std::make_unique<Element>(std::move(name));
  if (nameAttribute != nullptr) child->SetAttribute("name", nameAttribute);
  Element* added = child.get();
  mChildren.push_back(Node{std::move(child), std::string()});
  if (mIndex && mIndex->childrenBuilt) {
    // emplace keeps an earlier child of the same name, so the hash gives the first match just as
    // the scan does.
    mIndex->byName.emplace(added->mName, added);
    if (const std::string* key = added->FindAttribute("name")) mIndex->byNameAttribute.emplace(*key, added);
  }
  return added;
}

void Element::AppendText(std::string text) {
  mChildren.push_back(Node{nullptr, std::move(text)});
}

Element* Element::FindChild(std::string_view name) const {
  // Text runs count towards the limit too, although they are never indexed.
  if (mChildren.size() <= kScanLimit) {
    for (const Node& node : mChildren)
      if (node.element && node.element->mName == name) return node.element.get();
    return nullptr;
  }
  Index& index = GetIndex();
  if (!index.childrenBuilt) {
    for (const Node& node : mChildren) {
      if (!node.element) continue;
      index.byName.emplace(node.element->mName, node.element.get());
      if (const std::string* key = node.element->FindAttribute("name"))
        index.byNameAttribute.emplace(*key, node.element.get());
    }
    index.childrenBuilt = true;
  }
  auto found = index.byName.find(name);
  return found != index.byName.end() ? found->second : nullptr;
}

Element* Element::FindChildByNameAttribute(std::string_view key) const {
  if (mChildren.size() <= kScanLimit) {
    for (const Node& node : mChildren) {
      if (!node.element) continue;
      const std::string* name = node.element->FindAttribute("name");
      if (name && *name == key) return node.element.get();
    }
    return nullptr;
  }
  // With more than sixteen children this call gets past the scan and leaves mIndex set; its result
  // is not needed.
  FindChild(std::string_view());  // builds the index
  auto found = mIndex->byNameAttribute.find(std::string(key));
  return found != mIndex->byNameAttribute.end() ? found->second : nullptr;
}

void Element::RemoveChild(const Element* child) {
  auto found =
      std::find_if(mChildren.begin(), mChildren.end(), [&](const Node& n) { return n.element.get() == child; });
  if (found == mChildren.end()) return;
  // Dropped before the erase, which destroys the name that a byName key may view.
  DropChildIndex();
  mChildren.erase(found);
}

void Element::ClearChildren() {
  DropChildIndex();
  mChildren.clear();
}

void Element::DropLayoutText() {
  const bool hasElements =
      std::any_of(mChildren.begin(), mChildren.end(), [](const Node& n) { return n.element != nullptr; });
  // Without a child element, blanks are the element's content and stay.
  if (!hasElements) return;
  // Only the owning nodes shift, not the elements they point to, so a built child index stays
  // valid. An empty run counts as blank and goes too.
  std::erase_if(mChildren, [](const Node& n) {
    return !n.element && std::all_of(n.text.begin(), n.text.end(),
                                     [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
  });
}

const std::string* Element::GetFirstText() const {
  // Text that follows a leading child element is not searched for.
  if (mChildren.empty() || mChildren.front().element) return nullptr;
  return &mChildren.front().text;
}

void Document::Clear() {
  hasDeclaration = false;
  version.clear();
  encoding.clear();
  standalone.clear();
  // Destroys the whole tree, so element pointers obtained earlier become invalid.
  elements.clear();
}

}  // namespace Orvel::Serialization::Xml
