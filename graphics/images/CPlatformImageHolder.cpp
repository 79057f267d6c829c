#include "graphics/images/CPlatformImageHolder.h"

#include "core/threads/CCriticalSection.h"

namespace Orvel::Graphics {

namespace {

// Recursive: a listener of the change event may take or drop references itself.
System::CCriticalSection& ImageHolderLock() {
  static System::CCriticalSection lock;
  return lock;
}

}  // namespace

CPlatformImageHolder::~CPlatformImageHolder() {
  ReleasePlatformImage(mImage);
}

void CPlatformImageHolder::AddReference() {
  Core::CAutoLock lock(ImageHolderLock());
  ++mCount;
  mChanged.Notify();
}

void CPlatformImageHolder::Release() {
  bool last = false;
  {
    Core::CAutoLock lock(ImageHolderLock());
    last = --mCount == 0;
    mChanged.Notify();
  }
  if (last) delete this;
}

}  // namespace Orvel::Graphics
