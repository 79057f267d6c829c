// render-controls OUT.png: draws the standard controls in a tree of views without a window, to look
// at: push buttons (plain, default, focused, disabled, an invalid UTF-8 title) and check boxes in
// both styles, off and on, focused and not, and text fields (empty, with text, with a selection,
// focused with the caret). Rows are left free below for further controls. Exit
// status 2 for bad arguments, 1 when the file cannot be written.
#include <cstdio>
#include <memory>
#include <vector>

#include "datamodel/objects/CCaptureString.h"
#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/drawers/C2DGraphicsBase.h"
#include "graphics/region/ISimple2DRegion.h"
#include "graphics/surface/IDrawSurface.h"
#include "gui/controls/CButton.h"
#include "gui/controls/CCheckBoxBase.h"
#include "gui/native/CIsolationWidget.h"
#include "gui/native/CNativeHost.h"
#include "gui/text/CTextEditBoxBase.h"
#include "gui/views/CViewNode.h"
#include "platform/runloop/CRunLoop.h"
#include "tools/common/BitmapPng.h"
#include "tools/common/ToolUsage.h"

namespace {

using namespace Orvel;
using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using GUI::Widgets::CButton;

constexpr int kWidth = 440;
constexpr int kHeight = 260;

// A light panel behind the controls.
class CPanelGraphics final : public GUI::IWidgetGraphics {
 public:
  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion& clip) override {
    surface.SetFillColor(Graphics::CRGBColor{236, 236, 236});
    surface.FillRectangle(clip.GetBounds());
  }
  bool HitTest(const C2DPoint&) override { return true; }
  bool IsTransparent() const override { return false; }
  void SetSize(const C2DSize&) override {}
};

class CPanel final : public GUI::CCustomWidget {
 public:
  GUI::IWidgetGraphics* GetGraphics() override { return &mGraphics; }

 private:
  CPanelGraphics mGraphics;
};

class CCheckBox final : public GUI::Widgets::CCheckBoxBase, public GUI::IButtonEventsHandler {
 public:
  void OnClick() override {}

 protected:
  GUI::IButtonEventsHandler* GetEventsHandler() override { return this; }
};

}  // namespace

constexpr char kUsage[] = "usage: render-controls OUT.png\n";

int main(int argc, char** argv) {
  if (OrvelTools::AnswerHelp(argc, argv, kUsage)) return 0;
  if (argc != 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  GUI::CRunLoop loop;
  loop.BindToCurrentThread();
  GUI::CViewNode root(C2DRectangle(0, 0, kWidth, kHeight));
  CPanel panel;
  panel.SetSize(C2DSize(kWidth, kHeight));
  panel.Create(&root);

  // Row 1: push buttons.
  std::vector<std::unique_ptr<CButton>> buttons;
  const char* titles[] = {"Cancel", "OK", "Focused", "Disabled", "Bad \xFF title"};
  for (int i = 0; i < 5; ++i) {
    auto button = std::make_unique<CButton>();
    button->SetPosition(C2DPoint(10 + i * 85, 15));
    button->Create(panel);
    button->SetTitle(titles[i]);
    buttons.push_back(std::move(button));
  }
  buttons[1]->SetDefault(true);
  buttons[3]->Enable(false);

  // Rows 2 and 3: check boxes, switch style then push-like, each off, on, focused off, focused on.
  std::vector<std::unique_ptr<CCheckBox>> boxes;
  for (int pushLike = 0; pushLike < 2; ++pushLike) {
    for (int i = 0; i < 4; ++i) {
      auto box = std::make_unique<CCheckBox>();
      box->SetPushLike(pushLike == 1);
      box->SetSize(C2DSize(pushLike == 1 ? 96 : 100, pushLike == 1 ? 25 : 18));
      box->SetPosition(C2DPoint(10 + i * 105, 60 + pushLike * 40));
      box->Create(panel);
      box->SetTitle(i % 2 == 0 ? "Off" : "On");
      box->SetChecked(i % 2 == 1);
      boxes.push_back(std::move(box));
    }
  }
  auto disabledBox = std::make_unique<CCheckBox>();
  disabledBox->SetSize(C2DSize(120, 18));
  disabledBox->SetPosition(C2DPoint(10, 140));
  disabledBox->Create(panel);
  disabledBox->SetTitle("Disabled, on");
  disabledBox->SetChecked(true);
  disabledBox->Enable(false);

  // Row 5: text fields.
  DataModel::Objects::CCaptureText texts[4] = {
      DataModel::Objects::CCaptureText(""), DataModel::Objects::CCaptureText("Gain 1.5 dB"),
      DataModel::Objects::CCaptureText("Sélection µ"), DataModel::Objects::CCaptureText("Focused")};
  std::vector<std::unique_ptr<GUI::Widgets::CTextEditBoxBase>> fields;
  for (int i = 0; i < 4; ++i) {
    auto field = std::make_unique<GUI::Widgets::CTextEditBoxBase>(texts[i]);
    field->SetSize(C2DSize(100, 23));
    field->SetPosition(C2DPoint(10 + i * 105, 180));
    field->Create(panel);
    fields.push_back(std::move(field));
  }
  // Rows from y = 220 on are left for further controls.

  Graphics::CDIBBitmap bitmap(C2DSize(kWidth, kHeight), 32);
  const auto paint = [&](GUI::CWidget& focused, const C2DRectangle& area) {
    focused.SetFocus(true);
    GUI::PaintViewTree(&root, bitmap, area);
  };
  // Each focused control is painted while it holds the focus; the rest of the picture without.
  GUI::PaintViewTree(&root, bitmap, C2DRectangle(0, 0, kWidth, kHeight));
  paint(*buttons[2], C2DRectangle(buttons[2]->GetPosition(), buttons[2]->GetSize()));
  for (int index : {2, 3, 6, 7})
    paint(*boxes[static_cast<size_t>(index)],
          C2DRectangle(boxes[static_cast<size_t>(index)]->GetPosition(), boxes[static_cast<size_t>(index)]->GetSize()));
  // The selection as it shows in the focused field; the last field with its caret.
  fields[2]->SetFocus(true);
  fields[2]->SelectAll();
  paint(*fields[2], C2DRectangle(fields[2]->GetPosition(), fields[2]->GetSize()));
  paint(*fields[3], C2DRectangle(fields[3]->GetPosition(), fields[3]->GetSize()));
  if (!Orvel::Tools::WriteBitmapPng(bitmap, argv[1], "render-controls")) {
    return 1;
  }
  return 0;
}
