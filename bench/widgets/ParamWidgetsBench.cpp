// The native parameter widgets: heap allocations (counter "allocs") per parameter change that a check
// box, a drop-down list and an edit box follow, and the time from an opener's call to a fine-edit
// dialog shown and focused (needs an X server, $DISPLAY; without one that benchmark reports an error).
#include <benchmark/benchmark.h>

#include <memory>
#include <type_traits>

#include "datamodel/controls/CParamControl.h"
#include "datamodel/objects/CCaptureParam.h"
#include "gui/native/CIsolationWidget.h"
#include "gui/views/CViewNode.h"
#include "gui/window/CWindow.h"
#include "platform/runloop/CRunLoop.h"
#include "platform/windowing/CGuiPump.h"
#include "tests/support/AllocCounter.h"
#include "widgets/CGUISysParamCheckBox.h"
#include "widgets/CGUISysParamDropDownList.h"
#include "widgets/CGUISysParamFineEditDialog.h"
#include "widgets/CGUISysParamTextEditBox.h"

namespace {

using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DSize;
using Orvel::DataModel::Objects::CCaptureParam;

std::unique_ptr<CCaptureParam> MakeBenchParam() {
  auto param = std::make_unique<CCaptureParam>();
  param->GetInfo().SetName("Gain");
  param->GetInfo().SetUnit("dB");
  param->GetInfo().SetMin(-24);
  param->GetInfo().SetMax(24);
  return param;
}

// A content widget in a tree of views that no window shows.
struct CBenchTree {
  CBenchTree() : root(C2DRectangle(0, 0, 300, 200)) {
    loop.BindToCurrentThread();
    content.SetSize(C2DSize(300, 200));
    content.Create(&root);
  }
  Orvel::GUI::CRunLoop loop;
  Orvel::GUI::CViewNode root;
  Orvel::GUI::CCustomWidget content;
};

// Each iteration moves the parameter between two values the widget shows differently.
template <class Widget>
void ParamChange(benchmark::State& state) {
  CBenchTree tree;
  auto param = MakeBenchParam();
  Widget widget(*param);
  widget.Create(tree.content);
  if constexpr (std::is_same_v<Widget, Orvel::DataModel::GUIWidgets::CGUISysParamDropDownList>) {
    for (int i = 0; i < 5; ++i) widget.AddItem("item");
  }
  int i = 0;
  OrvelTest::AllocScope scope;
  for (auto _ : state) param->SetValue((++i & 1) != 0 ? -12.0 : 12.0);
  state.counters["allocs"] = static_cast<double>(scope.Allocations()) / static_cast<double>(state.iterations());
}

void ParamChangeCheckBox(benchmark::State& state) {
  ParamChange<Orvel::DataModel::GUIWidgets::CGUISysParamCheckBox>(state);
}
void ParamChangeDropDownList5(benchmark::State& state) {
  ParamChange<Orvel::DataModel::GUIWidgets::CGUISysParamDropDownList>(state);
}
void ParamChangeEditBox(benchmark::State& state) {
  ParamChange<Orvel::DataModel::GUIWidgets::CGUISysParamTextEditBox>(state);
}
BENCHMARK(ParamChangeCheckBox);
BENCHMARK(ParamChangeDropDownList5);
BENCHMARK(ParamChangeEditBox);

class CBenchOwner final : public Orvel::GUI::CWindow {
 protected:
  bool DoCreate(Orvel::GUI::WindowSystem::WindowHandle parent) override { return CreateWindow(parent); }
};

// From the opener's call (the old dialog deleted, the new one made, created, placed and shown) until the
// dialog's window has the focus and its field is focused.
void DialogOpenToShown(benchmark::State& state) {
  Orvel::GUI::CRunLoop loop;
  loop.BindToCurrentThread();
  auto param = MakeBenchParam();
  Orvel::DataModel::Controls::CParamControl control(*param);
  Orvel::GUI::CCustomWidget content;
  Orvel::GUI::CCustomWidget knob;
  CBenchOwner owner;
  content.SetSize(C2DSize(200, 100));
  owner.SetContent(&content, false);
  if (!owner.CreateWithParent(nullptr)) {
    state.SkipWithError("no X server");
    owner.SetContent(nullptr, false);
    return;
  }
  knob.SetSize(C2DSize(40, 40));
  knob.Create(content);
  for (int i = 0; i < 20; ++i) Orvel::GUI::WindowSystem::PumpGUI(loop);
  std::unique_ptr<Orvel::DataModel::GUIWidgets::CGUISysParamFineEditDialog> dialog;
  bool failed = false;
  for (auto _ : state) {
    dialog.reset();
    dialog = std::make_unique<Orvel::DataModel::GUIWidgets::CGUISysParamFineEditDialog>(control);
    if (!Orvel::DataModel::GUIWidgets::ShowFineEditDialog(*dialog, knob, C2DPoint(5, 5))) failed = true;
    for (int round = 0; round < 2000 && !failed && !(dialog->HasFocus() && dialog->GetEditBox().HasFocus()); ++round) {
      if (Orvel::GUI::WindowSystem::PumpGUI(loop) == 0) loop.WaitAndPump(1);
    }
    if (failed || !dialog->HasFocus()) {
      state.SkipWithError("the dialog never took the focus");
      break;
    }
  }
  dialog.reset();
  owner.Close();
  owner.SetContent(nullptr, false);
}
BENCHMARK(DialogOpenToShown)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
