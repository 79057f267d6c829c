// render-param-widgets WIDGETS.png DIALOG.png: shows native widgets bound to parameters in a window of
// ours (check boxes at positions 0.5 and 0.51, a list of five items at 0.5 and 0.3, an edit box at
// -6 dB) and a parameter fine-edit dialog opened on a gain, and writes what the server shows of each
// window (read back with XGetImage); the dialog is written at its own size and four times enlarged
// beside it. Needs an X server ($DISPLAY). Exit status 2 for bad arguments, 1 when something cannot be
// made, read back or written.
#include <poll.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "datamodel/controls/CParamControl.h"
#include "datamodel/objects/CCaptureParam.h"
#include "datamodel/objects/CParamValueToText.h"
#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/surface/IDrawSurface.h"
#include "gui/native/CIsolationWidget.h"
#include "gui/window/CWindow.h"
#include "platform/runloop/CRunLoop.h"
#include "platform/windowing/CGuiPump.h"
#include "platform/x11/CXWindow.h"
#include "platform/x11/WindowUtils.h"
#include "tools/common/BitmapPng.h"
#include "tools/common/ToolUsage.h"
#include "widgets/CGUISysParamCheckBox.h"
#include "widgets/CGUISysParamDropDownList.h"
#include "widgets/CGUISysParamFineEditDialog.h"
#include "widgets/CGUISysParamTextEditBox.h"

// Last: Xlib's macros clash with names of the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace Orvel;
using Core::C2DPoint;
using Core::C2DSize;

constexpr char kTool[] = "render-param-widgets";
constexpr char kUsage[] = "usage: render-param-widgets WIDGETS.png DIALOG.png\n";
constexpr int kEnlarge = 4;

// The range is set before the value, so a value such as -6 reaches a parameter that already spans
// -24 to 24. The text form has one decimal.
std::unique_ptr<DataModel::Objects::CCaptureParam> MakeParam(const char* name, const char* unit, double min, double max,
                                                             double value) {
  auto param = std::make_unique<DataModel::Objects::CCaptureParam>();
  param->GetInfo().SetName(name);
  param->GetInfo().SetUnit(unit);
  param->GetInfo().SetValueToText(new DataModel::Objects::CParamValueToText("%.1f", false, "{value}"), true);
  param->GetInfo().SetMin(min);
  param->GetInfo().SetMax(max);
  param->SetValue(value);
  return param;
}

// The plain backdrop on which the parameter widgets sit. It repaints only the dirty rectangle it
// is handed.
class CFace final : public GUI::CCustomWidget {
 public:
  void OnDraw(const GUI::CWidgetDrawContext& context) override {
    context.surface.SetFillColor(Graphics::CRGBColor{236, 236, 236});
    context.surface.FillRectangle(context.dirty);
  }
};

class CToolWindow final : public GUI::CWindow {
 protected:
  bool DoCreate(GUI::WindowSystem::WindowHandle parent) override { return CreateWindow(parent); }
};

// Extracts one colour channel and scales it to 0..255, rounding to nearest. With the mask 0xF800
// the shift is 11 and the maximum 31, so a field of 16 gives (16 * 255 + 15) / 31 = 132. An 8-bit
// channel comes out unchanged.
std::uint32_t ChannelByte(unsigned long pixel, unsigned long mask) {
  // __builtin_ctzl is undefined for 0, and the division below would have a zero divisor.
  if (mask == 0) return 0;
  const int shift = __builtin_ctzl(mask);
  const unsigned long maximum = mask >> shift;
  return static_cast<std::uint32_t>((((pixel & mask) >> shift) * 255ul + maximum / 2) / maximum);
}

