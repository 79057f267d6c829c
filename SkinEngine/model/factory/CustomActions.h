#pragma once
// How a custom action reaches the model it belongs to: through an application model that, while the file is
// pre-parsed, only requests the ids it is asked for, and at link time looks them up; the deferred command that
// connects the action at link time; and the wrapper that makes the action an ordinary model action.
#include <memory>

#include "SkinEngine/model/factory/ICustomAction.h"
#include "core/commands/TCommand.h"
#include "datamodel/actions/CAction.h"

namespace Orvel::AppEngine {

class CSkinModelFactory;

// Requests every id asked for and answers null. Made on the stack for one pre-parse step.
class CPreProAppModel : public virtual IAppModelConnect {
 public:
  explicit CPreProAppModel(CSkinModelFactory& factory) : mFactory(factory) {}
  Runtime::IDynamicObject* GetObject(const char* id) override;
  System::IThreadInvoker* GetThreadInvoker() override;
  System::ITimerProvider* GetTimerProvider() override;

 private:
  CSkinModelFactory& mFactory;
};

// Answers the object the factory's lookup dictionary holds under the id, or null. Made on the stack for one
// link step.
class CLinkAppModel : public virtual IAppModelConnect {
 public:
  explicit CLinkAppModel(CSkinModelFactory& factory) : mFactory(factory) {}
  Runtime::IDynamicObject* GetObject(const char* id) override;
  System::IThreadInvoker* GetThreadInvoker() override;
  System::ITimerProvider* GetTimerProvider() override;

 private:
  CSkinModelFactory& mFactory;
};

// Connects a custom action at link time, the action reporting to the factory's log meanwhile. Borrows both.
class CCustomActionConnect : public virtual Core::TIReturnCommand<bool> {
 public:
  CCustomActionConnect(CSkinModelFactory& factory, ICustomAction& action) : mFactory(factory), mAction(action) {}
  // The action's own answer.
  bool Execute() override;

 private:
  CSkinModelFactory& mFactory;
  ICustomAction& mAction;
};

// A custom action as a model action: executing the enabled wrapper runs the action. Owns the action.
class CCustomActionWrapper : public Orvel::DataModel::Objects::CAction {
 public:
  explicit CCustomActionWrapper(ICustomAction* action);
  ~CCustomActionWrapper() override;
  CCustomActionWrapper(const CCustomActionWrapper&) = delete;
  CCustomActionWrapper& operator=(const CCustomActionWrapper&) = delete;

  // Disconnects the custom action; the wrapper keeps its command, so executing still reaches the action.
  void Disconnect() override;
  ICustomAction* GetCustomAction() const { return mAction.get(); }

 private:
  void RunAction();

  std::unique_ptr<ICustomAction> mAction;
  Core::TCommand<CCustomActionWrapper> mCommand{this, &CCustomActionWrapper::RunAction};
};

}  // namespace Orvel::AppEngine
