#pragma once
// Random numbers over the standard generator (rand / srand); SetRandomSource puts another generator in its
// place, so that the values drawn can be known in advance.
namespace Orvel::Graphics {

using RandomSource = int (*)();
// Null restores the standard rand.
void SetRandomSource(RandomSource source);

// Seeds from the processor time, reseeds with the first output, then discards 0..9 values.
void SeedRandom();
void InitRandom();
// Uniform over [min, max], both ends reachable.
double RandomDouble(double min, double max);
float RandomFloat(float min, float max);

}  // namespace Orvel::Graphics
