// render-panes OUT.png: draws tabs with pages, a scroll pane with both scrollbars, a tooltip over a
// button and the drop-down dialog, to look at. The dialog is a window of its own and needs an X
// server; without one its place stays empty. Exit status 2 for bad arguments, 1 when the file cannot
// be written.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "graphics/bitmaps/BitmapContext.h"
#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/region/ISimple2DRegion.h"
#include "graphics/surface/DrawSurfaces.h"
#include "graphics/surface/IDrawSurface.h"
#include "graphics/surface/PlatformContext.h"
#include "gui/controls/CButton.h"
#include "gui/native/CIsolationWidget.h"
#include "gui/native/CNativeHost.h"
#include "gui/panes/CDropDownDialog.h"
#include "gui/panes/CScrollablePane.h"
#include "gui/panes/CTabWidget.h"
#include "gui/panes/CTooltipManager.h"
#include "gui/views/CViewNode.h"
#include "platform/runloop/CRunLoop.h"
#include "tools/common/BitmapPng.h"
#include "tools/common/ToolUsage.h"

namespace {

using namespace Orvel;
using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using Graphics::CRGBColor;

constexpr int kWidth = 640;
constexpr int kHeight = 400;

// A filled panel; with stripes it shows where a scrolled content lies.
class CPanelGraphics final : public GUI::IWidgetGraphics {
 public:
  CPanelGraphics(CRGBColor color, bool stripes) : mColor(color), mStripes(stripes) {}
  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion& clip) override {
    surface.SetFillColor(mColor);
    surface.FillRectangle(clip.GetBounds());
    if (!mStripes) return;
    surface.SetPenColor(CRGBColor{120, 150, 200});
    for (int i = 0; i < 40; ++i) {
      surface.DrawLine(C2DPoint(0, i * 20), C2DPoint(500, i * 20));
      surface.DrawLine(C2DPoint(i * 20, 0), C2DPoint(i * 20, 800));
    }
  }
  bool HitTest(const C2DPoint&) override { return true; }
  bool IsTransparent() const override { return false; }
  void SetSize(const C2DSize&) override {}

 private:
  CRGBColor mColor;
  bool mStripes;
};

class CPanel final : public GUI::CCustomWidget {
 public:
  explicit CPanel(CRGBColor color, bool stripes = false) : mGraphics(color, stripes) {}
  GUI::IWidgetGraphics* GetGraphics() override { return &mGraphics; }

 private:
  CPanelGraphics mGraphics;
};

// Copies source into target at origin (both 32-bit, rows of width * 4 bytes), clipped to target.
void Blit(const Graphics::CDIBBitmap& source, Graphics::CDIBBitmap& target, const C2DPoint& origin) {
  const C2DSize from = source.GetSize();
  const C2DSize to = target.GetSize();
  for (int y = 0; y < from.height && origin.y + y < to.height; ++y) {
    const int width = std::min(from.width, to.width - origin.x);
    if (width <= 0) return;
    std::memcpy(target.GetBits() + (static_cast<size_t>(origin.y + y) * to.width + origin.x) * 4,
                source.GetBits() + static_cast<size_t>(y) * from.width * 4, static_cast<size_t>(width) * 4);
  }
}

// The dialog's content as it shows on screen, or false without a server.
bool PaintDialog(Graphics::CDIBBitmap& target, const C2DPoint& origin) {
  GUI::Dialogs::CDropDownDialog dialog;
  dialog.SetTitle("VST Plug-In Shell - Select");
  dialog.SetMessage("Please select the plug-in to insert:");
  for (const char* item : {"Tovra EQ Dual", "Tovra EQ Stereo", "Tovra EQ Mono"}) dialog.AddItem(item);
  if (!dialog.CreateNativeWindow(nullptr)) return false;
  dialog.GetList().SelectItem(1);
  auto* content = GUI::CViewNode::FromHandle(dialog.GetContentView());
  if (!content) return false;
  const C2DSize size = content->GetFrame().GetSize();
  Graphics::CDIBBitmap picture(size, 32);
  std::unique_ptr<Graphics::IAdaptedDrawSurface> surface(
      Graphics::CreateDrawSurface(Graphics::CreateBitmapDrawingContext(picture.GetPlatformBitmap())));
  GUI::PaintViewTree(content, picture, C2DRectangle(C2DPoint(), size));
  if (surface) {
    // The window's background and frame under the widgets drawn over it.
    surface->SetPenColor(CRGBColor{90, 90, 90});
    surface->DrawRectangle(C2DRectangle(C2DPoint(), size));
  }
  Blit(picture, target, origin);
  dialog.Close();
  return true;
}

}  // namespace

