/*
 * Holds a whole document in memory and moves it between buffers, files and the keyed stream of its
 * base class. A file is read into memory and passed to LoadFromBuffer, which checks size, NULs and
 * encoding before the parser sees the text. The base class's current element points into the
 * document, so it is reset with each load and set again after a successful parse. After a failed
 * load there is no element, and reads and writes by key return false.
 */
#include "core/xml/CXmlDataObject.h"

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "core/xml/XmlText.h"
#include "core/xml/XmlTree.h"

namespace Orvel::Serialization {

namespace {

// Texts are stored and printed as their bytes under a "utf-8" declaration: only well-formed UTF-8
// is taken in.
bool IsWellFormedUtf8(const unsigned char* p, const unsigned char* end) {
  while (p < end) {
    const unsigned char c = *p++;
    int more = 0;
    if (c < 0x80) continue;
    // The lead byte tells how many continuation bytes follow: C3 A9 sets more to 1, and A9 passes
    // because its top two bits are 10. C0 and C1 could only start overlong forms, and lead bytes
    // above F4 would lie past U+10FFFF.
    if (c >= 0xC2 && c <= 0xDF) {
      more = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2;
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3;
    } else {
      return false;
    }
    // Checked before the loop, so a character cut off at the end is refused without reading past
    // the buffer.
    if (end - p < more) return false;
    for (; more > 0; --more, ++p)
      if ((*p & 0xC0) != 0x80) return false;
  }
  return true;
}

}  // namespace

CXmlDocHolder::CXmlDocHolder() : mDocument(std::make_unique<Xml::Document>()) {}
// Defined here, where Xml::Document is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
CXmlDocHolder::~CXmlDocHolder() = default;

CXmlDataObject::CXmlDataObject(const char* rootName, int writeMode) : CXmlBaseDataObject(nullptr, writeMode) {
  mDocument->hasDeclaration = true;
  mDocument->version = "1.0";
  mDocument->encoding = "utf-8";
  mDocument->elements.push_back(std::make_unique<Xml::Element>(rootName ? rootName : ""));
  SetCurrentElement(mDocument->GetRoot());
}

CXmlDataObject::~CXmlDataObject() = default;

bool CXmlDataObject::LoadFromBuffer(const char* text, unsigned long length) {
  mDocument->Clear();
  // Clear has just discarded the element this pointed to.
  SetCurrentElement(nullptr);
  if (!text || length > kMaxBytes) return false;
  // A chunk may carry its terminating NUL; any NUL before the end is not XML.
  while (length > 0 && text[length - 1] == 0) --length;
  // A buffer of nothing but NULs has shrunk to length 0 by now and is refused too.
  if (length == 0 || std::memchr(text, 0, length)) return false;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  if (!IsWellFormedUtf8(bytes, bytes + length)) return false;
  const Xml::ParseLimits limits{kMaxDepth, kMaxItemsPerElement, kMaxItems};
  if (!Xml::Parse(text, length, limits, *mDocument)) return false;
  SetCurrentElement(mDocument->GetRoot());
  return GetCurrentElement() != nullptr;
}

bool CXmlDataObject::LoadFromFile(const char* path) {
  mDocument->Clear();
  SetCurrentElement(nullptr);
  if (!path) return false;
  // Opening a pipe or device to read may wait for ever.
  struct stat info {};
  if (stat(path, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  // The sign is tested before the cast, since tellg gives -1 on failure; the upper bound is tested
  // before memory is taken for the contents.
  if (size <= 0 || static_cast<unsigned long>(size) > kMaxBytes) return false;
  in.seekg(0);
  std::string data(static_cast<size_t>(size), '\0');
  if (!in.read(data.data(), size)) return false;
  return LoadFromBuffer(data.data(), data.size());
}

const char* CXmlDataObject::GetRootName() const {
  const Xml::Element* root = mDocument->GetRoot();
  // The pointer leads into the root element, so copy the name before another load discards it.
  return root != nullptr ? root->GetName().c_str() : "";
}

bool CXmlDataObject::SaveToFile(const char* path) const {
  if (!path) return false;
  std::string text;
  Xml::PrintIndented(*mDocument, text);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // The flush belongs to the result, so an error that shows up only when the buffered bytes are
  // written out still gives false.
  return out && out.write(text.data(), static_cast<std::streamsize>(text.size())) && out.flush();
}

bool CXmlDataObject::SaveToString(char*& text) const {
  std::string printed;
  Xml::PrintCompact(*mDocument, printed);
  char* out = new char[printed.size() + 1];
  std::memcpy(out, printed.c_str(), printed.size() + 1);
  text = out;
  return true;
}

}  // namespace Orvel::Serialization
