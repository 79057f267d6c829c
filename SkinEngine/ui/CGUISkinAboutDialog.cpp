/*
 * Runs a skin as a modal about box. RunModal creates, centres and shows the window, then enters
 * the modal loop; OnOpen gives the skin its variables and close action before opening it. Product
 * texts and extra variables must therefore be set before RunModal. Size changes of the skin come
 * back through a listener, and closing from the skin goes through a posted command that holds the
 * box only weakly.
 */
#include "SkinEngine/ui/CGUISkinAboutDialog.h"

#include <string>

#include "core/loop/IThreadInvoker.h"
#include "datamodel/actions/CAction.h"
#include "platform/windowing/events/InputMessage.h"
#include "platform/windowing/events/KeyCodes.h"

namespace Orvel::AppEngine {

// Run by the skin's "CloseWindow": posts the close, so that the skin's own handler returns before the skin goes.
class CGUISkinAboutDialog::CPostClose final : public Core::ICommand {
 public:
  explicit CPostClose(const std::shared_ptr<CGUISkinAboutDialog*>& self) : mSelf(self) {}
  void Execute() override {
    const std::shared_ptr<CGUISkinAboutDialog*> self = mSelf.lock();
    // The lock fails once the box is gone; a null pointer inside marks a box whose destructor has
    // begun.
    if (self == nullptr || *self == nullptr) return;
    System::IThreadInvoker* invoker = (*self)->GetThreadInvoker();
    if (invoker != nullptr) invoker->InvokeAsync(new CClose(mSelf), true);
  }

 private:
  class CClose final : public Core::ICommand {
   public:
    explicit CClose(std::weak_ptr<CGUISkinAboutDialog*> self) : mSelf(std::move(self)) {}
    // Nothing once the box died; closing a box that is closed already does nothing.
    void Execute() override {
      const std::shared_ptr<CGUISkinAboutDialog*> self = mSelf.lock();
      if (self != nullptr && *self != nullptr) (*self)->Close();
    }

   private:
    std::weak_ptr<CGUISkinAboutDialog*> mSelf;
  };
  std::weak_ptr<CGUISkinAboutDialog*> mSelf;
};

CGUISkinAboutDialog::CGUISkinAboutDialog(const char* skinPath)
    : GUI::CWidgetEventsTarget(GUI::CWindow::GetWidgetEventsTarget()),
      mSkinPath(skinPath != nullptr ? skinPath : ""),
      mSelf(std::make_shared<CGUISkinAboutDialog*>(this)) {
  mSkinWindow.SetReportMessages(true);
  mSkinWindow.GetSizeChangedEvent().AddListener(&mSizeListener);
}

CGUISkinAboutDialog::~CGUISkinAboutDialog() {
  *mSelf = nullptr;
  // Removed before Close, so that a size change during closing no longer reaches OnSkinSized.
  mSkinWindow.GetSizeChangedEvent().RemoveAllListener(&mSizeListener);
  Close();
}

void CGUISkinAboutDialog::SetProductInfo(const DataModel::Objects::IConstProductInfo& info) {
  mProductInfo.SetName(info.GetName());
  mProductInfo.SetVersion(info.GetVersion());
  mProductInfo.SetCopyright(info.GetCopyright());
  mProductInfo.SetDescription(info.GetDescription());
}

void CGUISkinAboutDialog::SetSkinVariable(const char* name, const char* value) {
  if (name == nullptr) return;
  // A null value is stored as an empty text, while a null name is ignored.
  mSkinWindow.GetUIElementsHandler().GetSkinDefines().SetValue(name, value != nullptr ? value : "");
}

void CGUISkinAboutDialog::RunModal(GUI::WindowSystem::WindowHandle parent) {
  if (!CreateWithParent(parent)) return;
  GUI::CenterWindow(*this);
  // Key from the start, so that Escape reaches it.
  ShowOnTop();
  // Qualified because this class's own RunModal hides the base's; the plain name would call this
  // method again.
  GUI::CWindow::RunModal();
}

bool CGUISkinAboutDialog::OnOpen(const GUI::IWindowCreateEvent& event) {
  SetCloseOnEscape(true);
  if (!GUI::CWidgetEventsTarget::OnOpen(event)) return false;
  const std::string title = std::string("About ") + mProductInfo.GetName();
  SetTitle(title.c_str());
  if (GetContent() == nullptr) SetContent(&mContent, false);
  GUI::IWidget* content = GetContent();
  if (content == nullptr) return false;
  // These four are written at opening and replace values set earlier under the same names.
  SetSkinVariable("SOFTWARE_NAME", mProductInfo.GetName());
  SetSkinVariable("SOFTWARE_VERSION", mProductInfo.GetVersion());
  SetSkinVariable("SOFTWARE_COPYRIGHT", mProductInfo.GetCopyright());
  SetSkinVariable("SOFTWARE_COMMENT", mProductInfo.GetDescription());
  auto* close = new DataModel::Objects::CAction(new CPostClose(mSelf), 1);
  mSkinWindow.GetSkinData().GetModel().AddAction("CloseWindow", close, 1);
  // Opened last, so the variables and "CloseWindow" are in place when the skin is read.
  return mSkinWindow.OpenSkin(content, mSkinPath.GetText(), true);
}

bool CGUISkinAboutDialog::OnWindowKey(const GUI::CInputMessage& message) {
  // Only the key press counts and it is consumed; other input goes to the base window.
  if (message.kind == GUI::EInputKind::kKeyDown && message.key == GUI::KeyCodes::kReturn) {
    Close();
    return true;
  }
  return GUI::CWindow::OnWindowKey(message);
}

void CGUISkinAboutDialog::OnSkinSized() {
  const Core::C2DSize size = mSkinWindow.GetSize();
  // The content takes the skin's size first, then the window takes the same one.
  if (GUI::IWidget* content = GetContent()) content->SetSize(size);
  SetSize(size);
}

}  // namespace Orvel::AppEngine
