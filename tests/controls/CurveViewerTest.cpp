/*
 * Checks how curve and surface viewers turn a captured function into graph positions, and which
 * events they raise on the way. Each test gives a curve or surface its axes and function, binds a
 * viewer to it, then changes the source or the viewer's settings and compares event logs or
 * positions. Calls for a whole row of x values are held against calls for single values, which
 * serve as the reference. Recorders and viewers refer to objects declared before them, so the
 * order of declarations inside a test matters.
 */
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "datamodel/controls/CCurveViewer.h"
#include "datamodel/controls/CSurfaceViewer.h"
#include "datamodel/objects/CLogPositionMapper.h"
#include "datamodel/objects/CParamInfo.h"
#include "math/functions/CConstant.h"
#include "math/lut/LUTFunctions.h"
#include "tests/controls/EventRecorder.h"
#include "tests/datamodel/EventCounter.h"

namespace Orvel::DataModel::Controls {
namespace {

using Objects::CParamInfo;
using Objects::kParamTypeReal;
using OrvelTest::EventCounter;
using OrvelTest::EventRecorder;
using Log = std::vector<std::string>;

// A function whose result depends on x, so a test can tell which x value the viewer asked for; a
// constant could not show that.
class Line : public Math::IFunction {
 public:
  explicit Line(double slope) : mSlope(slope) {}
  double GetValue(double x) const override { return mSlope * x; }
  IFunction* Clone() const override { return new Line(mSlope); }
  const char* GetClassId() const override { return "{test-line}"; }
  bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }

