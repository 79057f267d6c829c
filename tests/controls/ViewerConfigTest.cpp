#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "datamodel/controls/CParamViewerConfig.h"
#include "datamodel/objects/CLogPositionMapper.h"
#include "datamodel/objects/CParamInfo.h"
#include "datamodel/objects/ScaleFunctions.h"
#include "tests/controls/EventRecorder.h"
#include "tests/datamodel/EventCounter.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/NonFinite.h"

namespace Orvel::DataModel::Controls {
namespace {

using Objects::CParamInfo;
using Objects::kParamTypeBoolean;
using Objects::kParamTypeInteger;
using Objects::kParamTypeReal;
using OrvelTest::EventCounter;
using OrvelTest::EventRecorder;
using Configure = std::function<void(CParamViewerConfig&)>;

CParamInfo MakeInfo(int type, double min, double max, double def = 0) {
  return CParamInfo(type, "p", "", "", nullptr, min, max, def);
}

const Configure kPlain = [](CParamViewerConfig&) {};
const Configure kZoom2 = [](CParamViewerConfig& c) {
  c.SetZoom(2);
  c.SetZoomPosition(0.5);
};
const Configure kReverse = [](CParamViewerConfig& c) { c.SetReverse(true); };
const Configure kLog = [](CParamViewerConfig& c) { c.SetLogScale(true); };
const Configure kLinear = [](CParamViewerConfig& c) { c.SetUseParameterCurve(false); };
const Configure kSquare = [](CParamViewerConfig& c) { c.SetScaleKind(Objects::kScaleSquare); };
const Configure k64Steps = [](CParamViewerConfig& c) { c.SetStepsCount(64); };

struct ToPositionCase {
  const char* what;
  int type;
  double min, max;
  Configure setup;
  double value;
  bool clamp;
  double position;  // NaN: no position
};

TEST(ViewerConfig, ValueToPosition) {
  const double sqrt1000 = std::sqrt(1000.0);
  const ToPositionCase cases[] = {
      {"real", kParamTypeReal, 0, 10, kPlain, 5, true, 0.5},
      {"integer", kParamTypeInteger, 0, 10, kPlain, 3, true, 0.3},
      {"integer between positions", kParamTypeInteger, 0, 10, kPlain, 3.4, true, 0.3},
      {"zoom low end", kParamTypeReal, 0, 1, kZoom2, 0.25, true, 0},
      {"zoom high end", kParamTypeReal, 0, 1, kZoom2, 0.75, true, 1},
      {"zoom clamped", kParamTypeReal, 0, 1, kZoom2, 0.9, true, 1},
      {"zoom not clamped", kParamTypeReal, 0, 1, kZoom2, 0.9, false, 1.3},
      {"reversed", kParamTypeReal, 0, 10, kReverse, 2, true, 0.8},
      {"log", kParamTypeReal, 20, 20000, kLog, 20 * sqrt1000, true, 0.5},
      {"log from 0", kParamTypeReal, 0, 10, kLog, 5, true, 0},
      {"log from 0, NaN", kParamTypeReal, 0, 10, kLog, kNaN, false, 0},
      {"response curve", kParamTypeReal, 0, 10, kSquare, 2.5, true, 0.5},
      {"64 steps", kParamTypeReal, 0, 1, k64Steps, 0.5, true, 32.0 / 63},
      {"zero width, linear", kParamTypeReal, 5, 5, kLinear, 7, true, 0},
      {"inverted, linear", kParamTypeReal, 10, 0, kLinear, 2.5, true, 0.75},
      // Values from outside.
      {"NaN", kParamTypeReal, 0, 10, kPlain, kNaN, true, kNaN},
      {"+inf", kParamTypeReal, 0, 10, kPlain, kInf, true, 1},
      {"-inf", kParamTypeReal, 0, 10, kPlain, -kInf, true, 0},
      {"huge", kParamTypeReal, 0, 10, kPlain, 1e300, true, 1},
      {"huge, stepped", kParamTypeInteger, 0, 10, kPlain, 1e300, true, 1},
      {"+inf, one position", kParamTypeReal, 0, 10, [](CParamViewerConfig& c) { c.SetStepsCount(1); }, kInf, true, 0},
  };
  for (const auto& c : cases) {
    const CParamInfo info = MakeInfo(c.type, c.min, c.max);
    CParamViewerConfig config(info);
    c.setup(config);
    const double position = config.ValueToPosition(c.clamp, c.value);
    if (std::isnan(c.position)) {
      EXPECT_TRUE(std::isnan(position)) << c.what << ": " << position;
    } else {
      EXPECT_NEAR(position, c.position, 1e-12) << c.what;
    }
  }
}

struct ToValueCase {
  const char* what;
  int type;
  double min, max;
  Configure setup;
  double position;
  double value;
};

TEST(ViewerConfig, PositionToValue) {
  const double sqrt1000 = std::sqrt(1000.0);
  const ToValueCase cases[] = {
      {"real", kParamTypeReal, 0, 10, kPlain, 0.25, 2.5},
      {"integer rounds to a position", kParamTypeInteger, 0, 10, kPlain, 0.26, 3},
      {"boolean low", kParamTypeBoolean, 0, 1, kPlain, 0.4, 0},
      {"boolean high", kParamTypeBoolean, 0, 1, kPlain, 0.6, 1},
      {"two states below 0, start", kParamTypeBoolean, -3, -1, kPlain, 0, -3},
      {"two states below 0, end", kParamTypeBoolean, -3, -1, kPlain, 1, -1},
      {"zoom", kParamTypeReal, 0, 1, kZoom2, 0, 0.25},
      {"reversed", kParamTypeReal, 0, 10, kReverse, 0.8, 2},
      {"log", kParamTypeReal, 20, 20000, kLog, 0.5, 20 * sqrt1000},
      {"log from 0", kParamTypeReal, 0, 10, kLog, 0.7, 0},
      {"response curve", kParamTypeReal, 0, 10, kSquare, 0.5, 2.5},
      {"64 steps", kParamTypeReal, 0, 63, k64Steps, 0.5 + 0.4 / 63, 32},
      {"zero width", kParamTypeReal, 5, 5, kLinear, 0.5, 5},
      {"inverted", kParamTypeReal, 10, 0, kLinear, 0.25, 7.5},
      // Positions from outside: integers saturate at the int limits, NaN gives 0.
      {"integer, huge", kParamTypeInteger, 0, 10, kPlain, 1e300, INT_MAX},
      {"integer, -inf", kParamTypeInteger, 0, 10, kPlain, -kInf, INT_MIN},
      {"integer, NaN", kParamTypeInteger, 0, 10, kPlain, kNaN, 0},
      {"real, huge", kParamTypeReal, 0, 10, kPlain, 1e300, 1e301},
  };
  for (const auto& c : cases) {
    const CParamInfo info = MakeInfo(c.type, c.min, c.max);
    CParamViewerConfig config(info);
    c.setup(config);
    EXPECT_NEAR(config.PositionToValue(c.position), c.value, std::abs(c.value) * 1e-12) << c.what;
  }
}

TEST(ViewerConfig, MapsThroughTheInfosMapperUnlessToldOtherwise) {
  CParamInfo info(kParamTypeReal, "f", "Hz", "", nullptr, 20, 22000, 1000,
                  new Objects::CLogPositionMapper(kParamTypeReal, 20, 22000));
  CParamViewerConfig config(info);
  const double middle = std::sqrt(20.0 * 22000.0);
  EXPECT_NEAR(config.ValueToPosition(true, middle), 0.5, 1e-12);
  EXPECT_NEAR(config.PositionToValue(0.5), middle, 1e-9);
  config.SetUseParameterCurve(false);
  EXPECT_NEAR(config.PositionToValue(0.5), 11010, 1e-9);
  // A description without a mapper maps linearly.
  info.SetPositionMapper(nullptr, false);
  config.SetUseParameterCurve(true);
  EXPECT_NEAR(config.ValueToPosition(true, 11010), 0.5, 1e-12);
}

// A whole curve's values mapped in one call land where each lands alone, to the bit, whatever the settings.
TEST(ViewerConfig, ValuesMappedAtOnceGiveEachValuesPosition) {
  const CParamInfo mapped(kParamTypeReal, "f", "Hz", "", nullptr, 20, 22000, 1000,
                          new Objects::CLogPositionMapper(kParamTypeReal, 20, 22000));
  const CParamInfo real = MakeInfo(kParamTypeReal, -120, 0);
  const CParamInfo fromZero = MakeInfo(kParamTypeReal, 0, 10);
  const CParamInfo integer = MakeInfo(kParamTypeInteger, 0, 10);
  const Configure kOneStep = [](CParamViewerConfig& c) { c.SetStepsCount(1); };
  const Configure kAll = [](CParamViewerConfig& c) {
    c.SetReverse(true);
    c.SetScaleKind(Objects::kScaleSquare);
    c.SetStepsCount(9);
    c.SetZoom(3);
    c.SetZoomPosition(0.25);
  };
  const struct {
    const char* what;
    const CParamInfo& info;
    Configure setup;
  } cases[] = {
      {"plain", real, kPlain},      {"zoomed", real, kZoom2},       {"reversed", real, kReverse},
      {"log", mapped, kLog},        {"log from 0", fromZero, kLog}, {"square", real, kSquare},
      {"64 steps", real, k64Steps}, {"one step", real, kOneStep},   {"mapper", mapped, kPlain},
      {"integer", integer, kPlain}, {"everything", real, kAll},     {"mapper ignored", mapped, kLinear},
  };
  const std::vector<double> values = {-120, -60.5, -1e-9, 0, 3.3, 20, 1000, 22000, 1e300, -kInf, kInf, kNaN, -7};
  auto bits = [](double v) {
    std::uint64_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
  };
  for (const auto& c : cases) {
    CParamViewerConfig config(c.info);
    c.setup(config);
    for (const bool clamp : {false, true}) {
      std::vector<double> batch = values;
      config.ValuesToPositions(clamp, batch.data(), batch.size());
      for (std::size_t i = 0; i < values.size(); ++i) {
        const double alone = config.ValueToPosition(clamp, values[i]);
        EXPECT_TRUE(bits(batch[i]) == bits(alone) || (std::isnan(batch[i]) && std::isnan(alone)))
            << c.what << (clamp ? ", clamped" : "") << " at " << values[i] << ": " << batch[i] << " vs " << alone;
      }
    }
  }
}

// Descriptions' mappers map a row of values as each value alone, to the bit, and a plain continuous axis lands where
// its description's mapper puts each value.
TEST(ViewerConfig, MappersMapValuesAtOnceAsOneByOne) {
  const CParamInfo infos[] = {
      MakeInfo(kParamTypeReal, -120, 0),
      MakeInfo(kParamTypeInteger, -3, 12),
      MakeInfo(kParamTypeBoolean, 0, 1),
      MakeInfo(kParamTypeReal, 5, 5),
      CParamInfo(kParamTypeReal, "f", "Hz", "", nullptr, 20, 22000, 20,
                 new Objects::CLogPositionMapper(kParamTypeReal, 20, 22000)),
  };
  std::vector<double> values = {-120, -60.5, -1e-9, 0, 0.4, 0.5, 3.5, -2.5, 20, 1000, 22000, 1e300, -kInf, kInf, kNaN};
  for (int i = 0; i < 100; ++i) values.push_back(-130.0 + 1.37 * i);
  auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); };
  for (const CParamInfo& info : infos) {
    const Objects::IParamPositionMapper& mapper = *info.GetPositionMapper();
    std::vector<double> batch = values;
    mapper.ValuesToPositions(batch.data(), batch.size());
    const CParamViewerConfig config(info);
    std::vector<double> positions = values;
    config.ValuesToPositions(false, positions.data(), positions.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
      const double alone = mapper.ValueToPosition(values[i]);
      EXPECT_TRUE(same(batch[i], alone)) << info.GetMin() << ".." << info.GetMax() << " at " << values[i];
      // Stepped axes (integers, booleans) move positions onto their steps.
      if (config.GetStepsCount() == -1) {
        EXPECT_TRUE(same(positions[i], alone)) << info.GetMin() << ".." << info.GetMax() << " at " << values[i];
      }
    }
  }
}