// The window's pixels as 0xAARRGGBB, row by row; empty when it cannot be read.
std::vector<std::uint32_t> ReadWindow(Display* display, Window window, C2DSize& size) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes)) return {};
  // ZPixmap with all planes gives whole pixel values, which XGetPixel returns whatever the byte
  // order and depth of the image.
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (!image) return {};
  // Set only after both requests succeeded, so a failed read leaves the caller's size as it was.
  size = C2DSize(attributes.width, attributes.height);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size.width) * size.height);
  const Visual* visual = attributes.visual;
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      const unsigned long value = XGetPixel(image, x, y);
      // The visual's masks tell where each channel lies. Alpha is forced to opaque, because only
      // the three colour masks are read.
      pixels[static_cast<std::size_t>(y) * size.width + x] = 0xFF000000u | ChannelByte(value, visual->red_mask) << 16 |
                                                             ChannelByte(value, visual->green_mask) << 8 |
                                                             ChannelByte(value, visual->blue_mask);
    }
  }
  // Frees the pixel data together with the structure; the samples have been copied out by now.
  XDestroyImage(image);
  return pixels;
}

// Copies are placed side by side, each enlarged by its factor, on a dark backdrop.
bool WritePicture(const char* path, const std::vector<std::uint32_t>& pixels, C2DSize size,
                  const std::vector<int>& factors) {
  constexpr int kGap = 8;
  // One gap comes first and one follows each copy. A 320x130 picture with the factors 1 and 2
  // gives a width of 8 + 328 + 648 = 984 and a height of max(146, 276) = 276.
  int width = kGap;
  int height = 0;
  for (int factor : factors) {
    width += size.width * factor + kGap;
    height = std::max(height, size.height * factor + 2 * kGap);
  }
  Graphics::CDIBBitmap bitmap(C2DSize(width, height), 32);
  auto* bits = reinterpret_cast<std::uint32_t*>(bitmap.GetBits());
  if (bits == nullptr) return false;
  // The bits are treated as one run of width * height pixels, which relies on 32 bits a pixel
  // leaving no padding between rows.
  for (int i = 0; i < width * height; ++i) bits[i] = 0xFF5A5A64u;
  int left = kGap;
  for (int factor : factors) {
    for (int y = 0; y < size.height * factor; ++y) {
      for (int x = 0; x < size.width * factor; ++x) {
        // Integer division repeats each source pixel factor times both ways without smoothing: at
        // factor 4, x from 0 to 3 reads column 0 and x = 4 reads column 1.
        bits[static_cast<std::size_t>(y + kGap) * width + left + x] =
            pixels[static_cast<std::size_t>(y / factor) * size.width + x / factor];
      }
    }
    left += size.width * factor + kGap;
  }
  return Tools::WriteBitmapPng(bitmap, path, kTool);
}

// Gives 0, which is None in Xlib, when the native handle does not cast to an X window.
Window XIdOf(const GUI::IWindow& window) {
  auto* x = GUI::PlatformGUIUtils::CastToWindow(window.GetNativeHandle());
  return x ? x->GetXId() : 0;
}

