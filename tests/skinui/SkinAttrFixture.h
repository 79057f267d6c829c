#pragma once
// Skins read with a PROBE element that runs a test's hook inside the parse (the context of a widget element is
// pushed around it), and the tooltips a skin made.
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "SkinEngine/model/CSkinModelExposure.h"
#include "gui/panes/CTooltipBase.h"
#include "tests/skinui/SkinUIFixture.h"

namespace OrvelTest {

class CProbeWidget : public Orvel::AppEngine::ICustomWidget {};

class CProbeFactory : public Orvel::AppEngine::ICustomWidgetFactory {
 public:
  using Hook = std::function<void(const Orvel::Containers::IConstNamedAttributes&)>;
  CProbeFactory(Hook hook, const Orvel::AppEngine::CSkinUIElementsHandler& handler)
      : mHook(std::move(hook)), mHandler(handler) {}
  // Both passes make a widget; the hook runs in the parse pass only.
  Orvel::AppEngine::ICustomWidget* Create(const Orvel::Containers::IConstNamedAttributes& attributes) const override {
    if (!mHandler.IsPreParsePass()) mHook(attributes);
    return new CProbeWidget;
  }

 private:
  Hook mHook;
  const Orvel::AppEngine::CSkinUIElementsHandler& mHandler;
};

class SkinAttrTest : public SkinUITest {
 protected:
  // "PROBE" elements run the hook from the next parse on.
  void Probe(CProbeFactory::Hook hook) {
    factory->RegisterCustomWidget("PROBE", new CProbeFactory(std::move(hook), Handler()), 1);
  }

  // Asks for names as a skin's elements would in the pre-pass (requests are kept).
  void Request(std::initializer_list<const char*> names) {
    for (const char* name : names) Handler().GetModelFactory().GetExposure().Request(name);
  }

  std::vector<Orvel::GUI::Widgets::CTooltipBase*> Tooltips() {
    std::vector<Orvel::GUI::Widgets::CTooltipBase*> tips;
    for (Orvel::GUI::IChildCreate* widget : window.GetFakeSkinUI().nativeWidgets) {
      if (auto* tip = dynamic_cast<Orvel::GUI::Widgets::CTooltipBase*>(widget)) tips.push_back(tip);
    }
    return tips;
  }

  int CountOfType(int type) const {
    int n = 0;
    for (int i = 0; i < log.GetEntryCount(); ++i) n += log.GetEntry(i).type == type ? 1 : 0;
    return n;
  }
};

}  // namespace OrvelTest
