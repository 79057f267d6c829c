#pragma once
// Random numbers over the standard generator (rand / srand), used by the legacy presets and the
// spectrum analyzer. The generator is replaceable so that tests can give exact values.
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
