// render-menu OUT.png: draws an open pop-up menu as the screen shows it (a normal, a disabled, a checked
// and a text item, separators, a submenu item highlighted with its arrow and its submenu opened beside
// it), and below it drop-down lists (plain, focused, disabled), and writes the picture as a PNG to look at. Exit status
// 2 for bad arguments, 1 when the file cannot be written.
#include <algorithm>
#include <cstdio>
#include <memory>

#include "datamodel/actions/CAction.h"
#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/fonts/DefaultFonts.h"
#include "graphics/surface/DrawSurfaces.h"
#include "gui/menu/CMenu.h"
#include "gui/menu/CPopupMenu.h"
#include "gui/menu/DropDownPainter.h"
#include "gui/menu/MenuPainter.h"
#include "tools/common/BitmapPng.h"
#include "tools/common/ToolUsage.h"

namespace {

using namespace Orvel::GUI;
using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DSize;
using Orvel::Core::C2DVector;
using Orvel::DataModel::Objects::CAction;

constexpr int kMargin = 16;

CAction* MakeAction(const char* name, bool enabled) {
  auto* action = new CAction();
  action->GetInfo().SetName(name);
  action->SetEnabled(enabled);
  return action;
}

}  // namespace

constexpr char kUsage[] = "usage: render-menu OUT.png\n";

int main(int argc, char** argv) {
  if (OrvelTools::AnswerHelp(argc, argv, kUsage)) return 0;
  if (argc != 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  CPopupMenu menu;
  menu.AddItem(MakeAction("Copy Settings", true), 1);
  menu.AddItem(MakeAction("Paste Settings", false), 1);
  menu.AddSeparator();
  menu.CheckItem(menu.AddItem(MakeAction("Show Spectrum", true), 1), true);
  menu.AddTextItem("Gain 12 \xC2\xB5s, bad \xFF byte");
  auto* presets = new CMenu("Presets");
  presets->AddTextItem("Flat");
  presets->CheckItem(presets->AddTextItem("Vocal Presence"), true);
  presets->EnableItem(presets->AddTextItem("Mastering (locked)"), false);
  const int submenuIndex = menu.AddSubMenu(presets, 1);
  menu.AddSeparator();
  menu.AddTextItem("Settings...");

  CNativeMenu& main = menu.GetNativeMenu();
  CNativeMenu& sub = *CNativeMenu::FromHandle(presets->GetNativeHandle());
  const CMenuLayout mainLayout = LayoutMenu(main);
  const CMenuLayout subLayout = LayoutMenu(sub);
  // The submenu opens beside its item, overlapping the parent's border as on screen.
  const C2DPoint subOrigin(
      kMargin + mainLayout.size.width - 2,
      kMargin + mainLayout.items[static_cast<size_t>(submenuIndex)].y - MenuMetrics::kBorder - MenuMetrics::kPadding);
  const int listsTop = std::max(kMargin + mainLayout.size.height, subOrigin.y + subLayout.size.height) + kMargin;
  const C2DSize list(80, 25);
  const C2DSize size(std::max(subOrigin.x + subLayout.size.width, 3 * (list.width + kMargin)) + kMargin,
                     listsTop + list.height + kMargin);
  Orvel::Graphics::CDIBBitmap bitmap(size, 32);
  std::unique_ptr<Orvel::Graphics::IAdaptedDrawSurface> surface(
      Orvel::Graphics::CreateDrawSurface(Orvel::Graphics::CreateBitmapDrawingContext(bitmap.GetPlatformBitmap())));
  if (!surface) {
    std::fputs("render-menu: cannot draw\n", stderr);
    return 1;
  }
  surface->SetFillColor({200, 205, 215});
  surface->FillRectangle(C2DRectangle(C2DPoint(), size));
  surface->SaveState();
  surface->Translate(C2DVector(kMargin, kMargin));
  PaintMenu(*surface, main, mainLayout, submenuIndex, 0, mainLayout.size.height);
  surface->RestoreState();
  surface->SaveState();
  surface->Translate(C2DVector(subOrigin.x, subOrigin.y));
  PaintMenu(*surface, sub, subLayout, 1, 0, subLayout.size.height);
  surface->RestoreState();
  struct {
    const char* title;
    bool focused, enabled;
  } lists[] = {{"Linear", false, true}, {"Minimum Phase", true, true}, {"Off", false, false}};
  for (int i = 0; i < 3; ++i) {
    surface->SaveState();
    surface->Translate(C2DVector(kMargin + i * (list.width + kMargin), listsTop));
    PaintDropDown(*surface, list, lists[i].title, Orvel::Graphics::GetDefaultSharedFont(), lists[i].focused,
                  lists[i].enabled);
    surface->RestoreState();
  }
  surface.reset();
  if (!Orvel::Tools::WriteBitmapPng(bitmap, argv[1], "render-menu")) {
    return 1;
  }
  return 0;
}