constexpr char kUsage[] = "usage: render-panes OUT.png\n";

int main(int argc, char** argv) {
  if (OrvelTools::AnswerHelp(argc, argv, kUsage)) return 0;
  if (argc != 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  GUI::CRunLoop loop;
  loop.BindToCurrentThread();
  GUI::CViewNode root(C2DRectangle(0, 0, kWidth, kHeight));
  CPanel panel(CRGBColor{236, 236, 236});
  panel.SetSize(C2DSize(kWidth, kHeight));
  panel.Create(&root);

  // Tabs: three pages, the second one shown, with a button on it.
  GUI::Widgets::CTabWidget tabs;
  tabs.SetSize(C2DSize(280, 180));
  tabs.SetPosition(C2DPoint(10, 10));
  tabs.Create(panel);
  CPanel general(CRGBColor{250, 250, 250});
  CPanel display(CRGBColor{250, 250, 250});
  CPanel midi(CRGBColor{250, 250, 250});
  tabs.AddTab(&general, "General");
  tabs.AddTab(&display, "Display");
  tabs.AddTab(&midi, "MIDI");
  GUI::Widgets::CButton onPage;
  onPage.SetPosition(C2DPoint(20, 20));
  onPage.Create(display);
  onPage.SetTitle("Reset");
  tabs.SetSelectedTab(1);

  // A scroll pane over a content larger both ways, scrolled a little.
  GUI::Widgets::CScrollablePane pane;
  pane.SetSize(C2DSize(180, 150));
  pane.SetPosition(C2DPoint(310, 10));
  pane.Create(panel);
  pane.SetHasVerticalScroller(true);
  pane.SetHasHorizontalScroller(true);
  pane.SetVerticalLineScroll(10);
  pane.SetHorizontalLineScroll(10);
  auto* content = new CPanel(CRGBColor{225, 235, 250}, true);
  content->SetSize(C2DSize(400, 600));
  content->Create(panel);
  pane.SetContent(content, true);
  pane.ScrollLines(2, 5);

  // A button with its tooltip beside the pointer.
  GUI::Widgets::CButton tipped;
  tipped.SetPosition(C2DPoint(510, 20));
  tipped.Create(panel);
  tipped.SetTitle("Bypass");

  Graphics::CDIBBitmap bitmap(C2DSize(kWidth, kHeight), 32);
  GUI::PaintViewTree(&root, bitmap, C2DRectangle(0, 0, kWidth, kHeight));
  {
    const char* text = "Bypass every band";
    const C2DSize size = GUI::Tooltips::GetTipSize(text);
    const C2DPoint at(500, 60);
    std::unique_ptr<Graphics::IAdaptedDrawSurface> surface(
        Graphics::CreateDrawSurface(Graphics::CreateBitmapDrawingContext(bitmap.GetPlatformBitmap())));
    if (surface) {
      surface->Translate(Core::C2DVector(at.x, at.y));
      GUI::Tooltips::PaintTip(*surface, size, text);
    }
  }
  if (!PaintDialog(bitmap, C2DPoint(10, 210))) std::fputs("render-panes: no X server, no dialog\n", stderr);
  if (!Orvel::Tools::WriteBitmapPng(bitmap, argv[1], "render-panes")) {
    return 1;
  }
  return 0;
}
