#pragma once

#include "plugin/engine/IPluginGUI.h"

namespace Orvel::AppEngine {
class ICustomActionFactory;
class ICustomWidgetFactory;
}  // namespace Orvel::AppEngine

namespace Orvel::Audio::Plugin {

// A skinned editor that a plug-in can extend: its own action and widget types, and defines for its skins. The
// engine knows only IPluginGUI; a build that adds skin types holds its editor through this.
class ICustomPluginGUI : public virtual IPluginGUI {
 public:
  // True when taken; ownership as the skin window's factories take it.
  virtual bool AddCustomActionFactory(const char* name, AppEngine::ICustomActionFactory* factory, int ownership) = 0;
  virtual bool RegisterCustomWidget(const char* name, const AppEngine::ICustomWidgetFactory* factory,
                                    int ownership) = 0;
  // Copied into the variables of every skin this editor loads, over the plug-in's own.
  virtual void SetSkinDefine(const char* name, const char* value) = 0;
};

}  // namespace Orvel::Audio::Plugin
