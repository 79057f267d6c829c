/*
 * Runs the commands a skin can name: opening a URL, showing a message box, and choosing a file or
 * a folder. RegisterSkinCustomActions puts one factory per command name into the model factory; a
 * factory's Create turns the element's attributes into an action and hands it the factory's
 * message log. Connect then looks up the ids kept by the action and stores the pointers found,
 * logging the ids that fail, so the log has to be set before it. Execute does the work with those
 * pointers, and a null pointer means that the optional target is left out.
 */
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "SkinEngine/model/IDynamicObject.h"
#include "SkinEngine/model/InterfaceIds.h"
#include "SkinEngine/model/factory/CSkinModelFactory.h"
#include "SkinEngine/ui/SkinCustomActions.h"
#include "core/attributes/NamedAttributesUtils.h"
#include "core/files/SystemUtils.h"
#include "datamodel/actions/IAction.h"
#include "gui/dialogs/CFileDialog.h"
#include "gui/dialogs/CFolderSelectDialog.h"
#include "gui/dialogs/CMessageBox.h"

namespace Orvel::AppEngine {

namespace SkinActions {

// An absent attribute and an empty one give the same empty string, so callers test with empty()
// and never handle null.
std::string Text(const Containers::IConstNamedAttributes& attributes, const char* name) {
  const char* value = attributes.GetValue(name);
  return value != nullptr ? value : std::string();
}

// Unknown words give no style at all rather than an unset one.
int ReadStyle(const char* text) {
  // The words must match exactly, case included: "error" gives 2, while "Error" falls through to
  // 0.
  if (text == nullptr) return 0;
  if (std::strcmp(text, "info") == 0) return 1;
  if (std::strcmp(text, "error") == 0) return 2;
  if (std::strcmp(text, "warning") == 0) return 3;
  return 0;
}

// -1 (none) when absent or not a finite number.
double ReadTimeout(const Containers::IConstNamedAttributes& attributes) {
  // Negative numbers pass through unchanged; BoxTimeout later turns them into 0.
  if (attributes.GetValue("timeout") == nullptr) return -1;
  const double value = Containers::NamedAttributesUtils::GetDouble(attributes, "timeout", -1);
  return std::isfinite(value) ? value : -1;
}

// Whole seconds for the box; 0 (none) below one second.
std::int32_t BoxTimeout(double seconds) {
  // Written as a negated comparison so that NaN, for which every comparison is false, also ends
  // here.
  if (!(seconds >= 1)) return 0;
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  // The clamp comes before the cast because converting a double outside the integer's range is
  // undefined. The fraction is dropped: 2.9 gives 2, and 3e9 gives 2147483647.
  return static_cast<std::int32_t>(seconds < kMax ? seconds : kMax);
}

// Turns the name of a button into its index, so "button2" gives 2. Absent or other text gives -1,
// which Execute takes as no button.
int ReadCloseButton(const char* text) {
  if (text == nullptr) return -1;
  const char* names[] = {"button0", "button1", "button2", "button3"};
  // The table holds four names, so kMaxButtons must not grow past four without adding to it.
  for (int i = 0; i < CShowMessageBoxAction::kMaxButtons; ++i)
    if (std::strcmp(text, names[i]) == 0) return i;
  return -1;
}

}  // namespace SkinActions

// Hands back the log that was set before, so a caller can restore it. Neither log is deleted here.
Core::IMessageLog* CBaseCustomActionFactory::SetMessageLog(Core::IMessageLog* log) {
  Core::IMessageLog* previous = mLog;
  mLog = log;
  return previous;
}

// Swaps the log as the factory does. Find uses the log held at the time of the lookup, so a log
// set after Connect misses that call's messages.
Core::IMessageLog* CBaseCustomAction::SetMessageLog(Core::IMessageLog* log) {
  Core::IMessageLog* previous = mLog;
  mLog = log;
  return previous;
}

// Looks up an object by id and asks it for one interface. The result is untyped, so the caller
// must cast it to the very type that interfaceId stands for; kind only serves the message text.
// Null means failure, and the text tells an unknown id from an object of the wrong type.
void* CBaseCustomAction::Find(IAppModelConnect& model, const std::string& id, const char* interfaceId,
                              const char* kind) const {
  Runtime::IDynamicObject* object = model.GetObject(id.c_str());
  void* found = object != nullptr ? object->GetInterface(interfaceId) : nullptr;
  if (found == nullptr && mLog != nullptr) {
    // The id goes into the text as it is, never as a format.
    const std::string text = object == nullptr ? id + ": Unknown identifier (object does not exist)."
                                               : id + ": Unknown " + kind + " identifier (wrong object type).";
    mLog->AddMessage(Core::kMessageError, text.c_str(), 0);
  }
  return found;
}

// ---- OpenUrl

COpenURLAction::COpenURLAction(const char* url)
    : mUrl(url != nullptr ? url : ""), mOpeners([](const std::string& message) {
        GUI::GUIUtils::ShowErrorMessageBox(nullptr, message.c_str(), "Open Error");
      }) {}

// There are no ids to look up, so connecting cannot fail.
bool COpenURLAction::Connect(IAppModelConnect& /*model*/) {
  return true;
}

void COpenURLAction::Execute() {
  if (!mUrl.empty()) mOpeners.Open(mUrl.c_str());
}

// ---- DisplayMessageBox

CShowMessageBoxAction::CShowMessageBoxAction(const Containers::IConstNamedAttributes& attributes)
    : mTitle(SkinActions::Text(attributes, "title")),
      mMessage(SkinActions::Text(attributes, "message")),
      mResultParamId(SkinActions::Text(attributes, "result_param_id")),
      mCloseButton(SkinActions::ReadCloseButton(attributes.GetValue("close_button"))),
      mStyle(SkinActions::ReadStyle(attributes.GetValue("style"))),
      mTimeout(SkinActions::ReadTimeout(attributes)) {
  const char* names[] = {"button0", "button1", "button2", "button3"};
  const char* actionNames[] = {"button0_action_id", "button1_action_id", "button2_action_id", "button3_action_id"};
  bool counting = true;
  // Titles and action ids are stored for all slots, but the count stops at the first gap. With
  // button0 and button2 given and button1 absent, mButtonsCount is 1, and button2 is neither shown
  // nor connected.
  for (int i = 0; i < kMaxButtons; ++i) {
    const char* title = attributes.GetValue(names[i]);
    // Only the buttons before the first gap count.
    counting = counting && title != nullptr;
    if (counting) mButtonsCount = i + 1;
    mButtons[i] = title != nullptr ? title : "";
    mButtonActionIds[i] = SkinActions::Text(attributes, actionNames[i]);
  }
}

bool CShowMessageBoxAction::Connect(IAppModelConnect& model) {
  // Old pointers go first, so a slot skipped below because it has no action id cannot keep one
  // from an earlier model.
  Disconnect();
  bool result = true;
  for (int i = 0; i < mButtonsCount; ++i) {
    if (mButtonActionIds[i].empty()) continue;
    mActions[i] = static_cast<DataModel::Objects::IConstAction*>(
        Find(model, mButtonActionIds[i], InterfaceId::kAction, "action"));
    // The lookup above runs before this test, so after one failure the remaining ids are still
    // looked up and logged.
    result = result && mActions[i] != nullptr;
  }
  if (!mResultParamId.empty()) {
    mResultParam =
        static_cast<SkinObject::Param*>(Find(model, mResultParamId, InterfaceId::kParam, "writable parameter"));
  }
  return result;
}

// Clears the pointers only; the objects belong to the model side and are not released. Execute
// copes with the nulls by skipping the parameter and the action.
void CShowMessageBoxAction::Disconnect() {
  for (auto*& action : mActions) action = nullptr;
  mResultParam = nullptr;
}

void CShowMessageBoxAction::Execute() {
  GUI::CMessageBoxInfo info;
  info.caption = mTitle.c_str();
  info.text = mMessage.c_str();
  // The box info gets pointers into this action's own strings, so the action must stay alive until
  // ShowMessageBox returns.
  for (int i = 0; i < mButtonsCount; ++i) info.buttons[i] = mButtons[i].c_str();
  info.buttonsCount = mButtonsCount;
  info.style = mStyle;
  info.timeout = SkinActions::BoxTimeout(mTimeout);
  const int pressed = GUI::ShowMessageBox(info);
  // A negative answer means no button was pressed and is replaced by the close button. With
  // close_button set to "button1", -1 becomes 1: the parameter gets 1 and the second action runs.
  // Without a close button the result stays -1.
  const int result = pressed >= 0 ? pressed : mCloseButton;
  // The box may have run the skin's loop for a while: read the connections only now.
  if (SkinObject::Param* param = mResultParam) {
    param->BeginCapture();
    param->SetValue(result);
    param->EndCapture();
  }
  // The parameter is written first, so the action already sees the new value. The lower bound is
  // needed because the result can be -1.
  if (result >= 0 && result < kMaxButtons && mActions[result] != nullptr) mActions[result]->Execute();
}

// ---- DisplayFileOpenDialog and DisplayFolderSelectDialog

namespace SkinActions {

// The chosen path (a new[] text) into the string, when both are there.
void WriteChosen(SkinObject::String* string, char* path) {
  // Takes ownership before the test, so the text is also freed when no string is connected.
  const std::unique_ptr<char[]> owned(path);
  if (string != nullptr && path != nullptr) string->SetValue(path);
}

}  // namespace SkinActions

CLaunchFileOpenDialogAction::CLaunchFileOpenDialogAction(const char* stringId, const char* fileTypes)
    : mStringId(stringId != nullptr ? stringId : ""), mFileTypes(fileTypes != nullptr ? fileTypes : "*") {}

// An empty id is allowed: the dialog still opens, and the chosen path is dropped. A given id that
// cannot be resolved makes this return false.
bool CLaunchFileOpenDialogAction::Connect(IAppModelConnect& model) {
  mString = nullptr;
  if (mStringId.empty()) return true;
  mString = static_cast<SkinObject::String*>(Find(model, mStringId, InterfaceId::kString, "writable string"));
  return mString != nullptr;
}

void CLaunchFileOpenDialogAction::Execute() {
  GUI::Dialogs::CFileOpenDialog dialog;
  // The string serves both ways: its current value is the starting file, and the chosen path
  // replaces it afterwards.
  if (mString != nullptr) dialog.SetInitialFile(mString->GetValue());
  dialog.SetFileTypes("Files", mFileTypes.c_str());
  char* path = nullptr;
  // mString is read again once the dialog has closed, so a connection changed meanwhile is
  // respected. If DoModal returns false the string keeps its value.
  if (dialog.DoModal(nullptr, path)) SkinActions::WriteChosen(mString, path);
}

CLaunchFolderSelectDialogAction::CLaunchFolderSelectDialogAction(const char* stringId)
    : mStringId(stringId != nullptr ? stringId : "") {}

bool CLaunchFolderSelectDialogAction::Connect(IAppModelConnect& model) {
  // Cleared before the early return, so an empty id cannot leave a pointer from an earlier
  // connection.
  mString = nullptr;
  if (mStringId.empty()) return true;
  mString = static_cast<SkinObject::String*>(Find(model, mStringId, InterfaceId::kString, "writable string"));
  return mString != nullptr;
}

void CLaunchFolderSelectDialogAction::Execute() {
  GUI::Dialogs::CFolderSelectDialog dialog;
  if (mString != nullptr) dialog.SetInitialFolder(mString->GetValue());
  char* path = nullptr;
  if (dialog.RunModal(nullptr, path)) SkinActions::WriteChosen(mString, path);
}

// ---- factories

ICustomAction* COpenURLActionFactory::Create(const Containers::IConstNamedAttributes& attributes) const {
  auto* action = new COpenURLAction(attributes.GetValue("url"));
  // The action takes the log the factory has at this moment; changing the factory's log later does
  // not reach actions already made.
  action->SetMessageLog(GetMessageLog());
  return action;
}

ICustomAction* CShowMessageBoxActionFactory::Create(const Containers::IConstNamedAttributes& attributes) const {
  auto* action = new CShowMessageBoxAction(attributes);
  action->SetMessageLog(GetMessageLog());
  return action;
}

ICustomAction* CLaunchFileOpenDialogActionFactory::Create(const Containers::IConstNamedAttributes& attributes) const {
  const char* types = attributes.GetValue("file_types");
  auto* action =
      new CLaunchFileOpenDialogAction(attributes.GetValue("file_path_string_id"), types != nullptr ? types : "*");
  action->SetMessageLog(GetMessageLog());
  return action;
}

ICustomAction* CLaunchFolderSelectDialogActionFactory::Create(
    const Containers::IConstNamedAttributes& attributes) const {
  // The attribute has the same name as for the file dialog, although the string receives a folder
  // here.
  auto* action = new CLaunchFolderSelectDialogAction(attributes.GetValue("file_path_string_id"));
  action->SetMessageLog(GetMessageLog());
  return action;
}

void RegisterSkinCustomActions(CSkinModelFactory& factory) {
  factory.AddCustomActionFactory("DisplayFileOpenDialog", new CLaunchFileOpenDialogActionFactory, 1);
  factory.AddCustomActionFactory("DisplayFolderSelectDialog", new CLaunchFolderSelectDialogActionFactory, 1);
  factory.AddCustomActionFactory("DisplayMessageBox", new CShowMessageBoxActionFactory, 1);
  factory.AddCustomActionFactory("OpenUrl", new COpenURLActionFactory, 1);
  // Shared by the factory and every command it makes: openers still running are watched while any is alive.
  auto openers = std::make_shared<GUI::CDocumentOpeners>(
      [](const std::string& message) { GUI::GUIUtils::ShowErrorMessageBox(nullptr, message.c_str(), "Open Error"); });
  // The lambda holds the shared pointer by value, so the openers live as long as any copy of this
  // function does.
  factory.SetUrlOpener([openers](const char* text) { openers->Open(text); });
}

}  // namespace Orvel::AppEngine
