#pragma once
// The rings of the swept functions as saved vectors of doubles: the count under <item>"Count", then
// one double per element. Reading is bounded like every stored count.
#include "core/containers/GrowthStrategies.h"
#include "core/containers/TDynamicVector.h"
#include "core/serialization/IDataStream.h"

namespace Orvel::Math::Detail {

using CDoubleRing = Core::TDynamicVector<double, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>;

// Rings longer than this are refused as corrupt rather than allocated.
inline constexpr int kMaxStoredRingLength = 1 << 16;

class CDoubleRingWriter : public virtual Serialization::ISerialize {
public:
  CDoubleRingWriter(const CDoubleRing& ring, const char* item) : mRing(ring), mItem(item) {}
  bool Serialize(Serialization::IWriteDataStream& writer) const override;

private:
  const CDoubleRing& mRing;
  const char* mItem;
};

// Resizes the ring to the stored count, then reads every element (an unread one keeps its value).
// Without a usable count the elements are read at the current size on a partial stream only, and
// the read fails.
class CDoubleRingReader : public virtual Serialization::IDeSerialize {
public:
  CDoubleRingReader(CDoubleRing& ring, const char* item) : mRing(ring), mItem(item) {}
  bool DeSerialize(const Serialization::IReadDataStream& reader) override;

private:
  bool ReadElements(const Serialization::IReadDataStream& reader);

  CDoubleRing& mRing;
  const char* mItem;
};

}  // namespace Orvel::Math::Detail