// Lets pending GUI work run. Each round makes a round trip on the reader connection and then
// sleeps 10 ms, so 30 rounds take at least about 0.3 seconds.
void Pump(GUI::CRunLoop& loop, Display* reader, int rounds) {
  for (int i = 0; i < rounds; ++i) {
    GUI::WindowSystem::PumpGUI(loop);
    XSync(reader, False);
    // With no descriptors to watch, poll is just a sleep of 10 ms.
    poll(nullptr, 0, 10);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (OrvelTools::AnswerHelp(argc, argv, kUsage)) return 0;
  if (argc != 3) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // The tool's own connection for reading windows back; the ids it is given come from the GUI's
  // windows.
  Display* reader = XOpenDisplay(nullptr);
  if (!reader) {
    std::fprintf(stderr, "%s: no X server\n", kTool);
    return 1;
  }
  GUI::CRunLoop loop;
  loop.BindToCurrentThread();
  // The parameters are made outside the block below because the widgets in it are built on
  // references to them and must be gone first. The values 0.5 and 0.51 show how a check box treats
  // the exact middle of its range and a value just above it.
  auto bypass = MakeParam("Bypass", "", 0, 1, 0.5);
  auto link = MakeParam("Link", "", 0, 1, 0.51);
  auto mode = MakeParam("Mode", "", 0, 1, 0.5);
  auto slope = MakeParam("Slope", "", 0, 1, 0.3);
  auto gain = MakeParam("Gain", "dB", -24, 24, -6);
  int status = 0;
  {
    // Declared before the window and the widgets, so it is destroyed after them.
    CFace content;
    CToolWindow window;
    content.SetSize(C2DSize(320, 130));
    // The content is a local object, so it is taken off the window again before the block ends.
    window.SetContent(&content, false);
    window.SetTitle("Parameters");
    window.SetPosition(C2DPoint(40, 40));
    DataModel::GUIWidgets::CGUISysParamCheckBox bypassBox(*bypass);
    DataModel::GUIWidgets::CGUISysParamCheckBox linkBox(*link);
    DataModel::GUIWidgets::CGUISysParamDropDownList modeList(*mode);
    DataModel::GUIWidgets::CGUISysParamDropDownList slopeList(*slope);
    DataModel::GUIWidgets::CGUISysParamTextEditBox gainBox(*gain);
    if (!window.CreateWithParent(nullptr)) {
      std::fprintf(stderr, "%s: the window cannot be made\n", kTool);
      // This return bypasses the common exit at the end, so the connection is closed here.
      XCloseDisplay(reader);
      return 1;
    }
    bypassBox.SetPosition(C2DPoint(16, 16));
    bypassBox.SetSize(C2DSize(130, 20));
    linkBox.SetPosition(C2DPoint(16, 44));
    linkBox.SetSize(C2DSize(130, 20));
    modeList.SetPosition(C2DPoint(170, 14));
    slopeList.SetPosition(C2DPoint(170, 44));
    gainBox.SetPosition(C2DPoint(16, 84));
    // The widgets are created only now that the window holding their parent exists.
    bypassBox.Create(content);
    bypassBox.SetTitle("Bypass (0.5)");
    linkBox.Create(content);
    linkBox.SetTitle("Link (0.51)");
    // Both lists get the same five items, so any difference between them comes from the parameter
    // values 0.5 and 0.3.
    for (auto* list : {&modeList, &slopeList}) {
      list->Create(content);
      list->SetSize(C2DSize(130, 25));
      for (const char* item : {"Item 0", "Item 1", "Item 2", "Item 3", "Item 4"}) list->AddItem(item);
    }
    gainBox.Create(content);
    // The widgets need time to be mapped and painted before their pixels are read.
    Pump(loop, reader, 30);
    C2DSize size;
    std::vector<std::uint32_t> pixels = ReadWindow(reader, XIdOf(window), size);
    // A failure here is only recorded, so the dialog is still tried and its picture written.
    if (pixels.empty() || !WritePicture(argv[1], pixels, size, {1, 2})) status = 1;

    // The dialog as the knob opens it: on a double click at a point of the widget.
    DataModel::Controls::CParamControl control(*gain);
    DataModel::GUIWidgets::CGUISysParamFineEditDialog dialog(control);
    if (!DataModel::GUIWidgets::ShowFineEditDialog(dialog, gainBox, C2DPoint(10, 30))) {
      std::fprintf(stderr, "%s: the dialog cannot be made\n", kTool);
      status = 1;
    } else {
      Pump(loop, reader, 30);
      // Reuses the buffer and size of the first picture, which has been written by now.
      pixels = ReadWindow(reader, XIdOf(dialog), size);
      if (pixels.empty() || !WritePicture(argv[2], pixels, size, {1, kEnlarge})) status = 1;
      // A temporary string behind c_str() lives until the whole printf call ends, so the pointer
      // stays valid while it prints.
      std::printf("%s: dialog \"%s\" %dx%d, field %dx%d at %d,%d, text \"%s\"\n", kTool, dialog.GetTitle(), size.width,
                  size.height, dialog.GetEditBox().GetSize().width, dialog.GetEditBox().GetSize().height,
                  dialog.GetEditBox().GetPositionInParent().x, dialog.GetEditBox().GetPositionInParent().y,
                  dialog.GetEditBox().GetFieldText().c_str());
    }
    // Runs on both branches. The rounds after it let the closing be processed while the dialog,
    // the window and their widgets still exist.
    dialog.Close();
    window.Close();
    Pump(loop, reader, 3);
    window.SetContent(nullptr, false);
  }
  XCloseDisplay(reader);
  return status;
}
