#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "dsp/simd/SimdKernels.h"

namespace {

using Orvel::Audio::DSP::Algorithm::ChooseSimdKernels;
using Orvel::Audio::DSP::Algorithm::SupportedSimdKernels;

// The widest set this processor runs no wider than `rank` (0 generic, 1 avx2, 2 avx512).
std::string WidestUpTo(int rank) {
  std::string name;
  for (int k = 0; k <= rank; ++k)
    if (const auto* set = SupportedSimdKernels(k)) name = set->name;
  return name;
}

// The override caps the choice and never reaches past what the processor has; anything else leaves it alone.
TEST(SimdKernelChoice, OverrideCapsTheSetAtTheNamedOne) {
  // Under an override the supported list is itself capped, so it cannot tell the processor's widest set.
  if (std::getenv("ORVEL_SIMD") != nullptr) GTEST_SKIP() << "ORVEL_SIMD is set";
  const std::string widest = WidestUpTo(2);
  const struct {
    const char* request;
    std::string expected;
  } cases[] = {
      {nullptr, widest},      {"", widest},        {"AVX2", widest},        {"avx3", widest},
      {"generic", "generic"}, {"sse2", "generic"}, {"avx2", WidestUpTo(1)}, {"avx512", widest},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request != nullptr ? c.request : "(unset)");
    EXPECT_EQ(ChooseSimdKernels(c.request).name, c.expected);
  }
}

}  // namespace
