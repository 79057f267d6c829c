#include <gtest/gtest.h>

#include <vector>

#include "filters/tovraeq/CTovraEQ.h"
#include "tests/engine/FilterRig.h"
#include "tests/support/AllocCounter.h"

using namespace EngineTest;

namespace {

TEST(EngineAllocation, EqualizerBlocksAllocateNothingAfterInit) {
  FilterRig rig(new PluginsFilters::CTovraEQ());
  for (int i = 0; i < 8; ++i) {
    // Automation on every other block, so ramps and increments run too.
    if (i % 2 == 1) rig.params->At(2).SetValue(i * 1.5);
    OrvelTest::AllocScope scope;
    rig.Block();
    EXPECT_EQ(scope.Allocations(), 0u) << "block " << i;
    EXPECT_EQ(scope.Deallocations(), 0u) << "block " << i;
  }
}

}  // namespace
