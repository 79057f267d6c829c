// The camera without GL: the rotation matrix and its inverse, the setters' events, the wheel, the
// right click, the capture around mouse gestures and the directions of trackball and pan.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "gui/events/CInputEvents.h"
#include "gui/opengl/COpenGLWidget.h"
#include "gui/opengl/GLMath.h"
#include "tests/datamodel/EventCounter.h"

namespace Orvel::GUI::OpenGL {
namespace {

using Core::C2DPoint;
using OrvelTest::EventCounter;

// Checks the matrix helpers on their own first, then a 400 by 300 view driven through its mouse
// target as a window would drive it. The Camera fixture attaches a counter to each of the six
// translation and rotation events and to the begin and end of the capture. Tests send events built
// by Mouse, then compare the view's values and the counts. Taking a count also resets it, so a
// bare TakeCounts drops the events of the preparation before the step under test.
constexpr float kPi = 3.14159265f;

void ExpectNear(const CMatrix4f& a, const CMatrix4f& b, float tolerance = 1e-5f) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a[i], b[i], tolerance) << "element " << i;
}

CEulerAngles Degrees(float x, float y, float z) {
  return {x * kPi / 180, y * kPi / 180, z * kPi / 180};
}

TEST(GLMath, RotationIsTheProductOfNegatedAxisRotations) {
  const float cases[][3] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {10, -20, 30}, {170, 80, -135}};
  for (const auto& c : cases) {
    // AxisRotation gets the angles in degrees while RotationMatrix gets radians, so the expected
    // matrix is built independently, one axis at a time.
    const CMatrix4f expected =
        Multiply(Multiply(AxisRotation(-c[0], 1, 0, 0), AxisRotation(-c[1], 0, 1, 0)), AxisRotation(-c[2], 0, 0, 1));
    SCOPED_TRACE(testing::Message() << c[0] << " " << c[1] << " " << c[2]);
    ExpectNear(RotationMatrix(Degrees(c[0], c[1], c[2])), expected);
  }
}

TEST(GLMath, AnglesRoundTripAndPolesRebuildTheMatrix) {
  // Away from y = ±90 the three angles can be recovered one by one, so they are compared directly;
  // 89 lies close to the pole on purpose of the looser tolerance.
  const float regular[][3] = {{0, 0, 0}, {30, 20, 10}, {-170, 89, 45}, {120, -60, -150}};
  for (const auto& c : regular) {
    const CEulerAngles back = AnglesFromMatrix(RotationMatrix(Degrees(c[0], c[1], c[2])));
    EXPECT_NEAR(back.x * 180 / kPi, c[0], 1e-2);
    EXPECT_NEAR(back.y * 180 / kPi, c[1], 1e-2);
    EXPECT_NEAR(back.z * 180 / kPi, c[2], 1e-2);
  }
  // At the poles only x - z (or x + z) is defined: z comes back 0 and the matrix is the same.
  const float poles[][3] = {{20, -90, 0}, {20, -90, 35}, {-50, 90, 0}, {-50, 90, -70}};
  // With z forced to 0, x takes up the whole turn: {20, -90, 35} comes back as x = 55 and {-50,
  // 90, -70} as x = 20. That is why x is not compared with the input, only the rebuilt matrix.
  for (const auto& c : poles) {
    const CMatrix4f m = RotationMatrix(Degrees(c[0], c[1], c[2]));
    // Element 8 is the sine of y up to its sign; exactly 1 in size makes sure that the case really
    // is a pole in float arithmetic.
    ASSERT_EQ(std::fabs(m[8]), 1.0f);
    const CEulerAngles back = AnglesFromMatrix(m);
    EXPECT_EQ(back.z, 0.0f);
    EXPECT_NEAR(back.y * 180 / kPi, c[1], 1e-4);
    ExpectNear(RotationMatrix(back), m);
  }
}