 private:
  double mSlope;
};

// Passes min a second time as the last argument. With no mapper given, positions are linear: on
// Axis(0, 100) the value 90 lies at 0.9.
CParamInfo Axis(double min, double max) {
  return CParamInfo(kParamTypeReal, "a", "", "", nullptr, min, max, min);
}

// A writable curve over x in [0, 10] and y in [0, 100], holding y = c.
struct CurveFixture {
  // The value c may lie outside the y axis. The curve keeps it as it is, and clamping is left to
  // the viewer's position calls.
  explicit CurveFixture(double c = 50) {
    curve.GetInfo().SetXInfo(Axis(0, 10));
    curve.GetInfo().SetYInfo(Axis(0, 100));
    curve.SetValue(Math::CConstantFunction(c));
  }
  Objects::CCaptureCurve curve;
};

// Puts all five events into one log, so their order relative to each other can be compared.
// Declare the recorder after the viewer: its destructor removes its listeners from the viewer's
// events, which must still exist then.
void ListenAll(EventRecorder& recorder, ICurveViewer& viewer) {
  recorder.Listen(viewer.GetZoomChangedEvent(), "zoom");
  recorder.Listen(viewer.GetConfigChangedEvent(), "config");
  recorder.Listen(viewer.GetChangedEvent(), "changed");
  recorder.Listen(viewer.GetCaptureBegunEvent(), "begun");
  recorder.Listen(viewer.GetCaptureEndedEvent(), "ended");
}

// The cases share one viewer and run in sequence, so each starts from the settings left by those
// before it. "same vertical" expects silence because the case before it already set the flag, and
// "end" needs the capture that "begin" opened.
TEST(CurveViewer, SettingsNotifyInOrder) {
  CurveFixture f;
  CCurveViewer viewer(f.curve);
  EventRecorder recorder;
  ListenAll(recorder, viewer);
  // The change is stored as a closure, so building the table alters nothing; each one runs in the
  // loop below.
  struct Case {
    const char* what;
    std::function<void()> change;
    Log expected;
  };
  const Case cases[] = {
      {"zoom", [&] { viewer.GetXConfig().SetZoom(2); }, {"zoom", "config", "changed"}},
      {"y zoom", [&] { viewer.GetYConfig().SetZoom(3); }, {"zoom", "config", "changed"}},
      {"reverse", [&] { viewer.GetXConfig().SetReverse(true); }, {"config", "changed"}},
      {"zoom position", [&] { viewer.GetXConfig().SetZoomPosition(0.5); }, {"config", "changed"}},
      {"steps", [&] { viewer.GetYConfig().SetStepsCount(8); }, {"config", "changed"}},
      {"vertical", [&] { viewer.SetVertical(true); }, {"config", "changed"}},
      {"same vertical", [&] { viewer.SetVertical(true); }, {}},
      {"value", [&] { f.curve.SetValue(Math::CConstantFunction(1)); }, {"changed"}},
      {"begin", [&] { f.curve.BeginCapture(); }, {"begun"}},
      {"end", [&] { f.curve.EndCapture(); }, {"ended"}},
  };
  for (const Case& c : cases) {
    c.change();
    // Take empties the log, so a case is compared with its own events alone. A zoom change reports
    // "zoom" ahead of the general "config" and "changed".
    EXPECT_EQ(recorder.Take(), c.expected) << c.what;
  }
  EXPECT_TRUE(viewer.IsVertical());
}

TEST(CurveViewer, ConnectNotifiesPerAxisThenOnceAndLeavesTheOldCurve) {
  CurveFixture a(10);
  CurveFixture b(90);
  CCurveViewer viewer(a.curve);
  EventRecorder recorder;
  ListenAll(recorder, viewer);
  viewer.Connect(b.curve);
  // One "config", "changed" pair for each of the two axes, then a final "changed" for the new
  // function.
  EXPECT_EQ(recorder.Take(), (Log{"config", "changed", "config", "changed", "changed"}));
  EXPECT_EQ(&viewer.GetCurve(), &b.curve);
  EXPECT_DOUBLE_EQ(viewer.GetYPosition(true, 0.5), 0.9);

  // The viewer must have left the first curve completely: neither its value nor its capture may
  // reach the log or the viewer's captured state.
  a.curve.SetValue(Math::CConstantFunction(20));
  a.curve.BeginCapture();
  a.curve.EndCapture();
  EXPECT_EQ(recorder.Take(), Log{});
  EXPECT_FALSE(viewer.IsCaptured());
  b.curve.BeginCapture();
  EXPECT_TRUE(viewer.IsCaptured());
  b.curve.EndCapture();
}

TEST(CurveViewer, PositionsFollowTheAxesAndTheClampFlag) {
  // 150 on an axis of 0 to 100 lies at 1.5; the clamp flag cuts that to 1.0, and -50 is raised
  // from -0.5 to 0.0.
  CurveFixture f(150);  // above the y axis
  CCurveViewer viewer(f.curve);
  EXPECT_DOUBLE_EQ(viewer.GetYPosition(true, 0.3), 1.0);
  EXPECT_DOUBLE_EQ(viewer.GetYPosition(false, 0.3), 1.5);
  EXPECT_DOUBLE_EQ(viewer.GetCurvePosition(false, 0.3), 1.5);
  f.curve.SetValue(Math::CConstantFunction(-50));
  EXPECT_DOUBLE_EQ(viewer.GetYPosition(true, 0.3), 0.0);
  // The function is asked anew, at the x value of the position.
  f.curve.SetValue(Line(10));
  // Position 0.3 is x = 3, where the line gives 30, or 0.3 of the y axis. Once x is reversed the
  // same position means x = 7, which gives 70 and so 0.7.
  EXPECT_DOUBLE_EQ(viewer.GetYPosition(true, 0.3), 0.3);
  viewer.GetXConfig().SetReverse(true);
  EXPECT_DOUBLE_EQ(viewer.GetYPosition(true, 0.3), 0.7);
}

// A spectrum's positions at a whole graph's columns, asked in one call, land where each column's lands alone, to
// the bit, over every kind of value axis.
TEST(CurveViewer, PositionsAtManyValuesAtOnceLandWhereEachLandsAlone) {
  Math::CDoubleSplineLUTFunction spectrum;
  auto& table = spectrum.GetTable();
  table.SetCount(1024);
  table.SetMin(0);
  table.SetMax(24000);
  std::uint32_t seed = 3;
  for (int i = 0; i < table.GetCount(); ++i) {
    // Unsigned arithmetic wraps, so the sequence is the same on every run. The upper 24 bits
    // divided by 2^24 give a fraction in [0, 1), hence levels from -140 to just under 10, which
    // overshoot the -120 to 0 axis at both ends.
    seed = seed * 1664525u + 1013904223u;
    table.SetValue(i, -140.0 + 150.0 * static_cast<double>(seed >> 8) / 16777216.0);
  }
  // A hole inside the table, at x = 40 * 24000 / 1023, about 938, so columns near it have to cope
  // with NaN in the middle of a row.
  table.SetValue(40, std::numeric_limits<double>::quiet_NaN());
  const CParamInfo level(kParamTypeReal, "Gain", "dB", "", nullptr, -120, 0, -120);
  // Most of the spectrum's levels are negative and so lie below this axis, which makes the
  // logarithmic mappings face values that have no logarithm.
  const CParamInfo mapped(kParamTypeReal, "Gain", "dB", "", nullptr, 1, 200, 1,
                          new Objects::CLogPositionMapper(kParamTypeReal, 1, 200));
  const CParamInfo steps(Objects::kParamTypeInteger, "Gain", "dB", "", nullptr, -120, 0, -60);
  using Setup = std::function<void(CParamViewerConfig&)>;
  // The info member is a reference, so the three descriptions above must outlive this table. The
  // setup runs on the viewer's y configuration once the viewer is bound.
  const struct {
    const char* what;
    const CParamInfo& info;
    Setup setup;
  } cases[] = {
      {"linear", level, [](CParamViewerConfig&) {}},
      {"log mapper", mapped, [](CParamViewerConfig&) {}},
      {"log scale", mapped, [](CParamViewerConfig& c) { c.SetLogScale(true); }},
      {"linear, curve ignored", mapped, [](CParamViewerConfig& c) { c.SetUseParameterCurve(false); }},
      {"zoomed", level,
       [](CParamViewerConfig& c) {
         c.SetZoom(4);
         c.SetZoomPosition(0.6);
       }},
      {"reversed, stepped", level,
       [](CParamViewerConfig& c) {
         c.SetReverse(true);
         c.SetStepsCount(13);
       }},
      {"integer", steps, [](CParamViewerConfig&) {}},
  };
  // The columns of a logarithmic frequency axis, then values beyond the table and non-finite ones.
  std::vector<double> x;
  // Geometric spacing: i = 0 gives 20 and i = 599 gives 20 * 1100 = 22000, the two ends of the x
  // axis set below.
  for (int i = 0; i < 600; ++i) x.push_back(20.0 * std::pow(1100.0, i / 599.0));
  // -5 lies below the table's range and 30000 above its 24000.
  for (double v : {-5.0, 30000.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
    x.push_back(v);
  // Comparing bytes tells 0.0 from -0.0, which == would not. Two NaNs count as equal even when
  // their bits differ.
  auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); };
  for (const auto& c : cases) {
    Objects::CCaptureCurve curve;
    curve.GetInfo().SetXInfo(Axis(20, 22000));
    curve.GetInfo().SetYInfo(c.info);
    curve.SetValue(spectrum);
    CCurveViewer viewer(curve);
    c.setup(viewer.GetYConfig());
    for (const bool clamp : {false, true}) {
      // The row call writes through a bare pointer, so the output needs its full size beforehand.
      std::vector<double> positions(x.size());
      viewer.GetYPositionsAtValues(clamp, x.data(), positions.data(), x.size());
      for (std::size_t i = 0; i < x.size(); ++i) {
        // Takes an x value rather than a position, so the x axis mapping plays no part in this
        // comparison.
        const double alone = viewer.GetYPositionAtValue(clamp, x[i]);
        EXPECT_TRUE(same(positions[i], alone))
            << c.what << (clamp ? ", clamped" : "") << " at " << x[i] << ": " << positions[i] << " vs " << alone;
      }
    }
  }
}

// Viewers of one curve (a spectrum drawn as bars and as a line) ask the curve once per change for a row of
// positions at the same x values; each still gets its own axis' positions, to the bit, and a change of the curve,
// of the x values or an update is taken anew.
TEST(CurveViewer, ViewersOfOneCurveAskItOnceForTheSameRow) {
  // Counts its whole-row evaluations; single values are not counted.
  class Counted : public Math::IFunction {
   public:
    // The counter lives outside the object and clones share its address, so evaluations are
    // counted whichever copy the curve asks. The int must outlive every copy.
    Counted(double slope, int* rows) : mSlope(slope), mRows(rows) {}
    // Left uncounted so that the single-value reference calls in expectAlone do not disturb the
    // row count.
    double GetValue(double x) const override { return mSlope * x - 20.0; }
    void GetValues(const double* x, double* y, std::size_t count) const override {
      ++*mRows;
      for (std::size_t i = 0; i < count; ++i) y[i] = GetValue(x[i]);
    }
    IFunction* Clone() const override { return new Counted(mSlope, mRows); }
    const char* GetClassId() const override { return "{test-counted}"; }
    bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
    bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }

   private:
    double mSlope;
    int* mRows;
  };
  using Setup = std::function<void(CParamViewerConfig&)>;
  const struct {
    const char* what;
    Setup second;
  } cases[] = {
      {"same axes", [](CParamViewerConfig&) {}},
      {"zoomed", [](CParamViewerConfig& c) { c.SetZoom(3); }},
      {"reversed", [](CParamViewerConfig& c) { c.SetReverse(true); }},
      {"stepped", [](CParamViewerConfig& c) { c.SetStepsCount(7); }},
  };
  std::vector<double> x;
  for (int i = 0; i < 50; ++i) x.push_back(i * 0.2);
  // Asks for one row and then checks it value by value, so a call adds at most one to the row
  // count. It captures x by reference and therefore sees columns added or removed later. Bytes can
  // be compared without a NaN exception because the function is finite at these x values.
  auto expectAlone = [&](const CCurveViewer& viewer, const char* what, const char* when) {
    std::vector<double> positions(x.size());
    viewer.GetYPositionsAtValues(false, x.data(), positions.data(), x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
      const double alone = viewer.GetYPositionAtValue(false, x[i]);
      EXPECT_EQ(std::memcmp(&positions[i], &alone, sizeof alone), 0)
          << what << ", " << when << " at " << x[i] << ": " << positions[i] << " vs " << alone;
    }
  };
  for (const auto& c : cases) {
    // Declared ahead of the fixture so that it is destroyed after the curve holding the function
    // that points to it.
    int rows = 0;
    CurveFixture f;
    CCurveViewer first(f.curve);
    CCurveViewer second(f.curve);
    c.second(second.GetYConfig());
    f.curve.SetValue(Counted(10, &rows));
    expectAlone(first, c.what, "first");
    expectAlone(second, c.what, "second");
    // The second viewer is served from the row the first one fetched, even with a different y
    // axis. What is shared must therefore be the function's values, with each viewer applying its
    // own axis afterwards.
    EXPECT_EQ(rows, 1) << c.what;
    f.curve.SetValue(Counted(-4, &rows));
    // The viewers ask in the opposite order this time, so the row must be reusable whichever of
    // them fetched it.
    expectAlone(second, c.what, "changed, second");
    expectAlone(first, c.what, "changed, first");
    EXPECT_EQ(rows, 2) << c.what;
    // Updating one viewer also makes the other fetch again: the second viewer's next request
    // raises the count to 3.
    first.Update();
    expectAlone(second, c.what, "updated");
    EXPECT_EQ(rows, 3) << c.what;
    // With 51 values the row is fetched again, and returning to 50 fetches once more, so a longer
    // row is not reused for its own beginning. The pop also restores x for the next case.
    x.push_back(11.0);
    expectAlone(first, c.what, "more x values");
    x.pop_back();
    expectAlone(second, c.what, "fewer x values");
    EXPECT_EQ(rows, 5) << c.what;
  }
}

