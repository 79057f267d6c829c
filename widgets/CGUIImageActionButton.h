#pragma once
// The image action button: one image per visual state, and a data-model action run when it is clicked
// or Return is pressed on it. Enabled exactly while its action is. GUI thread only.
#include "core/commands/TCommand.h"
#include "datamodel/controls/CActionControl.h"
#include "graphics/drawers/CPushableImageWidgetGraphics.h"
#include "gui/light/CLightWidget.h"
#include "widgets/CActionButtonUserControl.h"
#include "widgets/CPushableWidgetState.h"

namespace Orvel::DataModel::GUIWidgets {

class CGUIImageActionButton : public GUI::CLightWidget {
 public:
  // The action must outlive the button or be replaced through the action control first; skins pass
  // their placeholder for an action not found yet.
  explicit CGUIImageActionButton(const Objects::IConstAction* action);
  ~CGUIImageActionButton() override;

  Graphics::I2DGraphics* GetGraphics() override { return &mGraphics; }
  GUI::IMouseTarget* GetMouseTarget() override { return &mUserControl; }
  GUI::IKeyboardTarget* GetKeyboardTarget() override { return &mUserControl; }

  Controls::CActionControl& GetActionControl() { return mActionControl; }
  CPushableWidgetState& GetPushableState() { return mState; }
  CPushableImageWidgetGraphics& GetButtonGraphics() { return mGraphics; }
  CActionButtonUserControl& GetUserControl() { return mUserControl; }

 private:
  void OnActionEnableChanged();

  Controls::CActionControl mActionControl;
  CPushableWidgetState mState;
  CPushableImageWidgetGraphics mGraphics;
  CActionButtonUserControl mUserControl;
  Core::TCommand<CGUIImageActionButton> mEnableListener{this, &CGUIImageActionButton::OnActionEnableChanged};
};

}  // namespace Orvel::DataModel::GUIWidgets
