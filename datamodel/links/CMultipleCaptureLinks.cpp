/*
 * Three kinds of many-to-many link work out one result from all their sources and write it to
 * their targets. A setter stores its setting and calls SettingChanged. The argument of Transfer
 * names the source that caused it, not the only one read: parameters use it for the trigger window
 * and, like curves, to avoid writing back to it, while strings ignore it. Parameters are folded
 * through an iterator, curves through an operation filled for one transfer, and texts in a reused
 * buffer.
 */
#include "datamodel/links/CMultipleCaptureLinks.h"

#include "math/composite/TFunctionsOperation.h"
#include "math/library/FunctionsLibrary.h"

namespace Orvel::DataModel::Objects {

namespace {

using Math::FunctionsLibrary::Denormalize;
using Math::FunctionsLibrary::Normalize;

// Lets the iterator read each source in place, so the unnormalized fold copies no values.
template <class Item>
struct SourceValue {
  static const Core::TIConstValue<double>& Get(const std::unique_ptr<Item>& item) { return *item->source; }
};

struct PlainValue {
  static const Core::TIConstValue<double>& Get(const CPlainValue& value) { return value; }
};

}  // namespace

void CMultipleCaptureParamLink::SetMuxFunction(MuxFunction function) {
  mMux = function;
  SettingChanged();
}

void CMultipleCaptureParamLink::SetNormalized(bool normalized) {
  if (normalized == mNormalized) return;
  mNormalized = normalized;
  SettingChanged();
}

void CMultipleCaptureParamLink::SetReverse(bool reverse) {
  if (reverse == mReverse) return;
  mReverse = reverse;
  SettingChanged();
  // Notified last, so a listener finds the new flag stored and SettingChanged already run.
  mReverseChangedEvent.Notify();
}

// Both bounds are inclusive and, in normalized mode, are compared with the normalized value. NaN
// fails any bound in use.
bool CMultipleCaptureParamLink::PassesTrigger(const IConstCaptureParam& param) const {
  double x = param.GetValue();
  if (mNormalized) x = Normalize(x, param.GetInfo().GetMin(), param.GetInfo().GetMax());
  return (!mUseTriggerMin || x >= mTriggerMin) && (!mUseTriggerMax || x <= mTriggerMax);
}

double CMultipleCaptureParamLink::Combine() {
  double result;
  if (!mNormalized) {
    // The iterator starts at its end, so a mux function must call GoToFirst before reading.
    Containers::TStdConstIterator<Core::TIConstValue<double>, decltype(mSources), SourceValue<CItem>> values(mSources);
    result = mMux(values);
  } else {
    mNormalizedValues.resize(mSources.size());
    for (size_t i = 0; i < mSources.size(); ++i) {
      const IConstCaptureParam& source = *mSources[i]->source;
      mNormalizedValues[i].Set(Normalize(source.GetValue(), source.GetInfo().GetMin(), source.GetInfo().GetMax()));
    }
    Containers::TStdConstIterator<Core::TIConstValue<double>, decltype(mNormalizedValues), PlainValue> values(
        mNormalizedValues);
    result = mMux(values);
    // Clamping comes before mirroring, so 1 - result stays within 0 to 1. A fold of -0.3 becomes
    // 0, or 1 when reversed.
    if (!(result <= 1)) result = 1;  // NaN too
    if (result < 0) result = 0;
  }
  return mReverse ? 1 - result : result;
}

void CMultipleCaptureParamLink::Transfer(IConstCaptureParam* source) {
  // Only the causing source is tested; values of other sources outside the window still enter the
  // fold.
  if (source != nullptr && !PassesTrigger(*source)) return;
  if (mSources.empty() || mMux == nullptr) return;
  const double y = Combine();
  const bool gated = mUseTriggerMin || mUseTriggerMax;
  for (size_t i = 0; i < mTargets.size(); ++i) {
    ICaptureParam* target = mTargets[i];
    if (IsSame(target, source)) continue;
    // Without a causing source, a gated link leaves alone the targets that already stand inside the window.
    if (source == nullptr && gated && PassesTrigger(*target)) continue;
    target->SetValue(mNormalized ? Denormalize(y, target->GetInfo().GetMin(), target->GetInfo().GetMax()) : y);
  }
}

CMultipleCaptureCurveLink::CMultipleCaptureCurveLink() : mOperation(new Math::CSumOperation(0, true)) {}

CMultipleCaptureCurveLink::~CMultipleCaptureCurveLink() = default;

void CMultipleCaptureCurveLink::SetOperation(const Math::TNFunctionsAggregate<Math::IFunction>& op) {
  // Copying before the old operation is released lets op be the very one GetOperation returned.
  std::unique_ptr<Math::TNFunctionsAggregate<Math::IFunction>> copy(op.CreateCopy());
  copy->SetCount(0);
  copy->SetOwnership(1);
  mOperation = std::move(copy);
  SettingChanged();
}

void CMultipleCaptureCurveLink::Transfer(IConstCaptureCurve* source) {
  // The items are copies: a target's write, or a listener of it, may replace a source's function meanwhile.
  const int count = static_cast<int>(mSources.size());
  mOperation->SetCount(count);
  for (int i = 0; i < count; ++i) mOperation->SetItem(i, mSources[i]->source->GetValue().Clone());
  for (size_t i = 0; i < mTargets.size(); ++i)
    if (!IsSame(mTargets[i], source)) mTargets[i]->SetValue(*mOperation);
  // The clones serve one transfer only; between transfers the operation holds no items.
  mOperation->SetCount(0);
}

void CMultipleCaptureStringLink::SetSeparator(const char* separator) {
  const char* text = separator != nullptr ? separator : "";
  if (mSeparator == text) return;
  mSeparator = text;
  SettingChanged();
}

void CMultipleCaptureStringLink::Transfer(IConstCaptureString*) {
  mText.clear();
  for (size_t i = 0; i < mSources.size(); ++i) {
    // A null text adds nothing but keeps its separator: "a", null and "b" joined with "-" give
    // "a--b".
    if (i > 0) mText += mSeparator;
    const char* text = mSources[i]->source->GetValue();
    if (text != nullptr) mText += text;
  }
  for (size_t i = 0; i < mTargets.size(); ++i) mTargets[i]->SetValue(mText.c_str());
}

}  // namespace Orvel::DataModel::Objects
