/*
 * Keeps two parameters in step in both directions: a value change on one side is mapped and
 * written to the other, and gestures are forwarded alongside. Listeners exist only while the
 * connection is enabled and both parameters are set. Enabling, resuming and changes of the mapping
 * push from the first parameter to the second, so the first wins when they disagree. Value
 * transfers all pass through Propagate, which limits the echoes that its own writes cause.
 */
#include "datamodel/links/CCaptureParamConnection.h"

#include "datamodel/links/LinkTransferScope.h"
#include "datamodel/objects/ScaleFunctions.h"
#include "math/library/FunctionsLibrary.h"

namespace Orvel::DataModel::Objects {

// The second parameter comes first in the argument list.
CCaptureParamConnection::CCaptureParamConnection(ICaptureParam* second, ICaptureParam* first)
    : mFirst(first), mSecond(second) {
  GetScaleFunctions(kScaleLinear, mForward, mInverse);
}

CCaptureParamConnection::~CCaptureParamConnection() {
  // Both parameters must still be alive here, since this detaches from them and ends gestures
  // forwarded to them.
  SetEnabled(false);
}

void CCaptureParamConnection::Subscribe(ICaptureParam& param, Listeners& listeners) {
  param.GetValueChangedEvent().AddListener(listeners.valueChanged.get());
  param.GetCaptureBegunEvent().AddListener(listeners.captureBegun.get());
  param.GetCaptureEndedEvent().AddListener(listeners.captureEnded.get());
}

void CCaptureParamConnection::Unsubscribe(ICaptureParam* param, Listeners& listeners) {
  if (param != nullptr) {
    if (listeners.valueChanged) param->GetValueChangedEvent().RemoveAllListener(listeners.valueChanged.get());
    if (listeners.captureBegun) param->GetCaptureBegunEvent().RemoveAllListener(listeners.captureBegun.get());
    if (listeners.captureEnded) param->GetCaptureEndedEvent().RemoveAllListener(listeners.captureEnded.get());
  }
  // The commands are freed only after removal, as the events hold raw pointers to them.
  listeners.valueChanged.reset();
  listeners.captureBegun.reset();
  listeners.captureEnded.reset();
}

void CCaptureParamConnection::SetEnabled(bool enable) {
  const bool was = mEnabled;
  if (mFirst != nullptr && mSecond != nullptr) {
    if (enable) {
      if (mEnabled) return;
      // A gesture already running sent its begin event before the listeners existed, so it is
      // replayed here.
      if (mFirst->IsCaptured()) OnFirstCaptureBegun();
      mFirstListeners.valueChanged = std::make_unique<Command>(this, &CCaptureParamConnection::OnFirstValueChanged);
      mFirstListeners.captureBegun = std::make_unique<Command>(this, &CCaptureParamConnection::OnFirstCaptureBegun);
      mFirstListeners.captureEnded = std::make_unique<Command>(this, &CCaptureParamConnection::OnFirstCaptureEnded);
      Subscribe(*mFirst, mFirstListeners);
      // The second side counts only when the first is idle; otherwise its capture may be the one
      // just forwarded to it.
      if (!mFirst->IsCaptured() && mSecond->IsCaptured()) OnSecondCaptureBegun();
      mSecondListeners.valueChanged = std::make_unique<Command>(this, &CCaptureParamConnection::OnSecondValueChanged);
      mSecondListeners.captureBegun = std::make_unique<Command>(this, &CCaptureParamConnection::OnSecondCaptureBegun);
      mSecondListeners.captureEnded = std::make_unique<Command>(this, &CCaptureParamConnection::OnSecondCaptureEnded);
      Subscribe(*mSecond, mSecondListeners);
      mEnabled = true;
      // Taken before the push below, so in diff mode that push adds a difference of zero and
      // leaves the second parameter where it is.
      mLastFirstValue = mFirst->GetValue();
      mLastSecondValue = mSecond->GetValue();
      OnFirstValueChanged();
    } else {
      Unsubscribe(mSecond, mSecondListeners);
      Unsubscribe(mFirst, mFirstListeners);
      // With the listeners gone, the end of a running gesture would no longer arrive, so captures
      // begun on the other side are ended now.
      if (mBeganCaptureOnSecond) OnFirstCaptureEnded();
      if (mBeganCaptureOnFirst) OnSecondCaptureEnded();
    }
  }
  // With a parameter missing only the flag is kept; SetFirst or SetSecond attaches the listeners
  // once both are present.
  mEnabled = enable;
  if (enable != was) mEnableChangedEvent.Notify();
}

void CCaptureParamConnection::Pause(bool pause) {
  if (pause == mPaused) return;
  mPaused = pause;
  if (!pause && mEnabled) {
    // Re-enabling takes new baselines, so diff mode ignores movement made during the pause, while
    // absolute mode overwrites the second side. mPaused is already cleared, or Propagate would
    // drop that push.
    SetEnabled(false);
    SetEnabled(true);
  }
}

void CCaptureParamConnection::SetFirst(ICaptureParam* first) {
  const bool enabled = mEnabled;
  SetEnabled(false);
  mFirst = first;
  SetEnabled(enabled);
}

void CCaptureParamConnection::SetSecond(ICaptureParam* second) {
  const bool enabled = mEnabled;
  // Must run before the pointer changes, so that the listeners leave the old parameter.
  SetEnabled(false);
  mSecond = second;
  SetEnabled(enabled);
}

// The enabled flag survives this, so binding two parameters later starts the connection again.
void CCaptureParamConnection::Disconnect() {
  SetFirst(nullptr);
  SetSecond(nullptr);
}

void CCaptureParamConnection::SetReverse(bool reverse) {
  if (reverse == mReverse) return;
  mReverse = reverse;
  if (mEnabled) OnFirstValueChanged();
  mReverseChangedEvent.Notify();
}

void CCaptureParamConnection::SetDiffMode(bool diff) {
  if (diff == mDiffMode) return;
  mDiffMode = diff;
  // Entering diff mode writes nothing; leaving it restores the absolute relation at once.
  if (!diff && mEnabled) OnFirstValueChanged();
}

void CCaptureParamConnection::SetConstraint(bool constraint) {
  mConstraint = constraint;
}

void CCaptureParamConnection::SetNormalized(bool normalized) {
  if (normalized == mNormalized) return;
  mNormalized = normalized;
  if (mEnabled) OnFirstValueChanged();
}

void CCaptureParamConnection::SetResponseCurve(int kind) {
  GetScaleFunctions(kind, mForward, mInverse);
  if (mEnabled) OnFirstValueChanged();
}

double CCaptureParamConnection::Map(const ICaptureParam& from, const ICaptureParam& to, double x) const {
  const double fromMin = from.GetInfo().GetMin();
  const double fromMax = from.GetInfo().GetMax();
  const double toMin = to.GetInfo().GetMin();
  const double toMax = to.GetInfo().GetMax();
  // If both sides are the same parameter, the mapping counts as forward.
  const bool backward = &from == mSecond && &to == mFirst && mFirst != mSecond;
  if (mNormalized) {
    double t = Math::FunctionsLibrary::Normalize(x, fromMin, fromMax);
    double y;
    if (!backward) {
      y = mForward->GetValue(t);
      if (mReverse) y = 1 - y;
    } else {
      // The forward path mirrors after the curve, so the way back undoes the mirror before the
      // inverse: 0.25 became 0.75 and returns to 0.25.
      if (mReverse) t = 1 - t;
      y = mInverse->GetValue(t);
    }
    if (y > 1) y = 1;
    if (!(y >= 0)) y = 0;  // NaN too
    return Math::FunctionsLibrary::Denormalize(y, toMin, toMax);
  }
  if (!backward) {
    const double y = mForward->GetValue(x);
    // Both directions mirror within the second parameter's range. With 0 to 100, a curve result of
    // 30 is written as 70, and on the way back 70 gives the inverse 30 again.
    return mReverse ? toMin + (toMax - y) : y;
  }
  return mInverse->GetValue(mReverse ? fromMin + (fromMax - x) : x);
}

void CCaptureParamConnection::Propagate(ICaptureParam& from, ICaptureParam& to, double lastFromValue) {
  if (mPaused) return;
  const CLinkTransferScope scope;
  ++mDepth;
  // Writing one side makes it notify, which runs the other direction while this one is still running. Without the
  // constraint (or in diff mode) that echo stops at once; with it, echoes go on until a write changes nothing, or
  // until the depth cap.
  const bool echo = mConstraint && !mDiffMode;
  if (mFirst != nullptr && mSecond != nullptr && scope.IsAllowed() && mDepth <= kMaxDepth && (echo || mDepth <= 1)) {
    const double v = from.GetValue();
    if (mDiffMode) {
      // Moves the destination by the mapped change and keeps its offset. If the mapping is times
      // 10 and the source goes from 2 to 5, a destination at 40 becomes 40 + 50 - 20 = 70.
      to.SetValue(to.GetValue() + Map(from, to, v) - Map(from, to, lastFromValue));
    } else {
      const double m = Map(from, to, v);
      to.SetValue(m);
      // The destination may alter what it is given: if 2.6 is stored as 3, the constraint sends 3
      // back through the inverse, once, from the outermost transfer only.
      const double r = to.GetValue();
      if (r != m && mConstraint && mDepth <= 1) Propagate(to, from, 0);  // the value `to` took goes back
    }
    // A listener of either side may have disconnected the connection meanwhile.
    if (mFirst != nullptr) mLastFirstValue = mFirst->GetValue();
    // Both baselines are renewed, so a later diff from either side leaves out what this transfer
    // wrote.
    if (mSecond != nullptr) mLastSecondValue = mSecond->GetValue();
  }
  --mDepth;
}

void CCaptureParamConnection::OnFirstValueChanged() {
  if (mFirst != nullptr && mSecond != nullptr) Propagate(*mFirst, *mSecond, mLastFirstValue);
}

void CCaptureParamConnection::OnSecondValueChanged() {
  if (mFirst != nullptr && mSecond != nullptr) Propagate(*mSecond, *mFirst, mLastSecondValue);
}

// Captures are forwarded also while paused: a gesture begun before a pause must still end on the other side.
void CCaptureParamConnection::OnFirstCaptureBegun() {
  // Set before the call, so a listener that disables the connection during BeginCapture still gets
  // the capture ended.
  mBeganCaptureOnSecond = true;
  if (mSecond != nullptr) mSecond->BeginCapture();
}

void CCaptureParamConnection::OnFirstCaptureEnded() {
  mBeganCaptureOnSecond = false;
  if (mSecond != nullptr) mSecond->EndCapture();
}

void CCaptureParamConnection::OnSecondCaptureBegun() {
  mBeganCaptureOnFirst = true;
  if (mFirst != nullptr) mFirst->BeginCapture();
}

void CCaptureParamConnection::OnSecondCaptureEnded() {
  // Cleared first, so disabling from within EndCapture does not end the capture twice.
  mBeganCaptureOnFirst = false;
  if (mFirst != nullptr) mFirst->EndCapture();
}

}  // namespace Orvel::DataModel::Objects
