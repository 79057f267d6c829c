// The library's entry: a VST 2.4 host loads the plug-in and calls one of these to obtain an effect.
#include <cstring>

#include "platform/runtime/KeptLibraries.h"
#include "plugin/engine/PluginDefinition.h"
#include "plugin/init/LibraryInit.h"
#include "pluginhost/HostedClasses.h"
#include "pluginhost/VSTHost.h"
#include "vst/abi/VstAbi.h"
#include "vst/entry/PluginDefinitionCallbacks.h"
#include "vst/plug/CreateVSTPlug.h"

#define ORVEL_EXPORT extern "C" __attribute__((visibility("default")))

namespace OrvelExt::VSTPlugin {

namespace {

// This unit is linked into the plug-in itself, not taken from an archive, so its initialiser always
// runs at load: the registry is complete before the host can call the entry. A host that unloads and reloads
// the library must not collect what leaky system libraries allocate at each load.
const bool gLibraryInitialised =
    (Orvel::System::KeepLeakyLibrariesLoaded(), Orvel::Audio::PluginHost::InstallHostedClasses(),
     Orvel::Audio::Plugin::InitializeLibrary());

bool IsUsableHost(Vst::HostCallback host) {
  return host != nullptr && host(nullptr, Vst::audioMasterVersion, 0, 0, nullptr, 0.0f) != 0;
}

CVSTPlug* createEffectInstance(Vst::HostCallback host) {
  const int32_t uniqueID = GetPluginUniqueID();
  Orvel::Audio::Plugin::PluginDefinition definition;
  definition.filter = CreatePluginFilter();
  definition.editor = CreatePluginGUI();
  definition.productInfo = GetPluginObjectInfo();
  definition.packageInfo = GetPluginPackageInfo();
  definition.outputRefreshRate = GetDefaultOutputRefreshRate();
  std::memcpy(definition.options, GetPluginOptionFlags(), kPluginOptionCount);
  definition.model = CreatePluginModel();
  // Made inside one of our own hosts: hosting again could nest copies of ourselves without end.
  definition.mayHostPlugins = !Orvel::Audio::VSTHost::IsHostedByOwn(host);
  return CreateVSTPlug(host, uniqueID, definition);
}

Vst::AEffect* Entry(Vst::HostCallback host) {
  // Cheap after load; keeps the registry whole even where a loader skipped initialisers.
  if (!gLibraryInitialised) Orvel::Audio::Plugin::InitializeLibrary();
  if (!IsUsableHost(host)) return nullptr;
  CVSTPlug* effect = createEffectInstance(host);
  return effect != nullptr ? effect->GetAEffect() : nullptr;
}

}  // namespace

}  // namespace OrvelExt::VSTPlugin

ORVEL_EXPORT Vst::AEffect* VSTPluginMain(Vst::HostCallback host) {
  return OrvelExt::VSTPlugin::Entry(host);
}

// The same entry under the name some hosts look for.
ORVEL_EXPORT Vst::AEffect* main_macho(Vst::HostCallback host) {
  return OrvelExt::VSTPlugin::Entry(host);
}
