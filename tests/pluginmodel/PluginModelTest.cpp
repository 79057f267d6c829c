/*
 * Follows plug-in models through their life: connecting loads a global, a shared and a plug-in
 * model from the fixture's files, state goes out and back through data objects, and disconnecting
 * or destroying gives up the shared uses and the model thread. Parameters are set and read with
 * RunOn on the model's own thread, so an access is complete when the helper returns. The use
 * counts and the thread handle are reached through static calls, so a plug-in left alive would
 * disturb later checks.
 */
#include <filesystem>
#include <memory>
#include <string>

#include "SkinEngine/model/CSkinModel.h"
#include "core/serialization/CMemDataObject.h"
#include "core/xml/CXmlDataObject.h"
#include "plugin/model/CAudioPluginModel.h"
#include "plugin/model/CSharedModels.h"
#include "plugin/model/ModelNames.h"
#include "tests/pluginmodel/PluginModelFixture.h"
#include "tests/pluginmodel/SharedModelsTestAccess.h"

namespace OrvelTest {
namespace {

namespace S = Orvel::AppEngine::SkinObject;
using Orvel::Audio::Plugin::CAudioPluginModel;
using Orvel::Audio::Plugin::CModelThreadHandle;
namespace SharedModels = Orvel::Audio::Plugin::SharedModels;
using Orvel::Audio::Plugin::SharedModelsTestAccess;

class PluginModel : public PluginModelFolder {
 protected:
  // All three files must be in place before a test connects. The shared model has an id and its
  // parameter is reached as shared.x, while the global model has none here and its parameter is
  // plain volume.
  PluginModel() {
    WriteGlobal("");
    Write("shared.model", "<PARAM id=\"x\" exposed=\"true\" max=\"10\"/>", " id=\"shared\"");
    WriteModel(" id=\"eq\"");
  }

  void WriteGlobal(const std::string& name) {
    Write("global.model", "<PARAM id=\"volume\" max=\"10\" persistent=\"true\" exposed=\"true\"/>",
          name.empty() ? "" : " id=\"" + name + "\"");
  }
  void WriteModel(const std::string& attributes) {
    // The formula draws on all three sources, the shared model, the global model and the engine's
    // inputs under dsp, so it needs the other two models to be loaded first.
    Write("model.model",
          "<FORMULA_PARAM id=\"sum\" formula=\"shared.x+volume+dsp.input0\"/>"
          "<PARAM id=\"level\" max=\"10\" persistent=\"true\"/>",
          attributes);
  }

  // Sets (or reads) a parameter of a model on the model's thread.
  static void Set(Orvel::AppEngine::ISkinModel* model, const char* id, double value) {
    // A failed ASSERT returns from this helper only; the calling test goes on with its next
    // statement.
    ASSERT_NE(model, nullptr);
    RunOn(*model->GetThreadInvoker(), [&] { Find<S::Param>(*model, id)->SetValue(value); });
  }
  static double Get(Orvel::AppEngine::ISkinModel* model, const char* id) {
    // Stays -1 when there is no model. No test expects that value, so a missing model fails the
    // comparison and does not crash.
    double value = -1;
    if (model != nullptr) RunOn(*model->GetThreadInvoker(), [&] { value = Find<S::Param>(*model, id)->GetValue(); });
    return value;
  }

