/*
 * Exercises CAudioPluginInternals as a whole: saving and reloading its state, and starting up with
 * defaults. FullRig wires the engine to fake settings and raw parameters, and the tests compare
 * those parameters, the MIDI settings and the values the filter received.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/serialization/CMemDataObject.h"
#include "plugin/engine/CAudioPluginInternals.h"
#include "tests/engine/EngineFixtures.h"

using namespace EngineTest;

namespace {

// The engine a host binding holds, over a fake filter and settings without the user's folders.
struct FullRig {
  FullRig() {
    Plugin::PluginDefinition definition;
    // The pointer is kept only for inspection, to read what the engine applied to the filter.
    definition.filter = filter = new CFakeFilter();
    engine = std::make_unique<Plugin::CAudioPluginInternals>(definition, &settings);
    params = std::make_unique<CRawParams>(engine->GetInputParamsInfos());
    engine->ConnectAdapters(params.get(), nullptr, nullptr, nullptr);
  }
  CFakeStaticSettings settings;
  CFakeFilter* filter;
  std::unique_ptr<CRawParams> params;
  // Declared last and so destroyed first, while the parameters and settings it was given still
  // exist.
  std::unique_ptr<Plugin::CAudioPluginInternals> engine;
};

TEST(EngineState, StateRoundTripsThroughTheEngine) {
  FullRig rig;
  EXPECT_EQ(rig.engine->GetConnections().GetPresetsManager(), &rig.engine->GetPresets());
  rig.params->At(2).SetValue(12.5);
  rig.engine->GetMIDIController().GetInputSettings().Get(1).SetNumber(33);
  rig.engine->SetMIDIInputDefault(false);
  Serialization::CMemDataObject saved;
  ASSERT_TRUE(rig.engine->Serialize(saved));

  // Moves away from what was saved, so 12.5 and false can only come back through the load.
  rig.params->At(2).SetValue(-3.0);
  rig.engine->SetMIDIInputDefault(true);
  ASSERT_TRUE(rig.engine->DeSerializeState(saved));
  EXPECT_EQ(rig.params->At(2).GetValue(), 12.5);
  EXPECT_FALSE(rig.engine->GetMIDIInputDefault());
  EXPECT_EQ(rig.engine->GetMIDIController().GetInputSettings().Get(1).GetNumber(), 33);
  EXPECT_FALSE(rig.engine->IsLoadingState());
}

TEST(EngineState, InitWithDefaultsResetsInputsWhenThereIsNoDefaultPreset) {
  FullRig rig;
  rig.params->At(1).SetValue(7.0);
  rig.engine->Init(DSP::CFilterConfig{true, 256, 1, -1, -1, -1}, kRate);
  EXPECT_EQ(rig.params->At(1).GetValue(), 0.0);
  EXPECT_EQ(rig.filter->applied.back()[0], 0.0);
}

}  // namespace
