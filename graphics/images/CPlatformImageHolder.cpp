#include "graphics/images/CPlatformImageHolder.h"

namespace Orvel::Graphics {

CPlatformImageHolder::~CPlatformImageHolder() {
  ReleasePlatformImage(mImage);
}

void CPlatformImageHolder::AddReference() {
  ++mCount;
  mChanged.Notify();
}

void CPlatformImageHolder::Release() {
  --mCount;
  mChanged.Notify();
  if (mCount == 0) delete this;
}

}  // namespace Orvel::Graphics
