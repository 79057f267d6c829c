/*
 * Stands up a small skin by hand so that the hosting action can be driven without a skin file.
 * SetUp registers capture objects in a skin model under fixed ids, Make hands the same ids to the
 * action as attributes and connects it, and a test then sets property values, scripted answers or
 * hosted parameters and reads the outcome from the captures. Calls posted through the invoker wait
 * in its queue, so their effects show after Run. The objects are shared by address between model,
 * action and fixture, so the action has to be disconnected while they still exist, as TearDown
 * does first.
 */
#pragma once
// The skin action that hosts a plug-in, over a skin model of hand-made objects, a queue the test runs as the
// skin's invoker, scripted answers for menus, boxes and file dialogs, and private home and settings folders.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "SkinEngine/model/factory/CSkinModelFactory.h"
#include "SkinEngine/parser/CSkinParser.h"
#include "SkinEngine/ui/CGUISkinData.h"
#include "SkinEngine/ui/CGUISkinWindow.h"
#include "core/attributes/CNamedAttributes.h"
#include "core/clipboard/CObjectClipboard.h"
#include "core/log/CMemMessageLog.h"
#include "core/serialization/CMemDataObject.h"
#include "datamodel/objects/CCaptureCustomProperty.h"
#include "datamodel/objects/CCaptureParam.h"
#include "datamodel/objects/CCaptureString.h"
#include "gui/menu/CNativeMenu.h"
#include "gui/menu/CPopupMenu.h"
#include "platform/responder/CScriptedResponder.h"
#include "platform/runloop/CRunLoop.h"
#include "plugin/paths/CPickedFiles.h"
#include "plugin/registry/SerializableClasses.h"
#include "pluginhost/CParamsMappingTable.h"
#include "pluginhost/CVSTAudioPluginPropertyValue.h"
#include "pluginhost/HostedClasses.h"
#include "pluginhost/ui/CLoadAudioPluginAction.h"
#include "pluginhost/ui/CPluginEditorWindow.h"
#include "tests/pluginhost/TestPlugins.h"
#include "tests/support/MemClipboard.h"
#include "tests/support/RecordingDialogResponder.h"
#include "tests/window/WindowSupport.h"

namespace HostedActionTest {

namespace fs = std::filesystem;
using namespace Orvel;  // NOLINT(google-build-using-namespace): test fixture
using Audio::PluginHost::CLoadAudioPluginAction;
using Audio::PluginHost::CParamsMappingTable;
using Audio::PluginHost::CPluginEditorWindow;
using Audio::PluginHost::CVSTAudioPluginPropertyValue;
using DataModel::Objects::CCaptureCustomProperty;
using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CCaptureString;
using PluginHostTest::PluginPath;
using Lines = std::vector<std::string>;

// The skin's call serializer, run by the test: posts wait until Run; Discard drops them as a closing skin does.
// Run first pumps the thread's run loop, which delivers what hosted plug-ins reported from other threads.
class CQueueInvoker : public System::IThreadInvoker {
 public:
  // Owned commands that were never run are deleted here instead of leaking.
  ~CQueueInvoker() override { Discard(); }
  // Runs the command on the calling thread at once, ahead of whatever is queued.
  bool InvokeSync(Core::ICommand* command, bool owned) override {
    command->Execute();
    if (owned) delete command;
    return true;
  }
  // Callable from a hosted plug-in's own thread, hence the lock. A command passed with owned false
  // must stay alive until Run or Discard has taken it out.
  bool InvokeAsync(Core::ICommand* command, bool owned) override {
    const std::lock_guard<std::mutex> lock(mMutex);
    mQueue.emplace_back(command, owned);
    return true;
  }
  // Goes on until the queue is empty, so commands posted by a running command are run in the same
  // call. Returns how many queued commands ran, not counting what the run loop delivered.
  int Run() {
    if (GUI::CRunLoop* loop = GUI::CRunLoop::GetCurrent()) loop->Pump();
    int ran = 0;
    for (;;) {
      std::pair<Core::ICommand*, bool> call;
      {
        // The lock ends with this block, before Execute: a command may post again, and taking the
        // non-recursive mutex twice on one thread would deadlock.
        const std::lock_guard<std::mutex> lock(mMutex);
        if (mQueue.empty()) return ran;
        call = mQueue.front();
        mQueue.pop_front();
      }
      call.first->Execute();
      if (call.second) delete call.first;
      ++ran;
    }
  }
  // Holds the lock while deleting, so the destructor of a queued command must not post to this
  // queue.
  void Discard() {
    const std::lock_guard<std::mutex> lock(mMutex);
    for (auto& call : mQueue)
      if (call.second) delete call.first;
    mQueue.clear();
  }

