#pragma once
// The dirty flag of an output that costs work to compute. Whoever publishes the output also says through it
// whether anyone reads the output, so the filter may leave the work undone while no one does. A flag nobody
// has told anything reads as read, so a filter used on its own (and every copy) computes all its outputs.
#include <atomic>

#include "core/containers/CDirty.h"

namespace Orvel::Audio::DSP {

class COutputDirty : public Core::CDirty {
 public:
  COutputDirty() = default;
  COutputDirty(const COutputDirty& other) : IDirty(), CDirty(other) {}
  COutputDirty& operator=(const COutputDirty& other) {
    CDirty::operator=(other);
    return *this;
  }

  // Lock-free: the publisher may set it from any thread, the audio thread reads it.
  bool IsRead() const { return mRead.load(std::memory_order_relaxed); }
  void SetRead(bool read) { mRead.store(read, std::memory_order_relaxed); }

 private:
  std::atomic<bool> mRead{true};
};

}  // namespace Orvel::Audio::DSP
