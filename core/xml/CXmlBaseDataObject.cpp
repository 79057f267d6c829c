/*
 * Maps keyed values onto one XML element and back. The typed writers turn their value into text
 * and hand it to WriteText, which puts it into an attribute or a child element as the write mode
 * says; the readers find that text again through FindText and convert it. Nested objects run
 * through a second stream of the same mode over a child element. The element is borrowed, not
 * owned, and while it is null reads and writes return false.
 */
#include "core/xml/CXmlBaseDataObject.h"

#include <charconv>
#include <cstring>

#include "core/serialization/Base64.h"
#include "core/xml/XmlNumbers.h"
#include "core/xml/XmlTree.h"

namespace Orvel::Serialization {

namespace {

// Indexed by the enum below, so both must keep the same order. The names reach the document only
// in mode 2, as the tags of plain values.
const char* const kTypeNames[] = {"BOOL", "INTEGER", "FLOAT", "DOUBLE", "STRING", "DATA"};
enum { kBoolName, kIntName, kFloatName, kDoubleName, kStringName, kDataName };

char* CopyText(const char* text) {
  const size_t n = text ? std::strlen(text) : 0;
  char* copy = new char[n + 1];
  if (n) std::memcpy(copy, text, n);
  copy[n] = 0;
  return copy;
}

const char* ChildText(const Xml::Element* element) {
  const std::string* text = element->GetFirstText();
  return text != nullptr ? text->c_str() : nullptr;
}

}  // namespace

CXmlBaseDataObject::CXmlBaseDataObject(Xml::Element* element, int writeMode)
    : mElement(element), mWriteMode(writeMode) {}

Xml::Element* CXmlBaseDataObject::FindChild(const char* key) const {
  if (!mElement || !key) return nullptr;
  return mWriteMode == 2 ? mElement->FindChildByNameAttribute(key) : mElement->FindChild(key);
}

// found tells an empty value from a missing one, since both give null text. In mode 1, <gain />
// sets found and returns null; ReadString then hands out "" and ReadData null bytes, while a
// missing key makes both return false.
const char* CXmlBaseDataObject::FindText(const char* key, bool& found) const {
  found = false;
  if (!mElement || !key) return nullptr;
  if (mWriteMode == 0) {
    const std::string* text = mElement->FindAttribute(key);
    found = text != nullptr;
    return text != nullptr ? text->c_str() : nullptr;
  }
  const Xml::Element* child = FindChild(key);
  if (!child) return nullptr;
  found = true;
  return ChildText(child);
}

// In mode 0 an object lives in a child element while plain values are attributes, so both places
// count.
bool CXmlBaseDataObject::HasValue(const char* key) const {
  if (!mElement || !key) return false;
  if (mWriteMode == 0 && mElement->FindAttribute(key)) return true;
  return FindChild(key) != nullptr;
}

// Mode 0 clears both places, so a key that held an object can be rewritten as a plain value and
// the other way round. True does not mean that something was there.
bool CXmlBaseDataObject::RemoveValue(const char* key) {
  if (!mElement || !key) return false;
  if (mWriteMode == 0) mElement->RemoveAttribute(key);
  if (Xml::Element* child = FindChild(key)) mElement->RemoveChild(child);
  return true;
}

// Attributes stay in modes 1 and 2: in mode 2 the element's own "name" attribute is the key its
// parent finds it by.
void CXmlBaseDataObject::Clear() {
  if (!mElement) return;
  mElement->ClearChildren();
  if (mWriteMode == 0) mElement->ClearAttributes();
}

bool CXmlBaseDataObject::WriteText(const char* key, const char* text, const char* typeName) {
  if (!mElement || !key) return false;
  // Dropping the old value first keeps a repeated write from adding a second child under the same
  // key.
  RemoveValue(key);
  switch (mWriteMode) {
    case 0:
      mElement->SetAttribute(key, text);
      return true;
    case 1:
    case 2: {
      Xml::Element* child = mElement->AppendElement(mWriteMode == 1 ? key : typeName, mWriteMode == 2 ? key : nullptr);
      child->AppendText(text);
      return true;
    }
    default:
      return true;
  }
}

bool CXmlBaseDataObject::WriteBool(const char* key, const bool& value) {
  return WriteText(key, value ? "1" : "0", kTypeNames[kBoolName]);
}

// Formatting comes before WriteText, here and in the float and double writers, so a number that
// cannot be formatted leaves the old value in place.
bool CXmlBaseDataObject::WriteInt(const char* key, const int& value) {
  XmlNumberText text;
  return FormatInt(value, text) && WriteText(key, text.chars, kTypeNames[kIntName]);
}

bool CXmlBaseDataObject::WriteFloat(const char* key, const float& value) {
  XmlNumberText text;
  return FormatFloat(value, text) && WriteText(key, text.chars, kTypeNames[kFloatName]);
}

bool CXmlBaseDataObject::WriteDouble(const char* key, const double& value) {
  XmlNumberText text;
  return FormatDouble(value, text) && WriteText(key, text.chars, kTypeNames[kDoubleName]);
}

bool CXmlBaseDataObject::WriteString(const char* key, const char* text) {
  return WriteText(key, text ? text : "", kTypeNames[kStringName]);
}

bool CXmlBaseDataObject::WriteData(const char* key, const unsigned char* bytes, int size) {
  // A negative size must stop here, because the cast to an unsigned 64-bit length would make it
  // huge.
  if (!mElement || !key || size < 0) return false;
  char* encoded = Orvel::Core::Base64Encode(bytes, static_cast<std::uint64_t>(size));
  if (!encoded) return false;
  const bool written = WriteText(key, encoded, kTypeNames[kDataName]);
  delete[] encoded;
  return written;
}

bool CXmlBaseDataObject::WriteObject(const char* key, const ISerialize& source) {
  if (!mElement || !key) return false;
  RemoveValue(key);
  Xml::Element* child = mElement->AppendElement(mWriteMode == 2 ? "OBJECT" : key, mWriteMode == 2 ? key : nullptr);
  CXmlBaseDataObject inner(child, mWriteMode);
  // The child is already in the tree when the source writes into it; if Serialize returns false,
  // what was written so far stays.
  return source.Serialize(inner);
}

// True means the key is there, not that its text was a number: "abc" read into an int holding 5
// returns true and leaves 5.
template <class T>
bool CXmlBaseDataObject::ReadNumber(const char* key, T& value) const {
  bool found = false;
  const char* text = FindText(key, found);
  if (!found) return false;
  ParseNumber(text, value);  // a malformed number leaves the value as it was
  return true;
}

bool CXmlBaseDataObject::ReadBool(const char* key, bool& value) const {
  return ReadNumber(key, value);
}
bool CXmlBaseDataObject::ReadInt(const char* key, int& value) const {
  return ReadNumber(key, value);
}
bool CXmlBaseDataObject::ReadFloat(const char* key, float& value) const {
  return ReadNumber(key, value);
}
bool CXmlBaseDataObject::ReadDouble(const char* key, double& value) const {
  return ReadNumber(key, value);
}

bool CXmlBaseDataObject::ReadString(const char* key, char*& text) const {
  if (!HasValue(key)) return false;
  bool found = false;
  // The text is a fresh new[] copy, so it outlives later changes to the document.
  text = CopyText(FindText(key, found));
  return true;
}

bool CXmlBaseDataObject::ReadData(const char* key, unsigned char*& bytes, int& size) const {
  if (!HasValue(key)) return false;
  bool found = false;
  const char* text = FindText(key, found);
  bytes = text ? Orvel::Core::Base64Decode(text, size) : nullptr;
  return true;
}

bool CXmlBaseDataObject::ReadObject(const char* key, IDeSerialize& target) const {
  // Looks at child elements alone, so a plain value kept as a mode 0 attribute is not taken for an
  // object.
  Xml::Element* child = FindChild(key);
  if (!child) return false;
  CXmlBaseDataObject inner(child, mWriteMode);
  return target.DeSerialize(inner);
}

}  // namespace Orvel::Serialization
