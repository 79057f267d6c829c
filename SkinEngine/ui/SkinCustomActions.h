#pragma once
// The action types every skin may name in an ACTION element: opening an address, a message box whose buttons
// run actions of the skin, and the file and folder choosers that write their answer into a string of the skin.
// Each action keeps copies of its texts and, while connected, borrows the objects its ids name. GUI thread only;
// the boxes and choosers are modal.
#include <string>

#include "SkinEngine/model/ISkinModel.h"
#include "SkinEngine/model/factory/ICustomAction.h"
#include "platform/runloop/CDocumentOpeners.h"

namespace Orvel::AppEngine {

class CSkinModelFactory;

class CBaseCustomActionFactory : public ICustomActionFactory {
 public:
  Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override;

 protected:
  Core::IMessageLog* GetMessageLog() const { return mLog; }

 private:
  Core::IMessageLog* mLog = nullptr;
};

class CBaseCustomAction : public ICustomAction {
 public:
  Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override;

 protected:
  Core::IMessageLog* GetMessageLog() const { return mLog; }
  // The object under id when it offers the interface; otherwise null, reported with kind as the expected word.
  void* Find(IAppModelConnect& model, const std::string& id, const char* interfaceId, const char* kind) const;

 private:
  Core::IMessageLog* mLog = nullptr;
};

class COpenURLAction : public CBaseCustomAction {
 public:
  explicit COpenURLAction(const char* url);
  bool Connect(IAppModelConnect& model) override;
  void Disconnect() override {}
  // Hands the address to the system's opener and returns at once; a failure to open it gives a message.
  void Execute() override;
  const std::string& GetUrl() const { return mUrl; }

 private:
  std::string mUrl;
  GUI::CDocumentOpeners mOpeners;
};

class CShowMessageBoxAction : public CBaseCustomAction {
 public:
  static constexpr int kMaxButtons = 4;

  explicit CShowMessageBoxAction(const Containers::IConstNamedAttributes& attributes);
  // False when a button's action is missing or is no action; a missing result parameter is only reported.
  bool Connect(IAppModelConnect& model) override;
  void Disconnect() override;
  // Shows the box; writes the answer into the result parameter (one gesture) and runs the pressed button's action.
  void Execute() override;

  int GetButtonsCount() const { return mButtonsCount; }
  int GetCloseButton() const { return mCloseButton; }
  int GetStyle() const { return mStyle; }
  double GetTimeout() const { return mTimeout; }

 private:
  std::string mTitle;
  std::string mMessage;
  std::string mButtons[kMaxButtons];
  std::string mButtonActionIds[kMaxButtons];
  std::string mResultParamId;
  int mButtonsCount = 0;
  int mCloseButton = -1;
  int mStyle = 0;
  double mTimeout = -1;
  DataModel::Objects::IConstAction* mActions[kMaxButtons] = {nullptr, nullptr, nullptr, nullptr};
  SkinObject::Param* mResultParam = nullptr;
};

class CLaunchFileOpenDialogAction : public CBaseCustomAction {
 public:
  CLaunchFileOpenDialogAction(const char* stringId, const char* fileTypes);
  bool Connect(IAppModelConnect& model) override;
  void Disconnect() override { mString = nullptr; }
  void Execute() override;
  const std::string& GetFileTypes() const { return mFileTypes; }

 private:
  std::string mStringId;
  std::string mFileTypes;
  SkinObject::String* mString = nullptr;
};

class CLaunchFolderSelectDialogAction : public CBaseCustomAction {
 public:
  explicit CLaunchFolderSelectDialogAction(const char* stringId);
  bool Connect(IAppModelConnect& model) override;
  void Disconnect() override { mString = nullptr; }
  void Execute() override;

 private:
  std::string mStringId;
  SkinObject::String* mString = nullptr;
};

class COpenURLActionFactory : public CBaseCustomActionFactory {
 public:
  ICustomAction* Create(const Containers::IConstNamedAttributes& attributes) const override;
};

class CShowMessageBoxActionFactory : public CBaseCustomActionFactory {
 public:
  ICustomAction* Create(const Containers::IConstNamedAttributes& attributes) const override;
};

class CLaunchFileOpenDialogActionFactory : public CBaseCustomActionFactory {
 public:
  ICustomAction* Create(const Containers::IConstNamedAttributes& attributes) const override;
};

class CLaunchFolderSelectDialogActionFactory : public CBaseCustomActionFactory {
 public:
  ICustomAction* Create(const Containers::IConstNamedAttributes& attributes) const override;
};

// "DisplayFileOpenDialog", "DisplayFolderSelectDialog", "DisplayMessageBox" and "OpenUrl", in that order, each
// factory handed to the model factory.
void RegisterSkinCustomActions(CSkinModelFactory& factory);

}  // namespace Orvel::AppEngine
