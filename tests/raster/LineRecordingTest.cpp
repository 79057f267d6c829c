// Lines written from a recording of their pixels: the same pixels as the lines drawn, in any clip.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "graphics/raster/CLineRecording.h"
#include "tests/raster/RasterFixture.h"

namespace LineRecordingTests {

using Orvel::Core::C2DFloatPoint;
using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DSize;
using Orvel::Core::C2DVector;
using Orvel::Graphics::CLineRecording;
using OrvelTest::RasterFixture;

constexpr int kWidth = 40;
constexpr int kHeight = 30;

// Stripes of three colours under the lines, so every blend shows.
void Paint(RasterFixture& f) {
  const Orvel::Graphics::CRGBColor colours[] = {{0, 0, 0}, {250, 240, 230}, {30, 140, 70}};
  const C2DSize size = f.bitmap.GetSize();
  for (int x = 0; x < size.width; ++x) {
    f.surface->SetFillColor(colours[x % 3]);
    f.surface->FillRectangle({x, 0, 1, size.height});
  }
  f.surface->SetPenColor({200, 60, 120});
}

int Differences(const RasterFixture& a, const RasterFixture& b) {
  int count = 0;
  const C2DSize size = a.bitmap.GetSize();
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) count += a.Raw(x, y) != b.Raw(x, y);
  }
  return count;
}

struct Case {
  const char* name;
  // Polylines drawn one after the other; a second over the first blends its shared pixels twice.
  std::vector<std::vector<C2DFloatPoint>> lines;
  C2DRectangle clip;
  C2DVector shift{0, 0};
};

std::vector<C2DFloatPoint> Wave(float top, float amplitude, float step) {
  std::vector<C2DFloatPoint> points;
  for (float x = -3.0f; x < kWidth + 3.0f; x += step) points.emplace_back(x, top + amplitude * std::sin(x * 0.7f));
  return points;
}

// Steps of a fraction of a column, jumping up and down by up to eight rows, as a spectrum's line does.
std::vector<C2DFloatPoint> Jagged(float left, float right, float step) {
  std::vector<C2DFloatPoint> points;
  for (float x = left; x < right; x += step) points.emplace_back(x, 14.0f + 7.0f * std::sin(x * 2.3f));
  return points;
}

const Case kCases[] = {
    {"a wave in a band", {Wave(12.3f, 6.0f, 1.0f)}, {0, 10, kWidth, 5}},
    {"a steep wave, shifted", {Wave(9.6f, 14.0f, 1.5f)}, {3, 2, 30, 20}, {2, 3}},
    {"two lines over each other", {Wave(15.5f, 3.0f, 1.0f), Wave(15.0f, 3.0f, 0.5f)}, {0, 0, kWidth, kHeight}},
    {"flat and vertical runs", {{{-5.0f, 10.5f}, {50.0f, 10.5f}}, {{20.25f, -4.0f}, {20.25f, 40.0f}}}, {5, 5, 10, 25}},
    {"a clip of one pixel", {Wave(12.0f, 8.0f, 0.7f)}, {17, 7, 1, 1}},
    {"short steep steps over a flat line",
     {{{-2.0f, 14.4f}, {45.0f, 14.6f}}, Wave(14.0f, 12.0f, 0.3f)},
     {2, 1, 36, 27}},
    // The clip's sides take in every column written, its top and bottom cut some rows.
    {"jagged steps within the clip's sides", {Jagged(6.0f, 31.0f, 0.4f)}, {3, 9, 32, 11}},
    {"jagged steps all inside the clip", {Jagged(6.0f, 31.0f, 0.4f)}, {3, 2, 32, 26}},
    {"pen runs among blends within the clip's sides",
     {{{6.0f, 10.0f}, {33.0f, 10.0f}}, Jagged(5.0f, 33.0f, 0.7f), {{20.0f, 2.0f}, {20.0f, 27.0f}}, {{8, 3}, {30, 25}}},
     {0, 0, kWidth, kHeight}},
};

