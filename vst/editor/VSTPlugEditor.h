#pragma once
// Lets the host open the plug-in's editor object inside a window of its own (on Linux an X11 window id), learn
// its size and follow its size changes.
#include "core/commands/TCommand.h"
#include "vst/base/CEffectBase.h"

namespace Orvel::Audio::Plugin {
class IPluginGUI;
}

namespace OrvelExt::VSTPlugin {

class CVSTPlug;

class VSTPlugEditor : public Vst::CEditorBase {
 public:
  // The editor object stays the engine's. placeholder, when given, is a parent the editor is opened in when the
  // host asks for the size before opening it (so the size is the skin's); it is not owned.
  VSTPlugEditor(Vst::CEffectBase* effect, Orvel::Audio::Plugin::IPluginGUI* editor, void* placeholder = nullptr);
  ~VSTPlugEditor() override;
  VSTPlugEditor(const VSTPlugEditor&) = delete;
  VSTPlugEditor& operator=(const VSTPlugEditor&) = delete;

  bool getRect(Vst::ERect** rect) override;
  bool open(void* parent) override;
  void close() override;
  void idle() override {}

  bool IsOpened() const { return mOpened; }

 private:
  void OnGUISizeChanged();

  Orvel::Audio::Plugin::IPluginGUI* mEditor;
  bool mOpened = false;
  Vst::ERect mRect{};
  Orvel::Core::ICommand* mSizeSubscription = nullptr;
  void* mPlaceholder;
};

}  // namespace OrvelExt::VSTPlugin
