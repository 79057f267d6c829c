// The skin action with a real plug-in from Debian, when it is installed: "Load VST..." picks it and its editor
// shows inside our editor window (written to a PNG to look at), a parameter it moves moves its mapped control, its
// stored value restores into a fresh action with its state and the editor at its place, and a copy pastes into
// another action with the same state.
#include <sys/stat.h>

#include <chrono>
#include <cstdio>

#include "datamodel/objects/CEmptyDynamicPropertyValue.h"
#include "tests/pluginhost/LoadPluginActionFixture.h"
#include "tests/support/HostedWindows.h"

namespace HostedActionTest {
namespace {

constexpr const char* kPlugin = "/usr/lib/vst/3BandEQ-vst.so";
using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

class RealHostedAction : public LoadPluginAction {
 protected:
  void SetUp() override {
    struct stat st {};
    if (stat(kPlugin, &st) != 0) GTEST_SKIP() << kPlugin << " is not installed";
    LoadPluginAction::SetUp();
  }
};

TEST_F(RealHostedAction, LoadVstShowsTheEditorDrivesControlsRestoresAndPastes) {
  Make(4);
  action->Execute();
  scripted.AnswerMenuItem(ItemIndex("Load VST..."));
  boxes.QueueFilePath(kPlugin);
  const Clock::time_point chosen = Clock::now();
  action->Execute();
  ASSERT_NE(action->GetLoadedPlugin(), nullptr);
  CPluginEditorWindow* window = action->GetEditorWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->IsCreated());
  ASSERT_NE(window->GetEditorView(), nullptr);
  EXPECT_TRUE(window->IsVisible());
  // Reported for the record, never asserted.
  std::printf("file choice to editor shown: %.1f ms\n", Milliseconds(chosen));
  EXPECT_EQ(params[3].GetValue(), 1.0);
  EXPECT_STRNE(strings[0].GetValue(), "No Plug-in");
  EXPECT_STRNE(strings[0].GetValue(), "Plug-In Missing!");

  // The plug-in's own view lies inside our window.
  PumpFor(80);
  auto* frame = GUI::PlatformGUIUtils::CastToWindow(window->GetNativeHandle());
  ASSERT_NE(frame, nullptr);
  SyncOurs();
  EXPECT_TRUE(OrvelTest::DescendsFrom(anchor, OrvelTest::XIdOf(window->GetEditorView()->GetId()),
                                      OrvelTest::XIdOf(frame->GetId())));
  EXPECT_GT(
      OrvelTest::ShootWindow(anchor, OrvelTest::XIdOf(frame->GetId()), "hosted-action-3BandEQ.png", "hosted-action"),
      8);

  // A parameter the plug-in moves (its automation comes on its own thread) moves the mapped control.
  ASSERT_TRUE(action->MapParameter(1));
  invoker.Run();
  const Clock::time_point moved = Clock::now();
  std::thread([this] { Hosted(1).SetValue(0.8); }).join();
  invoker.Run();
  std::printf("hosted change to control: %.3f ms (posted, then run by the skin's queue)\n", Milliseconds(moved));
  EXPECT_NEAR(controls[0].GetValue(), 8.0, 1e-4);

  // Stored with its place, then restored into a fresh action.
  window->SetPosition(Core::C2DPoint(300, 200));
  PumpFor(10);
  EXPECT_EQ(hPos.GetValue(), 300);
  EXPECT_EQ(vPos.GetValue(), 200);
  Serialization::CMemDataObject stored;
  ASSERT_TRUE(property.GetValue().Serialize(stored));
  action->Disconnect();
  action.reset();
  property.SetValue(DataModel::Objects::CEmptyDynamicPropertyValue());
  CVSTAudioPluginPropertyValue restored;
  ASSERT_TRUE(restored.DeSerialize(stored));
  property.SetValue(restored);
  Make(4);
  ASSERT_NE(action->GetLoadedPlugin(), nullptr);
  EXPECT_NEAR(Hosted(1).GetValue(), 0.8, 1e-4);
  ASSERT_NE(action->GetEditorWindow(), nullptr);
  PumpFor(10);
  EXPECT_EQ(action->GetEditorWindow()->GetPosition(), Core::C2DPoint(300, 200));

  // Copy here, paste into another action: the same hosted state.
  action->CopyPlugin();
  action->RemovePlugin();
  ASSERT_EQ(action->GetLoadedPlugin(), nullptr);
  Make(4);
  action->PastePlugin();
  ASSERT_NE(action->GetLoadedPlugin(), nullptr);
  EXPECT_NEAR(Hosted(1).GetValue(), 0.8, 1e-4);
  PumpFor(10);
}

}  // namespace
}  // namespace HostedActionTest
