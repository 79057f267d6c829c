#pragma once
// A plug-in model on a thread of its own, as the plug-in runs its models, for editors that show its objects.
// Include it before Xlib (whose macros clash with the skin model's names).
#include <memory>

#include "SkinEngine/model/CSkinModel.h"
#include "core/events/CEventProvider.h"
#include "core/loop/CMessageLoop.h"
#include "datamodel/objects/CCaptureParam.h"
#include "plugin/model/IAudioPluginModel.h"
#include "tests/pluginmodel/PluginModelSupport.h"

namespace OrvelTest {

// The plug-in model "pm", exposing "gain" (0 to 10); no shared or global model.
class CThreadedPluginModel : public Orvel::Audio::Plugin::IAudioPluginModel {
 public:
  CThreadedPluginModel() {
    RunOn(thread, [this] {
      model = std::make_unique<Orvel::AppEngine::CSkinModel>(nullptr, &thread, nullptr);
      model->SetName("pm");
      gain = new Orvel::DataModel::Objects::CCaptureParam;
      gain->GetInfo().SetMax(10);
      model->AddParam("gain", gain, 7, 1);
      model->Expose("gain");
      model->SetEnabled(true);
    });
  }
  ~CThreadedPluginModel() override {
    RunOn(thread, [this] { model.reset(); });
  }
  bool IsEnabled() const override { return true; }
  Orvel::Core::IEventProvider* GetEnableChangedEvent() override { return &enableChanged; }
  void SetEnabled(bool) override {}
  const Orvel::AppEngine::ISkinModel* GetModel() const override { return model.get(); }
  Orvel::AppEngine::ISkinModel* GetModel() override { return model.get(); }
  const Orvel::AppEngine::ISkinModel* GetSharedModel() const override { return nullptr; }
  Orvel::AppEngine::ISkinModel* GetSharedModel() override { return nullptr; }
  const Orvel::AppEngine::ISkinModel* GetGlobalModel() const override { return nullptr; }
  Orvel::AppEngine::ISkinModel* GetGlobalModel() override { return nullptr; }
  Orvel::Core::IEventProvider& GetPersistentValuesChangedEvent() override { return persistentChanged; }
  Orvel::Core::IEventProvider& GetFlaggedPersistentValuesChangedEvent() override { return flaggedChanged; }

  Orvel::System::CMessageLoopThread thread;
  std::unique_ptr<Orvel::AppEngine::CSkinModel> model;
  Orvel::DataModel::Objects::CCaptureParam* gain = nullptr;
  Orvel::Core::CEventProvider enableChanged, persistentChanged, flaggedChanged;
};

}  // namespace OrvelTest