TEST(GLMath, ProjectionMatchesTheViewAndUnprojectInvertsIt) {
  const CMatrix4d p = PerspectiveMatrix(45, 400.0 / 300.0, 0.1, 100);
  const std::array<int, 4> viewport = {0, 0, 400, 300};
  CVector3d window;
  ASSERT_TRUE(ProjectPoint({0, 0, -2}, p, viewport, &window));
  // A point on the view axis lands in the middle of the viewport at any distance, here 400 / 2 and
  // 300 / 2.
  EXPECT_NEAR(window.x, 200, 1e-9);
  EXPECT_NEAR(window.y, 150, 1e-9);
  CVector3d back;
  ASSERT_TRUE(UnProjectPoint(window, p, viewport, &back));
  EXPECT_NEAR(back.z, -2, 1e-6);
  // The top edge of the view at distance 1 lies tan(22.5°) up.
  ASSERT_TRUE(ProjectPoint({0, std::tan(22.5 * 3.14159265358979 / 180), -1}, p, viewport, &window));
  // The top edge is 300 and not 0: window y grows upwards here, while mouse y grows downwards.
  EXPECT_NEAR(window.y, 300, 1e-6);
}

// Mouse and wheel events over a message the test fills.
struct Mouse {
  CInputMessage message;
  bool left = false;
  bool right = false;
  // The event carries the button flags as they stand now, so a test sets left and right before the
  // call.
  CMouseEvent At(int x, int y, std::uint32_t modifiers = 0) {
    message.position = C2DPoint(x, y);
    message.modifiers = modifiers;
    return CMouseEvent(message, left, right, false);
  }
};

class Camera : public ::testing::Test {
 protected:
  void SetUp() override {
    view.SetSize(Core::C2DSize(400, 300));
    view.SetDefaultTranslationZ(-2);
    view.ResetView();
    // Attached only after the size, the default and the reset, so that the events of the set-up
    // are not counted.
    for (int i = 0; i < 6; ++i) counters[i] = std::make_unique<EventCounter>(Event(i));
    begun = std::make_unique<EventCounter>(view.GetViewCapture().GetCaptureBegunEvent());
    ended = std::make_unique<EventCounter>(view.GetViewCapture().GetCaptureEndedEvent());
  }
  // This order is the column order of Counts: translation x, y, z, then rotation x, y, z.
  Core::IEventProvider& Event(int i) {
    switch (i) {
      case 0:
        return view.GetTranslationXChangedEvent();
      case 1:
        return view.GetTranslationYChangedEvent();
      case 2:
        return view.GetTranslationZChangedEvent();
      case 3:
        return view.GetRotationXChangedEvent();
      case 4:
        return view.GetRotationYChangedEvent();
      default:
        return view.GetRotationZChangedEvent();
    }
  }
  std::array<int, 6> TakeCounts() {
    std::array<int, 6> counts{};
    for (int i = 0; i < 6; ++i) counts[i] = counters[i]->Take();
    return counts;
  }
  // Sends one press, one move and one release. The left flag is cleared before the release, so
  // that event already shows the button as up.
  void Drag(Mouse& mouse, C2DPoint from, C2DPoint to, std::uint32_t modifiers = 0) {
    IMouseTarget& target = *view.GetMouseTarget();
    mouse.left = true;
    target.OnLeftButtonDown(mouse.At(from.x, from.y, modifiers));
    target.OnMouseDrag(mouse.At(to.x, to.y, modifiers));
    mouse.left = false;
    target.OnLeftButtonUp(mouse.At(to.x, to.y, modifiers));
  }

  // Declared before the counters and therefore destroyed after them, so they never outlive the
  // events they are attached to.
  COpenGLWidget view;
  std::unique_ptr<EventCounter> counters[6];
  std::unique_ptr<EventCounter> begun;
  std::unique_ptr<EventCounter> ended;
};

using Counts = std::array<int, 6>;