class LineRecordingTest : public ::testing::TestWithParam<int> {};

TEST_P(LineRecordingTest, WritesWhatTheLinesDrawInTheClip) {
  const int bits = GetParam();
  for (const Case& c : kCases) {
    RasterFixture drawn(bits, kWidth, kHeight);
    RasterFixture written(bits, kWidth, kHeight);
    CLineRecording recording;
    for (RasterFixture* f : {&drawn, &written}) {
      Paint(*f);
      f->surface->Translate(c.shift);
    }
    // Recorded without a clip, written within it.
    ASSERT_TRUE(written.surface->BeginRecording(recording));
    for (const auto& line : c.lines) written.surface->DrawPolyline(line.data(), static_cast<int>(line.size()));
    written.surface->EndRecording();
    RasterFixture blank(bits, kWidth, kHeight);
    Paint(blank);
    EXPECT_EQ(Differences(written, blank), 0) << c.name << ": recording draws nothing";
    for (RasterFixture* f : {&drawn, &written}) f->surface->ClipToRect(c.clip);
    for (const auto& line : c.lines) drawn.surface->DrawPolyline(line.data(), static_cast<int>(line.size()));
    EXPECT_TRUE(written.surface->DrawRecording(recording)) << c.name;
    EXPECT_EQ(Differences(drawn, written), 0) << c.name << ", " << bits << " bits";
    EXPECT_GT(Differences(drawn, blank), 0) << c.name << ": the case draws";
  }
}

TEST_P(LineRecordingTest, WritesIntegerLinesToo) {
  const int bits = GetParam();
  const std::vector<C2DPoint> line = {{-2, 4}, {10, 20}, {11, 3}, {39, 29}, {60, 5}};
  // A clip that cuts the line, and one that takes in all of it.
  for (const C2DRectangle clip : {C2DRectangle{4, 6, 20, 14}, C2DRectangle{0, 0, kWidth, kHeight}}) {
    RasterFixture drawn(bits, kWidth, kHeight);
    RasterFixture written(bits, kWidth, kHeight);
    CLineRecording recording;
    Paint(drawn);
    Paint(written);
    ASSERT_TRUE(written.surface->BeginRecording(recording));
    written.surface->DrawPolyline(line.data(), static_cast<int>(line.size()));
    written.surface->EndRecording();
    for (RasterFixture* f : {&drawn, &written}) f->surface->ClipToRect(clip);
    drawn.surface->DrawPolyline(line.data(), static_cast<int>(line.size()));
    EXPECT_TRUE(written.surface->DrawRecording(recording));
    EXPECT_EQ(Differences(drawn, written), 0) << bits << " bits, clip " << clip.width;
  }
}

