/*
 * Every draw goes through NextRandom, so a replaced source decides the discard count in SeedRandom
 * as well as the values in both ranges.
 */
#include "graphics/resources/RandomNumbers.h"

#include <cstdlib>
#include <ctime>

namespace Orvel::Graphics {

namespace {

RandomSource gSource = nullptr;

int NextRandom() {
  return gSource != nullptr ? gSource() : std::rand();
}

}  // namespace

void SetRandomSource(RandomSource source) {
  gSource = source;
}

void SeedRandom() {
  std::srand(static_cast<unsigned>(std::clock()));
  std::srand(static_cast<unsigned>(NextRandom()));
  const int discard = NextRandom() % 10;
  for (int i = 0; i < discard; ++i) NextRandom();
}

void InitRandom() {
  SeedRandom();
}

double RandomDouble(double min, double max) {
  return min + static_cast<double>(NextRandom()) * ((max - min) * (1.0 / 2147483647.0));
}

float RandomFloat(float min, float max) {
  // As a float the largest draw, 2147483647, rounds to 2^31, so the factor reaches 1.
  return min + static_cast<float>(NextRandom()) * ((max - min) * 0x1p-31f);
}

}  // namespace Orvel::Graphics
