// Our windows on screens of depth 16, 24 and 30 and inside a host window of a 32-bit ARGB visual: a window and a
// child window push a known pattern, read back from the server in the window's own visual.
#include <gtest/gtest.h>

#include <X11/Xutil.h>
#include <poll.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <tuple>

#include "platform/x11/CXLibraryConnection.h"
#include "platform/x11/CXWindow.h"
#include "tests/x11/XServerSupport.h"

namespace {

using Orvel::Core::C2DRectangle;
using Orvel::GUI::X11::CXLibraryConnection;
using Orvel::GUI::X11::CXWindow;

constexpr std::uint32_t kColours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000,
                                      0x808080, 0x123456, 0xC0A080, 0x7F0180, 0x03FE41};

// Cells are 5 pixels wide and 3 high, and the offset shifts the sequence. For example x 12, y 7,
// offset 3 gives 2 + 2 + 3 = 7, so 0xC0A080. Coordinates must not be negative.
std::uint32_t PatternColour(int x, int y, int offset) {
  return kColours[static_cast<unsigned>(x / 5 + y / 3 + offset) % std::size(kColours)];
}

void FillPattern(CXWindow& window, int offset) {
  const auto size = window.GetSize();
  for (int y = 0; y < size.height; ++y) {
    // The stride is applied per row before the cast, so rows may be longer than the visible width.
    auto* row = reinterpret_cast<std::uint32_t*>(window.GetPixels() + y * window.GetStride());
    for (int x = 0; x < size.width; ++x) row[x] = 0xFF000000u | PatternColour(x, y, offset);
  }
}

// Polls for about two seconds through the reader's own connection. The wait is needed because
// XGetImage fails on a window that is not viewable, and the library maps its windows over a
// different connection.
bool WaitViewable(Display* reader, Window window) {
  for (int i = 0; i < 400; ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(reader, window, &attributes) && attributes.map_state == IsViewable) return true;
    poll(nullptr, 0, 5);
  }
  return false;
}

// A colour channel of a read-back pixel as a byte.
int Channel(unsigned long pixel, unsigned long mask) {
  // Moves the channel down to bit 0 and scales it to 0..255 with rounding. With the 5-bit mask
  // 0xF800 the shift is 11 and the maximum 31, so a stored 16 becomes (16 * 255 + 15) / 31 = 132.
  // The mask must not be zero, since the maximum is the divisor.
  const int shift = std::countr_zero(mask);
  const unsigned long maximum = mask >> shift;
  return static_cast<int>((((pixel & mask) >> shift) * 255ul + maximum / 2) / maximum);
}

// The largest error a channel of this mask may show: none for 8 bits, half a step of the depth otherwise.
int Tolerance(unsigned long mask) {
  const int bits = std::popcount(mask);
  if (bits == 8) return 0;
  if (bits > 8) return 1;
  // For 5 bits this is 255 / 31 = 8, halved to 4, plus 1 for rounding: 5. For 6 bits it is 3. So
  // 0x80 cut to 5 bits, which reads back as 132 instead of 128, passes.
  return 255 / ((1 << bits) - 1) / 2 + 1;
}

struct CReadBack {
  // The number of mismatched pixels, or -1 when the window or its image could not be read, so a
  // failed read never passes as a match.
  int wrong = 0;
  std::string first;
  int depth = 0;
  unsigned long unusedBits = 0;  // what the pixels carry outside the colour masks
};