// A spectrum's table positions of the graph's columns are kept from frame to frame; whatever of the table or the
// columns changes, each frame's positions are those each column has alone, to the bit.
TEST(CurveViewer, FramesOfASpectrumLandWhereEachColumnLandsAloneWhateverChanges) {
  Math::CDoubleSplineLUTFunction spectrum;
  auto& table = spectrum.GetTable();
  std::uint32_t seed = 7;
  // The seed runs on between calls, so each frame gets new levels. The loop reads the current
  // count and does nothing for an empty table.
  auto fill = [&] {
    for (int i = 0; i < table.GetCount(); ++i) {
      seed = seed * 1664525u + 1013904223u;
      table.SetValue(i, -140.0 + 150.0 * static_cast<double>(seed >> 8) / 16777216.0);
    }
  };
  table.SetCount(1024);
  table.SetMin(0);
  table.SetMax(24000);
  fill();
  std::vector<double> x;
  for (int i = 0; i < 600; ++i) x.push_back(20.0 * std::pow(1100.0, i / 599.0));
  // Beyond the table's end at 24000 at first, but inside it once a later frame raises the maximum
  // to 48100.
  x.push_back(30000.0);
  Objects::CCaptureCurve curve;
  curve.GetInfo().SetXInfo(Axis(20, 22000));
  curve.GetInfo().SetYInfo(CParamInfo(kParamTypeReal, "Gain", "dB", "", nullptr, -120, 0, -120));
  // Bars and line of one spectrum.
  CCurveViewer bars(curve);
  CCurveViewer line(curve);
  // Frames build on each other: each change applies to the table and columns as the previous frame
  // left them.
  const struct {
    const char* what;
    std::function<void()> change;
  } frames[] = {
      {"first", [] {}},
      {"new values", [] {}},
      {"bounds shifted, same scale",
       [&] {
         // The span stays 24000 with the same count, so the distance between entries is unchanged
         // and just the origin moves. Table positions kept on the strength of the scale alone
         // would be wrong here.
         table.SetMin(100);
         table.SetMax(24100);
       }},
      {"twice the count over twice the span, same scale",
       [&] {
         // 2046 intervals over 48000 are as wide as 1023 over 24000, so count and end differ while
         // scale and origin stay the same.
         table.SetCount(2047);
         table.SetMax(48100);
       }},
      {"higher bound", [&] { table.SetMax(30000); }},
      {"fewer values", [&] { table.SetCount(512); }},
      {"one column moved", [&] { x[300] *= 1.01; }},
      {"a column more", [&] { x.push_back(5000.0); }},
      {"another function between",
       [&] {
         // Both viewers draw a constant first and discard the result, then the table's minimum
         // moves before the spectrum returns. Positions remembered from the earlier spectrum frame
         // would no longer fit.
         curve.SetValue(Math::CConstantFunction(-30));
         for (const CCurveViewer* viewer : {&bars, &line}) {
           std::vector<double> positions(x.size());
           viewer->GetYPositionsAtValues(false, x.data(), positions.data(), x.size());
         }
         table.SetMin(0);
       }},
      {"no values", [&] { table.SetCount(0); }},
  };
  for (const auto& frame : frames) {
    frame.change();
    // Runs after the change, so a new count is filled completely, and before SetValue hands the
    // curve the finished table.
    fill();
    curve.SetValue(spectrum);
    for (const CCurveViewer* viewer : {&bars, &line}) {
      std::vector<double> positions(x.size());
      viewer->GetYPositionsAtValues(false, x.data(), positions.data(), x.size());
      for (std::size_t i = 0; i < x.size(); ++i) {
        const double alone = viewer->GetYPositionAtValue(false, x[i]);
        EXPECT_EQ(std::memcmp(&positions[i], &alone, sizeof alone), 0)
            << frame.what << " at " << x[i] << ": " << positions[i] << " vs " << alone;
      }
    }
  }
}

