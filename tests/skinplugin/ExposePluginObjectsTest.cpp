#include <algorithm>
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
#include "tests/datamodel/EventCounter.h"
#include "tests/proxies/ProxyFakes.h"
#include "tests/proxies/TimerProxyFakes.h"
#include "tests/timed/TimedFakes.h"

namespace Orvel::AppEngine {
namespace {

using DataModel::Objects::CCaptureParam;

template <class I>
class CFakeVector : public virtual Containers::IVector<I> {
 public:
  int GetCount() const override { return static_cast<int>(items.size()); }
  const I& Get(int index) const override { return *items.at(index); }
  I& Get(int index) override { return *items.at(index); }
  std::vector<I*> items;
};

// Two inputs (the second a trigger), one output, one output curve; every other entry absent.
class CFakeConnections : public Audio::Plugin::IPluginGUIConnections {
 public:
  CFakeConnections() {
    for (CCaptureParam* param : {&input0, &input1, &output0}) param->GetInfo().SetMax(10);
    input1.GetInfo().SetType(3);
    inputs.items = {&input0, &input1};
    outputs.items = {&output0};
    curve.SetValue(OrvelTest::CCountedLine(1));
    curves.items = {&curve};
  }
  const Audio::DSP::IConstFilterProductInfo* GetProductInfo() const override { return nullptr; }
  const Audio::Plugin::IPackageInfo* GetPackageInfo() const override { return nullptr; }
  const Audio::DSP::IProcessInfo* GetProcessInfo() const override { return nullptr; }
  Core::TIValue<int>* GetInputsCount() const override { return nullptr; }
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
  Audio::Plugin::IMIDIController* GetMIDIController() const override { return nullptr; }
  Audio::Plugin::IAudioPluginDefaultSettings* GetDefaultSettings() const override { return nullptr; }
  Core::TIValue<bool>* GetMIDIInputDefault() const override { return nullptr; }
  Core::TIValue<bool>* GetMIDIOutputDefault() const override { return nullptr; }
  Audio::Plugin::IPresetsManager* GetPresetsManager() const override { return nullptr; }
  const Audio::Plugin::IAudioPluginDataPath* GetDataPath() const override { return nullptr; }
  Core::TIValue<double>* GetSampleRate() const override { return nullptr; }
  Core::TIValue<double>* GetMaxBlockSize() const override { return nullptr; }
  Audio::Plugin::CPluginFlags GetFlags() const override { return {}; }

  CCaptureParam input0, input1, output0;
  OrvelTest::CCurveSource curve;
  mutable CFakeVector<DataModel::TICaptureObject<double, DataModel::Objects::IConstParamInfo>> inputs;
  mutable CFakeVector<DataModel::TIConstCaptureObject<double, DataModel::Objects::IConstParamInfo>> outputs;
  mutable CFakeVector<
      DataModel::TIConstCaptureObjectFactory<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>>
      curves;
};

class CCounting : public Core::ICommand {
 public:
  void Execute() override { ++count; }
  int count = 0;
};

class ExposePlugin : public ::testing::Test {
 protected:
  void Expose(CSkinModelExposure* exposure) {
    ExposePluginObjects(engine, model, exposure, &inputChange, &editChange, nullptr, nullptr);
  }
  // The names registered, description companions (".info", ".x_info", ".default", ...) left out.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    std::unique_ptr<Containers::IConstValueIterator<const char*>> walk(model.GetObjects().GetIdIterator());
    for (walk->First(); !walk->IsDone(); walk->Next()) {
      const std::string name = walk->Current();
      if (name.find("info") == std::string::npos && name.rfind(".default") == std::string::npos) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  template <class I>
  I* Find(const char* id) {
    return FindSkinModelObject<I>(&model.GetObjects(), id, false);
  }

  OrvelTest::CFakeClock clock;
  OrvelTest::CTickingTimerProvider timer{clock};
  CFakeConnections engine;
  CCounting inputChange, editChange;
  CSkinModel model{&timer, nullptr, nullptr};
};

TEST_F(ExposePlugin, WithoutRegistryEveryNameTheEngineHasIsRegistered) {
  Expose(nullptr);
  EXPECT_EQ(Names(), (std::vector<std::string>{"dsp.input0", "dsp.input0.paused", "dsp.input1", "dsp.input1.paused",
                                               "dsp.output0", "dsp.output0.paused", "dsp.output_curve0",
                                               "dsp.output_curve0.paused"}));
  EXPECT_NE(Find<SkinObject::ConstCurve>("dsp.output_curve0"), nullptr);
  EXPECT_EQ(Find<SkinObject::ConstParam>("dsp.input2"), nullptr);
}

TEST_F(ExposePlugin, OnlyRequestedNamesAreBuilt) {
  CSkinModelExposure exposure;
  exposure.Request("dsp.input1.paused");
  exposure.Request("dsp.output_curve0");
  exposure.Request("dsp.output7");
  Expose(&exposure);
  EXPECT_EQ(Names(), (std::vector<std::string>{"dsp.input1.paused", "dsp.output_curve0"}));
  // The switch works on the unnamed proxy behind it.
  auto* paused = Find<SkinObject::Param>("dsp.input1.paused");
  ASSERT_NE(paused, nullptr);
  EXPECT_STREQ(paused->GetInfo().GetName(), "dsp.input1.paused");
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
  EXPECT_DOUBLE_EQ(paused->GetValue(), 1);
  engine.output0.SetValue(0.5);
  timer.Tick();
  EXPECT_DOUBLE_EQ(output->GetValue(), 0);
  paused->SetValue(0);
  timer.Tick();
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
  EXPECT_EQ(inputChange.count, 2);
  EXPECT_EQ(editChange.count, 1);
}

}  // namespace
}  // namespace Orvel::AppEngine
