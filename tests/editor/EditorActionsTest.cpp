// The editor's fixed actions, its undo pair and the save actions' enabled state, without any window.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/events/CEventProvider.h"
#include "core/undo/IHistoryManager.h"
#include "platform/runloop/CRunLoop.h"
#include "plugin/connections/CGUIConnections.h"
#include "plugin/editor/CAudioPluginSkinGUI.h"
#include "plugin/midi/CMIDICCMessage.h"
#include "plugin/midi/MIDICCSettingsCollections.h"
#include "plugin/midicontroller/IMIDIController.h"
#include "plugin/model/IAudioPluginModel.h"
#include "tests/datamodel/EventCounter.h"
#include "tests/support/StubPresetsManager.h"

namespace OrvelTest {
namespace {

using Orvel::Audio::Plugin::CAudioPluginSkinGUI;
using Orvel::Audio::Plugin::CGUIConnections;
using Orvel::DataModel::Objects::IAction;
using Orvel::DataModel::Objects::IConstAction;

// Checks an editor object that is never opened in a window: its actions, undo pair, published
// values, state loading, connections and opacity. Small stubs take the place of the history, the
// model and the MIDI controller; their events are public members, so a test can raise a change
// itself and count the listeners the editor holds. A test fills a CGUIConnections record with
// pointers to such stubs and passes it to SetConnections; passing null must release them again.
// Stubs are declared before the editor in each test, so they are destroyed after it.
class EditorActionsTestHistory : public Orvel::Serialization::IHistoryManager {
 public:
  bool CanRedo() const override { return canRedo; }
  bool CanUndo() const override { return canUndo; }
  void Redo() override {}
  void Undo() override {}
  void Store() override {}
  void UpdateCurrent() override {}
  void Clear() override {}
  Orvel::Core::IEventProvider& GetCanRedoChangedEvent() override { return canRedoChanged; }
  Orvel::Core::IEventProvider& GetCanUndoChangedEvent() override { return canUndoChanged; }
  Orvel::Core::IEventProvider& GetHistoryChangedEvent() override { return historyChanged; }

