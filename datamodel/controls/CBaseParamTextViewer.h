#pragma once
#include "core/commands/TCommand.h"
#include "core/events/CEventProvider.h"
#include "core/string/CCharString.h"
#include "datamodel/controls/IParamTextViewer.h"
#include "datamodel/controls/IUpdate.h"
#include "datamodel/objects/CParamDataToText.h"

namespace Orvel::DataModel::Controls {

// Keeps the text of one parameter (not owned; it must outlive the viewer) up to date: the parameter's own
// converter formats the value and the unit follows after a space ("{text_value} {unit}"). GUI thread only.
class CBaseParamTextViewer : public virtual IParamTextViewer, public virtual Core::IUpdate {
 public:
  explicit CBaseParamTextViewer(const Objects::IConstCaptureParam& param);
  ~CBaseParamTextViewer() override;
  CBaseParamTextViewer(const CBaseParamTextViewer&) = delete;
  CBaseParamTextViewer& operator=(const CBaseParamTextViewer&) = delete;

  Core::IEventProvider& GetValueChangedEvent() const override { return mValueChangedEvent; }
  // Never null; valid until the next change.
  const char* GetValue() const override { return mText.GetText(); }
  const Objects::IConstCaptureParam& GetParam() const override { return *mParam; }
  Core::IEventProvider& GetCaptureBegunEvent() const override { return mCaptureBegunEvent; }
  Core::IEventProvider& GetCaptureEndedEvent() const override { return mCaptureEndedEvent; }
  bool IsCaptured() const override { return mParam->IsCaptured(); }

  // Formats the value again; notifies value-changed when the text changed.
  void Update() override;
  // The formatting, for skins to adjust; a change re-formats at once.
  Objects::CParamDataToText& GetConverter() { return mConverter; }

 protected:
  void SetParam(const Objects::IConstCaptureParam& param);

  Objects::CParamDataToText mConverter;
  Core::CCharString mText;
  const Objects::IConstCaptureParam* mParam = nullptr;
  mutable Core::CEventProvider mValueChangedEvent;
  mutable Core::CEventProvider mCaptureBegunEvent;
  mutable Core::CEventProvider mCaptureEndedEvent;

 private:
  void RemoveParamListeners();
  void OnCaptureBegun() { mCaptureBegunEvent.Notify(); }
  void OnCaptureEnded() { mCaptureEndedEvent.Notify(); }
  void OnInfoChanged();

  Core::TCommand<CBaseParamTextViewer> mUpdateListener;
  Core::TCommand<CBaseParamTextViewer> mCaptureBegunListener;
  Core::TCommand<CBaseParamTextViewer> mCaptureEndedListener;
  Core::TCommand<CBaseParamTextViewer> mInfoListener;
};

}  // namespace Orvel::DataModel::Controls
