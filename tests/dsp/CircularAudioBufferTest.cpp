/*
 * Exercises a ring of float samples whose size is always a power of two: how a requested size is
 * rounded, what growing does to samples and position, and how writing zeros moves the position.
 * The tests preset the position and the raw samples, run one operation and read the storage back.
 * Each builds its own ring, so none depends on another.
 */
#include "dsp/buffers/CCircularAudioBuffer.h"

#include <gtest/gtest.h>

using Orvel::Audio::DSP::Algorithm::CCircularAudioBuffer;

TEST(CircularAudioBuffer, RoundsRequestedSizeUpToPowerOfTwo) {
  const struct {
    // The smallest ring holds 2 samples, even for a request of 1, and an exact power such as 256
    // stays as it is.
    int request, size;
  } cases[] = {{1, 2}, {2, 2}, {3, 4}, {5, 8}, {100, 128}, {200, 256}, {256, 256}, {257, 512}};
  for (const auto& c : cases) {
    CCircularAudioBuffer ring(c.request);
    EXPECT_EQ(ring.GetSize(), c.size) << c.request;
    EXPECT_EQ(ring.GetMask(), c.size - 1) << c.request;
    EXPECT_EQ(ring.GetPosition(), 0);
    for (int i = 0; i < ring.GetSize(); ++i) ASSERT_EQ(ring.GetSamples()[i], 0.0f);
  }
}

TEST(CircularAudioBuffer, WithoutStorageWritesNothing) {
  CCircularAudioBuffer ring(0);
  EXPECT_EQ(ring.GetSize(), 0);
  EXPECT_EQ(ring.GetSamples(), nullptr);
  ring.WriteZeros(10);
  EXPECT_EQ(ring.GetPosition(), 0);
}

TEST(CircularAudioBuffer, EnsureSizeGrowsOnlyAndKeepsPosition) {
  CCircularAudioBuffer ring(128);
  ring.SetPosition(77);
  ring.GetSamples()[5] = 3.0f;

  EXPECT_FALSE(ring.EnsureSize(64));
  EXPECT_EQ(ring.GetSize(), 128);
  EXPECT_EQ(ring.GetSamples()[5], 3.0f);

  // The samples come back zeroed, so the 3.0f at index 5 is gone, while position 77 survives.
  EXPECT_FALSE(ring.EnsureSize(300));
  EXPECT_EQ(ring.GetSize(), 512);
  EXPECT_EQ(ring.GetMask(), 511);
  EXPECT_EQ(ring.GetPosition(), 77);
  for (int i = 0; i < ring.GetSize(); ++i) ASSERT_EQ(ring.GetSamples()[i], 0.0f) << i;

  // True means the request was refused; the ring keeps its 512 samples.
  EXPECT_TRUE(ring.EnsureSize(CCircularAudioBuffer::kMaxSize + 1));
  EXPECT_EQ(ring.GetSize(), 512);
}

TEST(CircularAudioBuffer, WriteZerosWrapsAroundTheEnd) {
  CCircularAudioBuffer ring(128);
  for (int i = 0; i < 128; ++i) ring.GetSamples()[i] = 1.0f;
  ring.SetPosition(126);
  // From 126 the zeros land at 126, 127 and 0, and the position becomes (126 + 3) & 127 = 1.
  ring.WriteZeros(3);
  EXPECT_EQ(ring.GetPosition(), 1);
  EXPECT_EQ(ring.GetSamples()[125], 1.0f);
  EXPECT_EQ(ring.GetSamples()[126], 0.0f);
  EXPECT_EQ(ring.GetSamples()[127], 0.0f);
  EXPECT_EQ(ring.GetSamples()[0], 0.0f);
  EXPECT_EQ(ring.GetSamples()[1], 1.0f);

  ring.WriteZeros(0);
  ring.WriteZeros(-4);
  EXPECT_EQ(ring.GetPosition(), 1);
  EXPECT_EQ(ring.GetSamples()[1], 1.0f);
}

TEST(CircularAudioBuffer, WriteZerosBeyondSizeClearsAndRewinds) {
  CCircularAudioBuffer ring(128);
  for (int i = 0; i < 128; ++i) ring.GetSamples()[i] = 1.0f;
  ring.SetPosition(40);
  // The position restarts at 0, not at (40 + 1000) & 127 = 16.
  ring.WriteZeros(1000);
  EXPECT_EQ(ring.GetPosition(), 0);
  for (int i = 0; i < 128; ++i) ASSERT_EQ(ring.GetSamples()[i], 0.0f);
}

TEST(CircularAudioBuffer, CopyIsIndependent) {
  CCircularAudioBuffer ring(16);
  ring.GetSamples()[3] = 2.0f;
  ring.SetPosition(9);
  CCircularAudioBuffer copy(ring);
  ring.GetSamples()[3] = 5.0f;
  EXPECT_EQ(copy.GetSize(), 16);
  EXPECT_EQ(copy.GetPosition(), 9);
  EXPECT_EQ(copy.GetSamples()[3], 2.0f);
}
