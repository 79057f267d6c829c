/*
 * Brings custom actions into both passes. In the pre-parse a temporary action is connected to a
 * model that turns each id it asks for into a request. In the creating pass a new action is
 * wrapped and, if its id was requested, added to the model, while its connection waits as a link
 * command that finds objects through the lookup dictionary. The wrapper then forwards runs and
 * disconnects to the action.
 */
#include "SkinEngine/model/factory/CustomActions.h"

#include <string>

#include "SkinEngine/model/CSkinModelExposure.h"
#include "SkinEngine/model/factory/CSkinModelFactory.h"

namespace Orvel::AppEngine {

Runtime::IDynamicObject* CPreProAppModel::GetObject(const char* id) {
  // Noting the request is the whole purpose; the null result means that an action's Connect must
  // cope with objects it cannot get.
  mFactory.GetExposure().Request(id);
  return nullptr;
}

System::IThreadInvoker* CPreProAppModel::GetThreadInvoker() {
  return mFactory.GetModel().GetThreadInvoker();
}

System::ITimerProvider* CPreProAppModel::GetTimerProvider() {
  return mFactory.GetModel().GetTimerProvider();
}

Runtime::IDynamicObject* CLinkAppModel::GetObject(const char* id) {
  return id != nullptr ? mFactory.GetLookupDictionary().Find(id) : nullptr;
}

System::IThreadInvoker* CLinkAppModel::GetThreadInvoker() {
  return mFactory.GetModel().GetThreadInvoker();
}

System::ITimerProvider* CLinkAppModel::GetTimerProvider() {
  return mFactory.GetModel().GetTimerProvider();
}

bool CCustomActionConnect::Execute() {
  CLinkAppModel model(mFactory);
  // The factory's log is lent for the connection only, and the previous one is put back whatever
  // the result.
  Core::IMessageLog* kept = mAction.SetMessageLog(mFactory.GetMessageLog());
  const bool result = mAction.Connect(model);
  mAction.SetMessageLog(kept);
  return result;
}

CCustomActionWrapper::CCustomActionWrapper(ICustomAction* action) : CAction(nullptr, 0), mAction(action) {
  SetCommand(&mCommand, 0);
}

CCustomActionWrapper::~CCustomActionWrapper() {
  // Members are destroyed before the base class, so the base must let go of mCommand first.
  SetCommand(nullptr, 0);
}

void CCustomActionWrapper::Disconnect() {
  if (mAction != nullptr) mAction->Disconnect();
}

void CCustomActionWrapper::RunAction() {
  if (mAction != nullptr) mAction->Execute();
}

bool CCustomActionFactoryEntry::PreParseCustomAction(const Containers::IConstNamedAttributes& attributes) {
  const ICustomActionFactory* factory = GetFactory();
  if (factory == nullptr || mOwner == nullptr) return false;
  std::unique_ptr<ICustomAction> action(factory->Create(attributes));
  if (action == nullptr) return false;
  CPreProAppModel model(*mOwner);
  // Every lookup returns null in this pass, so complaints about missing objects would mean
  // nothing; the log is off and the result of Connect is ignored.
  Core::IMessageLog* kept = action->SetMessageLog(nullptr);
  action->Connect(model);
  action->Disconnect();
  action->SetMessageLog(kept);
  return true;
}

bool CCustomActionFactoryEntry::CreateCustomAction(const Containers::IConstNamedAttributes& attributes) {
  const ICustomActionFactory* factory = GetFactory();
  if (factory == nullptr || mOwner == nullptr) return false;
  ICustomAction* action = factory->Create(attributes);
  if (action == nullptr) return false;
  auto wrapper = std::make_unique<CCustomActionWrapper>(action);
  const char* id = attributes.GetValue("id");
  if (id == nullptr || *id == '\0') {
    if (Core::IMessageLog* log = mOwner->GetMessageLog()) {
      const std::string text = std::string("Cannot create action of type ") + GetName() + ": id field is empty.";
      log->AddMessage(Core::kMessageError, text.c_str(), 0);
    }
    return false;
  }
  const int flags = mOwner->GetExposure().GetNameRequestFlags(id);
  if (flags == 0) return true;
  mOwner->AddLinkCommand(new CCustomActionConnect(*mOwner, *action));
  // Kept because release() below empties the smart pointer, while the setup calls still need the
  // wrapper.
  CCustomActionWrapper* added = wrapper.get();
  // Added before its enable companion, which the model then destroys first: the companion follows the wrapper.
  mOwner->GetModel().AddAction(id, static_cast<DataModel::Objects::IConstActionWrapper*>(wrapper.release()), flags, 1);
  mOwner->SetupEnableParam(*added, attributes, nullptr);
  mOwner->ReadNameAndComment(added->GetInfo(), attributes, nullptr);
  return true;
}

}  // namespace Orvel::AppEngine
