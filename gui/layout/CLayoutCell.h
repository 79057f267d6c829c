/*
 * Holds the state that concrete cells share: size, offset, two positions, parent, options and the
 * event switches. Derived classes supply UpdateSize and Layout; they write the size through
 * SetSize and begin a Layout with StorePosition, so that stored values and events stay in step.
 * The parent and options pointers are borrowed and never deleted here.
 */
#pragma once
// Everything a cell does but the arrangement itself.
#include "core/containers/CDirty.h"
#include "core/events/CEventProvider.h"
#include "gui/layout/ILayoutCell.h"

namespace Orvel::Layout {

class CLayoutCell : public virtual ILayoutCell {
 public:
  CLayoutCell();
  // Not copyable, because a parent's child record points at the cell by address.
  CLayoutCell(const CLayoutCell&) = delete;
  CLayoutCell& operator=(const CLayoutCell&) = delete;
  ~CLayoutCell() override = default;

  Core::C2DSize GetSize() const override { return mSize; }
  Core::IEventProvider& GetSizeChangedEvent() override { return mSizeChanged; }
  void SetSize(const Core::C2DSize& size) override;

  void SetPosition(const Core::C2DPoint& position) override;
  void UpdatePosition() override;
  bool HasParent() const override { return mParent != nullptr; }
  void SetParent(IGroupLayoutCell* parent, ILayoutOptions* options) override;
  void DetachFromParent() override;
  void SetDisplay(bool display) override;
  bool GetDisplay() const override { return mDisplay; }
  bool IsDisplayed() const override;
  void EnableLayout(bool enable) override;
  bool IsLayoutEnabled() const override { return mLayoutEnabled; }
  void Relayout() override;
  bool EnableEvents(bool enable) override;
  Core::C2DPoint GetPosition() const override { return mPosition; }
  Core::IEventProvider& GetPositionChangedEvent() override { return mPositionChanged; }
  void ForceSize(const Core::C2DSize& size) override;
  void ForceHeight(const Core::C2DSize& size) override;
  void ForceWidth(const Core::C2DSize& size) override;
  Core::C2DVector GetOffset() const override { return mOffset; }
  void SetOffset(const Core::C2DVector& offset) override;

  virtual void OnForcedSizeChanged();

  bool IsDirty() const { return mDirty.IsDirty(); }
  ILayoutOptions* GetOptions() const { return mOptions; }
  IGroupLayoutCell* GetParent() const { return mParent; }

 protected:
  // The common start of every Layout: stores both positions, notifies a moved position, and
  // answers the content origin (position + offset).
  Core::C2DPoint StorePosition(const Core::C2DPoint& position, const Core::C2DPoint& positionInParent);
  Core::C2DPoint GetRequestedPosition() const { return mRequestedPosition; }
  bool IsWidthForced() const { return mWidthForced; }
  bool IsHeightForced() const { return mHeightForced; }
  // Lets a derived Layout put the requested position back after running a base Layout with another
  // origin, as CWidgetLayoutCell does; otherwise the next relayout would repeat the wrong
  // position.
  void SetRequestedPosition(const Core::C2DPoint& position) { mRequestedPosition = position; }

  Core::CDirty mDirty;

 private:
  Core::C2DVector mOffset;
  // The position last passed to Layout, without the offset, kept so that a relayout can repeat it.
  Core::C2DPoint mRequestedPosition;
  // The position within the parent; a change of this one is what sends the position event.
  Core::C2DPoint mPosition;
  // Taken when events go off and compared when they come back on, like mRememberedSize.
  Core::C2DPoint mRememberedPosition;
  Core::C2DSize mSize;
  Core::C2DSize mRememberedSize;
  IGroupLayoutCell* mParent = nullptr;
  ILayoutOptions* mOptions = nullptr;
  Core::CEventProvider mSizeChanged;
  Core::CEventProvider mPositionChanged;
  bool mEventsEnabled = true;
  // Off at first, so that building a tree only collects dirty marks.
  bool mLayoutEnabled = false;
  bool mDisplay = true;
  // Sends the next Relayout to the parent even if the size is unchanged, since showing or hiding a
  // cell moves its neighbours.
  bool mDisplayChanged = false;
  // Once set, a force flag is never cleared; from then on only the Force methods change that axis.
  bool mWidthForced = false;
  bool mHeightForced = false;
};

}  // namespace Orvel::Layout
