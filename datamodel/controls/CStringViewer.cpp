#include "datamodel/controls/CStringViewer.h"

#include <cstring>
#include <string>

namespace Orvel::DataModel::Controls {

namespace {
const char* OrEmpty(const char* text) {
  return text != nullptr ? text : "";
}
}  // namespace

CBaseStringViewer::CBaseStringViewer(const Objects::IConstCaptureString& source)
    : mSource(&source), mSourceListener(this, &CBaseStringViewer::OnSourceChanged) {
  SetSource(source);
}

CBaseStringViewer::~CBaseStringViewer() {
  mSource->GetValueChangedEvent().RemoveAllListener(&mSourceListener);
}

void CBaseStringViewer::SetSource(const Objects::IConstCaptureString& source) {
  mSource->GetValueChangedEvent().RemoveAllListener(&mSourceListener);
  // A copy: the old source's text may not outlive its next change.
  const std::string previous = OrEmpty(mSource->GetValue());
  mSource = &source;
  mSource->GetValueChangedEvent().AddListener(&mSourceListener);
  if (std::strcmp(previous.c_str(), OrEmpty(mSource->GetValue())) != 0) mValueChangedEvent.Notify();
}

CStringControl::CStringControl(Objects::ICaptureString& source) : CBaseStringViewer(source), mWritableSource(&source) {
  SetSource(source);
}

void CStringControl::BeginCapture() {
  if (mCaptured) return;
  mCaptured = true;
  mCaptureBegunEvent.Notify();
  mWritableSource->BeginCapture();
}

void CStringControl::EndCapture() {
  if (!mCaptured) return;
  mCaptured = false;
  mCaptureEndedEvent.Notify();
  mWritableSource->EndCapture();
}

void CStringControl::Connect(Objects::ICaptureString& source) {
  // A gesture still open ends on the string it began on and goes on on the new one.
  const bool open = mCaptured;
  EndCapture();
  mWritableSource = &source;
  SetSource(source);
  if (open) BeginCapture();
}

}  // namespace Orvel::DataModel::Controls
