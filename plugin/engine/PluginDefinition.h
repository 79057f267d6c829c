#pragma once
// What a build hands to the binding for every effect it creates.

namespace Orvel::Audio::DSP {
class IFilter;
class IConstFilterProductInfo;
}  // namespace Orvel::Audio::DSP

namespace Orvel::Audio::Plugin {

class IPluginGUI;
class IPackageInfo;
class IEngineModel;

struct PluginDefinition {
  static constexpr int kOptionsCount = 5;
  // Index of the option byte that allows saving state (chunks, preset files, defaults).
  static constexpr int kStateSavingOption = 2;

  // Freshly created for this effect; ownership passes to the engine.
  DSP::IFilter* filter = nullptr;
  // Freshly created, owned by the engine; null when the plug-in has no editor.
  IPluginGUI* editor = nullptr;
  // Hz; the default of the global output refresh rate.
  double outputRefreshRate = 50.0;
  // Not owned; the engine keeps copies.
  const DSP::IConstFilterProductInfo* productInfo = nullptr;
  const IPackageInfo* packageInfo = nullptr;
  unsigned char options[kOptionsCount] = {0, 1, 1, 0, 0};
  // False for an instance one of our own hosts made: it hosts no plug-in in turn, so that a copy of ourselves
  // hosted by us stops the nesting at one level.
  bool mayHostPlugins = true;
  // Freshly created, owned by the engine: the plug-in's own model; null runs the engine without one.
  IEngineModel* model = nullptr;
};

}  // namespace Orvel::Audio::Plugin