  // Setting one of these tells nobody. A test sets the flag first and then notifies the matching
  // event, so a listener that reads the flag on the event finds the new value.
  bool canUndo = false;
  bool canRedo = false;
  Orvel::Core::CEventProvider canUndoChanged, canRedoChanged, historyChanged;
};

// A null name becomes "", because EXPECT_STREQ treats a null pointer and an empty string as
// different. The tables can then write "" for an action without a name.
const char* EditorActionsTestName(const IConstAction& action) {
  const char* name = action.GetInfo().GetName();
  return name != nullptr ? name : "";
}

TEST(EditorActions, FixedActionsHaveTheirNamesAndKinds) {
  struct Case {
    CAudioPluginSkinGUI::EAction action;
    const char* name;
    // True for actions that must not be reachable as IAction, the interface the cast below looks
    // for.
    bool posted;
  };
  const Case cases[] = {
      {CAudioPluginSkinGUI::kActionOpenMenu, "", true},
      {CAudioPluginSkinGUI::kActionOpenPresetsMenu, "Presets", true},
      {CAudioPluginSkinGUI::kActionLoadPreset, "Load...", true},
      {CAudioPluginSkinGUI::kActionNextPreset, "Next Preset", true},
      {CAudioPluginSkinGUI::kActionPreviousPreset, "Previous Preset", true},
      {CAudioPluginSkinGUI::kActionAbout, "About", true},
      {CAudioPluginSkinGUI::kActionSavePresetAs, "Save As...", false},
      {CAudioPluginSkinGUI::kActionSaveAsDefault, "Save As Default", false},
      {CAudioPluginSkinGUI::kActionResetDefault, "Reset Default", false},
      {CAudioPluginSkinGUI::kActionManual, "User Manual", false},
      {CAudioPluginSkinGUI::kActionWebsite, "Check for Updates", false},
      {CAudioPluginSkinGUI::kActionResetMIDISettings, "", false},
      {CAudioPluginSkinGUI::kActionLegalInformation, "Legal Information", false},
      {CAudioPluginSkinGUI::kActionCopy, "Copy", false},
      {CAudioPluginSkinGUI::kActionPaste, "Paste", false},
  };
  // Ties the table to the enum's count: an action added without a row here stops the build. It
  // compares numbers only, so a row listed twice in place of another would still compile.
  static_assert(sizeof(cases) / sizeof(cases[0]) == CAudioPluginSkinGUI::kActionCount);
  // No connections are set, so the fixed actions must exist on a bare editor, with Paste the one
  // that starts disabled.
  CAudioPluginSkinGUI editor;
  for (const Case& c : cases) {
    IConstAction& action = editor.GetAction(c.action);
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(EditorActionsTestName(action), c.name);
    // Posted actions cannot be switched from outside.
    EXPECT_EQ(dynamic_cast<IAction*>(&action) == nullptr, c.posted);
    // Paste waits for a preset on the clipboard.
    EXPECT_EQ(action.IsEnabled(), c.action != CAudioPluginSkinGUI::kActionPaste);
  }
  // Not attached to a window: posted actions are dropped.
  editor.GetAction(CAudioPluginSkinGUI::kActionOpenMenu).Execute();
  // No expectation follows these two calls; the test asks only that they return when there is no
  // window.
  editor.GetAction(CAudioPluginSkinGUI::kActionLoadPreset).Execute();
}

TEST(EditorActions, UndoAndRedoExistOnlyWithAHistoryAndAreRebuiltWithEachConnection) {
  // Two histories, so that the move from one to the other shows in the listener counts of both.
  EditorActionsTestHistory first, second;
  CAudioPluginSkinGUI editor;
  EXPECT_EQ(editor.GetUndoAction(), nullptr);
  CGUIConnections connections;
  connections.historyManager = &first;
  editor.SetConnections(&connections);
  ASSERT_NE(editor.GetUndoAction(), nullptr);
  ASSERT_NE(editor.GetRedoAction(), nullptr);
  EXPECT_STREQ(EditorActionsTestName(*editor.GetUndoAction()), "Undo");
  EXPECT_STREQ(EditorActionsTestName(*editor.GetRedoAction()), "Redo");
  {
    // The inner block ends the counter's life before the next SetConnections, which replaces the
    // undo action whose event it listens to.
    EventCounter undoChanged(*editor.GetUndoAction()->GetEnableChangedEvent());
    EXPECT_FALSE(editor.GetUndoAction()->IsEnabled());
    first.canUndo = true;
    first.canUndoChanged.Notify();
    EXPECT_EQ(undoChanged.Count(), 1);
    EXPECT_TRUE(editor.GetUndoAction()->IsEnabled());
    // Redo has its own flag and event, so a change of undo alone must leave it disabled.
    EXPECT_FALSE(editor.GetRedoAction()->IsEnabled());
  }
  // The same record is passed again with only its history pointer changed. The editor has to drop
  // its listeners on the first history and build a new pair on the second.
  connections.historyManager = &second;
  editor.SetConnections(&connections);
  EXPECT_EQ(first.canUndoChanged.GetListenerCount(), 0);
  EXPECT_EQ(first.canRedoChanged.GetListenerCount(), 0);
  EXPECT_EQ(second.canUndoChanged.GetListenerCount(), 1);
  // The second history's canUndo is still false. A true here would mean the state of the first
  // history had been carried over.
  EXPECT_FALSE(editor.GetUndoAction()->IsEnabled());

  editor.SetConnections(nullptr);
  EXPECT_EQ(editor.GetUndoAction(), nullptr);
  EXPECT_EQ(editor.GetRedoAction(), nullptr);
  EXPECT_EQ(second.canUndoChanged.GetListenerCount(), 0);
  // Without a record the editor still answers with flags, and these are the defaults: state saving
  // is enabled, so an unconnected editor can save.
  const auto flags = editor.GetConnections().GetFlags();
  EXPECT_EQ(flags.option0, false);
  EXPECT_EQ(flags.option1, true);
  EXPECT_EQ(flags.stateSavingEnabled, true);
  EXPECT_EQ(flags.option3, false);
  EXPECT_EQ(flags.option4, false);
}

TEST(EditorActions, TheThirdFlagEnablesBothSaves) {
  CAudioPluginSkinGUI editor;
  IConstAction& saveAs = editor.GetAction(CAudioPluginSkinGUI::kActionSavePresetAs);
  IConstAction& saveDefault = editor.GetAction(CAudioPluginSkinGUI::kActionSaveAsDefault);
  // The counters listen before the first SetConnections, so the switch from enabled to disabled is
  // counted too.
  EventCounter saveAsChanged(*saveAs.GetEnableChangedEvent());
  EventCounter saveDefaultChanged(*saveDefault.GetEnableChangedEvent());
  CGUIConnections connections;
  connections.flags.stateSavingEnabled = false;
  // The second round passes the same flag again and must not notify: after two rounds the count is
  // 1, not 2.
  for (int round = 0; round < 2; ++round) {
    editor.SetConnections(&connections);
    EXPECT_FALSE(saveAs.IsEnabled());
    EXPECT_FALSE(saveDefault.IsEnabled());
  }
  EXPECT_EQ(saveAsChanged.Count(), 1);
  EXPECT_EQ(saveDefaultChanged.Count(), 1);
  connections.flags.stateSavingEnabled = true;
  editor.SetConnections(&connections);
  EXPECT_TRUE(saveAs.IsEnabled());
  // One notification for switching off and one for switching on again.
  EXPECT_EQ(saveAsChanged.Count(), 2);
  EXPECT_EQ(saveDefaultChanged.Count(), 2);
  // Other actions stay as they are.
  EXPECT_TRUE(editor.GetAction(CAudioPluginSkinGUI::kActionCopy).IsEnabled());
}

TEST(EditorValues, PresetNameIsPolledOncePerTickAndPublished) {
  // Time moves only through Advance, and due timers run only in Pump, so the test decides exactly
  // when a tick happens.
  CManualRunLoopClock clock;
  Orvel::GUI::CRunLoop loop(&clock);
  CStubPresetsManager presets;
  CAudioPluginSkinGUI editor;
  // The editor's timers must run on this loop; it is set before connecting so that polling follows
  // the manual clock from the start.
  editor.GetIsolationView().GetTimerProviderImpl()->SetRunLoop(&loop);
  CGUIConnections connections;
  connections.presetsManager = &presets;
  editor.SetConnections(&connections);
  EXPECT_EQ(presets.programChanged.GetListenerCount(), 1);

  std::unique_ptr<CAudioPluginSkinGUI::CPresetNameValue> value(editor.CreatePresetNameValue());
  EXPECT_STREQ(value->GetInfo().GetName(), "Preset Name");
  EXPECT_STREQ(value->GetValue(), "");  // connected, no name yet
  EventCounter nameChanged(value->GetValueChangedEvent());
  // Lets a first tick pass before the reads are counted, so that reads caused by connecting do not
  // blur the difference checked below.
  clock.Advance(60);
  loop.Pump();
  const int readsBefore = presets.reads;
  presets.Change("A");
  presets.Change("B");
  presets.Change("C");
  // A change of the preset alone publishes nothing; the news waits for the next tick.
  EXPECT_EQ(nameChanged.Count(), 0);
  clock.Advance(50);
  loop.Pump();
  EXPECT_EQ(nameChanged.Count(), 1);
  // Three changes within one tick cost one read and one notification, and only the last name, "C",
  // is seen.
  EXPECT_EQ(presets.reads, readsBefore + 1);
  EXPECT_STREQ(value->GetValue(), "C");
  clock.Advance(50);
  loop.Pump();
  // A tick with no change since the last one does not read the name again.
  EXPECT_EQ(presets.reads, readsBefore + 1);

  value->Disconnect();
  // A disconnected value gives this fallback text, unlike a connected one whose preset has no name
  // yet, which gives "".
  EXPECT_STREQ(value->GetValue(), "No Name");
  editor.SetConnections(nullptr);
  EXPECT_EQ(presets.programChanged.GetListenerCount(), 0);
  // Detaches the timers from the loop once nothing is connected any more.
  editor.GetIsolationView().GetTimerProviderImpl()->SetRunLoop(nullptr);
}

TEST(EditorValues, ModifiedFlagReadsAsABooleanAndNotifiesOncePerChange) {
  CAudioPluginSkinGUI editor;
  std::unique_ptr<CAudioPluginSkinGUI::CPresetModifiedValue> value(editor.CreatePresetModifiedValue());
  EXPECT_STREQ(value->GetInfo().GetName(), "Preset Modified");
  EXPECT_EQ(value->GetInfo().GetMax(), 1.0);
  EventCounter modified(value->GetValueChangedEvent());
  EXPECT_EQ(value->GetValue(), 0.0);
  // A completed user edit through the skin.
  dynamic_cast<Orvel::Core::INotify&>(editor.GetSkinWindow().GetEditCompletedEvent()).Notify();
  // The flag is published as a number, 0.0 or 1.0, to match the maximum of 1.0 above.
  EXPECT_EQ(value->GetValue(), 1.0);
  editor.GetEditorState().SetChangedSincePresetLoaded(true);
  // The completed edit had already set the flag, so setting it to true again adds no notification.
  EXPECT_EQ(modified.Count(), 1);
  editor.GetEditorState().SetChangedSincePresetLoaded(false);
  EXPECT_EQ(value->GetValue(), 0.0);
  EXPECT_EQ(modified.Count(), 2);
  value->Disconnect();
}

TEST(EditorStateLoad, WhileClosedTheModelIsSuspendedAndResumedAtOnce) {
  CAudioPluginSkinGUI editor;
  auto& model = editor.GetSkinWindow().GetSkinData().GetSkinModel();
  // Enabled first, so that the false seen after BeginStateLoad can only come from the suspension.
  model.SetEnabled(true);
  editor.BeginStateLoad();
  EXPECT_FALSE(model.IsEnabled());
  editor.EndStateLoad();
  EXPECT_TRUE(model.IsEnabled());
  // Nothing is left waiting in the invoker: with the editor closed, EndStateLoad resumes the model
  // directly instead of handing the work off.
  EXPECT_EQ(editor.GetHandOffInvoker().GetPendingCount(), 0);
}

// A model without any skin models: each getter returns null and SetEnabled is ignored. The tests
// use it for the listener counts of its two persistent-value events.
class EditorActionsTestModel : public Orvel::Audio::Plugin::IAudioPluginModel {
 public:
  bool IsEnabled() const override { return true; }
  Orvel::Core::IEventProvider* GetEnableChangedEvent() override { return &enableChanged; }
  void SetEnabled(bool) override {}
  const Orvel::AppEngine::ISkinModel* GetModel() const override { return nullptr; }
  Orvel::AppEngine::ISkinModel* GetModel() override { return nullptr; }
  const Orvel::AppEngine::ISkinModel* GetSharedModel() const override { return nullptr; }
  Orvel::AppEngine::ISkinModel* GetSharedModel() override { return nullptr; }
  const Orvel::AppEngine::ISkinModel* GetGlobalModel() const override { return nullptr; }
  Orvel::AppEngine::ISkinModel* GetGlobalModel() override { return nullptr; }
  Orvel::Core::IEventProvider& GetPersistentValuesChangedEvent() override { return persistentChanged; }
  Orvel::Core::IEventProvider& GetFlaggedPersistentValuesChangedEvent() override { return flaggedChanged; }

