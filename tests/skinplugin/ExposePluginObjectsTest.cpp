/*
 * Exposes a fake plugin engine to a skin model and checks which named objects appear and how
 * values pass between the two. Expose() hands ExposePluginObjects the engine, the model, an
 * optional registry of requested names and four counting commands; the tests then look objects up
 * by name. A value changed in the engine reaches the skin's object on a timer tick, so tests set
 * it, call timer.Tick() and then compare. A value set on a MIDI setting's skin object reaches the
 * engine at once.
 */
#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SkinEngine/model/CSkinModel.h"
#include "SkinEngine/model/CSkinModelExposure.h"
#include "SkinEngine/model/FindSkinModelObject.h"
#include "SkinEngine/plugin/ExposePluginObjects.h"
#include "datamodel/objects/CCaptureParam.h"
#include "plugin/connections/IPluginGUIConnections.h"
#include "plugin/midi/CMIDICCMessage.h"
#include "plugin/midi/CMIDICCSetting.h"
#include "plugin/midicontroller/IMIDIController.h"
#include "plugin/values/TValue.h"
#include "tests/datamodel/EventCounter.h"
#include "tests/proxies/ProxyFakes.h"
#include "tests/proxies/TimerProxyFakes.h"
#include "tests/timed/TimedFakes.h"

namespace Orvel::AppEngine {
namespace {

using DataModel::Objects::CCaptureParam;

// A vector over borrowed pointers: the fakes fill items with addresses of their own members, and
// nothing is deleted here. An index out of range throws through at(), so a wrong index fails the
// test instead of reading stray memory.
template <class I>
class CFakeVector : public virtual Containers::IVector<I> {
 public:
  int GetCount() const override { return static_cast<int>(items.size()); }
  const I& Get(int index) const override { return *items.at(index); }
  I& Get(int index) override { return *items.at(index); }
  std::vector<I*> items;
};

// One CC setting each way.
class CFakeMIDIController : public Audio::Plugin::IMIDIController {
 public:
  // The vectors point at this object's own settings, so a copy would still refer to the
  // original's.
  CFakeMIDIController() {
    inputs.items = {&input};
    outputs.items = {&output};
  }
  Containers::IVector<Audio::Plugin::IMIDICCSetting>& GetInputSettings() override { return inputs; }
  const Containers::IConstVector<Audio::Plugin::IMIDICCSetting>& GetInputSettings() const override { return inputs; }
  Containers::IVector<Audio::Plugin::IMIDICCSetting>& GetOutputSettings() override { return outputs; }
  const Containers::IConstVector<Audio::Plugin::IMIDICCSetting>& GetOutputSettings() const override { return outputs; }
  Audio::Plugin::IMIDICCMessage& GetLastMessage() override { return message; }
  Core::IEventProvider& GetEvent() override { return event; }

