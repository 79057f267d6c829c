/*
 * Drives the hosted editor and parameters of the "basic" test plug-in from both sides: through the
 * adapters, as the program does, and through VSTHostCallback, as the plug-in does. The probe sets
 * what the plug-in will answer and records the calls that reach it, while listeners record the
 * events that come out. Comparing the two shows which requests are passed on, which are dropped
 * and which raise an event.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "pluginhost/VSTHost.h"
#include "tests/pluginhost/TestPlugins.h"
#include "tests/support/CallCommand.h"

namespace {

using Orvel::Audio::VSTHost::VSTHostCallback;
using PluginHostTest::AdapterOf;
using PluginHostTest::CountCalls;
using PluginHostTest::FreshProbe;
using PluginHostTest::Load;

TEST(CVSTEditorAdapter, SizeFollowsThePluginWithOneEventPerChange) {
  // Made before the plug-in, so that it outlives the editor's event.
  std::vector<std::pair<int, int>> sizes;
  // Filled in once the plug-in is loaded; the listener captures it by reference and reads it only
  // when a size event arrives.
  Orvel::Audio::Plugin::IPluginEditor* editor = nullptr;
  OrvelTest::CCallCommand listener(
      [&sizes, &editor] { sizes.emplace_back(editor->GetSize().GetWidth(), editor->GetSize().GetHeight()); });
  auto& probe = FreshProbe("basic");
  // The rectangle is top, left, bottom, right, so the size is 420 - 20 = 400 wide and 310 - 10 =
  // 300 high.
  probe.rectAfter = Vst::ERect{10, 20, 310, 420};
  auto plugin = Load("basic");
  ASSERT_TRUE(plugin);
  Vst::AEffect* effect = AdapterOf(*plugin).GetEffect();
  editor = plugin->GetEditor();
  ASSERT_NE(editor, nullptr);
  editor->GetSizeChangedEvent().AddListener(&listener);

  editor->Close();
  EXPECT_EQ(CountCalls(probe, Vst::effEditClose, effect), 0) << "never opened";
  int parent = 0;
  EXPECT_TRUE(editor->Open(Orvel::Core::MakeWindowId(reinterpret_cast<std::uintptr_t>(&parent))));
  EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{400, 300}}));

  // Polled while the plug-in does not report its sizes itself.
  probe.rectAfter = Vst::ERect{0, 0, 200, 100};
  // One idle call passes on both idle opcodes and asks for the rectangle again, which is now 100
  // wide and 200 high.
  editor->Idle();
  EXPECT_EQ(CountCalls(probe, Vst::effIdle, effect), 1);
  EXPECT_EQ(CountCalls(probe, Vst::effEditIdle, effect), 1);
  EXPECT_EQ(sizes.back(), std::make_pair(100, 200));

  char sizeWindow[] = "sizeWindow";
  EXPECT_EQ(VSTHostCallback(effect, Vst::audioMasterCanDo, 0, 0, sizeWindow, 0.0f), 1);
  // Having asked about sizeWindow, the plug-in is taken to report its own sizes. The count must
  // stand still from here although the probe holds a new 50 by 50 rectangle.
  const int asked = CountCalls(probe, Vst::effEditGetRect, effect);
  probe.rectAfter = Vst::ERect{0, 0, 50, 50};
  editor->Idle();
  EXPECT_EQ(CountCalls(probe, Vst::effEditGetRect, effect), asked);
  // 100 by 200 is the size already known, so the request is accepted but the list stays at its two
  // entries.
  EXPECT_EQ(VSTHostCallback(effect, Vst::audioMasterSizeWindow, 100, 200, nullptr, 0.0f), 1);
  EXPECT_EQ(sizes.size(), 2u) << "the same size notifies nothing";
  VSTHostCallback(effect, Vst::audioMasterSizeWindow, 640, 480, nullptr, 0.0f);
  EXPECT_EQ(sizes.back(), std::make_pair(640, 480));

  editor->Close();
  EXPECT_EQ(CountCalls(probe, Vst::effEditClose, effect), 1);
  // Closing is reported as a change to 0 by 0; the second close finds the editor closed and
  // reports nothing more.
  EXPECT_EQ(sizes.back(), std::make_pair(0, 0));
  const size_t events = sizes.size();
  editor->Close();
  EXPECT_EQ(sizes.size(), events);
}

struct ParamEvents {
  int changed = 0;
  int begun = 0;
  int ended = 0;
};

// Loads a fresh plug-in for each test and counts the events of its parameter 1. The listeners are
// declared before the plug-in, so they are destroyed after it and its events never hold a dead
// listener.
class ParamFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    probe = &FreshProbe("basic");
    plugin = Load("basic");
    ASSERT_TRUE(plugin);
    param = &plugin->GetProcessor().GetParams().Get(1);
    param->GetValueChangedEvent().AddListener(&changed);
    param->GetCaptureBegunEvent().AddListener(&begun);
    param->GetCaptureEndedEvent().AddListener(&ended);
  }
  void TearDown() override {
    // TearDown runs even when an assertion in SetUp failed, and then there may be no parameter to
    // detach from.
    if (param == nullptr) return;
    param->GetValueChangedEvent().RemoveAllListener(&changed);
    param->GetCaptureBegunEvent().RemoveAllListener(&begun);
    param->GetCaptureEndedEvent().RemoveAllListener(&ended);
  }

  ParamEvents events;
  OrvelTest::CCallCommand changed{[this] { ++events.changed; }};
  OrvelTest::CCallCommand begun{[this] { ++events.begun; }};
  OrvelTest::CCallCommand ended{[this] { ++events.ended; }};
  TestPlugin::Probe* probe = nullptr;
  std::unique_ptr<Orvel::Audio::Plugin::IAudioPlugin> plugin;
  Orvel::DataModel::Objects::ICaptureParam* param = nullptr;
};

TEST_F(ParamFixture, DescribesTheParameter) {
  const auto& info = param->GetInfo();
  EXPECT_STREQ(info.GetName(), "Param1");
  EXPECT_STREQ(info.GetUnit(), "dB");
  EXPECT_STREQ(info.GetDescription(), "");
  EXPECT_EQ(info.GetType(), 2);
  EXPECT_EQ(info.GetMin(), 0.0);
  EXPECT_EQ(info.GetMax(), 1.0);
  EXPECT_EQ(info.GetDefault(), 0.0);
  EXPECT_EQ(info.GetPositionMapper()->ValueToPosition(0.25), 0.25);
  double value = 0.0;
  EXPECT_TRUE(info.GetValueToText()->FromText("0.3", value));
  EXPECT_DOUBLE_EQ(value, 0.3);
  std::unique_ptr<Orvel::DataModel::Objects::IParamValueToText> clone(info.GetValueToText()->Clone());
  char* text = nullptr;
  clone->ToText(text, 0.125);
  EXPECT_STREQ(text, "0.125");
  // ToText hands over an array the caller has to free with delete[].
  delete[] text;
}

TEST_F(ParamFixture, SetValueReachesThePluginOnlyWhenItChanges) {
  // The parameter already stands at 0, so neither the plug-in nor the listeners hear of it.
  param->SetValue(0.0);
  EXPECT_EQ(CountCalls(*probe, TestPlugin::kCallSetParameter), 0);
  EXPECT_EQ(events.changed, 0);
  param->SetValue(0.5);
  EXPECT_EQ(CountCalls(*probe, TestPlugin::kCallSetParameter), 1);
  EXPECT_EQ(events.changed, 1);
  EXPECT_EQ(param->GetValue(), 0.5);
  // NaN differs from every number, so a plain "has it changed" comparison would let it through to
  // the plug-in.
  param->SetValue(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(CountCalls(*probe, TestPlugin::kCallSetParameter), 1);
}

// A capture is a state and not a depth: two begins and two ends raise one event of each kind.
TEST_F(ParamFixture, GesturesDoNotNest) {
  param->BeginCapture();
  param->BeginCapture();
  EXPECT_TRUE(param->IsCaptured());
  param->EndCapture();
  param->EndCapture();
  EXPECT_FALSE(param->IsCaptured());
  EXPECT_EQ(events.begun, 1);
  EXPECT_EQ(events.ended, 1);
}

TEST_F(ParamFixture, ToTextLeavesThePluginAsItWasAndNotifiesNothing) {
  // Makes the plug-in report automation from within its own setter, so a value set by us raises
  // two events. This would expose a set that ToText fails to keep quiet.
  probe->automateOnSet = true;
  param->SetValue(0.5);
  EXPECT_EQ(events.changed, 2) << "our report and the plug-in's own";
  const int sets = CountCalls(*probe, TestPlugin::kCallSetParameter);

  char* text = nullptr;
  param->GetInfo().GetValueToText()->ToText(text, 0.25);
  EXPECT_STREQ(text, "0.250");
  delete[] text;
  EXPECT_EQ(param->GetValue(), 0.5);
  // The plug-in can only display its current value, so 0.25 is set for the text and 0.5 is put
  // back: two sets, no event.
  EXPECT_EQ(CountCalls(*probe, TestPlugin::kCallSetParameter), sets + 2);
  EXPECT_EQ(events.changed, 2);

  // The current value is displayed without moving anything.
  param->GetInfo().GetValueToText()->ToText(text, 0.5);
  EXPECT_STREQ(text, "0.500");
  delete[] text;
  EXPECT_EQ(CountCalls(*probe, TestPlugin::kCallSetParameter), sets + 2);
  EXPECT_EQ(events.changed, 2);
}

}  // namespace
