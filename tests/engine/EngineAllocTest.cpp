#include <gtest/gtest.h>

#include <vector>

#include "filters/dual/CDualTovraEQ.h"
#include "filters/tovraeq/CTovraEQ.h"
#include "filters/tovraeqstereo/CTovraEQStereo.h"
#include "tests/engine/FilterRig.h"
#include "tests/support/AllocCounter.h"

using namespace EngineTest;

namespace {

TEST(EngineAllocation, EqualizerBlocksAllocateNothingAfterInit) {
  Orvel::Audio::DSP::IFilter* filters[] = {new PluginsFilters::CDualTovraEQ(), new PluginsFilters::CTovraEQStereo(),
                                           new PluginsFilters::CTovraEQ()};
  for (Orvel::Audio::DSP::IFilter* filter : filters) {
    FilterRig rig(filter);
    // Enough blocks for several output refreshes at 50 Hz.
    for (int i = 0; i < 24; ++i) {
      // Automation on every other block, so ramps and increments run too; the bypass switches once.
      if (i % 2 == 1) rig.params->At(2).SetValue(i * 0.5);
      rig.bypass = i >= 12 && i < 18;
      OrvelTest::AllocScope scope;
      rig.Block();
      EXPECT_EQ(scope.Allocations(), 0u) << rig.channels << " channels, block " << i;
      EXPECT_EQ(scope.Deallocations(), 0u) << rig.channels << " channels, block " << i;
    }
  }
}

}  // namespace