TEST(ViewerConfig, StartEndAndDefaultPositions) {
  const CParamInfo info = MakeInfo(kParamTypeReal, 0, 10, 2);
  CParamViewerConfig config(info);
  EXPECT_EQ(config.GetStartPosition(true), 0);
  EXPECT_EQ(config.GetEndPosition(true), 1);
  EXPECT_DOUBLE_EQ(config.GetDefaultPosition(true), 0.2);
  config.SetReverse(true);
  EXPECT_EQ(config.GetStartPosition(true), config.ValueToPosition(true, 10));
  EXPECT_EQ(config.GetStartPosition(true), 0);
  EXPECT_EQ(config.GetEndPosition(true), 1);
  EXPECT_DOUBLE_EQ(config.GetDefaultPosition(true), 0.8);
}

struct StepsCase {
  int type;
  double min, max;
  int requested, stored;
};

TEST(ViewerConfig, StepsCountPerType) {
  const StepsCase cases[] = {
      {kParamTypeBoolean, 0, 1, 5, 2},
      {kParamTypeBoolean, 0, 1, 0, 1},
      {kParamTypeBoolean, 0, 1, -3, 2},
      {kParamTypeBoolean, 0, 1, INT_MIN, 2},
      {kParamTypeBoolean, 0, 1, INT_MAX, 2},
      {kParamTypeReal, 0, 1, 0, 1},
      {kParamTypeReal, 0, 1, -5, -1},
      {kParamTypeReal, 0, 1, 100, 100},
      {kParamTypeReal, 0, 1, INT_MIN, -1},
      {kParamTypeReal, 0, 1, INT_MAX, INT_MAX},
      {kParamTypeInteger, 0, 10, 100, 11},
      {kParamTypeInteger, 0, 10, 5, 5},
      {kParamTypeInteger, 0, 10, INT_MIN, 11},
      {kParamTypeInteger, 0, 10, INT_MAX, 11},
      {kParamTypeInteger, 0, 1e12, INT_MAX, INT_MAX},  // natural count saturates
      {kParamTypeInteger, 10, 0, 5, -1},               // inverted: no positions
  };
  for (const auto& c : cases) {
    const CParamInfo info = MakeInfo(c.type, c.min, c.max);
    CParamViewerConfig config(info);
    const int before = config.GetStepsCount();
    EventCounter changed(config.GetChangedEvent());
    config.SetStepsCount(c.requested);
    EXPECT_EQ(config.GetStepsCount(), c.stored) << c.type << " asked " << c.requested;
    EXPECT_EQ(changed.Count(), before != c.stored ? 1 : 0) << c.type << " asked " << c.requested;
    config.ResetStepsCount();
    EXPECT_EQ(config.GetStepsCount(), before);
  }
}

