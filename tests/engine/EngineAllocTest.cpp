#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "core/commands/ICommand.h"

#include "filters/dual/CDualTovraEQ.h"
#include "filters/tovraeq/CTovraEQ.h"
#include "filters/tovraeqstereo/CTovraEQStereo.h"
#include "tests/engine/FilterRig.h"
#include "tests/support/AllocCounter.h"

using namespace EngineTest;

namespace {

class CNoOpCommand : public Orvel::Core::ICommand {
 public:
  void Execute() override {}
};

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

// With the editor's stand-in reading every spectrum curve the analyzers run too, and still allocate nothing; a
// reader arriving between blocks restarts them without allocating either.
TEST(EngineAllocation, AnalysingForAReaderAllocatesNothing) {
  Orvel::Audio::DSP::IFilter* filters[] = {new PluginsFilters::CDualTovraEQ(), new PluginsFilters::CTovraEQStereo(),
                                           new PluginsFilters::CTovraEQ()};
  for (Orvel::Audio::DSP::IFilter* filter : filters) {
    FilterRig rig(filter);
    rig.Block();
    CNoOpCommand reader;
    auto& curves = rig.engine->GetOutputCurves();
    std::vector<int> read;
    for (int i = 0; i < curves.GetCount(); ++i)
      if (std::strncmp(curves.GetElement(i).GetInfo().GetName(), "Spectrum", 8) == 0) {
        curves.GetElement(i).GetValueChangedEvent().AddListener(&reader);
        read.push_back(i);
      }
    ASSERT_FALSE(read.empty());
    for (int i = 0; i < 24; ++i) {
      if (i % 2 == 1) rig.params->At(2).SetValue(i * 0.5);
      OrvelTest::AllocScope scope;
      rig.Block();
      EXPECT_EQ(scope.Allocations(), 0u) << rig.channels << " channels, block " << i;
      EXPECT_EQ(scope.Deallocations(), 0u) << rig.channels << " channels, block " << i;
    }
    // The analysis did run: the published spectrum measured the test signal.
    std::unique_ptr<Orvel::Math::IFunction> spectrum(curves.GetElement(read[0]).CreateValue());
    ASSERT_NE(spectrum, nullptr);
    double loudest = -1e300;
    for (double f = 100; f <= 10000; f += 10) loudest = std::max(loudest, spectrum->GetValue(f));
    EXPECT_GT(loudest, -100);
    for (int i : read) {
      Orvel::Core::ICommand* command = &reader;
      curves.GetElement(i).GetValueChangedEvent().RemoveListener(command, false);
    }
  }
}

}  // namespace
