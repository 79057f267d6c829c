#pragma once
// Object-side serialization interfaces: an object writes named, typed values into a stream and
// reads the same names back.

namespace Orvel::Serialization {

class IReadDataStream;
class IWriteDataStream;

class ISerialize {
 public:
  virtual bool Serialize(IWriteDataStream& writer) const = 0;
  virtual ~ISerialize() = default;
};

class IDeSerialize {
 public:
  virtual bool DeSerialize(const IReadDataStream& reader) = 0;
  virtual ~IDeSerialize() = default;
};

// Virtual bases: one object has exactly one ISerialize and one IDeSerialize part, whatever the path.
class ISerializable : public virtual ISerialize, public virtual IDeSerialize {};

// A polymorphic object saved with its class identifier (a braced GUID text) and recreated
// through the object factory registry.
class ITypeSerializable : public virtual ISerializable {
 public:
  virtual const char* GetClassId() const = 0;
};

}  // namespace Orvel::Serialization