TEST(ViewerConfig, ShrunkRangeNeverGrowsTheStepsBack) {
  CParamInfo info = MakeInfo(kParamTypeInteger, 0, 10);
  CParamViewerConfig config(info);
  EXPECT_EQ(config.GetStepsCount(), 11);
  EventCounter changed(config.GetChangedEvent());
  info.SetMax(3);
  EXPECT_EQ(config.GetStepsCount(), 4);
  EXPECT_EQ(changed.Take(), 1);
  info.SetMax(10);
  EXPECT_EQ(config.GetStepsCount(), 4);
  EXPECT_EQ(config.PositionToValue(1), 10);
}

TEST(ViewerConfig, PositionsZoom) {
  const CParamInfo info = MakeInfo(kParamTypeInteger, 0, 10);
  CParamViewerConfig config(info);
  config.EnablePositionsZoom(true);
  config.SetZoom(3);
  EXPECT_EQ(config.GetEffectiveStepsCount(), 31);
  EXPECT_DOUBLE_EQ(config.GetVisibleStepsCount(), 11);
  config.SetZoom(5);
  config.SetPositionsZoomBaseFactor(2);
  EXPECT_EQ(config.GetEffectiveStepsCount(), 41);
  config.SetMaxPositionsZoom(3);
  EXPECT_EQ(config.GetEffectiveStepsCount(), 31);
  config.EnablePositionsZoom(false);
  EXPECT_EQ(config.GetEffectiveStepsCount(), 11);
  EXPECT_DOUBLE_EQ(config.GetVisibleStepsCount(), 3);

  // Large counts times large factors stop at the int limit.
  const CParamInfo real = MakeInfo(kParamTypeReal, 0, 1);
  CParamViewerConfig big(real);
  big.SetStepsCount(INT_MAX);
  big.EnablePositionsZoom(true);
  big.SetZoom(1e300);
  EXPECT_EQ(big.GetEffectiveStepsCount(), INT_MAX);
  EXPECT_TRUE(std::isfinite(big.PositionToValue(0.5)));
}

