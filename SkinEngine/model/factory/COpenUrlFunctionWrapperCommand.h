#pragma once
// The command of an "OpenUrl" function action: hands the text of the string it is bound to to the system's
// document opener, which opens only web and mail addresses and files of the plug-in's data folder.
#include "core/commands/ICommand.h"
#include "datamodel/controls/IUpdate.h"
#include "datamodel/links/IDisconnectAndPause.h"
#include "datamodel/objects/CCaptureString.h"

namespace Orvel::AppEngine {

class COpenUrlFunctionWrapperCommand : public virtual Core::ICommand,
                                       public virtual Core::IDisconnect,
                                       public virtual Core::TIConnect<DataModel::Objects::IConstCaptureString> {
 public:
  COpenUrlFunctionWrapperCommand() = default;
  COpenUrlFunctionWrapperCommand(const COpenUrlFunctionWrapperCommand&) = delete;
  COpenUrlFunctionWrapperCommand& operator=(const COpenUrlFunctionWrapperCommand&) = delete;

  // Nothing happens while no string is bound; the opener's answer is not looked at.
  void Execute() override;
  // Replaces the bound string (borrowed).
  void Connect(DataModel::Objects::IConstCaptureString& url) override { mUrl = &url; }
  void Disconnect() override { mUrl = nullptr; }

 private:
  const DataModel::Objects::IConstCaptureString* mUrl = nullptr;
};

}  // namespace Orvel::AppEngine
