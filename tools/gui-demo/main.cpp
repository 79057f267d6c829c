// Shows overlapping, transparent and buffered native widgets in a window of ours and writes what the
// server shows to a PNG (read back with XGetImage). Without a server the tree is painted the same way
// into a bitmap instead. Usage: gui-demo out.png
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>
#include <poll.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/region/ISimple2DRegion.h"
#include "graphics/surface/IDrawSurface.h"
#include "gui/native/CIsolationWidget.h"
#include "gui/native/CNativeHost.h"
#include "gui/views/CViewNode.h"
#include "platform/runloop/CRunLoop.h"
#include "platform/windowing/CGuiPump.h"
#include "tools/common/ToolUsage.h"

namespace {

using namespace Orvel::GUI;
using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DSize;
using Orvel::Graphics::CRGBColor;

// Size of the window, the fallback bitmap and the picture alike; WritePng takes its row length
// from it too.
constexpr int kWidth = 360;
constexpr int kHeight = 240;

// A filled box with a border; a "ring" leaves its middle transparent.
class CBoxGraphics : public IWidgetGraphics {
 public:
  CBoxGraphics(CRGBColor fill, CRGBColor border, bool ring) : mFill(fill), mBorder(border), mRing(ring) {}
  // Fills the whole area with the border colour and then the inside, inset by 4 on each side: a
  // 140 x 100 box gets an inner 132 x 92 at (4, 4). The clip is not consulted; the full box is
  // painted on each call.
  void Draw(Orvel::Graphics::IDrawSurface& surface, const Orvel::Graphics::ISimple2DRegion& clip) override {
    const C2DRectangle all(C2DPoint(), mSize);
    surface.SetFillColor(mBorder);
    surface.FillRectangle(all);
    const C2DRectangle inner(4, 4, mSize.width - 8, mSize.height - 8);
    surface.SetFillColor(mFill);
    surface.FillRectangle(inner);
  }
  bool HitTest(const C2DPoint& point) override { return true; }
  // True tells the caller that Draw leaves some of the area unpainted, so what lies beneath has to
  // show there.
  bool IsTransparent() const override { return mRing; }
  void SetSize(const C2DSize& size) override { mSize = size; }

 private:
  CRGBColor mFill;
  CRGBColor mBorder;
  bool mRing;
  C2DSize mSize;
};

// A ring is painted as four bars so the middle stays untouched.
class CRingGraphics : public CBoxGraphics {
 public:
  explicit CRingGraphics(CRGBColor color) : CBoxGraphics(color, color, true), mColor(color) {}
  // The bars are 6 thick, so a 100 x 90 ring leaves 88 x 78 untouched. They overlap at the
  // corners, which does no harm with a single colour.
  void Draw(Orvel::Graphics::IDrawSurface& surface, const Orvel::Graphics::ISimple2DRegion& clip) override {
    surface.SetFillColor(mColor);
    surface.FillRectangle(C2DRectangle(0, 0, mSize.width, 6));
    surface.FillRectangle(C2DRectangle(0, mSize.height - 6, mSize.width, 6));
    surface.FillRectangle(C2DRectangle(0, 0, 6, mSize.height));
    surface.FillRectangle(C2DRectangle(mSize.width - 6, 0, 6, mSize.height));
  }
  // The base class keeps its size private, so the ring stores its own; without this override Draw
  // would work with a size that was never set.
  void SetSize(const C2DSize& size) override { mSize = size; }

 private:
  CRGBColor mColor;
  C2DSize mSize;
};

// Owns its graphics and lends it out through GetGraphics, so the graphics lives as long as the
// widget.
class CBox : public CCustomWidget {
 public:
  explicit CBox(CBoxGraphics* graphics) : mGraphics(graphics) {}
  IWidgetGraphics* GetGraphics() override { return mGraphics.get(); }

