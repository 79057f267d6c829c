/*
 * Stores a ring of doubles as a count followed by one indexed key per element, and reads it back
 * in that order, because the count sets the size that ReadElements loops over.
 */
#include "math/swept/SweptVectors.h"

#include "math/functions/TFunctionSlots.h"

namespace Orvel::Math::Detail {

bool CDoubleRingWriter::Serialize(Serialization::IWriteDataStream& writer) const {
  const int count = mRing.GetCount();
  bool result = writer.WriteInt(CountKey(mItem).c_str(), count);
  for (int i = 0; i < count; ++i) result = writer.WriteDouble(IndexedKey(mItem, i).c_str(), mRing[i]) && result;
  return result;
}

bool CDoubleRingReader::DeSerialize(const Serialization::IReadDataStream& reader) {
  int count = 0;
  // The stored count is bounded before it sizes the ring.
  if (reader.ReadInt(CountKey(mItem).c_str(), count) && count >= 0 && count <= kMaxStoredRingLength) {
    const int previous = mRing.GetCount();
    mRing.SetSize(count, true);
    for (int i = previous; i < count; ++i) mRing[i] = 0.0;
    return ReadElements(reader);
  }
  // Without a usable count, a partial stream may still update elements of the ring at its present
  // size, yet the result stays false.
  if (reader.IsPartial()) ReadElements(reader);
  return false;
}

bool CDoubleRingReader::ReadElements(const Serialization::IReadDataStream& reader) {
  bool result = true;
  const int count = mRing.GetCount();
  for (int i = 0; i < count; ++i)
    if (!reader.ReadDouble(IndexedKey(mItem, i).c_str(), mRing[i])) result = false;
  return result || reader.IsPartial();
}

}  // namespace Orvel::Math::Detail
