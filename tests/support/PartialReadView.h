/*
 * Wraps a read stream so that IsPartial answers true, while the typed reads go to the wrapped
 * stream unchanged. ReadObject wraps the nested stream again, which carries the answer down to any
 * depth.
 */
#pragma once
#include "core/serialization/IDataStream.h"
#include "core/serialization/ISerializable.h"

namespace OrvelTest {

// Shows a stream, and every object inside it, as a partial one (an undo difference).
class CPartialView : public virtual Orvel::Serialization::IReadDataStream {
 public:
  using IReadDataStream = Orvel::Serialization::IReadDataStream;
  using IDeSerialize = Orvel::Serialization::IDeSerialize;

  explicit CPartialView(const IReadDataStream& inner) : mInner(inner) {}
  bool IsPartial() const override { return true; }
  bool ReadBool(const char* k, bool& v) const override { return mInner.ReadBool(k, v); }
  bool ReadInt(const char* k, int& v) const override { return mInner.ReadInt(k, v); }
  bool ReadFloat(const char* k, float& v) const override { return mInner.ReadFloat(k, v); }
  bool ReadDouble(const char* k, double& v) const override { return mInner.ReadDouble(k, v); }
  bool ReadString(const char* k, char*& v) const override { return mInner.ReadString(k, v); }
  bool ReadData(const char* k, unsigned char*& b, int& n) const override { return mInner.ReadData(k, b, n); }
  bool ReadObject(const char* key, IDeSerialize& target) const override {
    // The inner stream calls this in place of the target; without it the target would be handed
    // the nested stream bare, with its own IsPartial.
    struct CForward : IDeSerialize {
      explicit CForward(IDeSerialize& t) : target(t) {}
      bool DeSerialize(const IReadDataStream& nested) override { return target.DeSerialize(CPartialView(nested)); }
      IDeSerialize& target;
    } forward(target);
    // The forwarder and the nested view live only during this call, so a target must not keep the
    // stream it is given.
    return mInner.ReadObject(key, forward);
  }

 private:
  // Not owned: the wrapped stream must outlive the view.
  const IReadDataStream& mInner;
};

}  // namespace OrvelTest
