#pragma once
#include "core/commands/TCommand.h"
#include "core/events/CEventProvider.h"
#include "datamodel/controls/IUpdate.h"
#include "datamodel/objects/CCaptureString.h"

namespace Orvel::DataModel::Controls {

// A read-only text that stands for another one, its source (not owned; it must outlive the viewer or be replaced
// first): shows the source's text and info and passes its changes on. The edit gesture is the viewer's own. GUI
// thread.
class CBaseStringViewer : public virtual Objects::IConstCaptureString {
 public:
  explicit CBaseStringViewer(const Objects::IConstCaptureString& source);
  ~CBaseStringViewer() override;
  CBaseStringViewer(const CBaseStringViewer&) = delete;
  CBaseStringViewer& operator=(const CBaseStringViewer&) = delete;

  Core::IEventProvider& GetValueChangedEvent() const override { return mValueChangedEvent; }
  const char* GetValue() const override { return mSource->GetValue(); }
  const IConstObjectInfo& GetObjectInfo() const override { return mSource->GetObjectInfo(); }
  const Objects::IConstStringInfo& GetInfo() const override { return mSource->GetInfo(); }
  Core::IEventProvider& GetCaptureBegunEvent() const override { return mCaptureBegunEvent; }
  Core::IEventProvider& GetCaptureEndedEvent() const override { return mCaptureEndedEvent; }
  bool IsCaptured() const override { return mCaptured; }

 protected:
  // Moves the listener to another source; notifies once when the text differs (null counts as "").
  void SetSource(const Objects::IConstCaptureString& source);

  bool mCaptured = false;
  mutable Core::CEventProvider mCaptureBegunEvent;
  mutable Core::CEventProvider mCaptureEndedEvent;
  mutable Core::CEventProvider mValueChangedEvent;

 private:
  void OnSourceChanged() { mValueChangedEvent.Notify(); }

  const Objects::IConstCaptureString* mSource;
  Core::TCommand<CBaseStringViewer> mSourceListener;
};

// The read-only viewer that can be moved to another source.
class CStringViewer : public CBaseStringViewer, public virtual Core::TIConnect<const Objects::IConstCaptureString> {
 public:
  explicit CStringViewer(const Objects::IConstCaptureString& source) : CBaseStringViewer(source) {}

  void Connect(const Objects::IConstCaptureString& source) override { SetSource(source); }
};

// The editing control over a writable text: new texts and edit gestures go to the source. It does not follow
// gestures that others make on the same source.
class CStringControl : public CBaseStringViewer,
                       public virtual Objects::ICaptureString,
                       public virtual Core::TIConnect<Objects::ICaptureString> {
 public:
  explicit CStringControl(Objects::ICaptureString& source);

  void SetValue(const char* text) override { mWritableSource->SetValue(text); }
  void BeginCapture() override;
  void EndCapture() override;
  void Connect(Objects::ICaptureString& source) override;

 private:
  Objects::ICaptureString* mWritableSource;
};

}  // namespace Orvel::DataModel::Controls