CReadBack ReadPattern(Display* reader, Window window, const std::function<std::uint32_t(int, int)>& expectedAt) {
  CReadBack result;
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(reader, window, &attributes)) {
    result.wrong = -1;
    return result;
  }
  result.depth = attributes.depth;
  // The masks come from the window's own visual, so the same comparison serves 16, 24, 30 and 32
  // bit windows.
  const Visual* visual = attributes.visual;
  XImage* image = XGetImage(reader, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (!image) {
    result.wrong = -1;
    return result;
  }
  const unsigned long colourBits = visual->red_mask | visual->green_mask | visual->blue_mask;
  for (int y = 0; y < attributes.height; ++y)
    for (int x = 0; x < attributes.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      result.unusedBits |= pixel & ~colourBits;
      const std::uint32_t expected = expectedAt(x, y);
      const int r = Channel(pixel, visual->red_mask);
      const int g = Channel(pixel, visual->green_mask);
      const int b = Channel(pixel, visual->blue_mask);
      // Red is taken by a shift alone, so expectedAt must return 0xRRGGBB with the top byte clear.
      const bool good = std::abs(r - static_cast<int>(expected >> 16)) <= Tolerance(visual->red_mask) &&
                        std::abs(g - static_cast<int>((expected >> 8) & 0xFF)) <= Tolerance(visual->green_mask) &&
                        std::abs(b - static_cast<int>(expected & 0xFF)) <= Tolerance(visual->blue_mask);
      // The count rises only for a bad pixel, and the text is written only for the first one,
      // which keeps a failure message short. The expected colour is printed in decimal.
      if (!good && result.wrong++ == 0)
        result.first = "at " + std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(r) + " " +
                       std::to_string(g) + " " + std::to_string(b) + " for " + std::to_string(expected);
    }
  XDestroyImage(image);
  return result;
}

// The library's connection to a private server for the test's lifetime.
class CServerScope {
 public:
  explicit CServerScope(const char* screen) : mServer(screen) {
    // The reader stays null here and also when the connection fails, so the tests need only check
    // GetReader to decide on skipping.
    if (!mServer.IsRunning()) return;
    mReader = XOpenDisplay(mServer.GetName().c_str());
    CXLibraryConnection::Get().SetDisplayName(mServer.GetName().c_str());
  }
  // Puts the library's process-wide settings back for the next test. The body runs before the
  // members are destroyed, so the reader is closed while the server still lives. Windows declared
  // after the scope are destroyed before it, even when an assertion leaves the test early.
  ~CServerScope() {
    CXLibraryConnection::Get().SetDisplayName(nullptr);
    CXLibraryConnection::Get().SetSharedMemoryAllowed(true);
    if (mReader) XCloseDisplay(mReader);
  }
  Display* GetReader() const { return mReader; }

 private:
  OrvelTest::CPrivateXServer mServer;
  Display* mReader = nullptr;
};

class XScreenDepthTest : public testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(XScreenDepthTest, AWindowAndItsChildShowThePatternInTheScreensDepth) {
  const int depth = std::get<0>(GetParam());
  const bool shm = std::get<1>(GetParam());
  const std::string screen = "200x150x" + std::to_string(depth);
  CServerScope scope(screen.c_str());
  Display* reader = scope.GetReader();
  if (!reader) GTEST_SKIP() << "Xvfb cannot be started";
  // A connection left open by an earlier test would belong to another server, and the windows
  // below would not appear on this one.
  ASSERT_EQ(CXLibraryConnection::Get().GetConnection(), nullptr);
  CXLibraryConnection::Get().SetSharedMemoryAllowed(shm);

  auto top = CXWindow::Create(0, C2DRectangle(10, 10, 48, 32), "CWindow");
  ASSERT_NE(top, nullptr);
  auto child = CXWindow::Create(OrvelTest::XIdOf(top->GetId()), C2DRectangle(8, 4, 24, 17), "CWidget");
  ASSERT_NE(child, nullptr);
  ASSERT_NE(top->GetPixels(), nullptr) << "a back buffer at depth " << depth;
  ASSERT_NE(child->GetPixels(), nullptr);
  EXPECT_EQ(top->UsesSharedMemory(), shm) << "Xvfb offers MIT-SHM";
  EXPECT_EQ(child->UsesSharedMemory(), shm);
  top->Show(true);
  child->Show(true);
  ASSERT_TRUE(WaitViewable(reader, child->GetXId()));

  // The two offsets start the patterns at different colours, red in the window's corner and white
  // in the child's, so a child drawn at the wrong place shows up as mismatches.
  FillPattern(*top, 0);
  FillPattern(*child, 3);
  const C2DRectangle all(0, 0, 48, 32);
  ASSERT_TRUE(top->Push(&all, 1));
  // The rectangle is larger than the 24x17 child, so this push also relies on clipping to the
  // window's size.
  ASSERT_TRUE(child->Push(&all, 1));

