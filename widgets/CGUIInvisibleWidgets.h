#pragma once
// The invisible hit areas: an action button, a parameter button, a toggle switch and a drop-down list that
// behave as their image twins but draw nothing, letting a skin make its own artwork clickable. Their
// drawer hits over the whole widget rectangle; skins size them. GUI thread only.
#include "core/commands/TCommand.h"
#include "core/ownership/TRefHolder.h"
#include "datamodel/controls/CActionControl.h"
#include "datamodel/controls/CParamControl.h"
#include "graphics/drawers/SimpleDrawers.h"
#include "gui/light/CLightWidget.h"
#include "widgets/CActionButtonUserControl.h"
#include "widgets/CButtonUserControl.h"
#include "widgets/CDropDownListButtonAction.h"
#include "widgets/CPushableWidgetState.h"
#include "widgets/CSkinParamDropDownUserControl.h"
#include "widgets/CToggleSwitchUserControl.h"

namespace Orvel::DataModel::GUIWidgets {

class CGUIInvisibleActionButton : public GUI::CLightWidget {
 public:
  // The action must outlive the button or be replaced through the action control first.
  explicit CGUIInvisibleActionButton(const Objects::IConstAction* action);
  ~CGUIInvisibleActionButton() override;

  Graphics::I2DGraphics* GetGraphics() override { return &mGraphics; }
  GUI::IMouseTarget* GetMouseTarget() override { return &mUserControl; }
  GUI::IKeyboardTarget* GetKeyboardTarget() override { return &mUserControl; }

  Controls::CActionControl& GetActionControl() { return mActionControl; }
  CPushableWidgetState& GetPushableState() { return mState; }
  Graphics::C2DEmptyGraphics& GetEmptyGraphics() { return mGraphics; }
  CActionButtonUserControl& GetUserControl() { return mUserControl; }

 private:
  void OnActionEnableChanged();

  Controls::CActionControl mActionControl;
  CPushableWidgetState mState;
  Graphics::C2DEmptyGraphics mGraphics;
  CActionButtonUserControl mUserControl;
  Core::TCommand<CGUIInvisibleActionButton> mEnableListener{this, &CGUIInvisibleActionButton::OnActionEnableChanged};
};

class CGUIInvisibleParamButton : public GUI::CLightWidget {
 public:
  // The parameter must outlive the button or be replaced through the control first.
  explicit CGUIInvisibleParamButton(Objects::ICaptureParam& param);
  ~CGUIInvisibleParamButton() override;

  Graphics::I2DGraphics* GetGraphics() override { return &mGraphics; }
  GUI::IMouseTarget* GetMouseTarget() override { return &mUserControl; }
  GUI::IKeyboardTarget* GetKeyboardTarget() override { return &mUserControl; }

  void SetLoop(bool loop) { mUserControl.SetLoop(loop); }
  bool GetLoop() const { return mUserControl.GetLoop(); }
  bool IsLoop() const { return mUserControl.GetLoop(); }

  Controls::CParamControl& GetParamControl() { return mParamControl; }
  CPushableWidgetState& GetPushableState() { return mState; }
  Graphics::C2DEmptyGraphics& GetEmptyGraphics() { return mGraphics; }
  CButtonUserControl& GetUserControl() { return mUserControl; }

 private:
  Controls::CParamControl mParamControl;
  CPushableWidgetState mState;
  Graphics::C2DEmptyGraphics mGraphics;
  CButtonUserControl mUserControl;
};

class CGUIInvisibleParamToggleSwitch : public GUI::CLightWidget {
 public:
  // The parameter must outlive the switch or be replaced through the control first.
  explicit CGUIInvisibleParamToggleSwitch(Objects::ICaptureParam& param);
  ~CGUIInvisibleParamToggleSwitch() override;

  Graphics::I2DGraphics* GetGraphics() override { return &mGraphics; }
  GUI::IMouseTarget* GetMouseTarget() override { return &mUserControl; }
  GUI::IKeyboardTarget* GetKeyboardTarget() override { return &mUserControl; }

  Controls::CParamControl& GetParamControl() { return mParamControl; }
  CPushableWidgetState& GetPushableState() { return mState; }
  Graphics::C2DEmptyGraphics& GetEmptyGraphics() { return mGraphics; }
  CToggleSwitchUserControl& GetUserControl() { return mUserControl; }

 private:
  Controls::CParamControl mParamControl;
  CPushableWidgetState mState;
  Graphics::C2DEmptyGraphics mGraphics;
  CToggleSwitchUserControl mUserControl;
};

// The action comes first: it exists before the button is built on it and goes after the button.
class CGUIInvisibleParamDropDownList : public Core::TRefHolder<CDropDownListButtonAction, 0>,
                                       public CGUIInvisibleActionButton {
 public:
  // The parameter must outlive the list or be replaced through the action's control first.
  explicit CGUIInvisibleParamDropDownList(Objects::ICaptureParam& param);
  ~CGUIInvisibleParamDropDownList() override;

  GUI::IMouseTarget* GetMouseTarget() override { return &mDropDownControl; }
  GUI::IKeyboardTarget* GetKeyboardTarget() override { return &mDropDownControl; }

  CDropDownListButtonAction& GetDropDownAction() { return mHeld; }
  Controls::CParamControl& GetParamControl() { return mHeld.GetParamControl(); }

 private:
  CSkinParamDropDownUserControl mDropDownControl;
};

}  // namespace Orvel::DataModel::GUIWidgets