 private:
  std::unique_ptr<CBoxGraphics> mGraphics;
};

// Takes over the graphics. The size goes to both the widget and the graphics, since Draw uses the
// size kept in the graphics. The box has no parent until the caller calls Create on it.
std::unique_ptr<CBox> MakeBox(CBoxGraphics* graphics, const C2DRectangle& rect) {
  auto box = std::make_unique<CBox>(graphics);
  box->SetPosition(rect.GetOrigin());
  box->SetSize(rect.GetSize());
  graphics->SetSize(rect.GetSize());
  return box;
}

// A channel of a server pixel as a byte.
std::uint32_t ToByte(unsigned long pixel, unsigned long mask) {
  // A visual without this channel has mask 0; counting its trailing zeros is undefined and the
  // division below would be by zero.
  if (mask == 0) return 0;
  const int shift = __builtin_ctzl(mask);
  const unsigned long maximum = mask >> shift;
  // Scales to 0..255 with rounding. For the green mask 0x7e0 the shift is 5 and the maximum 63, so
  // a channel value of 32 gives (32 * 255 + 31) / 63 = 130.
  return static_cast<std::uint32_t>((((pixel & mask) >> shift) * 255ul + maximum / 2) / maximum);
}

// Takes pixels as 0xRRGGBB words; RGB24 ignores the top byte. cairo asks for writable memory,
// hence the casts, but the surface is only read here.
bool WritePng(const char* path, const std::vector<std::uint32_t>& pixels) {
  cairo_surface_t* image =
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(pixels.data())),
                                          CAIRO_FORMAT_RGB24, kWidth, kHeight, kWidth * 4);
  const bool written = cairo_surface_write_to_png(image, path) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(image);
  return written;
}

}  // namespace

constexpr char kUsage[] = "usage: gui-demo out.png\n";

