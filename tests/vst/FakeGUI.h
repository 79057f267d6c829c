/*
 * Stands in for a plug-in's editor without creating a window: calls from the code under test land
 * in public counters and lists that a test reads back, while public fields and Resize let the test
 * steer the answers. The remaining overrides return fixed values.
 */
#pragma once
// An editor object that records how it is opened and lets a test change its size.
#include <vector>

#include "core/events/CEventProvider.h"
#include "plugin/engine/IPluginGUI.h"

namespace VstTest {

class CFakeGUI : public Orvel::Audio::Plugin::IPluginGUI {
 public:
  void SetConnections(const Orvel::Audio::Plugin::IPluginGUIConnections* c) override { connections = c; }
  // A refused parent is not recorded, so `parents` holds just the ids that were accepted, in order
  // of opening.
  bool Open(Orvel::Core::WindowId parent) override {
    if (parent == Orvel::Core::WindowId::kNone) return false;
    parents.push_back(parent);
    return true;
  }
  // Counts attempts, including those that canOpenHidden makes fail.
  bool OpenHidden() override {
    ++hiddenOpens;
    return canOpenHidden;
  }
  void Idle() override { ++idles; }
  void Close() override { ++closes; }
  void SetVisible(bool visible) override { visibles.push_back(visible); }
  void SetRect(int left, int top, int right, int bottom) override { rect = {left, top, right, bottom}; }
  const char* GetText() const override { return ""; }
  Orvel::Core::IEventProvider& GetSettingsChangedEvent() override { return settingsChanged; }
  void GetSize(int& w, int& h) const override {
    w = width;
    h = height;
  }
  Orvel::Core::ViewHandle GetNativeView() const override { return nullptr; }
  Orvel::Core::IEventProvider& GetSizeChangedEvent() override { return sizeChanged; }
  void Redraw() override {}
  float GetOpacity() const override { return 1.0f; }
  Orvel::Core::IEventProvider& GetOpacityChangedEvent() override { return opacityChanged; }
  void BeginStateLoad() override {}
  void EndStateLoad() override {}
  bool Serialize(Orvel::Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(const Orvel::Serialization::IReadDataStream&) override { return true; }

  // The new size is stored before the notification, so a listener that calls GetSize from its
  // handler reads the new values.
  void Resize(int w, int h) {
    width = w;
    height = h;
    sizeChanged.Notify();
  }
  std::vector<Orvel::Core::WindowId> parents;
  std::vector<bool> visibles;
  // Empty until the first SetRect, then left, top, right, bottom.
  std::vector<int> rect;
  int closes = 0;
  int hiddenOpens = 0;
  int idles = 0;
  bool canOpenHidden = true;
  int width = 400, height = 300;
  Orvel::Core::CEventProvider sizeChanged;
  Orvel::Core::CEventProvider opacityChanged;
  Orvel::Core::CEventProvider settingsChanged;
  // Borrowed: kept as handed over and not deleted here.
  const Orvel::Audio::Plugin::IPluginGUIConnections* connections = nullptr;
};

}  // namespace VstTest
