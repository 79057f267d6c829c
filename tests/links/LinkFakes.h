/*
 * Writing to one of the fake objects stores the value and then runs the listeners synchronously,
 * so a link can write back to the same object before the first write has returned. Counters record
 * what happened: writes on the objects, and the deepest nesting on their events. Tests compare
 * these with the limits the links promise. Real parameters from MakeParam and the line function
 * serve as ordinary ends and values beside the fakes.
 */
#pragma once
// Objects for the link tests: configured parameters, a counted line function, and objects "from elsewhere" whose
// events run every listener again even while it is still running (no protection against re-entry), so that only
// the links themselves can stop a cycle.
#include <algorithm>
#include <memory>
#include <vector>

#include "core/events/IEventProvider.h"
#include "core/ownership/TOwnership.h"
#include "datamodel/objects/CCaptureCurve.h"
#include "datamodel/objects/CCaptureParam.h"

namespace OrvelTest {

using Orvel::DataModel::Objects::CCaptureParam;

// The range is set before the value because CCaptureParam clamps what it is given: a start value
// of 20 for the range [20, 30] must not be judged against the default range.
inline std::unique_ptr<CCaptureParam> MakeParam(double min, double max, double value,
                                                int type = Orvel::DataModel::Objects::kParamTypeReal) {
  auto param = std::make_unique<CCaptureParam>();
  param->GetInfo().SetType(type);
  param->GetInfo().SetMax(max);
  param->GetInfo().SetMin(min);
  param->SetValue(value);
  return param;
}

// A line a·x + b whose live instances are counted.
class CLine : public Orvel::Math::IFunction {
 public:
  CLine(double slope, double offset = 0) : mSlope(slope), mOffset(offset) { ++sLive; }
  ~CLine() override { --sLive; }
  double GetValue(double x) const override { return mSlope * x + mOffset; }
  // The copy goes through the counting constructor, so its destructor's decrement is matched. The
  // caller owns the result.
  IFunction* Clone() const override { return new CLine(mSlope, mOffset); }
  const char* GetClassId() const override { return "{test-line}"; }
  // Reports success without writing anything; likewise DeSerialize leaves the slope and offset as
  // they are.
  bool Serialize(Orvel::Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(const Orvel::Serialization::IReadDataStream&) override { return true; }
  static inline int sLive = 0;

 private:
  double mSlope;
  double mOffset;
};

// Holds plain pointers in the order they were added and does not own them. A listener added twice
// is listed twice and runs twice per notification.
class CReenteringEvent : public Orvel::Core::IEventProvider {
 public:
  void AddListener(Orvel::Core::ICommand* listener) override { mListeners.push_back(listener); }
  // Drops one registration, the earliest. Without deleteIt other registrations of the same
  // listener stay and the caller's pointer is unchanged; with it the listener is destroyed and the
  // pointer set to null.
  void RemoveListener(Orvel::Core::ICommand*& listener, bool deleteIt) override {
    if (listener == nullptr) return;
    auto it = std::find(mListeners.begin(), mListeners.end(), listener);
    if (it != mListeners.end()) mListeners.erase(it);
    if (deleteIt) {
      // A listener may be registered more than once, and no entry may be left pointing to the
      // object deleted next.
      RemoveAllListener(listener);
      delete listener;
      listener = nullptr;
    }
  }
  void RemoveAllListener(Orvel::Core::ICommand* listener) override {
    mListeners.erase(std::remove(mListeners.begin(), mListeners.end(), listener), mListeners.end());
  }
  void Notify() {
    // Counts the calls now running on this event: if a listener's write notifies it again, the
    // inner call raises maxDepth to 2.
    ++mDepth;
    maxDepth = std::max(maxDepth, mDepth);
    // Listeners may add or remove others while they run, which would invalidate iterators into
    // mListeners. The copy fixes the round: one added now waits for the next notification, and the
    // lookup below skips one that was removed meanwhile.
    const std::vector<Orvel::Core::ICommand*> listeners = mListeners;
    for (Orvel::Core::ICommand* listener : listeners)
      if (std::find(mListeners.begin(), mListeners.end(), listener) != mListeners.end()) listener->Execute();
    --mDepth;
  }
  int maxDepth = 0;

