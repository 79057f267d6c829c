#pragma once
// A whole XML document as a data stream: the current element is its root. This is the form of state
// chunks, preset files, the settings file and clipboard contents.
#include <memory>

#include "core/serialization/ContainerKeys.h"
#include "core/xml/CXmlBaseDataObject.h"

namespace Orvel::Serialization::Xml {
struct Document;
}

namespace Orvel::Serialization {

class CXmlDocHolder {
 public:
  CXmlDocHolder();
  virtual ~CXmlDocHolder();
  CXmlDocHolder(const CXmlDocHolder&) = delete;
  CXmlDocHolder& operator=(const CXmlDocHolder&) = delete;

 protected:
  std::unique_ptr<Xml::Document> mDocument;
};

class CXmlDataObject : public CXmlDocHolder, public CXmlBaseDataObject {
 public:
  // Outside documents are refused beyond these bounds instead of exhausting memory, the stack or
  // the host's patience; each is well above what our own documents hold. The largest is a stored
  // table of 2^20 values as one Base64 block (about 11 MB), or a list of kMaxStoredCount items
  // (one attribute or child each).
  static constexpr int kMaxDepth = 200;
  static constexpr unsigned long kMaxBytes = 16ul << 20;
  static constexpr int kMaxItemsPerElement = kMaxStoredCount + 1024;
  static constexpr long kMaxItems = 1l << 20;

  CXmlDataObject(const char* rootName, int writeMode);
  ~CXmlDataObject() override;

  // Both discard the current contents first; the root's name is not checked. True when the
  // document has a root element afterwards.
  bool LoadFromFile(const char* path);
  bool LoadFromBuffer(const char* text, unsigned long length);
  // The root element's name, "" when there is none: loaders of one kind of document check it.
  const char* GetRootName() const;

  // Indented file form.
  bool SaveToFile(const char* path) const;
  // Compact form in a new[] NUL-terminated text owned by the caller; false leaves text untouched.
  bool SaveToString(char*& text) const;
};

}  // namespace Orvel::Serialization