// The two promises force the order: the drawing thread creates a viewer, the main thread destroys
// it, then the drawing thread creates two more and uses them. Its curves hold 30 and 70, so an
// answer taken from the wrong curve would show.
TEST(CurveViewer, AViewerDestroyedOnAnotherThreadLeavesItsThreadsViewersSound) {
  // A host may close an editor on another thread than the one it drew on.
  CurveFixture closedCurve(30), otherCurve(70);
  std::unique_ptr<CCurveViewer> closed;
  std::promise<void> made, destroyed;
  double again = 0, other = 0;
  std::thread drawing([&] {
    closed = std::make_unique<CCurveViewer>(closedCurve.curve);
    made.set_value();
    // Keeps the drawing thread alive while its viewer is destroyed elsewhere, so whatever belongs
    // to that thread is still in use afterwards.
    destroyed.get_future().wait();
    const CCurveViewer viewerAgain(closedCurve.curve);
    const CCurveViewer otherViewer(otherCurve.curve);
    const double x = 5.0;
    viewerAgain.GetYPositionsAtValues(false, &x, &again, 1);
    otherViewer.GetYPositionsAtValues(false, &x, &other, 1);
  });
  made.get_future().wait();
  closed.reset();
  destroyed.set_value();
  // Both results are plain doubles written by the other thread; joining first makes them readable
  // here, and keeps the captured locals alive until the thread is done.
  drawing.join();
  const CCurveViewer alone(closedCurve.curve), otherAlone(otherCurve.curve);
  EXPECT_EQ(again, alone.GetYPositionAtValue(false, 5.0));
  EXPECT_EQ(other, otherAlone.GetYPositionAtValue(false, 5.0));
}

