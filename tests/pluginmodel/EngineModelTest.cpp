/*
 * Checks that a plug-in model given to an engine is connected with it, travels in its saved state
 * and is let go again. The model's objects are used on the model's own thread, so the two level
 * helpers go through its invoker. The order counts: the model is set before the adapters are
 * connected, and the engine is disconnected before it is destroyed.
 */
#include <memory>
#include <string>

#include "core/xml/CXmlDataObject.h"
#include "filters/dual/CDualTovraEQ.h"
#include "plugin/engine/CAudioPluginInternals.h"
#include "plugin/model/CAudioPluginModel.h"
#include "tests/engine/EngineFixtures.h"
#include "tests/pluginmodel/PluginModelFixture.h"

namespace OrvelTest {
namespace {

using Orvel::Audio::Plugin::CAudioPluginModel;

class CSettingsWithData : public EngineTest::CFakeStaticSettings {
 public:
  explicit CSettingsWithData(const Orvel::Audio::Plugin::IAudioPluginDataPath* paths) : mPaths(paths) {}
  const Orvel::Audio::Plugin::IAudioPluginDataPath* GetDataPath() const override { return mPaths; }

 private:
  const Orvel::Audio::Plugin::IAudioPluginDataPath* mPaths;
};

using EngineModel = PluginModelFolder;

void SetLevel(Orvel::AppEngine::ISkinModel* model, double value) {
  // The lambda captures by reference, so it has to finish before RunOn returns.
  RunOn(*model->GetThreadInvoker(),
        [&] { Find<Orvel::AppEngine::SkinObject::Param>(*model, "level")->SetValue(value); });
}
double GetLevel(Orvel::AppEngine::ISkinModel* model) {
  // No level set here is negative, so -1 would show that the read did not happen.
  double value = -1;
  RunOn(*model->GetThreadInvoker(),
        [&] { value = Find<Orvel::AppEngine::SkinObject::Param>(*model, "level")->GetValue(); });
  return value;
}

// The Dual engine owning a plug-in model, connected and torn down the way the host binding does it.
TEST_F(EngineModel, TheDualEngineCarriesItsModelInItsState) {
  Write("model.model",
        "<FORMULA_PARAM id=\"twice\" formula=\"dsp.input1*2\"/><PARAM id=\"level\" max=\"10\" persistent=\"true\"/>",
        " id=\"eq\"");
  CSettingsWithData settings(&dataPath);
  Orvel::Audio::Plugin::PluginDefinition definition;
  definition.filter = new PluginsFilters::CDualTovraEQ();
  auto engine = std::make_unique<Orvel::Audio::Plugin::CAudioPluginInternals>(definition, &settings);
  auto* model = new CAudioPluginModel();
  // The test does not delete the model; its pointer is used no more once the engine is reset.
  engine->SetModel(model);
  auto params = std::make_unique<EngineTest::CRawParams>(engine->GetInputParamsInfos());
  engine->ConnectAdapters(params.get(), nullptr, nullptr, nullptr);

  EXPECT_EQ(engine->GetConnections().GetPluginModel(), model);
  ASSERT_NE(model->GetModel(), nullptr);
  // The formula names dsp.input1, which brings that engine object into the model.
  EXPECT_NE(model->GetModel()->GetObjects().Find("dsp.input1"), nullptr);
  SetLevel(model->GetModel(), 4);
  Orvel::Serialization::CXmlDataObject state("Preset", 0);
  EXPECT_TRUE(engine->SerializeState(state));
  char* text = nullptr;
  // The text comes back in an array that the caller has to delete.
  ASSERT_TRUE(state.SaveToString(text));
  const std::string saved = text;
  delete[] text;
  // The element takes its name from the model's id, "eq".
  EXPECT_NE(saved.find("<eq"), std::string::npos) << saved;
  // Loading the state brings the model's value back and leaves the model enabled.
  SetLevel(model->GetModel(), 1);
  // The level was saved as 4 and then set to 1, so reading 4 afterwards proves that it came from
  // the state.
  EXPECT_TRUE(engine->DeSerializeState(state));
  EXPECT_EQ(GetLevel(model->GetModel()), 4);
  EXPECT_TRUE(model->IsEnabled());

  engine->Disconnect();
  // The model itself is still there after the disconnect, but has dropped its inner model.
  EXPECT_EQ(model->GetModel(), nullptr);
  engine.reset();
  EXPECT_EQ(Orvel::Audio::Plugin::CModelThreadHandle::PeekInstance(), nullptr);
}

}  // namespace
}  // namespace OrvelTest