  Audio::Plugin::CMIDICCSetting input, output;
  CFakeVector<Audio::Plugin::IMIDICCSetting> inputs, outputs;
  Audio::Plugin::CMIDICCMessage message;
  Core::CEventProvider event;
};

// Two inputs (the second a trigger), one output, one output curve; every other entry absent.
class CFakeConnections : public Audio::Plugin::IPluginGUIConnections {
 public:
  CFakeConnections() {
    for (CCaptureParam* param : {&input0, &input1, &output0}) param->GetInfo().SetMax(10);
    // This type makes input1 the trigger: its change is expected to run the input change command
    // but not the edit command.
    input1.GetInfo().SetType(3);
    inputs.items = {&input0, &input1};
    outputs.items = {&output0};
    curve.SetValue(OrvelTest::CCountedLine(1));
    curves.items = {&curve};
  }
  const Audio::DSP::IConstFilterProductInfo* GetProductInfo() const override { return nullptr; }
  const Audio::Plugin::IPackageInfo* GetPackageInfo() const override { return nullptr; }
  const Audio::DSP::IProcessInfo* GetProcessInfo() const override { return nullptr; }
  // Reports 2, matching the entries in inputs. It is a separate value, so a change to one has to
  // be made in the other.
  Core::TIValue<int>* GetInputsCount() const override { return &inputsCount; }
  Core::TIValue<int>* GetOutputsCount() const override { return nullptr; }
  Audio::Plugin::IConnectedParams* GetInputParams() const override { return &inputs; }
  Audio::Plugin::IConnectedInputStrings* GetInputStrings() const override { return nullptr; }
  Audio::Plugin::IConnectedInputCurves* GetInputCurves() const override { return nullptr; }
  Audio::Plugin::IConnectedInputSurfaces* GetInputSurfaces() const override { return nullptr; }
  Audio::Plugin::IConnectedInputCustomProperties* GetInputCustomProperties() const override { return nullptr; }
  const Audio::Plugin::IConnectedConstParams* GetOutputParams() const override { return &outputs; }
  const Audio::Plugin::IConnectedConstParams* GetGUIOutputParams() const override { return nullptr; }
  Audio::Plugin::IConnectedOutputStrings* GetOutputStrings() const override { return nullptr; }
  Audio::Plugin::IConnectedOutputCurves* GetOutputCurves() const override { return &curves; }
  Audio::Plugin::IConnectedOutputSurfaces* GetOutputSurfaces() const override { return nullptr; }
  Audio::Plugin::IConnectedOutputCustomProperties* GetOutputCustomProperties() const override { return nullptr; }
  Audio::Plugin::IAudioPluginModel* GetPluginModel() const override { return nullptr; }
  Serialization::ISerializable* GetSerializable() const override { return nullptr; }
  Serialization::IHistoryManager* GetHistoryManager() const override { return nullptr; }
  // Null unless a test sets midi, so the plain tests get no "midi." names in their exact lists.
  Audio::Plugin::IMIDIController* GetMIDIController() const override { return midi; }
  Audio::Plugin::IAudioPluginDefaultSettings* GetDefaultSettings() const override { return nullptr; }
  Core::TIValue<bool>* GetMIDIInputDefault() const override { return nullptr; }
  Core::TIValue<bool>* GetMIDIOutputDefault() const override { return nullptr; }
  Audio::Plugin::IPresetsManager* GetPresetsManager() const override { return nullptr; }
  const Audio::Plugin::IAudioPluginDataPath* GetDataPath() const override { return nullptr; }
  Core::TIValue<double>* GetSampleRate() const override { return &sampleRate; }
  Core::TIValue<double>* GetMaxBlockSize() const override { return nullptr; }
  Audio::Plugin::CPluginFlags GetFlags() const override { return {}; }

