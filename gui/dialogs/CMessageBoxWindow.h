#pragma once
// Our message box on screen: a closable panel holding the kind's icon, the heading, the wrapped body
// and a row of up to four buttons, run modally until a button, Return, Escape (when a "Cancel" button
// exists), the close box or the timeout ends the answer. GUI thread only.
#include <memory>
#include <vector>

#include "gui/dialogs/CMessageBox.h"
#include "gui/dialogs/MessageBoxLayout.h"
#include "gui/native/CIsolationWidget.h"

namespace Orvel::Graphics {
class IFont;
}

namespace Orvel::GUI {

namespace Widgets {
class CButton;
}

// The box's content: drawn by itself, with the buttons as its children. A press of button i ends the
// answer with CModalAnswer::kFirstButton + i.
class CMessageBoxPanel : public CCustomWidget {
 public:
  // The model, layout and answer must outlive the panel.
  CMessageBoxPanel(const CMessageBoxModel& model, const CMessageBoxLayout& layout, CModalAnswer& answer);
  ~CMessageBoxPanel() override;

  // Makes the panel's view under parentView (a view node) at the layout's size, then its buttons.
  bool Build(Core::ViewHandle parentView);

  IWidgetGraphics* GetGraphics() override;

 private:
  friend struct CMessageBoxPanelTestAccess;
  class CGraphics;
  class CPress;

  const CMessageBoxModel& mModel;
  const CMessageBoxLayout& mLayout;
  CModalAnswer& mAnswer;
  std::unique_ptr<CGraphics> mGraphics;
  std::vector<std::unique_ptr<Widgets::CButton>> mButtons;
  std::vector<std::unique_ptr<CPress>> mPresses;
};

// The fonts of the box: the heading bold, the body in the controls' font.
const Graphics::IFont& GetMessageBoxHeadingFont();
const Graphics::IFont& GetMessageBoxBodyFont();

// The view that ShowMessageBox uses once InstallDialogWindows has run.
class CMessageBoxWindowView final : public IMessageBoxView {
 public:
  bool Run(const CMessageBoxModel& model, CModalAnswer& answer) override;

 private:
  friend struct CMessageBoxWindowViewTestAccess;
  // The panel of the innermost box on screen now, or null.
  static inline CMessageBoxPanel* sShownPanel = nullptr;
};

}  // namespace Orvel::GUI