 private:
  std::vector<Orvel::Core::ICommand*> mListeners;
  int mDepth = 0;
};

// A parameter with re-entering events. It keeps what it is given plus `drift` (so with a drift it never takes the
// value it is given), without clamping, and notifies every change.
class CReenteringParam : public virtual Orvel::DataModel::Objects::ICaptureParam {
 public:
  // The range is only reported through GetInfo; SetValue does not hold the value to it.
  explicit CReenteringParam(double min = 0, double max = 1, double drift = 0) : mDrift(drift) {
    mInfo.SetMax(max);
    mInfo.SetMin(min);
  }
  Orvel::Core::IEventProvider& GetValueChangedEvent() const override { return changed; }
  double GetValue() const override { return value; }
  const Orvel::DataModel::IConstObjectInfo& GetObjectInfo() const override { return mInfo; }
  const Orvel::DataModel::Objects::IConstParamInfo& GetInfo() const override { return mInfo; }
  void SetValue(double v) override {
    // Counted before the comparison, so writes that change nothing are included.
    ++writes;
    v += mDrift;
    // The comparison comes after the drift. With a drift of 1, giving 0.5 stores 1.5, and giving
    // that 1.5 back stores 2.5.
    if (v == value) return;
    value = v;
    changed.Notify();
  }
  Orvel::Core::IEventProvider& GetCaptureBegunEvent() const override { return begun; }
  Orvel::Core::IEventProvider& GetCaptureEndedEvent() const override { return ended; }
  bool IsCaptured() const override { return captured; }
  void BeginCapture() override {
    if (captured) return;
    // Set before notifying, so a listener that calls BeginCapture again returns at once.
    captured = true;
    begun.Notify();
  }
  void EndCapture() override {
    if (!captured) return;
    captured = false;
    ended.Notify();
  }

  double value = 0;
  bool captured = false;
  int writes = 0;
  // Mutable because the const getters hand out non-const event providers.
  mutable CReenteringEvent changed;
  mutable CReenteringEvent begun;
  mutable CReenteringEvent ended;

 private:
  Orvel::DataModel::Objects::CParamInfo mInfo;
  double mDrift;
};

// A curve with re-entering events that notifies every write.
class CReenteringCurve : public virtual Orvel::DataModel::Objects::ICaptureCurve {
 public:
  CReenteringCurve() : mFunction(new CLine(1), 1) {}
  Orvel::Core::IEventProvider& GetValueChangedEvent() const override { return changed; }
  const Orvel::Math::IFunction& GetValue() const override { return *mFunction.Get(); }
  const Orvel::DataModel::IConstObjectInfo& GetObjectInfo() const override { return mInfo; }
  const Orvel::DataModel::Objects::IConstCurveInfo& GetInfo() const override { return mInfo; }
  // There is no comparison with the old function, so even an identical curve notifies. The
  // function is copied, so callers may pass a temporary.
  void SetValue(const Orvel::Math::IFunction& f) override {
    ++writes;
    mFunction.SetCopy(f);
    changed.Notify();
  }
  Orvel::Core::IEventProvider& GetCaptureBegunEvent() const override { return begun; }
  Orvel::Core::IEventProvider& GetCaptureEndedEvent() const override { return ended; }
  bool IsCaptured() const override { return false; }
  // Gestures are ignored: the curve never counts as captured, and nothing in this class notifies
  // begun or ended.
  void BeginCapture() override {}
  void EndCapture() override {}

  int writes = 0;
  mutable CReenteringEvent changed;
  mutable CReenteringEvent begun;
  mutable CReenteringEvent ended;

 private:
  Orvel::DataModel::Objects::CCurveInfo mInfo;
  Orvel::Core::TOwnershipWithClone<const Orvel::Math::IFunction> mFunction;
};

}  // namespace OrvelTest
