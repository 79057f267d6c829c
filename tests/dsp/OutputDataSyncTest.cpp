/*
 * Checks the pacing of output data, where samples are added up until a refresh period has passed,
 * and the mux that exposes the pacing of one of two filters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "dsp/info/COutputDataSync.h"
#include "tests/dsp/FakeFilters.h"

using namespace Orvel::Audio::DSP;

namespace {

TEST(OutputDataSync, PacesToTheRefreshRate) {
  COutputDataSync sync;
  EXPECT_TRUE(sync.IsReady());  // nothing set: always due
  sync.SetRefreshRate(50);
  sync.SetSampleRate(44100);  // 882 samples a period, due at once
  EXPECT_TRUE(sync.IsReady());
  // Starts a new period, so 881 samples fall one short of the 882 needed.
  sync.Reset();
  sync.AddSamples(881);
  EXPECT_FALSE(sync.IsReady());
  sync.AddSamples(1);
  EXPECT_TRUE(sync.IsReady());
  // Rates that give no usable period leave the sync due at once, even right after Reset.
  for (double bad : {0.0, -5.0, double(NAN), double(INFINITY)}) {
    sync.SetRefreshRate(bad);
    sync.Reset();
    EXPECT_TRUE(sync.IsReady()) << bad;
  }
}

class PacedFilter : public DSPTest::CDelayFilter {
 public:
  explicit PacedFilter(bool paced) : CDelayFilter(1, 1, 0, 1.0f), mPaced(paced) {}
  IOutputDataSync* GetOutputDataSync() override { return mPaced ? &sync : nullptr; }
  COutputDataSync sync;

 private:
  bool mPaced;
};

TEST(OutputDataSync, MuxFollowsWhicheverFilterPaces) {
  PacedFilter none(false), paced(true);
  COutputDataSyncMux neither(none, none);
  EXPECT_EQ(neither.GetOutputDataSync(), nullptr);
  EXPECT_EQ(neither.GetRefreshRate(), 0);

  COutputDataSyncMux mux(none, paced);
  // The mux offers itself, not the filter's sync, as soon as one filter paces.
  ASSERT_EQ(mux.GetOutputDataSync(), &mux);
  mux.SetRefreshRate(100);
  paced.sync.SetSampleRate(1000);
  EXPECT_EQ(mux.GetRefreshRate(), 100);
  mux.Reset();
  EXPECT_FALSE(mux.IsReady());
  // At 1000 samples per second and 100 refreshes, a period is 10 samples. They are added to the
  // filter's own sync, and the mux reports the result.
  paced.sync.AddSamples(10);
  EXPECT_TRUE(mux.IsReady());
}

}  // namespace
