// What a host does to a plug-in library many times over (a scan, a session reload): load it, make an instance,
// run it, close it and unload the library. Nothing the library allocated may outlive its unloading.
#include <gtest/gtest.h>

#include <malloc.h>

#include <cstddef>
#include <vector>

#include "tests/vst-unload/LibraryCycle.h"

namespace {

// One load, instance, block and unload; false when the library or its effect could not be had.
bool Cycle() {
  void* library = nullptr;
  Vst::AEffect* effect = LoadAndOpen(library);
  if (effect == nullptr) return false;
  effect->dispatcher(effect, Vst::effSetSampleRate, 0, 0, nullptr, 44100.0f);
  effect->dispatcher(effect, Vst::effSetBlockSize, 0, 256, nullptr, 0.0f);
  effect->dispatcher(effect, Vst::effMainsChanged, 0, 1, nullptr, 0.0f);
  std::vector<float> left(256, 0.25f), right(256, -0.25f), outLeft(256), outRight(256);
  float* inputs[] = {left.data(), right.data()};
  float* outputs[] = {outLeft.data(), outRight.data()};
  effect->processReplacing(effect, inputs, outputs, 256);
  effect->dispatcher(effect, Vst::effMainsChanged, 0, 0, nullptr, 0.0f);
  return CloseAndUnload(effect, library);
}

// The heap's bytes in use (every thread, every allocator call that reaches malloc).
std::size_t HeapInUse() {
  return mallinfo2().uordblks;
}

TEST(PluginLibrary, LoadedRunAndUnloadedAgainAndAgainKeepsNothing) {
  // The first cycles settle what the process itself keeps once (its own caches, the loader's tables, the
  // system libraries kept loaded).
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(Cycle());
  // Otherwise nothing here is measured.
  ASSERT_FALSE(gStillLoaded) << "the library stays loaded after its last dlclose";
  const std::size_t before = HeapInUse();
  constexpr int kCycles = 20;
  for (int i = 0; i < kCycles; ++i) ASSERT_TRUE(Cycle());
  const std::size_t after = HeapInUse();
  // A library that leaves about 12 KB behind each time holds 240 KB more here; the allocator's own bookkeeping
  // of the threads and mappings that come and go moves the count by well under 2 KB a cycle. (Under the
  // sanitizers the count means nothing; the leak check at exit judges there.)
  EXPECT_LE(after, before + kCycles * 2048) << "bytes kept by " << kCycles << " cycles: " << (after - before);
}

}  // namespace