  std::string SharedPath() const { return folder + "/shared.model"; }
};

TEST_F(PluginModel, GlobalAndSharedLoadedBeforeThePluginModelThatUsesThem) {
  CAudioPluginModel plugin;
  plugin.Connect(&connections);
  Orvel::AppEngine::ISkinModel* model = plugin.GetModel();
  ASSERT_NE(model, nullptr);
  ASSERT_NE(plugin.GetSharedModel(), nullptr);
  ASSERT_NE(plugin.GetGlobalModel(), nullptr);
  // One id from each source, then the formula that uses them all.
  for (const char* id : {"shared.x", "volume", "dsp.input0", "sum"}) {
    EXPECT_NE(model->GetObjects().Find(id), nullptr) << id;
  }
  EXPECT_TRUE(plugin.IsEnabled());
  int enableChanges = 0;
  CCall counter([&enableChanges] { ++enableChanges; });
  plugin.GetEnableChangedEvent()->AddListener(&counter);
  plugin.SetEnabled(false);
  EXPECT_FALSE(plugin.IsEnabled());
  EXPECT_EQ(enableChanges, 1);
  // The listener is a local that dies before the plug-in does, so it is taken off the event first.
  plugin.GetEnableChangedEvent()->RemoveAllListener(&counter);
  plugin.Connect(nullptr);
  EXPECT_EQ(plugin.GetModel(), nullptr);
  EXPECT_EQ(SharedModelsTestAccess::GetUseCount(SharedPath()), 0);
}

TEST_F(PluginModel, StateKeyIsTheModelNameWhenUsable) {
  // Just "eq" is used as it stands. A missing name, one with a space and one with a path all give
  // way to "model", the name of model.model without its extension.
  const struct {
    const char* attributes;
    const char* key;
  } rows[] = {{" id=\"eq\"", "eq"}, {"", "model"}, {" id=\"a b\"", "model"}, {" id=\"../x\"", "model"}};
  for (const auto& row : rows) {
    WriteModel(row.attributes);
    CAudioPluginModel plugin;
    plugin.Connect(&connections);
    // The three values differ on purpose: 6 is saved, 2 overwrites it, and 0 is the default. A
    // load that did nothing would leave 2, and a reset that did nothing would leave 6.
    Set(plugin.GetModel(), "level", 6);
    Orvel::Serialization::CXmlDataObject state("Preset", 0);
    EXPECT_TRUE(plugin.Serialize(state));
    EXPECT_TRUE(state.HasValue(row.key)) << row.attributes;
    // The saved value comes back; a complete state without it resets to the default.
    Set(plugin.GetModel(), "level", 2);
    EXPECT_TRUE(plugin.DeSerialize(state));
    EXPECT_EQ(Get(plugin.GetModel(), "level"), 6) << row.attributes;
    Orvel::Serialization::CMemDataObject empty;
    EXPECT_TRUE(plugin.DeSerialize(empty));
    EXPECT_EQ(Get(plugin.GetModel(), "level"), 0) << row.attributes;
    plugin.Connect(nullptr);
  }
}

TEST_F(PluginModel, MissingOrBrokenFilesGiveNoModelAndEveryCallSucceeds) {
  const struct {
    const char* what;
    const char* text;
  } rows[] = {{"missing", nullptr}, {"broken", "<MODEL><PARAM id=\"level\""}, {"wrong root", "<SKIN/>"}};
  for (const auto& row : rows) {
    // The constructor wrote valid files and the previous row may have left its own, so both go
    // first. The global file stays, which is why a global model is still expected in each row.
    std::filesystem::remove(folder + "/model.model");
    std::filesystem::remove(folder + "/shared.model");
    if (row.text != nullptr) {
      // Written raw, because the usual MODEL wrapper would supply the very root element these rows
      // lack or break.
      Write("model.model", row.text, "", true);
      Write("shared.model", row.text, "", true);
    }
    CAudioPluginModel plugin;
    plugin.Connect(&connections);
    EXPECT_EQ(plugin.GetModel(), nullptr) << row.what;
    EXPECT_EQ(plugin.GetSharedModel(), nullptr) << row.what;
    EXPECT_NE(plugin.GetGlobalModel(), nullptr) << row.what;
    Orvel::Serialization::CMemDataObject state;
    EXPECT_TRUE(plugin.Serialize(state));
    EXPECT_EQ(state.GetCount(), 0);
    EXPECT_TRUE(plugin.DeSerialize(state));
    EXPECT_TRUE(plugin.IsEnabled());
    plugin.SetEnabled(false);
    plugin.Connect(nullptr);
  }
  // Never connected: nothing at all, and no model thread for it.
  CAudioPluginModel idle;
  // Starts as "x" so that the empty result shows the call cleared it.
  Orvel::Core::CCharString path("x");
  idle.GetModelFilePath(path);
  EXPECT_STREQ(path.GetText(), "");
  Orvel::Serialization::CMemDataObject state;
  EXPECT_TRUE(idle.Serialize(state));
  EXPECT_EQ(state.GetCount(), 0);
  EXPECT_TRUE(idle.IsEnabled());
  // The plug-ins of the loop were destroyed at the end of each pass, so a thread found here would
  // have been started by idle or left behind by them.
  EXPECT_EQ(CModelThreadHandle::PeekInstance(), nullptr);
}

TEST_F(PluginModel, ConnectingAgainReloadsOnlyThePluginModel) {
  CAudioPluginModel plugin;
  plugin.Connect(&connections);
  Orvel::AppEngine::ISkinModel* shared = plugin.GetSharedModel();
  Set(plugin.GetModel(), "level", 5);
  Set(shared, "x", 3);
  plugin.Connect(&connections);
  // The 5 is gone because the plug-in model was loaded anew, while x below keeps its 3 because the
  // shared model is still the same object.
  EXPECT_EQ(Get(plugin.GetModel(), "level"), 0);
  EXPECT_EQ(plugin.GetSharedModel(), shared);
  EXPECT_EQ(Get(shared, "x"), 3);
  // One use, not two: connecting the same plug-in again does not count it twice.
  EXPECT_EQ(SharedModelsTestAccess::GetUseCount(SharedPath()), 1);
  plugin.Connect(nullptr);
}

TEST_F(PluginModel, EnginesShareModelsByCountAndTheLastStopsTheModelThread) {
  // Held by pointer so that each engine can be destroyed at a chosen point, between the checks.
  auto first = std::make_unique<CAudioPluginModel>();
  auto second = std::make_unique<CAudioPluginModel>();
  first->Connect(&connections);
  second->Connect(&connections);
  EXPECT_EQ(first->GetSharedModel(), second->GetSharedModel());
  EXPECT_EQ(first->GetGlobalModel(), second->GetGlobalModel());
  EXPECT_NE(first->GetModel(), second->GetModel());
  EXPECT_EQ(SharedModelsTestAccess::GetUseCount(SharedPath()), 2);
  // The thread is counted per engine, as the shared file is, and must outlast the first engine
  // that goes.
  EXPECT_EQ(CModelThreadHandle::GetCount(), 2);
  first->Connect(nullptr);
  first.reset();
  EXPECT_EQ(SharedModelsTestAccess::GetUseCount(SharedPath()), 1);
  ASSERT_NE(second->GetSharedModel(), nullptr);
  // Reading a value needs a running loop, so this also shows that the thread still serves the
  // second engine.
  EXPECT_EQ(Get(second->GetSharedModel(), "x"), 0);
  EXPECT_NE(CModelThreadHandle::PeekInstance(), nullptr);
  second->Connect(nullptr);
  second.reset();
  EXPECT_EQ(SharedModelsTestAccess::GetUseCount(SharedPath()), 0);
  EXPECT_EQ(CModelThreadHandle::PeekInstance(), nullptr);
  // A later engine starts a new one.
  CAudioPluginModel third;
  third.Connect(&connections);
  EXPECT_NE(CModelThreadHandle::PeekInstance(), nullptr);
  third.Connect(nullptr);
}

TEST_F(PluginModel, DestroyedWhileConnectedLetsGoOfEveryModel) {
  {
    CAudioPluginModel plugin;
    plugin.Connect(&connections);
    // Destruction must do what Connect(nullptr) does elsewhere, as nothing disconnects this
    // plug-in before the scope ends.
    EXPECT_EQ(SharedModelsTestAccess::GetUseCount(folder + "/global.model"), 1);
  }
  // No model may outlive the thread it runs on.
  EXPECT_EQ(SharedModelsTestAccess::GetUseCount(folder + "/global.model"), 0);
  EXPECT_EQ(SharedModelsTestAccess::GetUseCount(SharedPath()), 0);
  EXPECT_EQ(CModelThreadHandle::PeekInstance(), nullptr);
}

TEST_F(PluginModel, GlobalValuesSurviveInTheirFileWhateverTheModelName) {
  // File name and key are chosen separately. "a b" is good enough for a file, a b.xml, but not for
  // a key, so the key falls back to global.model; "../x" is refused for both.
  const struct {
    const char* name;
    const char* file;
    const char* key;
  } rows[] = {
      {"", "global.model.xml", "global.model"},
      {"X", "X.xml", "X"},
      {"../x", "global.model.xml", "global.model"},
      {"a b", "a b.xml", "global.model"},
  };
  for (const auto& row : rows) {
    // Otherwise the previous row's file would be counted below, or its saved 3 read back.
    std::filesystem::remove_all(folder + "/prefs");
    WriteGlobal(row.name);
    const std::string file = folder + "/prefs/" + row.file;
    {
      CAudioPluginModel plugin;
      plugin.Connect(&connections);
      Set(plugin.GetGlobalModel(), "volume", 3);
      // The file may appear some time after Set returns, so the test polls for it. It does so
      // while still connected, which shows that the save does not wait for the disconnect.
      EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(file); })) << row.file;
      plugin.Connect(nullptr);
    }
    Orvel::Serialization::CXmlDataObject document("Global", 0);
    ASSERT_TRUE(document.LoadFromFile(file.c_str())) << row.file;
    EXPECT_STREQ(document.GetRootName(), "Global");
    EXPECT_TRUE(document.HasValue(row.key)) << row.key;
    // Nothing else lands in the preferences folder.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder + "/prefs")) ++files;
    EXPECT_EQ(files, 1) << row.name;

