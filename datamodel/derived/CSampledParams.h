#pragma once
// The common part of parameters sampled from curves and surfaces: events, the description, and the binding of
// each source (value and gesture listeners). The object counts as captured while any source is.
#include "core/commands/TCommand.h"
#include "core/events/CEventProvider.h"
#include "datamodel/objects/CCaptureCurve.h"
#include "datamodel/objects/CCaptureParam.h"
#include "datamodel/wrappers/TICaptureObjectWrapper.h"

namespace Orvel::DataModel::Objects {

class CSampledParamBase : public virtual TIConstCaptureObjectWrapper<double, IConstParamInfo> {
 public:
  CSampledParamBase(const CSampledParamBase&) = delete;
  CSampledParamBase& operator=(const CSampledParamBase&) = delete;

  const IConstObjectInfo& GetObjectInfo() const override { return mInfo; }
  const IConstParamInfo& GetInfo() const override { return mInfo; }
  Core::IEventProvider& GetValueChangedEvent() const override { return mValueChangedEvent; }
  Core::IEventProvider& GetCaptureBegunEvent() const override { return mCaptureBegunEvent; }
  Core::IEventProvider& GetCaptureEndedEvent() const override { return mCaptureEndedEvent; }

 protected:
  // One bound source: its pointer, its gesture state and its gesture listeners.
  template <class I>
  struct TSource {
    explicit TSource(CSampledParamBase* owner)
        : changed(this, &TSource::OnChanged),
          begun(this, &TSource::OnBegun),
          ended(this, &TSource::OnEnded),
          owner(owner) {}
    void OnChanged() { owner->mValueChangedEvent.Notify(); }
    void OnBegun() { owner->SetSourceCaptured(captured, true); }
    void OnEnded() { owner->SetSourceCaptured(captured, false); }

    const I* object = nullptr;
    bool captured = false;
    // One value listener per source: x and y may be the same parameter, and unbinding one must not unbind both.
    Core::TCommand<TSource> changed;
    Core::TCommand<TSource> begun;
    Core::TCommand<TSource> ended;
    CSampledParamBase* owner;
  };

  CSampledParamBase() : mInfo(2, "", "", "", nullptr, 0, 0, 0) {}
  ~CSampledParamBase() override = default;

  // Rebinding notifies nothing and leaves the captured flags as they are. withInfo also follows the source's
  // description through the given copy function.
  template <class I>
  void Bind(TSource<I>& source, const I* object, bool withInfo) {
    if (source.object != nullptr) {
      source.object->GetValueChangedEvent().RemoveAllListener(&source.changed);
      source.object->GetCaptureBegunEvent().RemoveAllListener(&source.begun);
      source.object->GetCaptureEndedEvent().RemoveAllListener(&source.ended);
      if (withInfo) source.object->GetObjectInfo().GetChangedEvent().RemoveAllListener(&mInfoListener);
    }
    source.object = object;
    if (object == nullptr) return;
    if (withInfo) CopyInfo();
    object->GetValueChangedEvent().AddListener(&source.changed);
    object->GetCaptureBegunEvent().AddListener(&source.begun);
    object->GetCaptureEndedEvent().AddListener(&source.ended);
    if (withInfo) object->GetObjectInfo().GetChangedEvent().AddListener(&mInfoListener);
  }

  // Copies the bound curve's y (surface's z) description into the info.
  virtual void CopyInfo() = 0;

  void SetSourceCaptured(bool& flag, bool captured) {
    const bool was = IsCaptured();
    flag = captured;
    const bool now = IsCaptured();
    if (now && !was) mCaptureBegunEvent.Notify();
    if (was && !now) mCaptureEndedEvent.Notify();
  }

  CParamInfo mInfo;

 private:
  void OnSourceInfoChanged() { CopyInfo(); }

  mutable Core::CEventProvider mValueChangedEvent;
  mutable Core::CEventProvider mCaptureBegunEvent;
  mutable Core::CEventProvider mCaptureEndedEvent;
  Core::TCommand<CSampledParamBase> mInfoListener{this, &CSampledParamBase::OnSourceInfoChanged};
};

// The value of a curve at the value of an x parameter, computed on every read.
class CCaptureCurveValueParam : public CSampledParamBase {
 public:
  // Either source may be null; each must outlive its binding.
  CCaptureCurveValueParam(const IConstCaptureCurve* curve, const IConstCaptureParam* x);
  ~CCaptureCurveValueParam() override;

  void Disconnect() override;
  // Without a curve or an x parameter: the info's default.
  double GetValue() const override;
  bool IsCaptured() const override { return mCurve.captured || mX.captured; }

  void SetCurve(const IConstCaptureCurve* curve) { Bind(mCurve, curve, true); }
  void SetXParam(const IConstCaptureParam* x) { Bind(mX, x, false); }

 private:
  void CopyInfo() override;

  TSource<IConstCaptureCurve> mCurve{this};
  TSource<IConstCaptureParam> mX{this};
};

// The value of a surface at the values of an x and a y parameter (x first), computed on every read.
class CCaptureSurfaceValueParam : public CSampledParamBase {
 public:
  CCaptureSurfaceValueParam(const IConstCaptureSurface* surface, const IConstCaptureParam* x,
                            const IConstCaptureParam* y);
  ~CCaptureSurfaceValueParam() override;

  void Disconnect() override;
  // Without a surface, an x or a y parameter: the info's default.
  double GetValue() const override;
  bool IsCaptured() const override { return mSurface.captured || mX.captured || mY.captured; }

  void SetSurface(const IConstCaptureSurface* surface) { Bind(mSurface, surface, true); }
  void SetXParam(const IConstCaptureParam* x) { Bind(mX, x, false); }
  void SetYParam(const IConstCaptureParam* y) { Bind(mY, y, false); }

 private:
  void CopyInfo() override;

  TSource<IConstCaptureSurface> mSurface{this};
  TSource<IConstCaptureParam> mX{this};
  TSource<IConstCaptureParam> mY{this};
};

}  // namespace Orvel::DataModel::Objects
