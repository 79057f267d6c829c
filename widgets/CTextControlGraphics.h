#pragma once
// The parameter text control's look: a text drawer whose text colour follows the widget's visual state
// (disabled, normal, focused, mouse over, pushed), and whose size the drawer and the graphics share. GUI thread
// only.
#include "core/commands/TCommand.h"
#include "graphics/bitmaps/CRGBColor.h"
#include "graphics/drawers/PushableWidgetStateValue.h"
#include "graphics/text/CTextDrawer.h"

namespace Orvel::DataModel::GUIWidgets {

class CTextControlGraphics : public Graphics::C2DGraphicsBase {
 public:
  // Neither is owned; both must outlive the drawer.
  CTextControlGraphics(Graphics::CTextDrawer::TextSource& text, const PushableWidget::IConstStateValue* state);
  ~CTextControlGraphics() override;
  CTextControlGraphics(const CTextControlGraphics&) = delete;
  CTextControlGraphics& operator=(const CTextControlGraphics&) = delete;

  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
  bool HitTest(const Core::C2DPoint& point) override;
  bool IsTransparent() const override;
  // The drawer's size and then the graphics', each only when it differs; negative components become 0.
  void SetSize(const Core::C2DSize& size) override;

  // The colour of a state (0-4; others are ignored); the text then shows the current state's colour.
  void SetStateTextColor(int state, const Graphics::CRGBColor& color);
  // Font, alignment, fit, transparency and background are set here directly.
  Graphics::CTextDrawer& GetTextDrawer() { return mTextDrawer; }

 private:
  friend struct CTextControlGraphicsTestAccess;
  void OnStateChanged();
  void OnDrawerSizeChanged();
  void OnDrawerArea(const Core::C2DRectangle& area);

  Graphics::CTextDrawer mTextDrawer;
  Graphics::CRGBColor mStateColors[PushableWidget::kStatesCount] = {};
  Core::TArgCommand<CTextControlGraphics, const Core::C2DRectangle&> mAreaForwarder{
      this, &CTextControlGraphics::OnDrawerArea};
  Core::TCommand<CTextControlGraphics> mStateCommand{this, &CTextControlGraphics::OnStateChanged};
  Core::TCommand<CTextControlGraphics> mSizeCommand{this, &CTextControlGraphics::OnDrawerSizeChanged};
  const PushableWidget::IConstStateValue* mState;
};

}  // namespace Orvel::DataModel::GUIWidgets