// Long lines, so a clip takes in some stretches of their writes wholly, cuts others and leaves out the rest.
TEST_P(LineRecordingTest, WritesWhatLongLinesDrawInManyClips) {
  const int bits = GetParam();
  constexpr int kLongWidth = 240;
  constexpr int kLongHeight = 64;
  std::vector<std::vector<C2DFloatPoint>> lines(4);
  for (float x = -4.0f; x < kLongWidth + 4.0f; x += 0.8f) {
    lines[0].emplace_back(x, 30.0f + 24.0f * std::sin(x * 0.05f));
    lines[1].emplace_back(x, 32.0f + 20.0f * std::sin(x * 0.045f) + 6.0f * std::sin(x * 2.3f));
  }
  lines[2] = {{-3.0f, 40.5f}, {250.0f, 40.5f}};
  lines[3] = {{120.25f, -6.0f}, {120.25f, 70.0f}, {10.0f, 2.0f}};
  RasterFixture recorder(bits, kLongWidth, kLongHeight);
  CLineRecording recording;
  ASSERT_TRUE(recorder.surface->BeginRecording(recording));
  for (const auto& line : lines) recorder.surface->DrawPolyline(line.data(), static_cast<int>(line.size()));
  recorder.surface->EndRecording();
  ASSERT_GT(recording.GetWriteCount(), 1000u);
  const C2DRectangle clips[] = {
      {0, 20, kLongWidth, 22},              // a band of rows
      {0, 33, kLongWidth, 1},               // a single row
      {0, 0, kLongWidth, 3},                // the top rows
      {0, kLongHeight - 5, kLongWidth, 5},  // the bottom rows
      {50, 10, 40, 30},                     // a box
      {119, 39, 3, 3},                      // a small box where lines cross
      {0, 0, kLongWidth, kLongHeight},      // the whole bitmap
      {-30, 25, 100, 100},                  // partly off the bitmap
      {200, -10, 80, 30},                   // partly off the other corner
      {60, 20, 0, 20},                      // empty, no columns
      {60, 20, 20, 0},                      // empty, no rows
      {kLongWidth + 5, 10, 30, 30},         // beside the bitmap
  };
  for (const C2DRectangle& clip : clips) {
    RasterFixture drawn(bits, kLongWidth, kLongHeight);
    RasterFixture written(bits, kLongWidth, kLongHeight);
    for (RasterFixture* f : {&drawn, &written}) {
      Paint(*f);
      f->surface->ClipToRect(clip);
    }
    for (const auto& line : lines) drawn.surface->DrawPolyline(line.data(), static_cast<int>(line.size()));
    EXPECT_TRUE(written.surface->DrawRecording(recording));
    EXPECT_EQ(Differences(drawn, written), 0)
        << bits << " bits, clip " << clip.x << ", " << clip.y << ", " << clip.width << " x " << clip.height;
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, LineRecordingTest, ::testing::Values(8, 16, 24, 32));

TEST(LineRecording, IsWrittenOnlyWhereItWasMade) {
  RasterFixture made(32, kWidth, kHeight);
  RasterFixture other(32, kWidth, kHeight);
  RasterFixture wider(32, kWidth + 1, kHeight);
  const std::vector<C2DFloatPoint> line = Wave(12.0f, 5.0f, 1.0f);
  CLineRecording recording;
  made.surface->Translate(C2DVector(1, 2));
  ASSERT_TRUE(made.surface->BeginRecording(recording));
  made.surface->DrawPolyline(line.data(), static_cast<int>(line.size()));
  made.surface->EndRecording();
  EXPECT_TRUE(recording.IsUsable());
  EXPECT_GT(recording.GetWriteCount(), 0u);
  // Another origin or another size of bitmap: nothing written.
  EXPECT_FALSE(other.surface->DrawRecording(recording));
  wider.surface->Translate(C2DVector(1, 2));
  EXPECT_FALSE(wider.surface->DrawRecording(recording));
  EXPECT_EQ(other.InkCount() + wider.InkCount(), 0);
  other.surface->Translate(C2DVector(1, 2));
  EXPECT_TRUE(other.surface->DrawRecording(recording));
  EXPECT_GT(other.InkCount(), 0);
}

TEST(LineRecording, RefusesALineThatReachesFar) {
  // So far out the rasteriser cuts the segment at the clip first, which a recording of the whole cannot stand for.
  RasterFixture f(32, kWidth, kHeight);
  const std::vector<C2DFloatPoint> line = {{0.0f, 10.0f}, {20.0f, 1e5f}};
  CLineRecording recording;
  ASSERT_TRUE(f.surface->BeginRecording(recording));
  f.surface->DrawPolyline(line.data(), 2);
  f.surface->EndRecording();
  EXPECT_FALSE(recording.IsUsable());
  EXPECT_FALSE(f.surface->DrawRecording(recording));
  EXPECT_EQ(f.InkCount(), 0);
}

}  // namespace LineRecordingTests
