#pragma once
// Helpers for the math tests: stored data built by hand, partial (difference) readers and round trips
// through the memory data object.
#include <cstring>
#include <functional>
#include <memory>
#include <utility>

#include "core/serialization/CMemDataObject.h"
#include "core/serialization/CTypeSerializer.h"
#include "core/serialization/TRuntimeDeSerializer.h"
#include "core/xml/CXmlDataObject.h"

namespace MathTest {

namespace S = Orvel::Serialization;

// An ISerialize whose content is written by a lambda, to build stored data of any shape.
class CWriter : public virtual S::ISerialize {
 public:
  explicit CWriter(std::function<bool(S::IWriteDataStream&)> write) : mWrite(std::move(write)) {}
  bool Serialize(S::IWriteDataStream& writer) const override { return mWrite(writer); }

 private:
  std::function<bool(S::IWriteDataStream&)> mWrite;
};

// Writes a polymorphic member the way owners do.
inline bool WriteMember(S::IWriteDataStream& writer, const char* key, const S::ITypeSerializable* object) {
  const S::CTypeSerializer member(object);
  return writer.WriteObject(key, member);
}

// A stored member of the given class whose content is written by a lambda.
inline bool WriteMemberAs(S::IWriteDataStream& writer, const char* key, const char* classId,
                          std::function<bool(S::IWriteDataStream&)> content) {
  const CWriter member([&](S::IWriteDataStream& w) {
    bool ok = w.WriteBool("isNull", false);
    ok = w.WriteString("type", classId) && ok;
    const CWriter inner(content);
    return w.WriteObject(S::MakeContentKey(classId).c_str(), inner) && ok;
  });
  return writer.WriteObject(key, member);
}

// A member stored with a true null marker.
inline bool WriteNullMember(S::IWriteDataStream& writer, const char* key) {
  return WriteMember(writer, key, nullptr);
}

// Reads a stream as a difference: every nested level reports IsPartial.
class CPartialReader : public virtual S::IReadDataStream {
 public:
  explicit CPartialReader(const S::IReadDataStream& inner) : mInner(inner) {}
  bool IsPartial() const override { return true; }
  bool ReadBool(const char* key, bool& value) const override { return mInner.ReadBool(key, value); }
  bool ReadInt(const char* key, int& value) const override { return mInner.ReadInt(key, value); }
  bool ReadFloat(const char* key, float& value) const override { return mInner.ReadFloat(key, value); }
  bool ReadDouble(const char* key, double& value) const override { return mInner.ReadDouble(key, value); }
  bool ReadString(const char* key, char*& text) const override { return mInner.ReadString(key, text); }
  bool ReadData(const char* key, unsigned char*& bytes, int& size) const override {
    return mInner.ReadData(key, bytes, size);
  }
  bool ReadObject(const char* key, S::IDeSerialize& target) const override {
    CForward forward(target);
    return mInner.ReadObject(key, forward);
  }

 private:
  class CForward : public virtual S::IDeSerialize {
   public:
    explicit CForward(S::IDeSerialize& target) : mTarget(target) {}
    bool DeSerialize(const S::IReadDataStream& reader) override {
      const CPartialReader partial(reader);
      return mTarget.DeSerialize(partial);
    }

   private:
    S::IDeSerialize& mTarget;
  };

  const S::IReadDataStream& mInner;
};

// Reads the content written by a lambda into an object, completely or as a difference.
inline bool ReadFrom(S::IDeSerialize& object, std::function<bool(S::IWriteDataStream&)> content, bool partial = false) {
  S::CMemDataObject data;
  const CWriter writer(std::move(content));
  data.WriteObject("object", writer);
  if (!partial) return data.ReadObject("object", object);
  const CPartialReader reader(data);
  return reader.ReadObject("object", object);
}

// Saves an object with its class identifier and recreates it through the factory registry.
template <class I>
std::unique_ptr<I> RoundTrip(const I& object) {
  S::CMemDataObject data;
  if (!WriteMember(data, "member", &object)) return nullptr;
  S::TRuntimeDeSerializer<I> reader;
  if (!data.ReadObject("member", reader)) {
    delete reader.Get();
    return nullptr;
  }
  return std::unique_ptr<I>(reader.Get());
}

// The same through the compact text of an XML document in write mode 0.
template <class I>
std::unique_ptr<I> XmlRoundTrip(const I& object) {
  S::CXmlDataObject saved("Preset", 0);
  if (!WriteMember(saved, "member", &object)) return nullptr;
  char* text = nullptr;
  if (!saved.SaveToString(text)) return nullptr;
  S::CXmlDataObject loaded("Preset", 0);
  const bool parsed = loaded.LoadFromBuffer(text, std::strlen(text));
  delete[] text;
  if (!parsed) return nullptr;
  S::TRuntimeDeSerializer<I> reader;
  if (!loaded.ReadObject("member", reader)) {
    delete reader.Get();
    return nullptr;
  }
  return std::unique_ptr<I>(reader.Get());
}

}  // namespace MathTest
