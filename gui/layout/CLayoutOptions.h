/*
 * A record of alignment, position, size ratios and flex for one child; the parent keeps its own
 * copy, reads it while arranging and can listen for changes.
 */
#pragma once
#include "core/events/CEventProvider.h"
#include "gui/layout/ILayoutOptions.h"

namespace Orvel::Layout {

class CLayoutOptions : public ILayoutOptions {
 public:
  CLayoutOptions() = default;
  // Copies the values; the copy has its own, empty changed event.
  CLayoutOptions(const CLayoutOptions& other);
  // Assignment would replace the values without a notification.
  CLayoutOptions& operator=(const CLayoutOptions& other) = delete;

  void SetVAlign(Core::Align::EVAlign align) override;
  void SetHAlign(Core::Align::EHAlign align) override;
  void SetHPosition(int position) override;
  void SetVPosition(int position) override;
  void SetWidth(float width) override;
  void SetHeight(float height) override;
  void SetFlex(float flex) override;
  Core::Align::EVAlign GetVAlign() const override { return mVAlign; }
  Core::Align::EHAlign GetHAlign() const override { return mHAlign; }
  int GetHPosition() const override { return mHPosition; }
  int GetVPosition() const override { return mVPosition; }
  float GetWidth() const override { return mWidth; }
  float GetHeight() const override { return mHeight; }
  float GetFlex() const override { return mFlex; }
  Core::IEventProvider& GetChangedEvent() override { return mChanged; }

  // Read by the cells that own the record.
  bool IsHPositionSet() const { return mHPositionSet; }
  bool IsVPositionSet() const { return mVPositionSet; }

 private:
  void CopyValues(const CLayoutOptions& other);

  Core::Align::EHAlign mHAlign = Core::Align::kHCenter;
  Core::Align::EVAlign mVAlign = Core::Align::kVCenter;
  int mHPosition = 0;
  int mVPosition = 0;
  // Tells a position that was set from the default 0; nothing turns the flag back once it is true.
  bool mHPositionSet = false;
  bool mVPositionSet = false;
  // A share of the room the parent offers: in a table, a width of 0.5 takes half the inner width
  // and a height of 0.5 half the row. A negative value means no ratio.
  float mWidth = -1.0f;
  float mHeight = -1.0f;
  // The weight for sharing out free room: 2 gets twice the share of 1, and 0 takes no part.
  float mFlex = 0.0f;
  Core::CEventProvider mChanged;
};

}  // namespace Orvel::Layout
