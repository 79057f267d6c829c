/*
 * Checks what a plug-in model file can see when it is loaded: variables describing the plug-in,
 * engine objects, and objects exposed by a shared and a global model. The variable tests fill a
 * plain attribute set and need no thread. The loading tests create, load and destroy their models
 * on a message loop thread, then look up which ids the model holds. An outside object joins the
 * model when the file names it.
 */
#include <memory>
#include <string>

#include "SkinEngine/model/CSkinModel.h"
#include "SkinEngine/plugin/LoadPluginModel.h"
#include "core/attributes/CNamedAttributes.h"
#include "core/log/CMemMessageLog.h"
#include "core/loop/CMessageLoop.h"
#include "dsp/info/CFilterProductInfo.h"
#include "tests/pluginmodel/PluginModelFixture.h"

namespace OrvelTest {
namespace {

using Orvel::AppEngine::CSkinModel;
using Orvel::AppEngine::DefinePluginVariables;
using Orvel::AppEngine::LoadPluginModel;
using Orvel::Containers::CNamedAttributes;

using PluginVariables = PluginModelFolder;

TEST_F(PluginVariables, EveryCountWithoutDescriptionNoAudioCounts) {
  CNamedAttributes variables;
  DefinePluginVariables(connections, variables);
  // Without a filter description the audio counts are left undefined rather than set to "0"; the
  // same goes for the name without product information.
  EXPECT_EQ(variables.GetValue("PLUGIN_AUDIO_INPUTS_COUNT"), nullptr);
  EXPECT_EQ(variables.GetValue("PLUGIN_AUDIO_OUTPUTS_COUNT"), nullptr);
  EXPECT_EQ(variables.GetValue("PLUGIN_NAME"), nullptr);
  const struct {
    const char* name;
    const char* value;
  } counts[] = {
      {"PLUGIN_INPUT_PARAMS_COUNT", "2"},
      {"PLUGIN_INPUT_CURVES_COUNT", "0"},
      {"PLUGIN_INPUT_SURFACES_COUNT", "0"},
      {"PLUGIN_INPUT_CUSTOM_PROPERTIES_COUNT", "0"},
      {"PLUGIN_OUTPUT_PARAMS_COUNT", "0"},
      {"PLUGIN_PRIVATE_OUTPUT_PARAMS_COUNT", "0"},
      {"PLUGIN_OUTPUT_CURVES_COUNT", "0"},
      {"PLUGIN_OUTPUT_SURFACES_COUNT", "0"},
      {"PLUGIN_OUTPUT_CUSTOM_PROPERTIES_COUNT", "0"},
  };
  for (const auto& row : counts) {
    ASSERT_NE(variables.GetValue(row.name), nullptr) << row.name;
    EXPECT_STREQ(variables.GetValue(row.name), row.value) << row.name;
  }
  EXPECT_NE(variables.GetValue("PLUGIN_DATA_PATH"), nullptr);
  EXPECT_EQ(std::string(variables.GetValue("PLUGIN_USER_DOCUMENTS_PATH")), folder + "/user");
  // Nine counts and two paths make 11, so an extra variable fails the test too.
  EXPECT_EQ(variables.GetCount(), 11);
}

TEST_F(PluginVariables, ProductTextsFromTheProductInformation) {
  Orvel::Audio::DSP::CFilterProductInfo product("Corvane Audio", "Tovra EQ", "1.2", "(c) 2026", "", 0);
  // The connections keep a pointer to this local, so it has to live through the call below.
  connections.productInfo = &product;
  CNamedAttributes variables;
  // The old value shows that defining the variables replaces one that is already set.
  variables.SetValue("PLUGIN_NAME", "old");
  DefinePluginVariables(connections, variables);
  EXPECT_STREQ(variables.GetValue("PLUGIN_NAME"), "Tovra EQ");
  EXPECT_STREQ(variables.GetValue("PLUGIN_VERSION"), "1.2");
  EXPECT_STREQ(variables.GetValue("PLUGIN_COPYRIGHT"), "(c) 2026");
  EXPECT_STREQ(variables.GetValue("PLUGIN_MANUFACTURER"), "Corvane Audio");
}

// Models on a model thread of their own, as the plug-in model has them.
class LoadPlugin : public PluginModelFolder {
 protected:
  // The models end on the loop's thread, where they were made. The main model goes first because
  // it may hold objects that come from the shared and global ones.
  ~LoadPlugin() override {
    RunOn(loop, [this] {
      model.reset();
      shared.reset();
      global.reset();
    });
  }

