/*
 * Stores texts and notifies their listeners, with a flag that drops repeated gesture begins and
 * ends. One writable text skips equal values, the other notifies on every set.
 */
#include "datamodel/objects/CCaptureString.h"

namespace Orvel::DataModel::Objects {

void CConstCaptureString::DoBeginCapture() {
  if (mCaptured) return;
  mCaptured = true;
  mCaptureBegunEvent.Notify();
}

void CConstCaptureString::DoEndCapture() {
  if (!mCaptured) return;
  mCaptured = false;
  mCaptureEndedEvent.Notify();
}

void CCaptureString::SetValue(const char* text) {
  // Null compares as "", so setting null on an empty text does nothing.
  if (mText == (text ? text : "")) return;
  // Stored before the notification, so listeners read the new text.
  StoreValue(text);
  mValueChangedEvent.Notify();
}

void CCaptureString::StoreValue(const char* text) {
  mText = text ? text : "";
}

void CCaptureText::SetValue(const char* text) {
  mText = text ? text : "";
  mValueChangedEvent.Notify();
}

void CCaptureText::BeginCapture() {
  if (mCaptured) return;
  mCaptured = true;
  mCaptureBegunEvent.Notify();
}

void CCaptureText::EndCapture() {
  if (!mCaptured) return;
  mCaptured = false;
  mCaptureEndedEvent.Notify();
}

}  // namespace Orvel::DataModel::Objects