  CCaptureParam input0, input1, output0;
  Audio::Plugin::IMIDIController* midi = nullptr;
  // Mutable because the getters are const but return pointers through which the value can be
  // changed.
  mutable Core::TValue<double, Core::CEventProvider> sampleRate{44100};
  mutable Core::TValue<int, Core::CEventProvider> inputsCount{2};
  OrvelTest::CCurveSource curve;
  mutable CFakeVector<DataModel::TICaptureObject<double, DataModel::Objects::IConstParamInfo>> inputs;
  mutable CFakeVector<DataModel::TIConstCaptureObject<double, DataModel::Objects::IConstParamInfo>> outputs;
  mutable CFakeVector<
      DataModel::TIConstCaptureObjectFactory<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>>
      curves;
};

// Counts its runs, so a test can tell which of the four change commands fired and how often.
class CCounting : public Core::ICommand {
 public:
  void Execute() override { ++count; }
  int count = 0;
};

class ExposePlugin : public ::testing::Test {
 protected:
  // A null registry means that everything the engine has is registered; otherwise only what was
  // requested before this call is built.
  void Expose(CSkinModelExposure* exposure) {
    ExposePluginObjects(engine, model, exposure, &inputChange, &editChange, &midiInputChange, &midiOutputChange);
  }
  // The names registered, description companions (".info", ".x_info", ".default", ...) left out.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    std::unique_ptr<Containers::IConstValueIterator<const char*>> walk(model.GetObjects().GetIdIterator());
    for (walk->First(); !walk->IsDone(); walk->Next()) {
      const std::string name = walk->Current();
      // Drops a name with "info" anywhere in it, so an object whose own name contained that word
      // would be missing from the lists too.
      if (name.find("info") == std::string::npos && name.rfind(".default") == std::string::npos) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // Gives nullptr for a name that was not registered, which the tests use to check for absence.
  template <class I>
  I* Find(const char* id) {
    return FindSkinModelObject<I>(&model.GetObjects(), id, false);
  }

  OrvelTest::CFakeClock clock;
  OrvelTest::CTickingTimerProvider timer{clock};
  CFakeConnections engine;
  // Offered to the model only by the MIDI tests; like every engine object it outlives the model.
  CFakeMIDIController midi;
  CCounting inputChange, editChange, midiInputChange, midiOutputChange;
  // Declared last and so destroyed first, while the timer, the engine and the commands it was
  // connected to still exist.
  CSkinModel model{&timer, nullptr, nullptr};
};

TEST_F(ExposePlugin, WithoutRegistryEveryNameTheEngineHasIsRegistered) {
  Expose(nullptr);
  // An exact list, so an extra name fails as well as a missing one. Entries whose getter returns
  // null, such as the maximum block size, leave no name behind.
  EXPECT_EQ(Names(), (std::vector<std::string>{"dsp.connected_inputs_count", "dsp.input0", "dsp.input0.paused",
                                               "dsp.input1", "dsp.input1.paused", "dsp.output0", "dsp.output0.paused",
                                               "dsp.output_curve0", "dsp.output_curve0.paused", "dsp.sample_rate"}));
  EXPECT_NE(Find<SkinObject::ConstCurve>("dsp.output_curve0"), nullptr);
  // The engine has inputs 0 and 1, so numbering stops before 2.
  EXPECT_EQ(Find<SkinObject::ConstParam>("dsp.input2"), nullptr);
}

TEST_F(ExposePlugin, OnlyRequestedNamesAreBuilt) {
  CSkinModelExposure exposure;
  exposure.Request("dsp.input1.paused");
  exposure.Request("dsp.output_curve0");
  // The engine has only output 0, so this request gives no object and the others are still served.
  exposure.Request("dsp.output7");
  Expose(&exposure);
  EXPECT_EQ(Names(), (std::vector<std::string>{"dsp.input1.paused", "dsp.output_curve0"}));
  // The switch works on the unnamed proxy behind it.
  auto* paused = Find<SkinObject::Param>("dsp.input1.paused");
  ASSERT_NE(paused, nullptr);
  // The switch reports its full name here, whereas the output's switch in the next test reports
  // the plain "dsp.output0".
  EXPECT_STREQ(paused->GetInfo().GetName(), "dsp.input1.paused");
  // Two periods for the two proxies needed: the one behind input1's switch, though "dsp.input1"
  // itself is not registered, and the one for the curve.
  EXPECT_EQ(timer.periods.size(), 2u);
}

TEST_F(ExposePlugin, OutputPauseSwitchPausesItsProxy) {
  Expose(nullptr);
  auto* paused = Find<SkinObject::Param>("dsp.output0.paused");
  auto* output = Find<SkinObject::ConstParam>("dsp.output0");
  ASSERT_NE(paused, nullptr);
  ASSERT_NE(output, nullptr);
  EXPECT_STREQ(paused->GetInfo().GetName(), "dsp.output0");
  paused->SetValue(0.4);
  // 0.4 comes back as 1, so the switch does not round to the nearest whole number, which would
  // give 0 and leave the proxy running.
  EXPECT_DOUBLE_EQ(paused->GetValue(), 1);
  engine.output0.SetValue(0.5);
  timer.Tick();
  // The engine already holds 0.5, but the paused proxy ignores the tick and keeps 0.
  EXPECT_DOUBLE_EQ(output->GetValue(), 0);
  paused->SetValue(0);
  timer.Tick();
  // The change made during the pause is not lost: the first tick after it brings 0.5 without the
  // engine setting it again.
  EXPECT_DOUBLE_EQ(output->GetValue(), 0.5);
}

TEST_F(ExposePlugin, TriggerInputRunsOnlyTheInputChangeCommand) {
  Expose(nullptr);
  engine.input1.SetValue(1);
  timer.Tick();
  EXPECT_EQ(inputChange.count, 1);
  EXPECT_EQ(editChange.count, 0);
  engine.input0.SetValue(1);
  timer.Tick();
  // The counters add up over the test: this is the trigger's run plus one for input0. An ordinary
  // input also runs the edit command, which goes from 0 to 1.
  EXPECT_EQ(inputChange.count, 2);
  EXPECT_EQ(editChange.count, 1);
}

TEST_F(ExposePlugin, ANameTakenByTheModelIsRefusedAndTheRestGoesOn) {
  auto* own = new CCaptureParam();
  // The name is taken before Expose runs, so the engine's input0 meets an occupied place.
  ASSERT_TRUE(model.AddParam("dsp.input0", own, 7, 1));
  Expose(nullptr);
  // The first owner keeps the name. The refusal touches that one name only: the pause switch of
  // input0 and all of input1 are still registered.
  EXPECT_EQ(Find<SkinObject::ConstParam>("dsp.input0"), own);
  EXPECT_NE(Find<SkinObject::Param>("dsp.input0.paused"), nullptr);
  EXPECT_NE(Find<SkinObject::ConstParam>("dsp.input1"), nullptr);
}

TEST_F(ExposePlugin, ProcessingValuesAreReadOnTheTick) {
  Expose(nullptr);
  auto* rate = Find<SkinObject::ConstParam>("dsp.sample_rate");
  auto* inputs = Find<SkinObject::ConstParam>("dsp.connected_inputs_count");
  ASSERT_NE(rate, nullptr);
  ASSERT_NE(inputs, nullptr);
  EXPECT_STREQ(rate->GetInfo().GetName(), "Sample Rate");
  EXPECT_DOUBLE_EQ(rate->GetInfo().GetMax(), std::numeric_limits<double>::max());
  // GetProductInfo returns null in the fake, so nothing narrows the range and the largest int is
  // left as the limit.
  EXPECT_DOUBLE_EQ(inputs->GetInfo().GetMax(), std::numeric_limits<int>::max());  // no channel description
  // The value is there before any tick, so a skin does not start out showing zero.
  EXPECT_DOUBLE_EQ(rate->GetValue(), 44100);
  engine.sampleRate.SetValue(48000);
  // Still the old rate: the engine's change waits for the tick.
  EXPECT_DOUBLE_EQ(rate->GetValue(), 44100);
  timer.Tick();
  EXPECT_DOUBLE_EQ(rate->GetValue(), 48000);
}

// Adds the MIDI controller and a readable name for input0. Both are set in the constructor, before
// a test calls Expose, because the names of the MIDI parameters are built from the input's name.
class ExposeMIDI : public ExposePlugin {
 protected:
  ExposeMIDI() {
    engine.input0.GetInfo().SetName("Gain");
    engine.midi = &midi;
  }
};

TEST_F(ExposeMIDI, RequestedSettingParametersAndTheLastMessageAreBuilt) {
  CSkinModelExposure exposure;
  exposure.Request("midi.input0.channel");
  exposure.Request("midi.last_message.cc");
  exposure.Request("midi.input1.channel");  // beyond the engine's settings
  Expose(&exposure);
  // Asking for the message's "cc" also registers "midi.last_message" itself, while the request for
  // input1 gives nothing because the controller has one setting each way.
  EXPECT_EQ(Names(), (std::vector<std::string>{"midi.input0.channel", "midi.last_message", "midi.last_message.cc"}));
  auto* channel = Find<SkinObject::Param>("midi.input0.channel");
  ASSERT_NE(channel, nullptr);
  // Setting 0 belongs to input 0, so its parameter is named from "Gain" plus its own part.
  EXPECT_STREQ(channel->GetInfo().GetName(), "Gain Channel");
  EXPECT_DOUBLE_EQ(channel->GetInfo().GetMax(), 16);
  channel->SetValue(15.9);
  // 15.9 is cut to 15 and not rounded; rounding would give 16, which the range also allows. No
  // tick is needed in this direction.
  EXPECT_EQ(midi.input.GetChannel(), 15);
  EXPECT_EQ(channel->GetValue(), 15);  // the skin shows what the setting took
  // One change from the skin runs the input command once, although the value was corrected on the
  // way, and leaves the output command alone.
  EXPECT_EQ(midiInputChange.count, 1);
  EXPECT_EQ(midiOutputChange.count, 0);
  auto* cc = Find<SkinObject::ConstParam>("midi.last_message.cc");
  ASSERT_NE(cc, nullptr);
  EXPECT_DOUBLE_EQ(cc->GetInfo().GetMax(), 127);
}

TEST_F(ExposeMIDI, WithoutRegistryEverySettingParameterIsBuilt) {
  Expose(nullptr);
  const auto names = Names();
  // Samples both directions and the last message rather than the full list, so further parameters
  // can be added without changing this test.
  for (const char* name : {"midi.input0.channel", "midi.input0.cc", "midi.input0.min", "midi.input0.max",
                           "midi.input0.enabled", "midi.output0.enabled", "midi.last_message.channel"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  EXPECT_DOUBLE_EQ(Find<SkinObject::Param>("midi.input0.cc")->GetInfo().GetDefault(), 65);
  EXPECT_STREQ(Find<SkinObject::Param>("midi.input0.min")->GetInfo().GetName(), "Gain min");
  // Both parameters need a converter from value to text, so that a skin can show words in place of
  // bare numbers.
  EXPECT_NE(Find<SkinObject::Param>("midi.input0.enabled")->GetInfo().GetValueToText(), nullptr);
  EXPECT_NE(Find<SkinObject::Param>("midi.input0.channel")->GetInfo().GetValueToText(), nullptr);
  // The change is made on the engine's side, so the skin's parameter follows only after the tick.
  midi.output.SetNumber(12);
  timer.Tick();
  EXPECT_DOUBLE_EQ(Find<SkinObject::Param>("midi.output0.cc")->GetValue(), 12);
  // At least one run is required; the exact number is left open.
  EXPECT_GE(midiOutputChange.count, 1);
}

}  // namespace
}  // namespace Orvel::AppEngine