TEST(ViewerConfig, ZoomSettingsAndTheirEvents) {
  const CParamInfo info = MakeInfo(kParamTypeReal, 0, 1);
  CParamViewerConfig config(info);
  EventRecorder events;
  events.Listen(config.GetZoomChangedEvent(), "zoom");
  events.Listen(config.GetZoomPositionChangedEvent(), "zoom position");
  events.Listen(config.GetReverseChangedEvent(), "reverse");
  events.Listen(config.GetChangedEvent(), "changed");
  using Log = std::vector<std::string>;

  config.SetZoom(2);
  EXPECT_EQ(events.Take(), (Log{"zoom", "changed"}));
  config.SetZoom(0.5);
  EXPECT_EQ(config.GetZoom(), 1);
  EXPECT_EQ(events.Take(), (Log{"zoom", "changed"}));
  // Below 1 at 1: the zoom stays 1 and the request is still reported; equal or not finite: nothing.
  for (double below : {0.5, 0.0, -5.0}) {
    config.SetZoom(below);
    EXPECT_EQ(config.GetZoom(), 1) << below;
    EXPECT_EQ(events.Take(), (Log{"zoom", "changed"})) << below;
  }
  for (double bad : {1.0, kNaN, kInf, -kInf}) {
    config.SetZoom(bad);
    EXPECT_EQ(config.GetZoom(), 1) << bad;
  }
  config.SetZoomPosition(0.5);
  config.SetZoomPosition(0.5);
  config.SetZoomPosition(kNaN);
  config.SetZoomPosition(kInf);
  EXPECT_EQ(config.GetZoomPosition(), 0.5);
  config.SetReverse(true);
  config.SetReverse(true);
  EXPECT_EQ(events.Take(), (Log{"zoom position", "changed", "reverse", "changed"}));

  config.SetScaleKind(Objects::kScaleLog);
  config.SetScaleKind(Objects::kScaleLog);
  config.SetLogScale(true);
  config.SetLogScale(true);
  config.SetPositionsZoomBaseFactor(1);  // unchanged
  config.SetMaxPositionsZoom(-1);        // unchanged
  EXPECT_EQ(events.Take(), (Log{"changed", "changed", "changed"}));
}

