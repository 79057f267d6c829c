#pragma once
// The small floating window in which the user types one parameter's value: a titled utility panel
// owned by the opener's window, named after the parameter, holding nothing but a parameter edit box
// whose text starts selected. One edit gesture spans the whole time it is open. It closes when
// Return is released (the text committed), when the field's focus changes, when the window loses
// the focus (a close posted to the GUI thread), and on Escape (the typed text dropped). Closing only
// closes the window; the opener keeps the object and deletes it. GUI thread only.
#include "core/commands/TCommand.h"
#include "datamodel/controls/IParamViewer.h"
#include "gui/native/CIsolationWidget.h"
#include "widgets/CFineEditDialogBase.h"
#include "widgets/CGUISysParamTextEditBox.h"

namespace Orvel::DataModel::GUIWidgets {

class CGUISysParamFineEditDialog : public CFineEditDialogBase {
 public:
  // control is the opener's (not owned; it must outlive the dialog); the field edits the parameter
  // it controls and follows it to another one.
  explicit CGUISysParamFineEditDialog(Controls::IParamControl& control);
  ~CGUISysParamFineEditDialog() override;
  CGUISysParamFineEditDialog(const CGUISysParamFineEditDialog&) = delete;
  CGUISysParamFineEditDialog& operator=(const CGUISysParamFineEditDialog&) = delete;

  // A titled utility panel without minimise, zoom and close buttons, owned by parent.
  bool CreateNativeWindow(GUI::WindowSystem::WindowHandle parent) { return CreatePanel(parent); }
  GUI::IWidgetEventsTarget* GetWidgetEventsTarget() override { return this; }
  // Begins the gesture, titles the window, lays the field out and focuses it; false without content.
  bool OnOpen(const GUI::IWindowCreateEvent& event) override;
  // Commits what the field holds unless Escape closed the window, then ends the gesture.
  void OnClose(const GUI::IEvent& event) override;

  CGUISysParamTextEditBox& GetEditBox() { return mEditBox; }

 protected:
  bool DoCreate(GUI::WindowSystem::WindowHandle parent) override { return CreateNativeWindow(parent); }
  bool OnWindowKey(const GUI::CInputMessage& message) override;
  // Its editor went: what was typed is dropped, as Escape drops it.
  void OnOwnerClosed() override;

 private:
  // The window's face behind the field.
  class CBackground final : public GUI::CCustomWidget {
   public:
    void OnDraw(const GUI::CWidgetDrawContext& context) override;
  };

  bool Refuse();
  void OnSourceChanged();

  CBackground mContent;
  CGUISysParamTextEditBox mEditBox;
  Core::TCommand<CGUISysParamFineEditDialog> mSourceCommand;
  Controls::IParamControl* mParamControl;
  bool mCancelled = false;
};

// What an opener does with a dialog it has just made: hidden, made under the window holding widget,
// placed at point (widget's coordinates) on the screen, brought to the front and shown. False when the
// window could not be made.
bool ShowFineEditDialog(GUI::ICreatableWindow& dialog, GUI::IWidget& widget, const Core::C2DPoint& point);

}  // namespace Orvel::DataModel::GUIWidgets
