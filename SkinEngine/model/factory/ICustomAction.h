#pragma once
// Action types a skin names by "type" in its ACTION elements, registered by name in the model factory. A custom
// action reads its settings from the element, asks the application model for the objects it refers to, and runs
// when executed.
#include "core/attributes/INamedAttributes.h"
#include "core/log/IMessageLog.h"

namespace Orvel::Runtime {
class IDynamicObject;
}
namespace Orvel::System {
class IThreadInvoker;
class ITimerProvider;
}  // namespace Orvel::System

namespace Orvel::AppEngine {

// What a custom action sees of the model it is connected to. While a file is pre-parsed, GetObject only notes the
// id and answers null; at link time it answers the object or null.
class IAppModelConnect {
 public:
  virtual Runtime::IDynamicObject* GetObject(const char* id) = 0;
  virtual System::IThreadInvoker* GetThreadInvoker() = 0;
  virtual System::ITimerProvider* GetTimerProvider() = 0;
  virtual ~IAppModelConnect() = default;
};

class ICustomAction {
 public:
  // Where the action reports its own problems (may be null); returns the previous log.
  virtual Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) = 0;
  // Must accept null answers from the model.
  virtual bool Connect(IAppModelConnect& model) = 0;
  virtual void Disconnect() = 0;
  virtual void Execute() = 0;
  virtual ~ICustomAction() = default;
};

class ICustomActionFactory {
 public:
  virtual Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) = 0;
  // A new action for the element (the caller owns it), or null.
  virtual ICustomAction* Create(const Containers::IConstNamedAttributes& attributes) const = 0;
  virtual ~ICustomActionFactory() = default;
};

}  // namespace Orvel::AppEngine
