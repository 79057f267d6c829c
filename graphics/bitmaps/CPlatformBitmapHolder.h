#pragma once
// The object that every bitmap object and shared image over one bitmap context shares: the context
// and the number of users. The last release releases the context (and with it the pixel memory it
// made) and deletes the holder, so the memory lives as long as any bitmap or image uses it.
#include <atomic>

#include "graphics/bitmaps/BitmapContext.h"

namespace Orvel::Graphics {

class CPlatformBitmapHolder {
 public:
  // Starts at count 1 and takes over the caller's reference to the context (which may be null).
  explicit CPlatformBitmapHolder(PlatformBitmap* context) : mContext(context) {}
  CPlatformBitmapHolder(const CPlatformBitmapHolder&) = delete;
  CPlatformBitmapHolder& operator=(const CPlatformBitmapHolder&) = delete;

  PlatformBitmap* GetContext() const { return mContext; }
  // Hands the context's reference back to the caller; the holder keeps none.
  PlatformBitmap* DetachContext();
  // Atomic: masks of the process-wide image cache are shared by editors on different threads.
  int GetReferenceCount() const { return mCount.load(); }

  void AddReference() { ++mCount; }
  // May delete the holder.
  void Release();
  // Release of the reference that a shared image holds; info is the holder.
  static void ReleaseFromImage(void* info);

 private:
  ~CPlatformBitmapHolder();

  PlatformBitmap* mContext;
  std::atomic<int> mCount{1};
};

}  // namespace Orvel::Graphics
