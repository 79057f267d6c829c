/*
 * Holds one value in a TValue, which reports the changes, and hands it out as a new copy on each
 * CreateValue. A test steers it through the public fields: it can make reads give null, or let a
 * second write land right behind the first. The counters take in every call, also those that
 * change nothing, so a test can tell how often the proxy really asked. The aliases at the end fix
 * the template for texts, curves, surfaces and custom properties.
 */
#pragma once
// A source for the object timer proxies: a capture-object factory that counts its reads and fires its events
// like the engine's objects do (on the calling thread, capture events only on a change of state).
#include <atomic>
#include <functional>
#include <utility>

#include "datamodel/objects/CCurveInfo.h"
#include "datamodel/objects/CStringInfo.h"
#include "datamodel/objects/CSurfaceInfo.h"
#include "plugin/values/TICaptureObjectFactory.h"
#include "plugin/values/TValue.h"

namespace OrvelTest {

template <class T, class Info, class InfoImpl>
class CCountingFactory : public virtual Orvel::DataModel::TICaptureObjectFactory<T, Info> {
 public:
  Orvel::Core::IEventProvider& GetValueChangedEvent() const override { return mValue.GetValueChangedEvent(); }
  Orvel::Core::TCreatedValue<T> CreateValue() const override {
    // Counted before the null check, so a failed read counts too. The flag is not cleared here and
    // holds for later reads as well.
    ++reads;
    return nullNextRead ? nullptr : mValue.CreateCopy();
  }
  // The hook is emptied before it is called, so a hook that calls SetValue itself does not run
  // again: writes ends at 2 and the inner value is the one held.
  void SetValue(T value) override {
    ++writes;
    mValue.SetValue(value);
    // Runs once, right after the write and its report: another writer landing there.
    if (afterWrite) std::exchange(afterWrite, nullptr)();
  }
  // Looks at the value without adding to reads.
  T Held() const { return mValue.GetValue(); }
  const Orvel::DataModel::IConstObjectInfo& GetObjectInfo() const override { return info; }
  const Info& GetInfo() const override { return info; }
  Orvel::Core::IEventProvider& GetCaptureBegunEvent() const override { return mBegun; }
  Orvel::Core::IEventProvider& GetCaptureEndedEvent() const override { return mEnded; }
  bool IsCaptured() const override { return mCaptured; }
  // Gestures do not nest: two calls give begins = 2 but one event, and a single EndCapture closes
  // both. The state is set before the event, so a listener asking IsCaptured sees the new one.
  void BeginCapture() override {
    ++begins;
    if (mCaptured) return;
    mCaptured = true;
    mBegun.Notify();
  }
  void EndCapture() override {
    ++ends;
    if (!mCaptured) return;
    mCaptured = false;
    mEnded.Notify();
  }

  InfoImpl info;
  // Counted inside a const method, and atomic so that reads may come from another thread.
  mutable std::atomic<int> reads{0};
  int writes = 0;
  int begins = 0;
  int ends = 0;
  bool nullNextRead = false;
  std::function<void()> afterWrite;

 private:
  Orvel::Core::TValue<T, Orvel::Core::CEventProvider> mValue;
  mutable Orvel::Core::CEventProvider mBegun;
  mutable Orvel::Core::CEventProvider mEnded;
  bool mCaptured = false;
};

using CTextSource =
    CCountingFactory<const char*, Orvel::DataModel::Objects::IConstStringInfo, Orvel::DataModel::Objects::CStringInfo>;
using CCurveSource = CCountingFactory<const Orvel::Math::IFunction&, Orvel::DataModel::Objects::IConstCurveInfo,
                                      Orvel::DataModel::Objects::CCurveInfo>;
using CSurfaceSource =
    CCountingFactory<const Orvel::Math::IBinaryFunction&, Orvel::DataModel::Objects::IConstSurfaceInfo,
                     Orvel::DataModel::Objects::CSurfaceInfo>;
using CPropertySource = CCountingFactory<const Orvel::DataModel::Objects::IDynamicPropertyValue&,
                                         Orvel::DataModel::Objects::IConstCustomPropertyInfo,
                                         Orvel::DataModel::Objects::CCustomPropertyInfo>;

}  // namespace OrvelTest