TEST_F(Camera, SettersStoreInDegreesAndNotifyOnlyChanges) {
  view.SetRotationX(90);
  EXPECT_NEAR(view.GetRotationX(), 90, 1e-4);
  view.SetRotationX(90);
  view.SetRotationY(-30);
  EXPECT_NEAR(view.GetRotationY(), -30, 1e-4);
  view.SetTranslationY(0.5f);
  view.SetTranslationY(std::nanf(""));
  EXPECT_EQ(view.GetTranslationY(), 0.5f) << "a NaN is never stored";
  view.SetScaleX(2);
  EXPECT_EQ(view.GetScaleX(), 2);
  EXPECT_EQ(TakeCounts(), (Counts{0, 1, 0, 1, 1, 0})) << "same angle again and scale fire nothing";
}

TEST_F(Camera, WheelStepsAndClamps) {
  struct Case {
    int delta;
    bool shift;
    float expected;
    // A delta of 1 moves z from -2 to -2.3, or with shift a tenth as far, to -2.03. Deltas of 100
    // and -100 overshoot and stop at the limits -10 and 0.
    int events;
  } const cases[] = {{-100, false, 0, 1}, {100, false, -10, 1}, {1, true, -2.03f, 1}, {1, false, -2.3f, 1}};
  for (const Case& c : cases) {
    // Each case starts again from -2, and the event this may fire is dropped before the wheel
    // turns.
    view.SetTranslationZ(-2);
    TakeCounts();
    CInputMessage message;
    message.wheelDelta = c.delta;
    message.modifiers = c.shift ? ModifierFlag::kShift : 0;
    view.GetMouseTarget()->OnMouseWheel(CMouseWheelEvent(message));
    EXPECT_FLOAT_EQ(view.GetTranslationZ(), c.expected) << c.delta;
    EXPECT_EQ(TakeCounts()[2], c.events);
  }
  // Already at the limit: the capture is still begun and ended, but nothing changes.
  view.SetTranslationZ(0);
  // The four wheel cases above left capture counts behind; they are cleared so that the checks
  // below see one turn only.
  TakeCounts();
  begun->Take();
  ended->Take();
  CInputMessage message;
  message.wheelDelta = -3;
  view.GetMouseTarget()->OnMouseWheel(CMouseWheelEvent(message));
  EXPECT_EQ(TakeCounts(), (Counts{}));
  EXPECT_EQ(begun->Take(), 1);
  EXPECT_EQ(ended->Take(), 1);
}

TEST_F(Camera, RightPressResetsAndFiresAllSixEvenWhenNothingChanged) {
  Mouse mouse;
  view.SetDefaultTranslationX(1);
  view.SetDefaultRotationY(45);
  view.SetTranslationX(3);
  TakeCounts();
  // The first press brings translation x back from 3 to 1; the second finds everything at its
  // default and must still fire all six. The capture counts are not cleared before the loop, so
  // the 1 in the first round also shows that the setters begin no capture.
  for (int round = 0; round < 2; ++round) {
    view.GetMouseTarget()->OnRightButtonDown(mouse.At(5, 5));
    EXPECT_EQ(view.GetTranslationX(), 1);
    EXPECT_NEAR(view.GetRotationY(), 45, 1e-4);
    EXPECT_EQ(TakeCounts(), (Counts{1, 1, 1, 1, 1, 1})) << "round " << round;
    EXPECT_EQ(begun->Take(), 1);
    EXPECT_EQ(ended->Take(), 1);
  }
}

TEST_F(Camera, RightPressDuringALeftDragEndsTheCaptureAndTheRestPans) {
  Mouse mouse;
  IMouseTarget& target = *view.GetMouseTarget();
  mouse.left = true;
  target.OnLeftButtonDown(mouse.At(200, 150));
  EXPECT_TRUE(view.GetViewCapture().IsCaptured());
  mouse.right = true;
  target.OnRightButtonDown(mouse.At(200, 150));
  EXPECT_FALSE(view.GetViewCapture().IsCaptured()) << "the begin inside changed nothing, the end cleared it";
  // Counts both presses together: the right press must not add a second begin.
  EXPECT_EQ(begun->Take(), 1);
  EXPECT_EQ(ended->Take(), 1);
  TakeCounts();
  target.OnMouseDrag(mouse.At(230, 150));
  EXPECT_GT(view.GetTranslationX(), 0) << "both buttons pan";
  EXPECT_EQ(view.GetRotationY(), 0);
  EXPECT_FALSE(view.GetViewCapture().IsCaptured());
  mouse.left = mouse.right = false;
  // The capture ended with the right press, so this release must not report an end again.
  target.OnLeftButtonUp(mouse.At(230, 150));
  EXPECT_EQ(ended->Take(), 0);
}

