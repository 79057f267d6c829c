/*
 * An abstract slot for a single value, split so that code which only inspects it can take the
 * const base while code which fills it takes the derived interface.
 */
#pragma once
// One typed value. A read of another kind than the stored one fails; nothing is converted.

#include "core/serialization/ISerializable.h"

namespace Orvel::Serialization {

class IConstDataHolder {
 public:
  virtual bool GetBool(bool& value) const = 0;
  virtual bool GetInt(int& value) const = 0;
  virtual bool GetFloat(float& value) const = 0;
  virtual bool GetDouble(double& value) const = 0;
  virtual bool GetString(char*& text) const = 0;
  virtual bool GetData(unsigned char*& bytes, int& size) const = 0;
  // The value comes back by refilling an object the caller supplies, so the caller must already
  // have one of a fitting class.
  virtual bool GetObject(IDeSerialize& target) const = 0;
  virtual ~IConstDataHolder() = default;
};

// The virtual base keeps a single IConstDataHolder part in a class that reaches it along several
// paths.
class IDataHolder : public virtual IConstDataHolder {
 public:
  virtual bool SetBool(const bool& value) = 0;
  virtual bool SetInt(const int& value) = 0;
  virtual bool SetFloat(const float& value) = 0;
  virtual bool SetDouble(const double& value) = 0;
  virtual bool SetString(const char* text) = 0;
  virtual bool SetData(const unsigned char* bytes, int size) = 0;
  virtual bool SetObject(const ISerialize& source) = 0;
};

}  // namespace Orvel::Serialization