  std::unique_ptr<CSkinModel> Make() { return std::make_unique<CSkinModel>(loop.GetTimerSerializer(), &loop, nullptr); }

  // Replaces the model of an earlier call, on the loop's thread. The model stays in place when
  // loading fails, so a test can look at what a failed load left behind.
  bool Load(const std::string& path, CSkinModel* sharedModel = nullptr, CSkinModel* globalModel = nullptr) {
    bool result = false;
    RunOn(loop, [&] {
      model = Make();
      result = LoadPluginModel(path.c_str(), *model, connections, &log, nullptr, nullptr, sharedModel, globalModel);
    });
    return result;
  }

  // Reads from the test thread, after the RunOn that loaded the model has returned.
  bool Has(const char* id) { return model->GetObjects().Find(id) != nullptr; }

  // Declared before the models, so the thread is still there while the destructor body resets them
  // on it.
  Orvel::System::CMessageLoopThread loop;
  Orvel::CoreUtilities::CMemMessageLog log;
  std::unique_ptr<CSkinModel> model, shared, global;
};

TEST_F(LoadPlugin, EngineObjectsOnlyAfterASuccessfulPreParse) {
  const struct {
    const char* text;
    bool loads;
  } rows[] = {
      {"<MODEL><FORMULA_PARAM id=\"twice\" formula=\"dsp.input0*2\"/></MODEL>", true},
      {"<MODEL><FORMULA_PARAM id=\"twice\" formula=\"dsp.input0*2\"", false},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(Load(Write("model.model", row.text, "", true)), row.loads) << row.text;
    EXPECT_EQ(Has("dsp.input0"), row.loads) << row.text;
    // Only what the file names.
    EXPECT_FALSE(Has("dsp.input1"));
  }
}

// Objects of the shared model appear under its id, as in shared.x, while those of the global
// model, which has no id, keep their plain name y. The formula names x and y but not z, so z stays
// out although it is exposed.
TEST_F(LoadPlugin, SharedAndGlobalExposedObjectsVisibleWhenNamed) {
  const std::string sharedFile =
      Write("shared.model", "<PARAM id=\"x\" exposed=\"true\"/><PARAM id=\"z\" exposed=\"true\"/>", " id=\"shared\"");
  const std::string globalFile = Write("global.model", "<PARAM id=\"y\" exposed=\"true\"/>");
  // Both models must be loaded before the main one, whose formula refers to their objects.
  RunOn(loop, [&] {
    shared = Make();
    global = Make();
    Orvel::AppEngine::LoadPluginModel(sharedFile.c_str(), *shared, connections, &log, nullptr, nullptr, nullptr,
                                      nullptr);
    Orvel::AppEngine::LoadPluginModel(globalFile.c_str(), *global, connections, &log, nullptr, nullptr, nullptr,
                                      nullptr);
  });
  EXPECT_TRUE(
      Load(Write("model.model", "<FORMULA_PARAM id=\"sum\" formula=\"shared.x+y\"/>"), shared.get(), global.get()));
  EXPECT_TRUE(Has("shared.x"));
  EXPECT_TRUE(Has("y"));
  EXPECT_FALSE(Has("shared.z"));
  EXPECT_TRUE(Has("sum"));
  // The log is common to the three loads, so an error in one of the first two fails here as well.
  EXPECT_EQ(log.GetMessageCount(Orvel::Core::kMessageError), 0);
}

}  // namespace
}  // namespace OrvelTest
