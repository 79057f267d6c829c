#pragma once
// The command of an "OpenUrl" function action: hands the text of the string it is bound to to the document
// opener it was given (the GUI's, which never waits, reaps the opener and reports a text it refuses), else to the
// system's without waiting. Only web and mail addresses and files of the plug-in's data folder are opened.
#include <functional>
#include <utility>

#include "core/commands/ICommand.h"
#include "datamodel/controls/IUpdate.h"
#include "datamodel/links/IDisconnectAndPause.h"
#include "datamodel/objects/CCaptureString.h"

namespace Orvel::AppEngine {

class COpenUrlFunctionWrapperCommand : public virtual Core::ICommand,
                                       public virtual Core::IDisconnect,
                                       public virtual Core::TIConnect<DataModel::Objects::IConstCaptureString> {
 public:
  using Opener = std::function<void(const char* text)>;
  explicit COpenUrlFunctionWrapperCommand(Opener opener = nullptr) : mOpener(std::move(opener)) {}
  COpenUrlFunctionWrapperCommand(const COpenUrlFunctionWrapperCommand&) = delete;
  COpenUrlFunctionWrapperCommand& operator=(const COpenUrlFunctionWrapperCommand&) = delete;

  // Nothing happens while no string is bound; returns at once.
  void Execute() override;
  // Replaces the bound string (borrowed).
  void Connect(DataModel::Objects::IConstCaptureString& url) override { mUrl = &url; }
  void Disconnect() override { mUrl = nullptr; }

 private:
  const DataModel::Objects::IConstCaptureString* mUrl = nullptr;
  Opener mOpener;
};

}  // namespace Orvel::AppEngine
