#pragma once
// Assignments, parameters and a last-message mirror for the MIDI settings pane and the control setup dialog,
// with a content view at the root of a tree of views that no window shows, and clicks sent through it.
#include <memory>
#include <string>
#include <vector>

#include "core/commands/ICommand.h"
#include "core/containers/IVector.h"
#include "datamodel/capture/ICapture.h"
#include "datamodel/objects/CCaptureParam.h"
#include "datamodel/objects/CParamValueToText.h"
#include "filters/dual/CDualTovraEQ.h"
#include "gui/events/CDummyEvent.h"
#include "gui/events/InputDispatch.h"
#include "gui/native/CIsolationWidget.h"
#include "gui/native/CWidget.h"
#include "gui/views/CViewNode.h"
#include "platform/runloop/CRunLoop.h"
#include "plugin/midi/CMIDICCMessage.h"
#include "plugin/midi/CMIDICCSetting.h"

namespace OrvelTest {

using Orvel::Audio::Plugin::IMIDICCSetting;
using Orvel::DataModel::Objects::CCaptureParam;
using Orvel::DataModel::Objects::IConstParamInfo;
using ParamObject = Orvel::DataModel::TIConstCaptureObject<double, IConstParamInfo>;

class CSettingList final : public Orvel::Containers::IVector<IMIDICCSetting> {
 public:
  explicit CSettingList(int count, bool input = true) {
    for (int i = 0; i < count; ++i)
      items.push_back(input ? std::make_unique<Orvel::Audio::Plugin::CInputMIDICCSetting>()
                            : std::make_unique<Orvel::Audio::Plugin::CMIDICCSetting>());
  }
  int GetCount() const override { return static_cast<int>(items.size()); }
  const IMIDICCSetting& Get(int index) const override { return *items[static_cast<size_t>(index)]; }
  IMIDICCSetting& Get(int index) override { return *items[static_cast<size_t>(index)]; }
  std::vector<std::unique_ptr<Orvel::Audio::Plugin::CMIDICCSetting>> items;
};

class CParamList final : public Orvel::Containers::IConstVector<ParamObject> {
 public:
  int GetCount() const override { return static_cast<int>(items.size()); }
  const ParamObject& Get(int index) const override { return *items[static_cast<size_t>(index)]; }
  // A gain-like parameter: "%.1f", unit "dB", -24 to 24.
  CCaptureParam& Add(const char* name, double min = -24, double max = 24, const char* unit = "dB") {
    auto param = std::make_unique<CCaptureParam>();
    param->GetInfo().SetName(name);
    param->GetInfo().SetUnit(unit);
    param->GetInfo().SetValueToText(new Orvel::DataModel::Objects::CParamValueToText("%.1f", false, "{value}"), true);
    param->GetInfo().SetMin(min);
    param->GetInfo().SetMax(max);
    items.push_back(std::move(param));
    return *items.back();
  }
  // The Dual build's input or output parameters as the host binding describes them.
  void AddDual(bool output) {
    PluginsFilters::CDualTovraEQ filter;
    // The Dual build has no host outputs: its inputs stand in for them.
    const bool outputs = output && filter.GetOutputParamsInfos().GetCount() > 0;
    const auto& infos = outputs ? filter.GetOutputParamsInfos() : filter.GetInputParamsInfos();
    for (int i = 0; i < infos.GetCount(); ++i) {
      auto param = std::make_unique<CCaptureParam>();
      param->GetInfo().CopyFrom(infos.Get(i));
      param->SetValue(infos.Get(i).GetDefault());
      items.push_back(std::move(param));
    }
  }
  std::vector<std::unique_ptr<CCaptureParam>> items;
};

// A content widget at the root of a tree of views that no window shows.
class CPaneTree {
 public:
  CPaneTree() : root(Orvel::Core::C2DRectangle(0, 0, 900, 700)) {
    loop.BindToCurrentThread();
    content.SetSize(Orvel::Core::C2DSize(900, 700));
    content.Create(&root);
  }
  Orvel::GUI::CRunLoop loop;
  Orvel::GUI::CViewNode root;
  Orvel::GUI::CIsolationWidget content;
};

// A left click at the widget's centre through its own targets, as the window's dispatcher sends it.
inline void ClickWidget(Orvel::GUI::IWidget& target) {
  using namespace Orvel::GUI;
  auto& widget = dynamic_cast<CWidget&>(target);
  CInputState state;
  CDummyEvent native;
  CInputMessage message;
  message.native = &native;
  message.clickCount = 1;
  message.position = Orvel::Core::C2DPoint(widget.GetSize().width / 2, widget.GetSize().height / 2);
  message.kind = EInputKind::kLeftDown;
  DispatchInput(message, state, *widget.GetMouseTarget(), *widget.GetKeyboardTarget());
  message.kind = EInputKind::kLeftUp;
  DispatchInput(message, state, *widget.GetMouseTarget(), *widget.GetKeyboardTarget());
}

}  // namespace OrvelTest

namespace OrvelTest {

// The skin UI's edit bracket: every begin and end in order ('(' and ')').
class CBracketLog final : public Orvel::Core::ICapture {
 public:
  void BeginCapture() override {
    log += '(';
    if (mCaptured) return;
    mCaptured = true;
    mBegun.Notify();
  }
  void EndCapture() override {
    log += ')';
    if (!mCaptured) return;
    mCaptured = false;
    mEnded.Notify();
  }
  Orvel::Core::IEventProvider& GetCaptureBegunEvent() const override { return mBegun; }
  Orvel::Core::IEventProvider& GetCaptureEndedEvent() const override { return mEnded; }
  bool IsCaptured() const override { return mCaptured; }
  std::string log;

 private:
  bool mCaptured = false;
  mutable Orvel::Core::CEventProvider mBegun;
  mutable Orvel::Core::CEventProvider mEnded;
};

// Counts its runs.
class CRunCounter final : public Orvel::Core::ICommand {
 public:
  void Execute() override { ++runs; }
  int runs = 0;
};

}  // namespace OrvelTest
