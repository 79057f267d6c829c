#pragma once
// A read-write data stream over one XML element. Three layouts ("write modes"): 0 puts plain values in
// attributes, 1 in child elements named after the key, 2 in typed child elements carrying the key as
// their "name" attribute. Objects always become child elements in the same mode.
#include "core/serialization/IDataStream.h"

namespace Orvel::Serialization::Xml {
class Element;
}

namespace Orvel::Serialization {

class CXmlBaseDataObject : public virtual IReadWriteDataStream {
 public:
  CXmlBaseDataObject(Xml::Element* element, int writeMode);
  ~CXmlBaseDataObject() override = default;

  bool IsPartial() const override { return false; }
  bool ReadBool(const char* key, bool& value) const override;
  bool ReadInt(const char* key, int& value) const override;
  bool ReadFloat(const char* key, float& value) const override;
  bool ReadDouble(const char* key, double& value) const override;
  bool ReadString(const char* key, char*& text) const override;
  bool ReadData(const char* key, unsigned char*& bytes, int& size) const override;
  bool ReadObject(const char* key, IDeSerialize& target) const override;
  virtual bool HasValue(const char* key) const;

  bool WriteBool(const char* key, const bool& value) override;
  bool WriteInt(const char* key, const int& value) override;
  bool WriteFloat(const char* key, const float& value) override;
  bool WriteDouble(const char* key, const double& value) override;
  bool WriteString(const char* key, const char* text) override;
  bool WriteData(const char* key, const unsigned char* bytes, int size) override;
  bool WriteObject(const char* key, const ISerialize& source) override;
  virtual bool RemoveValue(const char* key);
  virtual void Clear();

  int GetWriteMode() const { return mWriteMode; }

 protected:
  void SetCurrentElement(Xml::Element* element) { mElement = element; }
  Xml::Element* GetCurrentElement() const { return mElement; }

 private:
  // The element holding an object (or, in modes 1 and 2, any value) under key.
  Xml::Element* FindChild(const char* key) const;
  // The text a plain value under key designates, or null.
  const char* FindText(const char* key, bool& found) const;
  bool WriteText(const char* key, const char* text, const char* typeName);
  template <class T>
  bool ReadNumber(const char* key, T& value) const;

  Xml::Element* mElement;
  int mWriteMode;
};

}  // namespace Orvel::Serialization
