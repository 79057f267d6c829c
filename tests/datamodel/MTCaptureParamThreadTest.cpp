#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "datamodel/objects/CMTCaptureParam.h"
#include "tests/datamodel/EventCounter.h"

namespace Orvel::DataModel::Objects {
namespace {

// A writer thread edits the parameter under gestures while a reader thread watches it: every value read must be
// one the writer could have stored, and the events must all arrive.
TEST(MTCaptureParamThreads, WriterAndReaderShareOneParameter) {
  CMTCaptureParam param;
  param.GetInfo().SetMax(1000);
  std::atomic<int> changes{0};
  OrvelTest::EventCounter counter(param.GetValueChangedEvent(), [&] { changes.fetch_add(1); });

  constexpr int kWrites = 20000;
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int i = 1; i <= kWrites; ++i) {
      if (i % 100 == 1) param.BeginCapture();
      param.SetValue(static_cast<double>(i % 1000) + 0.5);
      if (i % 100 == 0) param.EndCapture();
    }
    done = true;
  });
  std::thread reader([&] {
    int badReads = 0;
    while (!done) {
      const double value = param.GetValue();
      const double fraction = value - static_cast<double>(static_cast<int>(value));
      if (value != 0 && fraction != 0.5) ++badReads;
      (void)param.IsCaptured();
      (void)param.GetInfo().GetMax();
    }
    EXPECT_EQ(badReads, 0);
  });
  writer.join();
  reader.join();
  EXPECT_EQ(changes.load(), kWrites);
  EXPECT_FALSE(param.IsCaptured());
  EXPECT_EQ(param.GetValue(), 0.5);
}

// Two threads subscribe and fire at once; the event's own lock keeps its listener list consistent.
TEST(MTCaptureParamThreads, ListenersComeAndGoWhileFiring) {
  CMTCaptureParam param;
  param.GetInfo().SetMax(1);
  // A listener that stays hears every change, whoever comes and goes beside it.
  OrvelTest::EventCounter steady(param.GetValueChangedEvent());
  std::atomic<bool> done{false};
  std::thread firer([&] {
    for (int i = 0; i < 5000; ++i) param.SetValue((i % 2) ? 1.0 : 0.0);
    done = true;
  });
  std::thread subscriber([&] {
    while (!done) {
      OrvelTest::EventCounter counter(param.GetValueChangedEvent());
      OrvelTest::EventCounter begun(param.GetCaptureBegunEvent());
    }
  });
  firer.join();
  subscriber.join();
  EXPECT_EQ(steady.Count(), 4999);  // the first value set is the one it starts with
  EXPECT_EQ(param.GetValue(), 1.0);
}

}  // namespace
}  // namespace Orvel::DataModel::Objects
