#pragma once
// A button-like widget's pushable state as the owner of its published pushed state. The wrappers call through
// the adapter: keep it as long as the state.
#include "SkinEngine/properties/PropertyOwners.h"
#include "widgets/CPushableWidgetState.h"

namespace Orvel::AppEngine::Properties {

class CPushableStateOwnerAdapter final : public IPushableStateOwner {
 public:
  explicit CPushableStateOwnerAdapter(DataModel::GUIWidgets::CPushableWidgetState& state) : mState(state) {}
  CPushableStateOwnerAdapter(const CPushableStateOwnerAdapter&) = delete;
  CPushableStateOwnerAdapter& operator=(const CPushableStateOwnerAdapter&) = delete;

  bool IsPushed() const override { return mState.IsPushed(); }
  void SetPushed(bool pushed) override { mState.SetPushed(pushed); }
  IEventProvider& GetStateChangedEvent() override { return mState.GetValueChangedEvent(); }

 private:
  DataModel::GUIWidgets::CPushableWidgetState& mState;
};

}  // namespace Orvel::AppEngine::Properties