 private:
  std::mutex mMutex;
  std::deque<std::pair<Core::ICommand*, bool>> mQueue;
};

// Resolves the action's ids against the model that Add fills; an id that was never added goes to
// Find like any other. There is no timer provider, so tests that need ticks bring their own.
class CModelConnect : public AppEngine::IAppModelConnect {
 public:
  CModelConnect(AppEngine::CSkinModel& model, System::IThreadInvoker* invoker) : mModel(model), mInvoker(invoker) {}
  Runtime::IDynamicObject* GetObject(const char* id) override { return mModel.GetObjects().Find(id); }
  System::IThreadInvoker* GetThreadInvoker() override { return mInvoker; }
  System::ITimerProvider* GetTimerProvider() override { return nullptr; }

 private:
  AppEngine::CSkinModel& mModel;
  System::IThreadInvoker* mInvoker;
};

// Counts how often an event or report fires. The count is a plain int, so it must be raised and
// read on one thread.
class CCounter : public Core::ICommand {
 public:
  void Execute() override { ++count; }
  int count = 0;
};

// One line per item: "title", " -" when disabled, " *" when checked; "---" for separators; submenus indented.
inline void List(const GUI::CNativeMenu& menu, const std::string& indent, Lines& lines) {
  // Walks depth first, so a submenu's lines directly follow the line of the item that opens it.
  for (int i = 0; i < menu.GetCount(); ++i) {
    const GUI::CNativeMenu::CItem* item = menu.GetItem(i);
    if (item->separator) {
      lines.push_back(indent + "---");
      continue;
    }
    // The disabled mark comes before the checked one: an item that is both reads "Bypass - *".
    lines.push_back(indent + item->title + (item->enabled ? "" : " -") + (item->checked ? " *" : ""));
    if (item->submenu != nullptr) List(*item->submenu, indent + "  ", lines);
  }
}

// Lists its menu, then lets the scripted responder choose.
class CListingAction : public CLoadAudioPluginAction {
 public:
  using CLoadAudioPluginAction::CLoadAudioPluginAction;
  // Holds the lines of the latest menu, because each popup starts the list afresh. With no answer
  // scripted, a test can call Execute just to fill the lines and look up an item's index.
  int PopupMenu(GUI::CPopupMenu& menu) override {
    lines.clear();
    List(menu.GetNativeMenu(), "", lines);
    return menu.PopupAt(nullptr, Core::C2DPoint(0, 0));
  }
  Lines lines;
};

class CListingFactory : public Audio::PluginHost::CLoadAudioPluginActionFactory {
 public:
  using CLoadAudioPluginActionFactory::CLoadAudioPluginActionFactory;
  // The caller owns the returned action; the pointer noted here is for looking at it while that
  // owner keeps it alive.
  AppEngine::ICustomAction* Create(const Containers::IConstNamedAttributes& attributes) const override {
    auto* action = new CListingAction(mSkinWindow, mSkinData, mChangeReport, mPreferences);
    action->ReadAttributes(attributes);
    created.push_back(action);
    return action;
  }
  // Mutable because Create is const and still has to record what it made.
  mutable std::vector<CListingAction*> created;
};

class LoadPluginAction : public OrvelTest::CWindowServer {
 protected:
  void SetUp() override {
    OrvelTest::CWindowServer::SetUp();
    // A skip in the base SetUp returns from that function alone, so it is checked again here. Root
    // then stays empty, which TearDown tests before removing anything.
    if (IsSkipped()) return;
    Audio::Plugin::RegisterSerializableClasses();
    Audio::PluginHost::InstallHostedClasses();
    char pattern[] = "/tmp/orvel-hostaction-XXXXXX";
    // mkdtemp writes the final name into its argument, so the pattern has to be a writable array.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    // Resolves links such as a symlinked /tmp, so paths built from root contain none.
    root = fs::canonical(pattern);
    for (const char* sub : {"home/.vst", "config", "vstpath", "outside"}) fs::create_directories(root / sub);
    // The environment is redirected before any action is made, so that the user's own plug-ins and
    // settings stay out of the test.
    Keep("HOME", (root / "home").string());
    Keep("XDG_CONFIG_HOME", (root / "config").string());
    Keep("VST_PATH", (root / "vstpath").string());
    // MarkerWritten looks for this file; tests take its presence as proof that a plug-in library
    // was really run.
    Keep("ORVEL_TEST_PLUGIN_LOAD_MARKER", (root / "marker").string());
    scripted.Install();

    Add("dsp.input_property3", property);
    Add("mapping", mapping);
    Add("hosted", other);
    // Add gives a parameter a maximum of 1, so the range is widened before 48000 is stored.
    Add("dsp.sample_rate", sampleRate).GetInfo().SetMax(1e6);
    sampleRate.SetValue(48000);
    Add("dsp.max_block_size", maxBlock).GetInfo().SetMax(1e6);
    maxBlock.SetValue(512);
    Add("dsp.connected_inputs_count", inputs);
    Add("dsp.connected_outputs_count", outputs);
    Add("alive", alive);
    alive.SetValue(1);
    // This order fixes the indices the tests use: params[0] is "loaded", params[3] is "show",
    // params[4] is "undo".
    for (const char* id : {"loaded", "error", "bypass", "show", "undo"}) Add(id, params.emplace_back());
    Add("h", hPos).GetInfo().SetMax(1e8);
    Add("v", vPos).GetInfo().SetMax(1e8);
    hPos.SetValue(CLoadAudioPluginAction::kNoPosition);
    vPos.SetValue(CLoadAudioPluginAction::kNoPosition);
    for (const char* id : {"name", "folder", "message"}) Add(id, strings.emplace_back());
    // Eight sets, numbered alike: control c0 is called "Ctl 0", its label n0 defaults to "Knob 0"
    // and e0 is its enabled flag. Controls run from 0 to 10 while Add's other parameters stop at
    // 1, so a hosted 0.25 appears as 2.5.
    for (int i = 0; i < 8; ++i) {
      const std::string n = std::to_string(i);
      CCaptureParam& control = Add(("c" + n).c_str(), controls.emplace_back());
      control.GetInfo().SetMax(10);
      control.GetInfo().SetName(("Ctl " + n).c_str());
      Add(("e" + n).c_str(), enabled.emplace_back());
      CCaptureString& name = names.emplace_back();
      name.GetInfo().SetDefaultText(("Knob " + n).c_str());
      Add(("n" + n).c_str(), name);
    }
  }
  // The order matters: the action lets go of the model's objects before the model is cleared, and
  // the queue is emptied last of the three, so that calls posted during the shutdown are dropped
  // too.
  void TearDown() override {
    if (action != nullptr) action->Disconnect();
    action.reset();
    data.Clear();
    invoker.Discard();
    // Restores in the order of saving, so a name may be kept once per test: a second Keep would
    // save the first override and put that back last.
    for (auto& [name, value] : saved) {
      if (value.has_value()) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    std::error_code ignored;
    if (!root.empty()) fs::remove_all(root, ignored);
    OrvelTest::CWindowServer::TearDown();
  }
  // Tells an unset variable from an empty one, so that TearDown can unset it again. The old value
  // is copied before setenv, which may invalidate the pointer from getenv.
  void Keep(const std::string& name, const std::string& value) {
    const char* old = std::getenv(name.c_str());
    saved.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
    setenv(name.c_str(), value.c_str(), 1);
  }

  // The model receives the address, so the parameter must stay where it is while the model uses
  // it. Returning it lets the caller widen the range in the same statement.
  CCaptureParam& Add(const char* id, CCaptureParam& param) {
    param.GetInfo().SetMax(1);
    model.AddParam(id, &param, 1, 0);
    return param;
  }
  void Add(const char* id, CCaptureString& string) {
    model.AddString(id, static_cast<AppEngine::SkinObject::String*>(&string), 1, 0);
  }
  void Add(const char* id, CCaptureCustomProperty& custom) {
    model.AddCustomProperty(id, static_cast<AppEngine::SkinObject::CustomProperty*>(&custom), 1, 0);
  }

  // The action with every attribute the fixture's model answers, controlsCount mapping controls, changed by extra.
  CListingAction& Make(int controlsCount = 4, std::vector<std::pair<std::string, std::string>> extra = {}) {
    // May be called repeatedly in one test; the new action takes over the same model, clipboard
    // and property values. It returns the action even when Connect failed, so tests of a failure
    // read connected.
    Containers::CNamedAttributes attributes;
    std::string ids, nameIds, enabledIds;
    for (int i = 0; i < controlsCount; ++i) {
      const std::string sep = i > 0 ? ";" : "";
      ids += sep + "c" + std::to_string(i);
      nameIds += sep + "n" + std::to_string(i);
      enabledIds += sep + "e" + std::to_string(i);
    }
    // The sample rate and block size ids are left out on purpose, so that the action falls back on
    // its own defaults, which match the ids SetUp added.
    std::vector<std::pair<std::string, std::string>> all = {{"plugin_property_id", "dsp.input_property3"},
                                                            {"plugin_name_string_id", "name"},
                                                            {"plugin_error_param_id", "error"},
                                                            {"plugin_loaded_param_id", "loaded"},
                                                            {"plugin_bypass_param_id", "bypass"},
                                                            {"plugin_show_editor_param_id", "show"},
                                                            {"plugin_editor_h_position_param_id", "h"},
                                                            {"plugin_editor_v_position_param_id", "v"},
                                                            {"track_plugin_undo_param_id", "undo"},
                                                            {"vst_path_string_id", "folder"},
                                                            {"message_string_id", "message"},
                                                            {"param_mapping_property_id", "mapping"},
                                                            {"display_prefix", "Hosted: "},
                                                            {"mapping_parameters_ids", ids},
                                                            {"mapping_parameters_names_strings_ids", nameIds},
                                                            {"mapping_enabled_param_ids", enabledIds}};
    // An extra entry replaces a default of the same name or is appended as a new attribute. The
    // value "<absent>" drops the attribute altogether, which differs from passing it empty.
    for (auto& [name, value] : extra) {
      bool replaced = false;
      for (auto& entry : all)
        if (entry.first == name) entry.second = value, replaced = true;
      if (!replaced) all.emplace_back(name, value);
    }
    for (auto& [name, value] : all)
      if (value != "<absent>") attributes.SetValue(name.c_str(), value.c_str());
    // The assignment below builds the new action before it destroys the old one, so the old one is
    // disconnected first; otherwise both could follow the same objects.
    if (action != nullptr) action->Disconnect();
    action = std::make_unique<CListingAction>(skinWindow, data, &reports, nullptr);
    action->ReadAttributes(attributes);
    action->SetClipboard(&clipboard);
    // The log is attached for Connect alone. Its entries pile up over several Make calls, so a
    // test that checks messages clears it first.
    action->SetMessageLog(&log);
    connected = action->Connect(connect);
    action->SetMessageLog(nullptr);
    return *action;
  }

  // A value holding a freshly loaded test plug-in.
  static std::unique_ptr<CVSTAudioPluginPropertyValue> Loaded(const char* variant = "basic") {
    // Loads at once from the full path. A failure marks the test as failed, yet the value is still
    // returned.
    auto value = std::make_unique<CVSTAudioPluginPropertyValue>();
    EXPECT_TRUE(value->LoadPlugin(PluginPath(variant).c_str(), 0));
    return value;
  }
  void Load(const char* variant = "basic") { property.SetValue(*Loaded(variant)); }
  // A value naming path that was restored from data: the gate decides whether it loads.
  static std::unique_ptr<CVSTAudioPluginPropertyValue> Restored(const std::string& path) {
    // Writes the stored form by hand. An empty path names no plug-in; "Named" stands for a file
    // Named.so in a plug-in folder.
    Serialization::CMemDataObject stored;
    stored.WriteString("type", "vst");
    stored.WriteString("path", path.c_str());
    stored.WriteInt("pluginID", 0);
    stored.WriteBool("savedState", false);
    auto value = std::make_unique<CVSTAudioPluginPropertyValue>();
    value->DeSerialize(stored);
    return value;
  }
  // Needs a loaded plug-in, as the pointer is not checked. The reference belongs to that plug-in,
  // so fetch it again after another load.
  DataModel::Objects::ICaptureParam& Hosted(int index) {
    return action->GetLoadedPlugin()->GetProcessor().GetParams().Get(index);
  }
  // Joins the loaded flag, the error flag and the shown name: "1,0,Test Plugin" when loaded,
  // "0,1,Plug-In Missing!" when refused.
  std::string State() const {
    return std::to_string(static_cast<int>(params[0].GetValue())) + "," +
           std::to_string(static_cast<int>(params[1].GetValue())) + "," + strings[0].GetValue();
  }
  // A pair holds the plug-in property's index and the parameter's index, and its position is the
  // control's number: {3, 1} in second place ties control 1 to parameter 1 of input 3. {-1, -1} is
  // a free entry.
  void SetTable(const std::vector<std::pair<int, int>>& entries) {
    CParamsMappingTable table(static_cast<int>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i)
      table.Get(static_cast<int>(i)) = CParamsMappingTable::PluginParamIndex(entries[i].first, entries[i].second);
    mapping.SetValue(table);
  }
  // Gives an empty list when the property holds something other than a mapping table.
  std::vector<std::pair<int, int>> Table() const {
    std::vector<std::pair<int, int>> entries;
    const auto* table =
        static_cast<const CParamsMappingTable*>(mapping.GetValue().GetInterface(CParamsMappingTable::ClassId));
    if (table == nullptr) return entries;
    for (int i = 0; i < table->GetCount(); ++i)
      entries.emplace_back(table->Get(i).pluginPropIndex, table->Get(i).paramIndex);
    return entries;
  }
  // Stays true once a library has run, so a test that loads several times removes the file in
  // between.
  bool MarkerWritten() const { return fs::exists(root / "marker"); }
  // Matches the start of a line, so indented submenu items are found only if the title includes
  // the indent. The result counts lines; it equals the menu item's index as long as no submenu is
  // listed above it. Returns -1 when nothing matches.
  int ItemIndex(const std::string& title) const {
    for (size_t i = 0; i < action->lines.size(); ++i)
      if (action->lines[i].rfind(title, 0) == 0) return static_cast<int>(i);
    return -1;
  }

  fs::path root;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
  GUI::CScriptedResponder scripted;
  OrvelTest::CRecordingDialogResponder boxes;
  CQueueInvoker invoker;
  CoreUtilities::CMemMessageLog log;
  OrvelTest::CMemClipboard clipboard;
  CCounter reports;
  AppEngine::CGUISkinWindow skinWindow;
  // Declared after the invoker it points to and before the model reference and the connection that
  // are built from it; the order of these members is the order of their construction.
  AppEngine::CGUISkinData data{nullptr, &invoker, nullptr};
  AppEngine::CSkinModel& model = data.GetModel();
  CModelConnect connect{model, &invoker};
  CCaptureCustomProperty property;
  CCaptureCustomProperty mapping;
  CCaptureCustomProperty other;
  CCaptureParam sampleRate, maxBlock, inputs, outputs, alive, hPos, vPos;
  // Deques, because emplace_back leaves references to earlier elements valid and the model holds
  // their addresses.
  std::deque<CCaptureParam> params;    // loaded, error, bypass, show, undo
  std::deque<CCaptureString> strings;  // name, folder, message
  std::deque<CCaptureParam> controls, enabled;
  std::deque<CCaptureString> names;
  // Declared after everything it refers to, so it would be destroyed first even without TearDown.
  std::unique_ptr<CListingAction> action;
  bool connected = false;
};

}  // namespace HostedActionTest
