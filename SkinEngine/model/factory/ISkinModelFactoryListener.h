#pragma once
// What the owner of a model factory may be told while a model is built. Optional: without one, element scripts
// are ignored and nobody hears that the model is ready.
#include "core/commands/ICommand.h"

namespace Orvel::AppEngine {

class ISkinModel;

class ISkinModelFactoryListener {
 public:
  // A new command running the script text for the object's value changes, or null.
  virtual Core::ICommand* CreateScriptCommand(const char* id, const char* script) = 0;
  virtual void OnModelReady(ISkinModel& model) = 0;
  virtual ~ISkinModelFactoryListener() = default;
};

}  // namespace Orvel::AppEngine