int main(int argc, char** argv) {
  if (OrvelTools::AnswerHelp(argc, argv, kUsage)) return 0;
  if (argc != 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // Declared before the widgets, so it is destroyed after them, and bound to this thread before
  // any of them is created.
  CRunLoop loop;
  loop.BindToCurrentThread();

  // Used to find the root window and to read the picture back. Null without a server, which leads
  // to the offscreen path.
  Display* reader = XOpenDisplay(nullptr);
  auto content = MakeBox(new CBoxGraphics(CRGBColor{40, 44, 52}, CRGBColor{40, 44, 52}, false),
                         C2DRectangle(0, 0, kWidth, kHeight));
  Orvel::Graphics::CDIBBitmap fallback(C2DSize(kWidth, kHeight), 32);
  Orvel::GUI::CViewNode* root = nullptr;
  bool onServer = false;
  if (reader) {
    onServer = content->Create(Orvel::Core::MakeWindowId(DefaultRootWindow(reader)));
  }
  std::unique_ptr<CViewNode> offscreenRoot;
  // Reached without a server, but also when there is one and creating the window on it failed.
  if (!onServer) {
    offscreenRoot = std::make_unique<CViewNode>(C2DRectangle(0, 0, kWidth, kHeight));
    root = offscreenRoot.get();
    content->Create(root);
  }

  // Three overlapping opaque boxes, a half-opaque one over them, a buffered ring whose middle shows
  // what lies beneath, and a child clipped to its parent.
  std::vector<std::unique_ptr<CBox>> boxes;
  boxes.push_back(MakeBox(new CBoxGraphics(CRGBColor{200, 40, 40}, CRGBColor{255, 255, 255}, false),
                          C2DRectangle(20, 20, 140, 100)));
  boxes.push_back(MakeBox(new CBoxGraphics(CRGBColor{40, 180, 60}, CRGBColor{255, 255, 255}, false),
                          C2DRectangle(90, 60, 140, 100)));
  boxes.push_back(MakeBox(new CBoxGraphics(CRGBColor{50, 90, 220}, CRGBColor{255, 255, 255}, false),
                          C2DRectangle(160, 100, 140, 100)));
  boxes.push_back(MakeBox(new CBoxGraphics(CRGBColor{250, 210, 40}, CRGBColor{250, 210, 40}, false),
                          C2DRectangle(60, 130, 200, 60)));
  boxes.push_back(MakeBox(new CRingGraphics(CRGBColor{240, 240, 240}), C2DRectangle(120, 40, 100, 90)));
  // Created in vector order, which the picture relies on for what overlaps what. The lines below
  // pick boxes by index, so inserting one above shifts them.
  for (auto& box : boxes) box->Create(*content);
  boxes[3]->SetOpacity(0.5f);
  boxes[4]->SetBufferMode(2);
  auto child =
      MakeBox(new CBoxGraphics(CRGBColor{255, 120, 0}, CRGBColor{0, 0, 0}, false), C2DRectangle(100, 60, 80, 80));
  // The parent is 140 x 100 and the child sits at (100, 60), so only 40 x 40 of its 80 x 80 lies
  // inside and should show.
  child->Create(*boxes[2]);

  std::vector<std::uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight, 0);
  if (onServer) {
    const Window window = static_cast<Window>(Orvel::Core::GetWindowIdValue(content->GetHostWindow()->GetWindowId()));
    // Drawn twice: the buffered ring's second draw must look like its first.
    for (int i = 0; i < 100; ++i) {
      Orvel::GUI::WindowSystem::PumpGUI(loop);
      XWindowAttributes attributes{};
      XSync(reader, False);
      // Even a window that is viewable at once gets at least twelve pumps before the loop ends, so
      // that its first drawing can arrive. At 10 ms a round, the wait gives up after about a
      // second.
      if (i > 10 && XGetWindowAttributes(reader, window, &attributes) && attributes.map_state == IsViewable) break;
      poll(nullptr, 0, 10);
    }
    // Asks for the ring alone to be drawn again, and the pump after it carries that out before the
    // picture is read.
    boxes[4]->Invalidate();
    Orvel::GUI::WindowSystem::PumpGUI(loop);
    XWindowAttributes attributes{};
    XImage* image = XGetWindowAttributes(reader, window, &attributes)
                        ? XGetImage(reader, window, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap)
                        : nullptr;
    if (!image) {
      std::fprintf(stderr, "gui-demo: could not read the window back\n");
      return 1;
    }
    // The window's own visual (16, 24 or 30 bits) back to 8 bits a channel.
    const Visual* visual = attributes.visual;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        // XGetPixel deals with the image's depth and byte order, so the masks of the visual are
        // all that is needed to split the value.
        const unsigned long value = XGetPixel(image, x, y);
        pixels[static_cast<size_t>(y) * kWidth + x] = ToByte(value, visual->red_mask) << 16 |
                                                      ToByte(value, visual->green_mask) << 8 |
                                                      ToByte(value, visual->blue_mask);
      }
    XDestroyImage(image);
    std::printf("gui-demo: the window has depth %d\n", attributes.depth);
  } else {
    PaintViewTree(root, fallback, C2DRectangle(0, 0, kWidth, kHeight));
    // The second pass covers just the ring's rectangle, the offscreen counterpart of the
    // Invalidate above.
    PaintViewTree(root, fallback, C2DRectangle(120, 40, 100, 90));
    const auto* bits = reinterpret_cast<const std::uint32_t*>(fallback.GetBits());
    // Clears the top byte, which leaves the same 0xRRGGBB words as the server path.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = bits[i] & 0xFFFFFF;
  }
  // Children go before their parents, and all widgets before the reader's connection is closed and
  // before the offscreen root, which lives until main returns.
  child.reset();
  boxes.clear();
  content.reset();
  if (reader) XCloseDisplay(reader);
  if (!WritePng(argv[1], pixels)) {
    std::fprintf(stderr, "gui-demo: could not write %s\n", argv[1]);
    return 1;
  }
  std::printf("gui-demo: wrote %s (%s)\n", argv[1], onServer ? "read back from the server" : "painted offscreen");
  return 0;
}