  // The parent read back shows its child where the child lies.
  const C2DRectangle childRect(8, 4, 24, 17);
  const CReadBack topRead = ReadPattern(reader, OrvelTest::XIdOf(top->GetId()), [&](int x, int y) {
    // Inside the child's rectangle the point is moved into child coordinates first: 20,10 of the
    // parent is 12,6 of the child, which gives index 2 + 2 + 3 = 7.
    return childRect.Contains({x, y}) ? PatternColour(x - 8, y - 4, 3) : PatternColour(x, y, 0);
  });
  const CReadBack childRead = ReadPattern(reader, child->GetXId(), [](int x, int y) { return PatternColour(x, y, 3); });
  EXPECT_EQ(topRead.depth, depth);
  EXPECT_EQ(childRead.depth, depth);
  EXPECT_EQ(topRead.wrong, 0) << topRead.first;
  EXPECT_EQ(childRead.wrong, 0) << childRead.first;
  // The child goes first, because the server destroys subwindows together with their parent.
  child.reset();
  top.reset();
}

// Each of the three depths runs with and without shared memory, six cases in all.
INSTANTIATE_TEST_SUITE_P(Depths, XScreenDepthTest,
                         testing::Combine(testing::Values(16, 24, 30), testing::Values(false, true)));

class XArgbHostTest : public testing::TestWithParam<bool> {};

TEST_P(XArgbHostTest, AChildOfAHostWindowWithAnArgbVisualShowsThePatternOpaque) {
  CServerScope scope("200x150x24");
  Display* reader = scope.GetReader();
  if (!reader) GTEST_SKIP() << "Xvfb cannot be started";
  ASSERT_EQ(CXLibraryConnection::Get().GetConnection(), nullptr);
  CXLibraryConnection::Get().SetSharedMemoryAllowed(GetParam());
  XVisualInfo info{};
  if (!XMatchVisualInfo(reader, DefaultScreen(reader), 32, TrueColor, &info)) GTEST_SKIP() << "no ARGB visual";
  // The host's window, as a host with a compositing toolkit makes it.
  XSetWindowAttributes attributes{};
  // A window whose visual differs from its parent's cannot inherit the parent's colormap; creating
  // it without one of its own visual fails with BadMatch.
  attributes.colormap = XCreateColormap(reader, DefaultRootWindow(reader), info.visual, AllocNone);
  // The border has to be set even at width 0: by default it is copied from the parent, which is
  // also a BadMatch when the depths differ.
  attributes.border_pixel = 0;
  attributes.background_pixel = 0;
  const Window host = XCreateWindow(reader, DefaultRootWindow(reader), 0, 0, 100, 80, 0, 32, InputOutput, info.visual,
                                    CWColormap | CWBorderPixel | CWBackPixel, &attributes);
  XMapWindow(reader, host);
  // The host belongs to the reader's connection. The round trip makes sure the server knows it
  // before the library, on its own connection, asks for a child in it.
  XSync(reader, False);

  auto child = CXWindow::Create(host, C2DRectangle(5, 6, 40, 30), "CWidget");
  ASSERT_NE(child, nullptr);
  ASSERT_NE(child->GetPixels(), nullptr);
  child->Show(true);
  ASSERT_TRUE(WaitViewable(reader, OrvelTest::XIdOf(child->GetId())));
  FillPattern(*child, 1);
  const C2DRectangle all(0, 0, 40, 30);
  EXPECT_TRUE(child->Push(&all, 1)) << "no BadMatch";
  const CReadBack read =
      ReadPattern(reader, OrvelTest::XIdOf(child->GetId()), [](int x, int y) { return PatternColour(x, y, 1); });
  // The screen itself has depth 24, so 32 here shows that the child took its visual from the host
  // and not from the root.
  EXPECT_EQ(read.depth, 32) << "the host's own visual";
  EXPECT_EQ(read.wrong, 0) << read.first;
  EXPECT_EQ(read.unusedBits, 0xFF000000ul) << "opaque alpha on every pixel";
  child.reset();
  // The host is destroyed after the library's child, and the colormap is freed once no window uses
  // it.
  XDestroyWindow(reader, host);
  XFreeColormap(reader, attributes.colormap);
  XSync(reader, False);
}

INSTANTIATE_TEST_SUITE_P(SharedMemory, XArgbHostTest, testing::Values(false, true));

}  // namespace
