/*
 * Grows a table of owned channels all or nothing: the new table and channels are built beside the
 * old ones and swapped in once every allocation has succeeded.
 */
#include "dsp/streams/CDynamicAudioStreams.h"

#include <algorithm>
#include <new>

namespace Orvel::Audio::DSP {

CDynamicAudioStreams::~CDynamicAudioStreams() {
  // Runs over the capacity, not the count, because channels behind a lowered count are still
  // owned.
  for (int i = mCapacity - 1; i >= 0; --i) delete mStreams[i];
  delete[] mStreams;
}

bool CDynamicAudioStreams::SetCount(int count) {
  if (count < 0) count = 0;
  if (count > mCapacity) {
    auto** streams = new (std::nothrow) CDynamicAudioStream*[count]();
    if (!streams) return false;
    std::copy(mStreams, mStreams + mCapacity, streams);
    for (int i = mCapacity; i < count; ++i) {
      // count > mCapacity >= 0, so the array is never empty; the analyzer does not know the capacity's sign.
      // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDelete)
      streams[i] = new (std::nothrow) CDynamicAudioStream();
      if (!streams[i]) {
        // Only channels made in this call are deleted; the copied pointers still belong to the old
        // table.
        for (int j = mCapacity; j < i; ++j) delete streams[j];
        delete[] streams;
        return false;
      }
    }
    delete[] mStreams;
    mStreams = streams;
    mCapacity = count;
  }
  mCount = count;
  return true;
}

bool CDynamicAudioStreams::SetSize(int count, int samples) {
  if (!SetCount(count)) return false;
  bool ok = true;
  // SetSize stands before ok in the test, so the remaining channels are still sized after one
  // fails.
  for (int i = 0; i < mCount; ++i) ok = mStreams[i]->SetSize(samples) && ok;
  return ok;
}

}  // namespace Orvel::Audio::DSP
