/*
 * Turns begin and end calls into one event per state change, ignoring repeated calls.
 */
#include "datamodel/capture/CCapture.h"

namespace Orvel::Core {

void CCapture::BeginCapture() {
  if (mCaptured) return;
  mCaptured = true;
  mBegunEvent.Notify();
}

void CCapture::EndCapture() {
  if (!mCaptured) return;
  mCaptured = false;
  mEndedEvent.Notify();
}

}  // namespace Orvel::Core
