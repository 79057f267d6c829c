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

TEST(EngineAllocation, BlocksLongerThanPreparedAllocateNothing) {
  Orvel::Audio::DSP::IFilter* filters[] = {new PluginsFilters::CDualTovraEQ(), new PluginsFilters::CTovraEQStereo(),
                                           new PluginsFilters::CTovraEQ()};
  for (Orvel::Audio::DSP::IFilter* filter : filters) {
    FilterRig rig(filter);
    // Prepared for 256 samples; the host hands up to 4096, with automation, and a bypass fade (441 samples each
    // way) that starts, turns and ends inside long blocks.
    const int lengths[] = {4096, 4096, 1000, 4096, 257, 4096, 3000, 4096};
    for (int i = 0; i < 8; ++i) {
      rig.params->At(2).SetValue(i * 1.5);
      rig.bypass = i == 1 || i == 3;
      OrvelTest::AllocScope scope;
      rig.Block(lengths[i]);
      EXPECT_EQ(scope.Allocations(), 0u) << rig.channels << " channels, block " << i;
      EXPECT_EQ(scope.Deallocations(), 0u) << rig.channels << " channels, block " << i;
    }
    EXPECT_EQ(rig.engine->GetBypassManager().GetState(), Orvel::Audio::DSP::CFilterBypassManager::kSteady);
  }
}

}  // namespace
