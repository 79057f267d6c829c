#pragma once
// The object that every image object over one platform image shares: the picture and the number
// of image objects using it. The last release destroys the picture and the holder. Images of the
// process-wide cache are shared by editors on different threads: counting and its event run under
// one lock of all holders.
#include <atomic>

#include "core/events/CEventProvider.h"
#include "graphics/images/PlatformImage.h"

namespace Orvel::Graphics {

class CPlatformImageHolder {
 public:
  // Starts at count 1 and takes over the caller's reference to the image (which may be null).
  explicit CPlatformImageHolder(PlatformImage* image) : mImage(image) {}
  CPlatformImageHolder(const CPlatformImageHolder&) = delete;
  CPlatformImageHolder& operator=(const CPlatformImageHolder&) = delete;

  PlatformImage* GetImage() const { return mImage; }
  int GetReferenceCount() const { return mCount.load(); }
  // Fires after every change of the count.
  Core::IEventProvider& GetChangeEvent() { return mChanged; }

  void AddReference();
  // May delete the holder.
  void Release();

 private:
  ~CPlatformImageHolder();

  Core::CEventProvider mChanged;
  PlatformImage* mImage;
  std::atomic<int> mCount{1};
};

}  // namespace Orvel::Graphics