// Three axes give three "config", "changed" pairs, with no further "changed" at the end as the
// curve viewer has.
TEST(SurfaceViewer, ConnectNotifiesPerAxisOnlyAndPositionsUseThreeAxes) {
  Objects::CCaptureSurface a;
  Objects::CCaptureSurface b;
  for (Objects::CCaptureSurface* s : {&a, &b}) {
    s->GetInfo().SetXInfo(Axis(0, 10));
    s->GetInfo().SetYInfo(Axis(0, 20));
    s->GetInfo().SetZInfo(Axis(0, 10));
  }
  CSurfaceViewer viewer(a);
  EventRecorder recorder;
  recorder.Listen(viewer.GetZoomChangedEvent(), "zoom");
  recorder.Listen(viewer.GetConfigChangedEvent(), "config");
  recorder.Listen(viewer.GetChangedEvent(), "changed");
  recorder.Listen(viewer.GetCaptureBegunEvent(), "begun");
  viewer.Connect(b);
  EXPECT_EQ(recorder.Take(), (Log{"config", "changed", "config", "changed", "config", "changed"}));
  a.SetValue(Math::CConstantBinaryFunction(1));
  a.BeginCapture();
  EXPECT_EQ(recorder.Take(), Log{});
  b.BeginCapture();
  viewer.GetZConfig().SetZoom(2);
  b.SetValue(Math::CConstantBinaryFunction(20));
  // "begun" is from the capture, the next three from the z zoom and the last "changed" from the
  // new function.
  EXPECT_EQ(recorder.Take(), (Log{"begun", "zoom", "config", "changed", "changed"}));
  EXPECT_TRUE(viewer.IsCaptured());
  // Back to the full z range, since the positions below count on it: 20 on an axis of 0 to 10 is
  // 2.0, or 1.0 when clamped.
  viewer.GetZConfig().SetZoom(1);
  EXPECT_DOUBLE_EQ(viewer.GetZPosition(true, 0.5, 0.5), 1.0);
  EXPECT_DOUBLE_EQ(viewer.GetSurfacePosition(false, 0.5, 0.5), 2.0);
  b.SetValue(Objects::CCaptureSurface().GetValue());            // (x + y) / 2
  // The unequal x and y ranges expose swapped axes: exchanging the two positions would give (4 +
  // 4) / 2 = 4, so 0.4 instead of 0.5.
  EXPECT_DOUBLE_EQ(viewer.GetZPosition(false, 0.2, 0.4), 0.5);  // (2 + 8) / 2 = 5
}

}  // namespace
}  // namespace Orvel::DataModel::Controls
