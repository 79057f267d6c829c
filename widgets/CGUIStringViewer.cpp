/*
 * Draws strings through a text drawer fed by a viewer or, in the editable widget, by a control
 * that can also write. The editable widget hands its mouse input to a nested target that owns the
 * edit dialog and works on that same control.
 */
#include "widgets/CGUIStringViewer.h"

#include "widgets/CGUISysStringFineEditDialog.h"
#include "widgets/FineEditDialogSupport.h"

namespace Orvel::DataModel::GUIWidgets {

CGUIStringViewer::CGUIStringViewer(const Objects::IConstCaptureString& string, bool transparent)
    : mViewer(string), mDrawer(mViewer) {
  mDrawer.SetTransparent(transparent);
  ConnectGraphics();
}

CGUIStringViewer::~CGUIStringViewer() {
  DisconnectGraphics();
}

CGUIStringEditableViewer::CGUIStringEditableViewer(Objects::ICaptureString& string, bool transparent)
    : mControl(string), mDrawer(mControl), mMouseEvents(*this) {
  mDrawer.SetTransparent(transparent);
  SetAcceptsMouse(true);
  ConnectGraphics();
}

CGUIStringEditableViewer::~CGUIStringEditableViewer() {
  DisconnectGraphics();
}

// The qualified call fetches the light widget's default target; the plain getter would return this
// very object, still under construction.
CGUIStringEditableViewer::CMouseEvents::CMouseEvents(CGUIStringEditableViewer& owner)
    : CMouseTarget(owner.CLightWidget::GetMouseTarget()), mOwner(owner) {}

// Defined here, where the dialog's type is complete, because the header only declares it and the
// unique_ptr must be able to delete it.
CGUIStringEditableViewer::CMouseEvents::~CMouseEvents() = default;

void CGUIStringEditableViewer::CMouseEvents::OnLeftClick(const GUI::IMouseEvent& event) {
  // The earlier dialog goes before the next is built; assignment alone would keep both alive for a
  // moment.
  mDialog.reset();
  mDialog = std::make_unique<CGUISysStringFineEditDialog>(mOwner.mControl);
  // The dialog stays hidden until its window exists and has been placed, so it does not appear
  // elsewhere first.
  mDialog->Show(false);
  // Without a window to stand on the dialog stays closed.
  const GUI::WindowSystem::WindowHandle ownerWindow = mOwner.GetOwnerWindow();
  if (ownerWindow != nullptr && mDialog->CreateNativeWindow(ownerWindow)) {
    // The event's point is in client coordinates and must be converted before the frame is placed
    // on the screen.
    Core::C2DPoint point = event.GetPosition();
    mOwner.ClientToScreen(point);
    FineEditDialogSupport::PlaceFrameAt(*mDialog, point);
    mDialog->BringToFront();
    mDialog->Show(true);
  }
  CMouseTarget::OnLeftClick(event);
}

void CGUIStringEditableViewer::CMouseEvents::OnRightButtonDown(const GUI::IMouseEvent& /*event*/) {
  Controls::CStringControl& control = mOwner.mControl;
  control.BeginCapture();
  control.SetValue(control.GetInfo().GetDefaultText());
  control.EndCapture();
}

}  // namespace Orvel::DataModel::GUIWidgets