TEST_F(Camera, DragWithoutALeftPressOrOnATinyViewOnlyMovesTheLastPoint) {
  Mouse mouse;
  mouse.right = true;
  view.GetMouseTarget()->OnMouseDrag(mouse.At(250, 150));
  view.SetSize(Core::C2DSize(1, 300));
  // The right flag is still set, so both buttons are down, which pans on a view of normal size;
  // here the width of 1 keeps everything unchanged.
  Drag(mouse, C2DPoint(0, 100), C2DPoint(0, 200));
  EXPECT_EQ(TakeCounts(), (Counts{}));
}

// Where the scene's front point (0, 0, 1) ends up after the view's rotation.
CVector3f Front(const COpenGLWidget& view) {
  // The matrix is stored by columns, so elements 8 to 10 are the third column, the image of (0, 0,
  // 1).
  const CMatrix4f r = RotationMatrix(Degrees(view.GetRotationX(), view.GetRotationY(), view.GetRotationZ()));
  return {r[8], r[9], r[10]};
}

TEST_F(Camera, TrackballTurnsTheFrontWithThePointer) {
  struct Case {
    C2DPoint from, to;
    int sx, sy;  // expected signs of the front point's x and y (GL: y up)
    Counts events;
  } const cases[] = {
      {{180, 150}, {220, 150}, +1, 0, {0, 0, 0, 1, 1, 1}},
      {{220, 150}, {180, 150}, -1, 0, {0, 0, 0, 1, 1, 1}},
      {{200, 130}, {200, 170}, 0, -1, {0, 0, 0, 1, 1, 1}},
      {{200, 150}, {200, 150}, 0, 0, {0, 0, 0, 0, 0, 0}},  // no movement: parallel ball vectors
  };
  for (const Case& c : cases) {
    // Each case starts from the unrotated view, with the events of the reset dropped.
    view.ResetView();
    TakeCounts();
    Mouse mouse;
    Drag(mouse, c.from, c.to);
    const CVector3f front = Front(view);
    SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y);
    // Values within 0.001 of zero count as no turn, which absorbs rounding on the axis that should
    // stay still.
    auto sign = [](float v) { return v > 1e-3f ? 1 : (v < -1e-3f ? -1 : 0); };
    EXPECT_EQ(sign(front.x), c.sx);
    EXPECT_EQ(sign(front.y), c.sy);
    // A drag along one axis still fires all three rotation events, while a drag without movement
    // fires none.
    EXPECT_EQ(TakeCounts(), c.events);
  }
}

TEST_F(Camera, ControlDragMovesTheSceneWithThePointer) {
  Mouse mouse;
  Drag(mouse, C2DPoint(200, 150), C2DPoint(230, 150), ModifierFlag::kControl);
  // At distance 2 the view is 2 · 2 tan(22.5°) high: 300 px; 30 px across is a tenth of that.
  const float expected = static_cast<float>(0.1 * 4 * std::tan(22.5 * 3.14159265358979 / 180));
  // The expected shift is 0.4 * 0.4142, about 0.166.
  EXPECT_NEAR(view.GetTranslationX(), expected, 1e-4);
  EXPECT_EQ(view.GetTranslationY(), 0);
  Drag(mouse, C2DPoint(200, 150), C2DPoint(200, 180), ModifierFlag::kControl);
  EXPECT_NEAR(view.GetTranslationY(), -expected, 1e-4) << "a drag downwards lowers translation y";
  EXPECT_EQ(view.GetRotationX(), 0);
  EXPECT_EQ(view.GetRotationY(), 0);
  // Covers both drags together: each fires one event, for its own axis.
  EXPECT_EQ(TakeCounts(), (Counts{1, 1, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace Orvel::GUI::OpenGL
