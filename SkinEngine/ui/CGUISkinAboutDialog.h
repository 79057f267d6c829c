#pragma once
// The about box: a closable panel whose content is a skin given the product's texts as the variables
// SOFTWARE_NAME, SOFTWARE_VERSION, SOFTWARE_COPYRIGHT and SOFTWARE_COMMENT, and the action "CloseWindow", which
// closes the box once the skin's handler has returned. The box follows the skin's size. GUI thread only.
#include <memory>

#include "SkinEngine/ui/CGUISkinWindow.h"
#include "core/commands/TCommand.h"
#include "core/info/CProductInfo.h"
#include "core/string/CCharString.h"
#include "gui/native/CIsolationWidget.h"
#include "gui/widgets/IWidgetEventsTarget.h"
#include "gui/window/CWindow.h"

namespace Orvel::AppEngine {

class CGUISkinAboutDialog : public GUI::CWindow, public GUI::CWidgetEventsTarget {
 public:
  explicit CGUISkinAboutDialog(const char* skinPath);
  CGUISkinAboutDialog(const CGUISkinAboutDialog&) = delete;
  CGUISkinAboutDialog& operator=(const CGUISkinAboutDialog&) = delete;
  ~CGUISkinAboutDialog() override;

  // Name, version, rights notice and comment.
  void SetProductInfo(const DataModel::Objects::IConstProductInfo& info);
  // A variable of the skin, set before the box opens.
  void SetSkinVariable(const char* name, const char* value);
  // Opens the box under parent (a native window handle, or none) and runs it until it closes. Returns at once when
  // the skin cannot be opened (its messages are reported first).
  void RunModal(GUI::WindowSystem::WindowHandle parent = nullptr);

  GUI::IWidgetEventsTarget* GetWidgetEventsTarget() override { return this; }
  bool OnOpen(const GUI::IWindowCreateEvent& event) override;

  CGUISkinWindow& GetSkinWindow() { return mSkinWindow; }
  const DataModel::Objects::CProductInfo& GetProductInfo() const { return mProductInfo; }

 protected:
  bool DoCreate(GUI::WindowSystem::WindowHandle parent) override { return CreateClosablePanel(parent); }
  // Return closes the box as Escape does: it only tells something.
  bool OnWindowKey(const GUI::CInputMessage& message) override;

 private:
  class CPostClose;
  void OnSkinSized();

  Core::CCharString mSkinPath;
  DataModel::Objects::CProductInfo mProductInfo{"", "", "", "", ""};
  Core::TCommand<CGUISkinAboutDialog> mSizeListener{this, &CGUISkinAboutDialog::OnSkinSized};
  GUI::CCustomWidget mContent;
  CGUISkinWindow mSkinWindow;
  // Closes posted earlier find the box through this, and nothing once it is gone.
  std::shared_ptr<CGUISkinAboutDialog*> mSelf;
};

}  // namespace Orvel::AppEngine
