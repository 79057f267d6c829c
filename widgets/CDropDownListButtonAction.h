#pragma once
// The drop-down list's action: a pop-up menu with one item per position of a parameter, titled as the
// parameter shows that position's value, the current one checked; the item picked sets the position,
// inside one edit gesture from the menu's opening to its close. Executing it only asks for the menu: the
// menu opens from the run loop, after the click or key that asked for it has been dispatched. GUI thread only.
#include <memory>

#include "core/loop/IEnable.h"
#include "datamodel/actions/CAction.h"
#include "datamodel/controls/CEnable.h"
#include "datamodel/controls/CParamControl.h"
#include "datamodel/controls/CParamTextViewer.h"
#include "datamodel/objects/CCaptureParam.h"
#include "gui/light/CLightWidget.h"

namespace Orvel::GUI {
class CPopupMenu;
}

namespace Orvel::DataModel::GUIWidgets {

class CDropDownListButtonAction : public virtual Objects::IConstAction, public Core::CEnable {
 public:
  // A parameter with more positions than this opens no menu: a menu that long is of no use to anyone
  // and costs seconds to build.
  static constexpr int kMaxItems = 1024;

  // The widget is the button part the menu opens over (not owned; may be set later, and must outlive the
  // action or be replaced first). The parameter must outlive the action or be replaced through the control.
  CDropDownListButtonAction(GUI::CLightWidget* widget, Objects::ICaptureParam& param);
  // Ends a gesture still open (a pick that destroyed the list) and cancels a menu not opened yet.
  ~CDropDownListButtonAction() override;
  CDropDownListButtonAction(const CDropDownListButtonAction&) = delete;
  CDropDownListButtonAction& operator=(const CDropDownListButtonAction&) = delete;

  bool IsEnabled() const override { return CEnable::IsEnabled(); }
  Core::IEventProvider* GetEnableChangedEvent() override { return CEnable::GetEnableChangedEvent(); }
  const Objects::IConstActionInfo& GetInfo() const override { return mInfo; }
  // Posts the menu's opening to the run loop of the widget's host; without a run loop it opens at once.
  // Nothing happens without a host, or while a menu is already asked for or open.
  void Execute() override;
  // The menu now; answers the item picked, -1 when none was (dismissed, no menu, or the action gone).
  int OpenMenu();
  // Fills menu with the items and the check mark of the parameter's current position; the number of items,
  // or 0 when the parameter gets no menu (continuous, or more positions than kMaxItems).
  int BuildMenu(GUI::CPopupMenu& menu);

  void SetWidget(GUI::CLightWidget* widget) { mWidget = widget; }
  GUI::CLightWidget* GetWidget() const { return mWidget; }
  Controls::CParamControl& GetParamControl() { return mParamControl; }
  Controls::CParamTextViewer& GetTextViewer() { return mTextViewer; }
  // An opening posted and not yet run.
  bool IsOpenPending() const { return mPending; }

 private:
  class COpenMenu;

  Objects::CActionInfo mInfo;
  Objects::CCaptureParam mTextParam;
  GUI::CLightWidget* mWidget;
  Controls::CParamControl mParamControl;
  Controls::CParamTextViewer mTextViewer;
  bool mPending = false;
  bool mOpen = false;
  // Expires with the action: a posted opening and a pick that destroyed the list check it.
  std::shared_ptr<char> mLife = std::make_shared<char>();
};

}  // namespace Orvel::DataModel::GUIWidgets