TEST(ViewerConfig, FollowsTheInfoItIsBoundTo) {
  CParamInfo first = MakeInfo(kParamTypeReal, 0, 10);
  CParamInfo second = MakeInfo(kParamTypeBoolean, 0, 1);
  CParamViewerConfig config(first);
  EventRecorder events;
  events.Listen(config.GetChangedEvent(), "changed");
  events.Listen(config.GetInfoChangedEvent(), "info");
  using Log = std::vector<std::string>;

  config.SetParamInfo(second);
  EXPECT_EQ(events.Take(), (Log{"changed", "info"}));
  EXPECT_EQ(&config.GetParamInfo(), &second);
  EXPECT_EQ(config.GetStepsCount(), 2);
  first.SetMax(20);
  EXPECT_TRUE(events.Take().empty());
  second.SetMax(4);
  EXPECT_EQ(events.Take(), (Log{"changed"}));
  EXPECT_EQ(config.PositionToValue(0.9), 4);
}

TEST(ViewerConfig, MappingAllocatesNothing) {
  CParamInfo mapped(kParamTypeReal, "f", "Hz", "", nullptr, 20, 20000, 1000,
                    new Objects::CLogPositionMapper(kParamTypeReal, 20, 20000));
  const Configure setups[] = {kLinear, kLog, kPlain, k64Steps, kSquare};
  for (const auto& setup : setups) {
    CParamViewerConfig config(mapped);
    setup(config);
    double sum = 0;
    OrvelTest::AllocScope scope;
    for (int i = 0; i <= 100; ++i) {
      sum += config.ValueToPosition(true, 20 + i * 199.8);
      sum += config.PositionToValue(i * 0.01);
    }
    EXPECT_EQ(scope.Allocations(), 0u);
    EXPECT_TRUE(std::isfinite(sum));
  }
}

}  // namespace
}  // namespace Orvel::DataModel::Controls