    // The first plug-in is gone by now, so the 3 can only have come from the file; without it the
    // volume would be at its default.
    CAudioPluginModel later;
    later.Connect(&connections);
    EXPECT_EQ(Get(later.GetGlobalModel(), "volume"), 3) << row.name;
    later.Connect(nullptr);
  }
}

TEST(ModelThread, SynchronousCallsRunInPlaceOnceStopped) {
  Orvel::System::CMessageLoopThread thread;
  std::thread::id ran;
  RunOn(thread, [&ran] { ran = std::this_thread::get_id(); });
  EXPECT_NE(ran, std::this_thread::get_id());
  thread.Stop();
  // Set apart from ran, which still holds the loop thread's id: together they show that the call
  // was run and where.
  bool done = false;
  CCall call([&] {
    ran = std::this_thread::get_id();
    done = true;
  });
  // While the loop runs, the call is handed to its thread. Once stopped, the call runs on the
  // caller's thread before InvokeSync returns, so it is neither dropped nor waited for without
  // end.
  EXPECT_TRUE(thread.InvokeSync(&call, false));
  EXPECT_TRUE(done);
  EXPECT_EQ(ran, std::this_thread::get_id());
}

TEST(ModelNames, FileNamesAndKeysFallBackToTheModelFile) {
  // A slash or a leading dot rules a name out for both uses. A space or a leading digit rules it
  // out as a key only: "9lives" still gives 9lives.xml, but its key is global.model.
  const struct {
    const char* name;
    const char* file;
    const char* key;
  } rows[] = {
      {"", "global.model.xml", "global.model"},        {"X", "X.xml", "X"},
      {"../x", "global.model.xml", "global.model"},    {"a/b", "global.model.xml", "global.model"},
      {".hidden", "global.model.xml", "global.model"}, {"a b", "a b.xml", "global.model"},
      {"9lives", "9lives.xml", "global.model"},
  };
  for (const auto& row : rows) {
    std::string file, key;
    Orvel::Audio::Plugin::ModelNames::GetGlobalStateNames(row.name, "/data/Model/global.model", file, key);
    EXPECT_EQ(file, row.file) << row.name;
    EXPECT_EQ(key, row.key) << row.name;
  }
  std::string file, key;
  // With no model name and a path that ends in a slash there is no file name to fall back on
  // either, so both results are built on "model".
  Orvel::Audio::Plugin::ModelNames::GetGlobalStateNames("", "/data/Model/", file, key);
  EXPECT_EQ(file, "model.xml");
  EXPECT_EQ(key, "model");
}

}  // namespace
}  // namespace OrvelTest