  Orvel::Core::CEventProvider enableChanged, persistentChanged, flaggedChanged;
};

// Input and output settings are one and the same collection here, so a test that needs to tell
// them apart cannot use this stub as it is.
class EditorActionsTestMIDI : public Orvel::Audio::Plugin::IMIDIController {
 public:
  Orvel::Containers::IVector<Orvel::Audio::Plugin::IMIDICCSetting>& GetInputSettings() override { return settings; }
  const Orvel::Containers::IConstVector<Orvel::Audio::Plugin::IMIDICCSetting>& GetInputSettings() const override {
    return settings;
  }
  Orvel::Containers::IVector<Orvel::Audio::Plugin::IMIDICCSetting>& GetOutputSettings() override { return settings; }
  const Orvel::Containers::IConstVector<Orvel::Audio::Plugin::IMIDICCSetting>& GetOutputSettings() const override {
    return settings;
  }
  Orvel::Audio::Plugin::IMIDICCMessage& GetLastMessage() override { return last; }
  Orvel::Core::IEventProvider& GetEvent() override { return event; }

  Orvel::Audio::Plugin::CMIDICCSettings settings;
  Orvel::Audio::Plugin::CMIDICCMessage last;
  Orvel::Core::CEventProvider event;
};

// Every combination of the slots the editor subscribes to: what exists follows the record, and a null record
// leaves no listener behind.
TEST(EditorConnections, AnyMissingSlotsConnectAndDisconnectCleanly) {
  EditorActionsTestModel model;
  EditorActionsTestHistory history;
  EditorActionsTestMIDI midi;
  CStubPresetsManager presets;
  // One editor goes through all the records, so each SetConnections must also undo what the
  // previous one set up. From mask 7 to 8, for example, model, history and MIDI go away while the
  // presets manager arrives.
  CAudioPluginSkinGUI editor;
  // Each bit stands for one slot: 1 model, 2 history, 4 MIDI, 8 presets manager. Mask 5 connects
  // the model and MIDI only, and mask 0 is a record with all four empty.
  for (int mask = 0; mask < 16; ++mask) {
    SCOPED_TRACE(mask);
    CGUIConnections connections;
    if (mask & 1) connections.pluginModel = &model;
    if (mask & 2) connections.historyManager = &history;
    if (mask & 4) connections.midiController = &midi;
    if (mask & 8) connections.presetsManager = &presets;
    editor.SetConnections(&connections);
    EXPECT_EQ(model.persistentChanged.GetListenerCount(), (mask & 1) ? 1 : 0);
    EXPECT_EQ(model.flaggedChanged.GetListenerCount(), (mask & 1) ? 1 : 0);
    EXPECT_EQ(editor.GetUndoAction() != nullptr, (mask & 2) != 0);
    EXPECT_EQ(editor.GetLastMIDIMessage() != nullptr, (mask & 4) != 0);
    // The presets manager stays connected from mask 8 to 15, and the count must remain 1
    // throughout: connecting again may not add a second listener.
    EXPECT_EQ(presets.programChanged.GetListenerCount(), (mask & 8) ? 1 : 0);
    // Closed: nothing to store an undo step for.
    editor.RequestUndoStep();
    EXPECT_EQ(editor.GetHandOffInvoker().GetPendingCount(), 0);
  }
  // The last record, mask 15, had all four slots filled, so this call has the most to release.
  editor.SetConnections(nullptr);
  EXPECT_EQ(model.persistentChanged.GetListenerCount(), 0);
  EXPECT_EQ(model.flaggedChanged.GetListenerCount(), 0);
  EXPECT_EQ(history.canUndoChanged.GetListenerCount(), 0);
  EXPECT_EQ(presets.programChanged.GetListenerCount(), 0);
  EXPECT_EQ(editor.GetLastMIDIMessage(), nullptr);
}

TEST(EditorConnections, UserEditsReportSettingsChangesAndMarkThePresetOnlyDuringAnUpdate) {
  CAudioPluginSkinGUI editor;
  EventCounter settingsChanged(editor.GetSettingsChangedEvent());
  EventCounter modified(editor.GetEditorState().GetModifiedChangedEvent());
  // The cast reaches Notify, which lets the test raise the event as the skin window would.
  auto& userEdit = dynamic_cast<Orvel::Core::INotify&>(editor.GetSkinWindow().GetUserEditEvent());
  // A change from elsewhere (host, state load) is no edit of the preset.
  userEdit.Notify();
  userEdit.Notify();
  EXPECT_EQ(settingsChanged.Count(), 2);
  EXPECT_FALSE(editor.IsChangedSincePresetLoaded());
  // While the user holds a control.
  auto& data = editor.GetSkinWindow().GetSkinData();
  // Between BeginCapture and EndCapture the skin data counts as being edited by the user, which is
  // what makes the same event mark the preset as changed.
  data.BeginCapture();
  for (int i = 0; i < 3; ++i) userEdit.Notify();
  data.EndCapture();
  EXPECT_TRUE(editor.IsChangedSincePresetLoaded());
  // Three edits turn the flag on once, so there is one notification.
  EXPECT_EQ(modified.Count(), 1);
  // Settings changes are reported with or without a capture: two before it and three during it.
  EXPECT_EQ(settingsChanged.Count(), 5);
}

TEST(EditorOpacity, TheEditorReportsItsSkinWindowsOpacityAndItsChanges) {
  Orvel::Audio::Plugin::CAudioPluginSkinGUI editor;
  // The opacity is read through the plug-in interface but set on the skin window, so the test
  // shows that the two are joined.
  Orvel::Audio::Plugin::IPluginGUI& gui = editor;
  EXPECT_FLOAT_EQ(gui.GetOpacity(), 1.0f);
  editor.GetSkinWindow().SetOpacity(0.5f);
  EXPECT_FLOAT_EQ(gui.GetOpacity(), 0.5f) << "kept without a window to show it";
  // Compares addresses: the editor hands out the window's own event rather than one that repeats
  // it.
  EXPECT_EQ(&gui.GetOpacityChangedEvent(), editor.GetSkinWindow().GetOpacityEvent());
  gui.Redraw();  // nothing to repaint yet, and no harm
}

}  // namespace
}  // namespace OrvelTest
