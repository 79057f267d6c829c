// The action elements: custom action types (ACTION) and the built-in "OpenUrl" function (FUNCTION_INVOKE_ACTION).
#include <cstring>
#include <string>

#include "SkinEngine/model/CSkinModelExposure.h"
#include "SkinEngine/model/TConnectCommand.h"
#include "SkinEngine/model/factory/COpenUrlFunctionWrapperCommand.h"
#include "SkinEngine/model/factory/CSkinModelFactory.h"
#include "SkinEngine/model/factory/FactoryText.h"
#include "core/attributes/NamedAttributesUtils.h"
#include "core/files/SystemUtils.h"
#include "datamodel/actions/CAction.h"

namespace Orvel::AppEngine {

using FactoryText::NonNull;

void COpenUrlFunctionWrapperCommand::Execute() {
  // Without a connected text there is nothing to open, so the command does nothing.
  if (mUrl == nullptr) return;
  const char* text = mUrl->GetValue();
  // An opener that was never set leaves an empty std::function, which tests false and must not be
  // called; the text then goes to the system's opener.
  if (mOpener)
    mOpener(text);
  else
    System::SystemUtils::OpenDocumentNoWait(text);
}

bool CSkinModelFactory::PreParseAction(const Attributes& attributes) {
  const char* type = attributes.GetValue("type");
  CCustomActionFactoryEntry* entry = FindCustomActionFactory(type);
  if (entry == nullptr) {
    LogFor(Core::kMessageError, type, ": unkown action type");
    return false;
  }
  // Once the type is found the answer is true, whatever the entry makes of the attributes.
  entry->PreParseCustomAction(attributes);
  return true;
}

bool CSkinModelFactory::CreateAction(const Attributes& attributes) {
  const char* type = attributes.GetValue("type");
  CCustomActionFactoryEntry* entry = FindCustomActionFactory(type);
  if (entry == nullptr) {
    LogFor(Core::kMessageError, type, ": unkown action type");
    return false;
  }
  // The entry reports its own problems.
  entry->CreateCustomAction(attributes);
  return true;
}

bool CSkinModelFactory::CreateFunctionInvokeAction(const Attributes& attributes) {
  const char* id = attributes.GetValue("id");
  if (id == nullptr || *id == '\0') {
    Log(Core::kMessageError, "Cannot create action, id field is empty.");
    return false;
  }
  // An action nobody requested counts as success and is skipped before its function and arguments
  // are checked, so mistakes in an unrequested action are not reported.
  if (!mExposure->IsRequested(id)) return true;
  const char* function = attributes.GetValue("function");
  if (function == nullptr || *function == '\0') {
    Log(Core::kMessageError, "Cannot create action, 'function' field is empty.");
    return false;
  }
  if (std::strcmp(function, "OpenUrl") != 0) {
    LogFor(Core::kMessageError, function, ": unkown function");
    return false;
  }
  const char* url = attributes.GetValue("arg_url");
  if (url == nullptr) {
    Log(Core::kMessageError, "Cannot create action, 'arg_url' field is empty.");
    return false;
  }
  auto* command = new COpenUrlFunctionWrapperCommand(mUrlOpener);
  mModel->AddDisconnectable(command, 0);
  const std::size_t length = std::strlen(url);
  // A text in single quotes is a literal, anything else is the id of a string object. 'abc' in
  // quotes has length 5 and yields the 3 characters abc; two quotes alone yield an empty text,
  // while a single quote character fails the length test and is taken as an id.
  if (length >= 2 && url[0] == '\'' && url[length - 1] == '\'') {
    auto* literal = new DataModel::Objects::CConstCaptureString(std::string(url + 1, length - 2).c_str());
    // The command only refers to the literal, so the model has to own it.
    mModel->AddOwned(new CoreUtilities::TDestroyAdapter<DataModel::Objects::CConstCaptureString>(literal));
    command->Connect(*literal);
  } else {
    using Member = void (COpenUrlFunctionWrapperCommand::*)(SkinObject::ConstString&);
    // The string object may stand later in the file than this action, so the id is resolved when
    // the queued link commands run.
    AddLinkCommand(new TConnectByRefCommand<COpenUrlFunctionWrapperCommand, SkinObject::ConstString, Member>(
        mLookup, command, &COpenUrlFunctionWrapperCommand::Connect, url));
  }
  // The action owns the command; the model only disconnects it.
  auto* action = new DataModel::Objects::CAction(command, 1);
  mModel->AddAction(id, static_cast<DataModel::Objects::IConstAction*>(action), 1);
  return true;
}

}  // namespace Orvel::AppEngine
