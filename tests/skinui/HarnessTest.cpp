// The shared widget test support, proven on its own: the gesture probe on a real parameter, the click
// counter's interval setter.
#include <gtest/gtest.h>

#include "platform/x11/CXInputReader.h"
#include "tests/support/GestureProbe.h"

namespace OrvelTest {
namespace {

TEST(GestureProbe, RecordsValuesAndBracketsOfARealParameter) {
  Orvel::DataModel::Objects::CCaptureParam param;
  param.GetInfo().SetMax(10);
  CGestureProbe probe(param);
  param.BeginCapture();
  param.SetValue(2);
  param.SetValue(2);   // no change: not a value
  param.SetValue(20);  // clamped
  param.EndCapture();
  param.SetValue(1);
  EXPECT_EQ(probe.values, (std::vector<double>{2, 10, 1}));
  EXPECT_EQ(probe.begun, 1);
  EXPECT_EQ(probe.ended, 1);
  EXPECT_EQ(probe.changesOutsideGesture, 1);
}

TEST(ClickCounter, TestsMaySetTheDoubleClickInterval) {
  using Orvel::GUI::X11::CClickCounter;
  EXPECT_EQ(CClickCounter::GetInterval(), CClickCounter::kInterval);
  CClickCounter counter;
  EXPECT_EQ(counter.Press(1, 1000, 5, 5), 1);
  EXPECT_EQ(counter.Press(1, 1500, 5, 5), 1) << "500 ms apart: two single clicks";
  CClickCounter::SetIntervalForTests(1000);
  EXPECT_EQ(counter.Press(1, 2400, 5, 5), 2);
  CClickCounter::SetIntervalForTests(CClickCounter::kInterval);
  EXPECT_EQ(counter.Press(1, 2900, 5, 5), 1);
  // Presses in one millisecond of server time (a fast scripted drag after another) stay single clicks at 0.
  CClickCounter::SetIntervalForTests(0);
  EXPECT_EQ(counter.Press(1, 2900, 5, 5), 1);
  CClickCounter::SetIntervalForTests(CClickCounter::kInterval);
  EXPECT_EQ(counter.Press(1, 2900, 5, 5), 2);
}

}  // namespace
}  // namespace OrvelTest
