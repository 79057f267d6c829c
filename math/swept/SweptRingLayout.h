#pragma once
// Checks, and the stored ring fields, shared by the swept functions.
#include <algorithm>
#include <climits>
#include <type_traits>

#include "core/serialization/IDataStream.h"
#include "core/serialization/TVectorSerializer.h"
#include "math/swept/SweptVectors.h"

namespace Orvel::Math::Detail {

// Samples and times match the mask, and the ring is a power of two of at least 2 slots. An object
// that was never given a ring (no slots at all, mask 0) is valid too: it saves and restores as it is.
inline bool IsValidRingLayout(int samplesCount, int timesCount, int mask) {
  if (samplesCount == 0 && timesCount == 0 && mask == 0) return true;
  // A stored mask is outside data: the largest int has no ring length.
  if (mask < 1 || mask == INT_MAX) return false;
  const int length = mask + 1;
  return samplesCount == timesCount && samplesCount == length && length >= 2 && (length & (length - 1)) == 0;
}

// Stored positions are brought inside the ring: evaluation and appends index with them.
inline void FitRingPositions(int length, int& currentIndex, int& pointsCount) {
  if (length < 2) {
    currentIndex = -1;
    pointsCount = 0;
    return;
  }
  currentIndex = std::clamp(currentIndex, -1, length - 1);
  pointsCount = currentIndex < 0 ? 0 : std::clamp(pointsCount, 0, length);
}

// The times and positions of the ring, stored after the values.
inline bool WriteRingPositions(Serialization::IWriteDataStream& writer, const CDoubleRing& times, int currentIndex,
                               int mask, int pointsCount, double duration, double pointsPerSecond) {
  const Serialization::TVectorSerializer<CDoubleRing> timesWriter(times, "time");
  bool result = writer.WriteObject("times", timesWriter);
  result = writer.WriteInt("currentIndex", currentIndex) && result;
  result = writer.WriteInt("mask", mask) && result;
  result = writer.WriteInt("pointsCount", pointsCount) && result;
  result = writer.WriteDouble("duration", duration) && result;
  result = writer.WriteDouble("pointsPerSecond", pointsPerSecond) && result;
  return result;
}

// A missing field becomes 0 on a complete stream and stays as it is on a partial one.
template <class T>
bool ReadRingField(const Serialization::IReadDataStream& reader, const char* key, T& field) {
  T value{};
  bool read;
  if constexpr (std::is_same_v<T, int>) {
    read = reader.ReadInt(key, value);
  } else {
    read = reader.ReadDouble(key, value);
  }
  if (read) {
    field = value;
  } else if (!reader.IsPartial()) {
    field = T(0);
  }
  return read;
}

// The positions WriteRingPositions stored (the times are read by each function, which keeps them its own way).
inline bool ReadRingPositions(const Serialization::IReadDataStream& reader, int& currentIndex, int& mask,
                              int& pointsCount, double& duration, double& pointsPerSecond) {
  bool result = ReadRingField(reader, "currentIndex", currentIndex);
  result = ReadRingField(reader, "mask", mask) && result;
  result = ReadRingField(reader, "pointsCount", pointsCount) && result;
  result = ReadRingField(reader, "duration", duration) && result;
  result = ReadRingField(reader, "pointsPerSecond", pointsPerSecond) && result;
  return result;
}

}  // namespace Orvel::Math::Detail
