#include "vst/plug/CreateVSTPlug.h"

#include <memory>

#include "plugin/engine/IEngineModel.h"
#include "plugin/engine/IPluginGUI.h"
#include "vst/editor/VSTPlugEditor.h"

namespace OrvelExt::VSTPlugin {

// Variation vectors per property kind for the filter's first initialisation, alone, before the engine exists.
constexpr int kFilterVariationsOrder = 2;

CVSTPlug* CreateVSTPlug(Vst::HostCallback host, int32_t uniqueID,
                        const Orvel::Audio::Plugin::PluginDefinition& definition, CVSTPlug::EngineFactory factory) {
  const bool usable =
      definition.filter && factory && host && host(nullptr, Vst::audioMasterVersion, 0, 0, nullptr, 0.0f) != 0;
  if (!usable) {
    // The definition hands over its filter and editor; nobody else will take them.
    std::unique_ptr<Orvel::Audio::DSP::IFilter> filter(definition.filter);
    std::unique_ptr<Orvel::Audio::Plugin::IPluginGUI> editor(definition.editor);
    std::unique_ptr<Orvel::Audio::Plugin::IEngineModel> model(definition.model);
    return nullptr;
  }
  Orvel::Audio::DSP::CFilterConfig config;
  config.applyDefaults = true;
  config.variationsOrder = kFilterVariationsOrder;
  definition.filter->Init(config, 44100.0);

  auto* plug = new CVSTPlug(host, definition, factory);
  plug->setUniqueID(uniqueID);
  if (definition.editor) {
    auto* editor = new VSTPlugEditor(plug, definition.editor);
    // With the editor open, its idle calls deliver what the audio thread changed; the engine's loop wakes only
    // for its idle timer.
    editor->SetPendingEvents(&plug->GetEngine());
    plug->setEditor(editor);
    definition.editor->SetConnections(&plug->GetEngine().GetConnections());
  }
  return plug;
}

}  // namespace OrvelExt::VSTPlugin
