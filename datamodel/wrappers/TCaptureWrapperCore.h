#pragma once
// The machinery every value wrapper shares: its own description, its own three events, the relays of the
// owner's events, the capture flag and the cut from the owner. Only how the property is read (the Read policy)
// and, in the writable form, written differs between the whole-property and the member wrappers.
#include <type_traits>

#include "core/commands/TCommand.h"
#include "core/events/CEventProvider.h"
#include "datamodel/wrappers/TICaptureObjectWrapper.h"
#include "datamodel/wrappers/WrapperAccess.h"

namespace Orvel::DataModel {

// A text property is published as a text, everything else as a double.
template <class T>
using TWrapperParamType = std::conditional_t<std::is_same_v<T, const char*>, const char*, double>;

template <class Owner, class Info, class InfoImpl, class Read, class Provider>
class TConstCaptureWrapperCore
    : public virtual TIConstCaptureObjectWrapper<TWrapperParamType<typename Read::Value>, Info> {
 public:
  using V = TWrapperParamType<typename Read::Value>;

  TConstCaptureWrapperCore(Owner* owner, Read read, Provider* valueChangedSource, Provider* captureBegunSource,
                           Provider* captureEndedSource)
      : mOwner(owner),
        mRead(read),
        mCaptureBegunSource(captureBegunSource),
        mCaptureEndedSource(captureEndedSource),
        mValueChangedSource(valueChangedSource) {
    if (mCaptureBegunSource != nullptr) mCaptureBegunSource->AddListener(&mCaptureBegunRelay);
    if (mCaptureEndedSource != nullptr) mCaptureEndedSource->AddListener(&mCaptureEndedRelay);
    if (mValueChangedSource != nullptr) mValueChangedSource->AddListener(&mValueChangedRelay);
  }
  TConstCaptureWrapperCore(const TConstCaptureWrapperCore&) = delete;
  TConstCaptureWrapperCore& operator=(const TConstCaptureWrapperCore&) = delete;

  // Leaves a disconnected owner and its events alone: they may be gone already.
  ~TConstCaptureWrapperCore() override { Unsubscribe(); }

  void Disconnect() override {
    Unsubscribe();
    mOwner = nullptr;
    mCapturing = false;
  }

  // For the creator, which copies a prepared description in right after construction.
  InfoImpl& GetInfoImpl() { return mInfo; }
  const Info& GetInfo() const override { return mInfo; }
  const IConstObjectInfo& GetObjectInfo() const override { return mInfo; }

  // Asks the owner every time; without an owner, the description's default.
  V GetValue() const override {
    if (mOwner == nullptr || !mRead.CanRead()) {
      if constexpr (std::is_same_v<V, const char*>) {
        return mInfo.GetDefaultText();
      } else {
        return mInfo.GetDefault();
      }
    }
    return TValueConversion<typename Read::Value>::ToParam(mRead.Read(*mOwner));
  }

  Core::IEventProvider& GetValueChangedEvent() const override { return mValueChangedEvent; }
  Core::IEventProvider& GetCaptureBegunEvent() const override { return mCaptureBegunEvent; }
  Core::IEventProvider& GetCaptureEndedEvent() const override { return mCaptureEndedEvent; }
  bool IsCaptured() const override { return mCapturing; }

 protected:
  void OnValueChanged() { mValueChangedEvent.Notify(); }
  // Every begun or ended event of the owner is passed on, whatever the flag was.
  void OnCaptureBegun() {
    mCapturing = true;
    mCaptureBegunEvent.Notify();
  }
  void OnCaptureEnded() {
    mCapturing = false;
    mCaptureEndedEvent.Notify();
  }

  void Unsubscribe() {
    if (mCaptureBegunSource != nullptr) mCaptureBegunSource->RemoveAllListener(&mCaptureBegunRelay);
    if (mCaptureEndedSource != nullptr) mCaptureEndedSource->RemoveAllListener(&mCaptureEndedRelay);
    if (mValueChangedSource != nullptr) mValueChangedSource->RemoveAllListener(&mValueChangedRelay);
    mCaptureBegunSource = nullptr;
    mCaptureEndedSource = nullptr;
    mValueChangedSource = nullptr;
  }

  InfoImpl mInfo;
  Owner* mOwner;
  Read mRead;
  Provider* mCaptureBegunSource;
  Provider* mCaptureEndedSource;
  Provider* mValueChangedSource;
  mutable Core::CEventProvider mValueChangedEvent;
  mutable Core::CEventProvider mCaptureBegunEvent;
  mutable Core::CEventProvider mCaptureEndedEvent;
  Core::TCommand<TConstCaptureWrapperCore> mValueChangedRelay{this, &TConstCaptureWrapperCore::OnValueChanged};
  Core::TCommand<TConstCaptureWrapperCore> mCaptureBegunRelay{this, &TConstCaptureWrapperCore::OnCaptureBegun};
  Core::TCommand<TConstCaptureWrapperCore> mCaptureEndedRelay{this, &TConstCaptureWrapperCore::OnCaptureEnded};
  bool mCapturing = false;
};

// The writable form over a read-only wrapper Base: writes through the Write policy, and runs the owner's own
// edit gesture when it has one.
template <class Base, class Owner, class Info, class Write>
class TCaptureWrapperWritable : public Base, public virtual TICaptureObjectWrapper<double, Info> {
 public:
  using Capture = void (Owner::*)();

  template <class... BaseArgs>
  TCaptureWrapperWritable(Write write, Capture beginCapture, Capture endCapture, BaseArgs&&... baseArgs)
      : Base(static_cast<BaseArgs&&>(baseArgs)...),
        mWrite(write),
        mBeginCapture(beginCapture),
        mEndCapture(endCapture) {}

  // No comparison and no clamping: the owner receives what was passed, converted. Without a change event of the
  // owner every write is announced here; with one, the owner's event speaks.
  void SetValue(double value) override {
    if (this->mOwner != nullptr && mWrite.CanWrite()) mWrite.Write(*this->mOwner, value);
    if (this->mValueChangedSource == nullptr) this->mValueChangedEvent.Notify();
  }

  void BeginCapture() override {
    Owner* owner = this->mOwner;
    if (mBeginCapture != nullptr && owner != nullptr) (owner->*mBeginCapture)();
    if (this->mCaptureBegunSource != nullptr && HasOwnerCapture()) return;
    if (this->mCapturing) return;
    this->mCapturing = true;
    this->mCaptureBegunEvent.Notify();
  }

  void EndCapture() override {
    Owner* owner = this->mOwner;
    if (mEndCapture != nullptr && owner != nullptr) (owner->*mEndCapture)();
    if (this->mCaptureEndedSource != nullptr && HasOwnerCapture()) return;
    if (!this->mCapturing) return;
    this->mCapturing = false;
    this->mCaptureEndedEvent.Notify();
  }

 private:
  bool HasOwnerCapture() const { return mBeginCapture != nullptr && mEndCapture != nullptr; }

  Write mWrite;
  Capture mBeginCapture;
  Capture mEndCapture;
};

}  // namespace Orvel::DataModel
