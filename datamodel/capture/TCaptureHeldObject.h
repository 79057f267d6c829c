#pragma once
// Capture objects that hold a polymorphic value (a curve, a surface, a custom property value) through an owning
// holder and copy what they are given with Clone.
#include "core/events/CEventProvider.h"
#include "core/ownership/TOwnership.h"
#include "datamodel/capture/TICaptureObject.h"

namespace Orvel::DataModel {

// Read-only form. The held value is never null; the description (CInfo) is owned and configured by the owner.
template <class T, class IInfo, class CInfo>
class TConstCaptureHeldObject : public virtual TIConstCaptureObject<const T&, IInfo> {
 public:
  TConstCaptureHeldObject(const TConstCaptureHeldObject&) = delete;
  TConstCaptureHeldObject& operator=(const TConstCaptureHeldObject&) = delete;

  Core::IEventProvider& GetValueChangedEvent() const override { return mValueChangedEvent; }
  // Valid until the next change of value or the object's end; keep a Clone to hold it longer.
  const T& GetValue() const override { return *mValue.Get(); }
  const IConstObjectInfo& GetObjectInfo() const override { return mInfo; }
  const IInfo& GetInfo() const override { return mInfo; }
  // The description, writable by the owner. The object does not listen to it.
  CInfo& GetInfo() { return mInfo; }
  Core::IEventProvider& GetCaptureBegunEvent() const override { return mCaptureBegunEvent; }
  Core::IEventProvider& GetCaptureEndedEvent() const override { return mCaptureEndedEvent; }
  bool IsCaptured() const override { return mCaptured; }

 protected:
  // value must not be null; ownership 1 hands it over, 0 borrows it.
  TConstCaptureHeldObject(const T* value, int ownership) : mValue(value, ownership) {}

  // Replaces the value by a clone of the given one (made before the old one goes, so passing the current value is
  // safe) and announces it, without comparing.
  void StoreCloneAndNotify(const T& value) {
    const T* clone = value.Clone();
    mValue.Set(clone, 1);
    mValueChangedEvent.Notify();
  }
  void DoBeginCapture() {
    if (mCaptured) return;
    mCaptured = true;
    mCaptureBegunEvent.Notify();
  }
  void DoEndCapture() {
    if (!mCaptured) return;
    mCaptured = false;
    mCaptureEndedEvent.Notify();
  }

  CInfo mInfo;
  Core::TOwnershipWithClone<const T> mValue;
  mutable Core::CEventProvider mValueChangedEvent;
  mutable Core::CEventProvider mCaptureBegunEvent;
  mutable Core::CEventProvider mCaptureEndedEvent;
  bool mCaptured = false;
};

// Writable form over a read-only class ConstBase built from (value or null, ownership).
template <class ConstBase, class T, class IInfo>
class TCaptureHeldObject : public ConstBase, public virtual TICaptureObject<const T&, IInfo> {
 public:
  TCaptureHeldObject() : ConstBase(nullptr, 1) {}

  void SetValue(const T& value) override { this->StoreCloneAndNotify(value); }
  void BeginCapture() override { this->DoBeginCapture(); }
  void EndCapture() override { this->DoEndCapture(); }
};

}  // namespace Orvel::DataModel
