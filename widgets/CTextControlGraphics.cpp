/*
 * Holds the text drawer and the graphics base to one size and gives the text the colour of the
 * current state. Three commands carry the events: the drawer's changed areas go on to this
 * object's own listeners, its size changes return through SetSize, and a state change picks a
 * colour. The constructor adds all three and the destructor takes them off again, so the state
 * value must still exist at that point.
 */
#include "widgets/CTextControlGraphics.h"

namespace Orvel::DataModel::GUIWidgets {

namespace {

bool IsTextControlState(int state) {
  return state >= 0 && state < PushableWidget::kStatesCount;
}

Core::C2DSize NonNegative(const Core::C2DSize& size) {
  return Core::C2DSize(size.width < 0 ? 0 : size.width, size.height < 0 ? 0 : size.height);
}

}  // namespace

CTextControlGraphics::CTextControlGraphics(Graphics::CTextDrawer::TextSource& text,
                                           const PushableWidget::IConstStateValue* state)
    : mTextDrawer(text), mState(state) {
  mTextDrawer.GetAreaChangedEvent().Subscribe(&mAreaForwarder);
  mTextDrawer.GetSizeChangedEvent().AddListener(&mSizeCommand);
  mState->GetValueChangedEvent().AddListener(&mStateCommand);
  // The size and the state that exist already are taken over here, without waiting for a change
  // event.
  SetSize(mTextDrawer.GetSize());
  OnStateChanged();
}

CTextControlGraphics::~CTextControlGraphics() {
  mTextDrawer.GetAreaChangedEvent().Unsubscribe(&mAreaForwarder);
  mTextDrawer.GetSizeChangedEvent().RemoveAllListener(&mSizeCommand);
  mState->GetValueChangedEvent().RemoveAllListener(&mStateCommand);
}

void CTextControlGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) {
  mTextDrawer.Draw(surface, region);
}

bool CTextControlGraphics::HitTest(const Core::C2DPoint& /*point*/) {
  return true;
}

bool CTextControlGraphics::IsTransparent() const {
  return mTextDrawer.IsTransparent();
}

void CTextControlGraphics::SetSize(const Core::C2DSize& size) {
  const Core::C2DSize stored = NonNegative(size);
  // A new drawer size can come back through OnDrawerSizeChanged into SetSize; the comparisons end
  // that round once both sizes agree. A request of -5 by 20 is stored as 0 by 20.
  if (mTextDrawer.GetSize() != stored) mTextDrawer.SetSize(stored);
  if (GetSize() != stored) C2DGraphicsBase::SetSize(stored);
}

void CTextControlGraphics::SetStateTextColor(int state, const Graphics::CRGBColor& color) {
  if (IsTextControlState(state)) mStateColors[state] = color;
  OnStateChanged();
}

void CTextControlGraphics::OnStateChanged() {
  const int state = mState->GetValue();
  // A state outside the table leaves the previous colour in place.
  if (IsTextControlState(state)) mTextDrawer.SetTextColor(mStateColors[state]);
}

void CTextControlGraphics::OnDrawerSizeChanged() {
  SetSize(mTextDrawer.GetSize());
}

void CTextControlGraphics::OnDrawerArea(const Core::C2DRectangle& area) {
  GetAreaChangedEvent().Notify(area);
}

}  // namespace Orvel::DataModel::GUIWidgets
