#include "core/xml/CXmlDataObject.h"

#include <sys/stat.h>
#include <tinyxml.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace Orvel::Serialization {

namespace {

// Deepest element nesting of a document, found without building it: the parser recurses per level, so
// hostile depth must be refused before parsing. Comments, CDATA, declarations and quoted attribute
// values are skipped; malformed text is left for the parser to reject.
int NestingDepth(const char* p, const char* end, int limit) {
  int depth = 0;
  auto skipPast = [&](const char* from, const char* marker) {
    const size_t n = std::strlen(marker);
    for (const char* q = from; q + n <= end; ++q)
      if (std::memcmp(q, marker, n) == 0) return q + n;
    return end;
  };
  while (p < end) {
    if (*p != '<') {
      ++p;
      continue;
    }
    if (end - p >= 4 && std::memcmp(p, "<!--", 4) == 0) {
      p = skipPast(p + 4, "-->");
    } else if (end - p >= 9 && std::memcmp(p, "<![CDATA[", 9) == 0) {
      p = skipPast(p + 9, "]]>");
    } else if (p + 1 < end && p[1] == '?') {
      p = skipPast(p + 2, "?>");
    } else if (p + 1 < end && (p[1] == '!' || p[1] == '/')) {
      if (p[1] == '/') --depth;
      p = skipPast(p + 2, ">");
    } else {
      char quote = 0;
      const char* q = p + 1;
      for (; q < end; ++q) {
        if (quote) {
          if (*q == quote) quote = 0;
        } else if (*q == '"' || *q == '\'') {
          quote = *q;
        } else if (*q == '>') {
          break;
        }
      }
      if (q >= end || q[-1] != '/') {
        if (++depth > limit) return depth;
      }
      p = q + 1;
    }
  }
  return depth;
}

// The parser steps over a multi-byte character by its lead byte alone, so a truncated or malformed
// sequence would carry it past the end of the text: only well-formed UTF-8 reaches it.
bool IsWellFormedUtf8(const unsigned char* p, const unsigned char* end) {
  while (p < end) {
    const unsigned char c = *p++;
    int more = 0;
    if (c < 0x80) continue;
    if (c >= 0xC2 && c <= 0xDF) {
      more = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2;
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3;
    } else {
      return false;
    }
    if (end - p < more) return false;
    for (; more > 0; --more, ++p)
      if ((*p & 0xC0) != 0x80) return false;
  }
  return true;
}

}  // namespace

CXmlDocHolder::CXmlDocHolder() : mDocument(std::make_unique<TiXmlDocument>()) {}
CXmlDocHolder::~CXmlDocHolder() = default;

CXmlDataObject::CXmlDataObject(const char* rootName, int writeMode) : CXmlBaseDataObject(nullptr, writeMode) {
  mDocument->InsertEndChild(TiXmlDeclaration("1.0", "utf-8", ""));
  TiXmlNode* root = mDocument->InsertEndChild(TiXmlElement(rootName ? rootName : ""));
  SetCurrentElement(root ? root->ToElement() : nullptr);
}

CXmlDataObject::~CXmlDataObject() = default;

bool CXmlDataObject::LoadFromBuffer(const char* text, unsigned long length) {
  mDocument->Clear();
  mDocument->ClearError();
  SetCurrentElement(nullptr);
  if (!text || length > kMaxBytes) return false;
  // A chunk may carry its terminating NUL; any NUL before the end is not XML.
  while (length > 0 && text[length - 1] == 0) --length;
  if (length == 0 || std::memchr(text, 0, length)) return false;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  if (!IsWellFormedUtf8(bytes, bytes + length)) return false;
  if (NestingDepth(text, text + length, kMaxDepth) > kMaxDepth) return false;

  const std::string copy(text, length);
  mDocument->Parse(copy.c_str(), nullptr, TIXML_ENCODING_UTF8);
  if (mDocument->Error()) {
    mDocument->Clear();
    return false;
  }
  SetCurrentElement(mDocument->FirstChildElement());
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
  if (size <= 0 || static_cast<unsigned long>(size) > kMaxBytes) return false;
  in.seekg(0);
  std::string data(static_cast<size_t>(size), '\0');
  if (!in.read(data.data(), size)) return false;
  return LoadFromBuffer(data.data(), data.size());
}

const char* CXmlDataObject::GetRootName() const {
  const TiXmlElement* root = mDocument->RootElement();
  return root != nullptr && root->Value() != nullptr ? root->Value() : "";
}

bool CXmlDataObject::SaveToFile(const char* path) const {
  return path && mDocument->SaveFile(path);
}

bool CXmlDataObject::SaveToString(char*& text) const {
  TiXmlPrinter printer;
  printer.SetStreamPrinting();
  if (!mDocument->Accept(&printer)) return false;
  char* out = new char[printer.Size() + 1];
  std::memcpy(out, printer.CStr(), printer.Size() + 1);
  text = out;
  return true;
}

}  // namespace Orvel::Serialization
