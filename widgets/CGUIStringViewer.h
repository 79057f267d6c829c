#pragma once
// Light widgets showing a data-model string: read-only (TEXT with a string), or editable (TEXT_FIELD), where a
// left click opens the string's fine-edit dialog at the pointer and a right press puts back the string's
// default text. GUI thread.
#include <memory>

#include "datamodel/controls/CStringViewer.h"
#include "graphics/text/CTextDrawer.h"
#include "gui/light/CLightWidget.h"
#include "gui/targets/CInputTargets.h"

namespace Orvel::DataModel::GUIWidgets {

class CGUISysStringFineEditDialog;

// The string is not owned and must outlive the widget (or be replaced through the viewer's Connect first).
class CGUIStringViewer : public GUI::CLightWidget {
 public:
  CGUIStringViewer(const Objects::IConstCaptureString& string, bool transparent);
  ~CGUIStringViewer() override;

  Graphics::I2DGraphics* GetGraphics() override { return &mDrawer; }
  Controls::CStringViewer& GetViewer() { return mViewer; }
  Graphics::CTextDrawer& GetTextDrawer() { return mDrawer; }

 private:
  Controls::CStringViewer mViewer;
  Graphics::CTextDrawer mDrawer;
};

class CGUIStringEditableViewer : public GUI::CLightWidget {
 public:
  // The widget's own clicks; the rest goes to the light widget's default target.
  class CMouseEvents : public GUI::CMouseTarget {
   public:
    explicit CMouseEvents(CGUIStringEditableViewer& owner);
    ~CMouseEvents() override;
    CMouseEvents(const CMouseEvents&) = delete;
    CMouseEvents& operator=(const CMouseEvents&) = delete;

    // Opens the dialog at the pointer, in place of the one opened before.
    void OnLeftClick(const GUI::IMouseEvent& event) override;
    // Resets the string to its default text, as one edit gesture.
    void OnRightButtonDown(const GUI::IMouseEvent& event) override;

    CGUISysStringFineEditDialog* GetDialog() const { return mDialog.get(); }

   private:
    CGUIStringEditableViewer& mOwner;
    std::unique_ptr<CGUISysStringFineEditDialog> mDialog;
  };

  // The string is not owned and must outlive the widget (or be replaced through the control's Connect first).
  CGUIStringEditableViewer(Objects::ICaptureString& string, bool transparent);
  ~CGUIStringEditableViewer() override;

  Graphics::I2DGraphics* GetGraphics() override { return &mDrawer; }
  GUI::IMouseTarget* GetMouseTarget() override { return &mMouseEvents; }
  Controls::CStringControl& GetControl() { return mControl; }
  Graphics::CTextDrawer& GetTextDrawer() { return mDrawer; }
  // The dialog the last click opened (it stays after its window closed); null before the first.
  CGUISysStringFineEditDialog* GetDialog() const { return mMouseEvents.GetDialog(); }

 private:
  Controls::CStringControl mControl;
  Graphics::CTextDrawer mDrawer;
  CMouseEvents mMouseEvents;
};

}  // namespace Orvel::DataModel::GUIWidgets
