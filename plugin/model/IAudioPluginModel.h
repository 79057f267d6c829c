#pragma once
// The plug-in's own model and the shared and global models it sees, as the editor reaches them.
#include "core/loop/IEnable.h"

namespace Orvel::AppEngine {
class ISkinModel;
}

namespace Orvel::Audio::Plugin {

class IAudioPluginModel : public virtual Core::IEnable {
 public:
  // Each null when absent. The pointers are read without a lock: use the models on the model thread, or while
  // no load or unload can run.
  virtual const AppEngine::ISkinModel* GetModel() const = 0;
  virtual AppEngine::ISkinModel* GetModel() = 0;
  virtual const AppEngine::ISkinModel* GetSharedModel() const = 0;
  virtual AppEngine::ISkinModel* GetSharedModel() = 0;
  virtual const AppEngine::ISkinModel* GetGlobalModel() const = 0;
  virtual AppEngine::ISkinModel* GetGlobalModel() = 0;
  // Any persistent value of the plug-in or shared model changed; the second only for reported ones. They fire on
  // the thread the change happened on.
  virtual Core::IEventProvider& GetPersistentValuesChangedEvent() = 0;
  virtual Core::IEventProvider& GetFlaggedPersistentValuesChangedEvent() = 0;
  ~IAudioPluginModel() override = default;
};

}  // namespace Orvel::Audio::Plugin
