#pragma once
// What the tests and benches read and reset of the thread-safe input and output objects: the external lock,
// the changed flag, the current item, the held value and the retired list.
#include "core/threads/ILock.h"
#include "plugin/mtobjects/TMTCaptureObjectFactory.h"
#include "plugin/mtobjects/TMTRefCountCaptureObjectFactory.h"

namespace Orvel::Audio::Plugin {

struct MTObjectsTestAccess {
  template <class T, class IInfo, class CInfo>
  static Core::ILock* GetLock(const TMTCaptureObjectFactory<T, IInfo, CInfo>& object) {
    return object.mLock;
  }
  template <class T, class IInfo, class CInfo>
  static bool IsChanged(const TMTCaptureObjectFactory<T, IInfo, CInfo>& object) {
    return object.mChanged.load();
  }
  template <class T, class IInfo, class CInfo>
  static void ClearChanged(TMTCaptureObjectFactory<T, IInfo, CInfo>& object) {
    object.mChanged.store(false);
  }
  template <class T, class IInfo, class CInfo>
  static const Core::TValueFactory<T, Core::CEventProvider>& GetHeld(
      const TMTCaptureObjectFactory<T, IInfo, CInfo>& object) {
    return object.mValue;
  }

  template <class T, class IInfo, class CInfo>
  static Core::ILock* GetLock(const TMTRefCountCaptureObjectFactory<T, IInfo, CInfo>& object) {
    return object.mLock;
  }
  template <class T, class IInfo, class CInfo>
  static bool IsChanged(const TMTRefCountCaptureObjectFactory<T, IInfo, CInfo>& object) {
    return object.mChanged.load();
  }
  // Under the external lock, as the audio side takes the flag.
  template <class T, class IInfo, class CInfo>
  static void ClearChanged(TMTRefCountCaptureObjectFactory<T, IInfo, CInfo>& object) {
    Core::CAutoLock lock(static_cast<Core::ILock*>(&object));
    object.mChanged.store(false);
  }
  template <class T, class IInfo, class CInfo>
  static typename TMTRefCountCaptureObjectFactory<T, IInfo, CInfo>::Item* GetCurrentItem(
      const TMTRefCountCaptureObjectFactory<T, IInfo, CInfo>& object) {
    return object.mCurrent.load();
  }
  template <class T, class IInfo, class CInfo>
  static int GetRetiredCount(const TMTRefCountCaptureObjectFactory<T, IInfo, CInfo>& object) {
    Core::CAutoLock retired(object.mRetiredLock);
    return static_cast<int>(object.mRetired.size());
  }
};

}  // namespace Orvel::Audio::Plugin
