/*
 * Builds popup menus from skin elements and opens them at the mouse position. Starting a menu
 * creates its widget and makes its menu current; each item started before the menu ends queues a
 * link command holding that menu, and the row is added only when that command runs and looks up
 * its action and checked parameter in the model. A menu with an id can also be opened through a
 * "<id>.Popup" action, whose command posts the opening to the run loop. Commands reach the widget
 * through a weak reference, so they do nothing once it is gone.
 */
#include <string>

#include "SkinEngine/model/CSkinModelExposure.h"
#include "SkinEngine/model/FindSkinModelObject.h"
#include "SkinEngine/model/factory/CSkinModelFactory.h"
#include "SkinEngine/ui/CSkinBuildContext.h"
#include "SkinEngine/ui/CSkinMenuBuilder.h"
#include "SkinEngine/ui/SkinMenus.h"
#include "datamodel/actions/CAction.h"
#include "gui/light/ILightWidget.h"
#include "gui/native/IWindow.h"
#include "gui/widgets/IWidget.h"
#include "platform/windowing/WindowUtils.h"

namespace Orvel::AppEngine {

// ---- the menu

// Runs on the run loop; the widget may have gone since it was posted.
class CPopupMenuWidget::CPostedPopup final : public Core::ICommand {
 public:
  // The weak reference is to a small shared slot that holds the widget's address, not to the
  // widget itself, so holding or locking it never extends the widget's life.
  explicit CPostedPopup(std::weak_ptr<CPopupMenuWidget*> widget) : mWidget(std::move(widget)) {}
  void Execute() override {
    if (const auto widget = mWidget.lock()) (*widget)->Popup();
  }

 private:
  std::weak_ptr<CPopupMenuWidget*> mWidget;
};

// The "<id>.Popup" action's command; the action and the widget are torn down in either order.
class CPopupMenuWidget::CPopupCommand final : public Core::ICommand {
 public:
  explicit CPopupCommand(std::weak_ptr<CPopupMenuWidget*> widget) : mWidget(std::move(widget)) {}
  void Execute() override {
    // Goes through PostPopup, so the action normally returns before the menu opens.
    if (const auto widget = mWidget.lock()) (*widget)->PostPopup();
  }

