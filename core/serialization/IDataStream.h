#pragma once
// The two stream interfaces through which objects write and read themselves. Keys are
// NUL-terminated byte texts compared byte for byte; writing a key again replaces its value.
// Texts and byte blocks handed out by reads are new[] copies owned by the caller.

#include "core/serialization/ISerializable.h"

namespace Orvel::Serialization {

class IReadDataStream {
 public:
  // True when the stream holds only part of an object's values: a reader that misses a value
  // then keeps its member unchanged and reports success.
  virtual bool IsPartial() const = 0;
  virtual bool ReadBool(const char* key, bool& value) const = 0;
  virtual bool ReadInt(const char* key, int& value) const = 0;
  virtual bool ReadFloat(const char* key, float& value) const = 0;
  virtual bool ReadDouble(const char* key, double& value) const = 0;
  // text receives a new[] copy (null where a null text was stored).
  virtual bool ReadString(const char* key, char*& text) const = 0;
  // bytes receive a new[] copy, null when the block is empty.
  virtual bool ReadData(const char* key, unsigned char*& bytes, int& size) const = 0;
  virtual bool ReadObject(const char* key, IDeSerialize& target) const = 0;
  virtual ~IReadDataStream() = default;
};

class IWriteDataStream {
 public:
  virtual bool WriteBool(const char* key, const bool& value) = 0;
  virtual bool WriteInt(const char* key, const int& value) = 0;
  virtual bool WriteFloat(const char* key, const float& value) = 0;
  virtual bool WriteDouble(const char* key, const double& value) = 0;
  virtual bool WriteString(const char* key, const char* text) = 0;
  virtual bool WriteData(const char* key, const unsigned char* bytes, int size) = 0;
  virtual bool WriteObject(const char* key, const ISerialize& source) = 0;
  virtual ~IWriteDataStream() = default;
};

class IReadWriteDataStream : public virtual IReadDataStream, public virtual IWriteDataStream {};

}  // namespace Orvel::Serialization
