#include "widgets/CDropDownListButtonAction.h"

#include <cmath>

#include "core/commands/ICommand.h"
#include "core/loop/IThreadInvoker.h"
#include "gui/menu/CPopupMenu.h"
#include "gui/widgets/IWidget.h"

namespace Orvel::DataModel::GUIWidgets {

class CDropDownListButtonAction::COpenMenu final : public Core::ICommand {
 public:
  COpenMenu(CDropDownListButtonAction* action, std::weak_ptr<char> life) : mAction(action), mLife(std::move(life)) {}
  void Execute() override {
    if (mLife.expired()) return;
    mAction->mPending = false;
    mAction->OpenMenu();
  }

 private:
  CDropDownListButtonAction* mAction;
  std::weak_ptr<char> mLife;
};

CDropDownListButtonAction::CDropDownListButtonAction(GUI::CLightWidget* widget, Objects::ICaptureParam& param)
    : mWidget(widget), mParamControl(param), mTextViewer(mTextParam) {}

CDropDownListButtonAction::~CDropDownListButtonAction() {
  mLife.reset();
  mParamControl.EndCapture();
}

void CDropDownListButtonAction::Execute() {
  if (mWidget == nullptr || mPending || mOpen) return;
  GUI::IWidget* host = mWidget->GetHostWidget();
  if (host == nullptr) return;
  // The menu's loop and the pick run outside the dispatch of the release that asked for them: a pick that
  // destroys the list (or the editor) leaves no handler behind that still uses it.
  System::IThreadInvoker* invoker = host->GetThreadInvoker();
  mPending = true;
  if (invoker != nullptr && invoker->InvokeAsync(new COpenMenu(this, mLife), true)) return;
  mPending = false;
  OpenMenu();
}

int CDropDownListButtonAction::BuildMenu(GUI::CPopupMenu& menu) {
  const int n = mParamControl.GetEffectiveStepsCount();
  if (n < 1 || n > kMaxItems) return 0;
  // The texts are those the parameter itself shows: its range, names and format.
  mTextParam.GetInfo().CopyFrom(mParamControl.GetParam().GetInfo());
  const int d = n - 1;
  for (int i = 0; i < n; ++i) {
    const double position = d > 0 ? static_cast<double>(i) / d : 0.0;
    mTextParam.SetValue(mParamControl.PositionToValue(position));
    auto* item = new Objects::CAction();
    item->GetInfo().SetName(mTextViewer.GetValue());
    menu.AddItem(item, 1);
  }
  const double position = mParamControl.GetPosition();
  if (position >= 0.0 && position <= 1.0) menu.CheckItem(static_cast<int>(position * d + 0.5), true);
  return n;
}

int CDropDownListButtonAction::OpenMenu() {
  if (mWidget == nullptr || mOpen) return -1;
  GUI::IWidget* host = mWidget->GetHostWidget();
  if (host == nullptr) return -1;
  GUI::CPopupMenu menu;
  const int n = BuildMenu(menu);
  if (n == 0) return -1;
  const int d = n - 1;

  mParamControl.BeginCapture();
  const Core::C2DSize size = mWidget->GetSize();
  Core::C2DPoint at(size.width / 2, size.height / 2);
  mWidget->ClientToScreen(at);
  const std::weak_ptr<char> life = mLife;
  mOpen = true;
  const int index = menu.Popup(*host, at);
  if (life.expired()) return -1;
  mOpen = false;
  if (index >= 0 && index < n) {
    mParamControl.SetPosition(d > 0 ? static_cast<double>(index) / d : 0.0);
    // The new value may have destroyed the list (a skin reload): its destructor ended the gesture.
    if (life.expired()) return index;
  }
  mParamControl.EndCapture();
  return index;
}

}  // namespace Orvel::DataModel::GUIWidgets