 private:
  std::weak_ptr<CPopupMenuWidget*> mWidget;
};

// The slot stores a plain pointer to this widget and does not own it. It only lets commands find
// out whether the widget still exists.
CPopupMenuWidget::CPopupMenuWidget() : mSelf(std::make_shared<CPopupMenuWidget*>(this)) {}

CPopupMenuWidget::~CPopupMenuWidget() {
  // Dropping the slot first makes every later lock() come back empty; the posts still waiting in
  // the invoker are cancelled after that.
  mSelf.reset();
  mInvoker.CancelAll();
}

// Nothing is shown here; the parent is only remembered as the anchor. Each of the three Create
// methods clears the other two pointers, so the latest parent is the one in use.
bool CPopupMenuWidget::CreateInLightWidget(GUI::ILightWidget& parent) {
  mLightAnchor = &parent;
  mNativeAnchor = nullptr;
  mWindowAnchor = nullptr;
  return true;
}

bool CPopupMenuWidget::CreateInWidget(GUI::IWidget& parent) {
  mLightAnchor = nullptr;
  mNativeAnchor = &parent;
  mWindowAnchor = nullptr;
  return true;
}

bool CPopupMenuWidget::CreateInWindow(GUI::IWindow& parent) {
  mLightAnchor = nullptr;
  mNativeAnchor = nullptr;
  mWindowAnchor = &parent;
  return true;
}

void CPopupMenuWidget::Disconnect() {
  mMenu.DisconnectItems(true);
}

// The menu needs an IWidget to open on, so a light widget answers with its host and a window with
// its content. Null means no anchor was set or the anchor has no such widget.
GUI::IWidget* CPopupMenuWidget::GetAnchorWidget() const {
  if (mNativeAnchor != nullptr) return mNativeAnchor;
  if (mLightAnchor != nullptr) return mLightAnchor->GetHostWidget();
  if (mWindowAnchor != nullptr) return mWindowAnchor->GetContent();
  return nullptr;
}

void CPopupMenuWidget::PostPopup() {
  // The invoker is bound on the first post, to the run loop of the calling thread, and later posts
  // reuse that binding.
  if (mInvoker.GetThread() == nullptr) mInvoker.SetThread(GUI::CRunLoop::GetCurrent());
  // If the post is refused, the menu opens at once within this call.
  if (!mInvoker.InvokeAsync(new CPostedPopup(mSelf), true)) Popup();
}

// Answers -1 when there is nothing to open on, otherwise whatever the menu returns.
int CPopupMenuWidget::Popup() {
  GUI::IWidget* widget = GetAnchorWidget();
  if (widget == nullptr) return -1;
  return mMenu.Popup(*widget, GUI::PlatformGUIUtils::GetMousePosition(nullptr));
}

Core::ICommand* CPopupMenuWidget::MakePopupCommand() {
  return new CPopupCommand(mSelf);
}

// ---- items

CMenuItemConnect::CMenuItemConnect(const char* name, const char* actionId, const char* checkedParamId, GUI::IMenu* menu,
                                   CSkinModelFactory* factory)
    : mName(name != nullptr ? name : ""),
      mActionId(actionId != nullptr ? actionId : ""),
      mCheckedParamId(checkedParamId != nullptr ? checkedParamId : ""),
      mMenu(menu),
      mFactory(factory) {}

bool CMenuItemConnect::Execute() {
  if (mMenu == nullptr || mFactory == nullptr) return false;
  ISkinDynamicObjectsDictionary* objects = &mFactory->GetLookupDictionary();
  bool result = true;
  int index = -1;
  // An action id wins over the name: the name becomes the row's text only when no action id was
  // given.
  if (!mActionId.empty()) {
    auto* action = FindSkinModelObject<DataModel::Objects::IConstAction>(objects, mActionId.c_str(), true);
    if (action != nullptr) {
      index = mMenu->AddItem(action, 0);
    } else {
      // A missing action still gets a visible row, and its index lets the check mark below be
      // connected although the command will answer false.
      index = mMenu->AddTextItem("Action Not Found");
      result = false;
    }
  } else {
    index = mMenu->AddTextItem(mName.c_str());
  }
  if (!mCheckedParamId.empty()) {
    const auto* param = FindSkinModelObject<SkinObject::ConstParam>(objects, mCheckedParamId.c_str(), true);
    // An index of -1 means no row was added, so there is nothing to check.
    if (param == nullptr || index == -1) return false;
    auto* listener = new CMenuItemCheckListener(param, mMenu, index);
    // The listener subscribed in its constructor but has not yet acted on the current value; this
    // call sets the initial check mark.
    listener->Execute();
    mFactory->GetModel().AddDisconnectable(listener, 1);
  }
  return result;
}

CMenuItemConnect::CMenuItemCheckListener::CMenuItemCheckListener(const SkinObject::ConstParam* param, GUI::IMenu* menu,
                                                                 int index)
    : mParam(param), mMenu(menu), mIndex(index) {
  mParam->GetValueChangedEvent().AddListener(this);
}

CMenuItemConnect::CMenuItemCheckListener::~CMenuItemCheckListener() {
  // Unsubscribes if Disconnect has not run yet; a second call finds mParam null and changes
  // nothing.
  Disconnect();
}

void CMenuItemConnect::CMenuItemCheckListener::Execute() {
  // Zero clears the mark and any other value sets it. After Disconnect both pointers are null and
  // the call has no effect.
  if (mParam != nullptr && mMenu != nullptr) mMenu->CheckItem(mIndex, mParam->GetValue() != 0);
}

void CMenuItemConnect::CMenuItemCheckListener::Disconnect() {
  if (mParam != nullptr) mParam->GetValueChangedEvent().RemoveAllListener(this);
  mParam = nullptr;
  mMenu = nullptr;
}

// ---- elements

bool CSkinMenuBuilder::StartPopupMenu(const Attributes& attributes) {
  if (mCurrentPopupMenu != nullptr) {
    if (mLog != nullptr) mLog->AddMessage(Core::kMessageError, "Cannot instantiate a popup menu within another", 0);
    return false;
  }
  auto* widget = new CPopupMenuWidget();
  mCurrentPopupMenu = &widget->GetMenu();
  ISkinModel& model = mModelFactory.GetModel();
  model.AddDisconnectable(widget, 1);
  mContext.AddOpenWindowCommand(widget);
  const char* id = attributes.GetValue("id");
  if (id == nullptr || *id == '\0') return true;
  const std::string name = std::string(id) + ".Popup";
  const int flags = model.GetExposure().GetNameRequestFlags(name.c_str());
  // Only requested names are published: for id "Main" the exposure is asked about "Main.Popup",
  // and no flags means the menu is built without an action, which is not an error.
  if (flags == 0) return true;
  auto* action = new DataModel::Objects::CAction(widget->MakePopupCommand(), 1);
  if (const char* title = attributes.GetValue("name")) action->GetInfo().SetName(title);
  return model.AddAction(name.c_str(), static_cast<DataModel::Objects::IConstActionWrapper*>(action), flags, 1);
}

bool CSkinMenuBuilder::EndPopupMenu() {
  // Only closes the menu to further items; the queued link commands keep their own pointer to it.
  mCurrentPopupMenu = nullptr;
  return true;
}

bool CSkinMenuBuilder::StartMenuItem(const Attributes& attributes) {
  if (mCurrentPopupMenu == nullptr) {
    if (mLog != nullptr) mLog->AddMessage(Core::kMessageError, "Cannot instantiate a menu item outside of a menu", 0);
    return false;
  }
  // The row is not added yet, because the action and parameter are looked up at link time. Rows
  // therefore appear in the order the link commands run.
  mModelFactory.AddLinkCommand(new CMenuItemConnect(attributes.GetValue("name"), attributes.GetValue("action_id"),
                                                    attributes.GetValue("checked_param_id"), mCurrentPopupMenu,
                                                    &mModelFactory));
  return true;
}

}  // namespace Orvel::AppEngine
