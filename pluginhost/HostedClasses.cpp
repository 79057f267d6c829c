/*
 * Registers three factories: CVSTAudioPluginPropertyValue has two, one making it as an
 * IDynamicPropertyValue and one as an IAudioPluginPropertyValue, so it can be asked for under
 * either interface, and CParamsMappingTable has one, as an IDynamicPropertyValue.
 */
#include "pluginhost/HostedClasses.h"

#include "core/runtime/TObjectFactory.h"
#include "plugin/registry/SerializableClasses.h"
#include "pluginhost/CParamsMappingTable.h"
#include "pluginhost/CVSTAudioPluginPropertyValue.h"

namespace Orvel::Audio::PluginHost {

void InstallHostedClasses() {
  using DataModel::Objects::IDynamicPropertyValue;
  Plugin::SetHostedClassFactories(
      {Runtime::TObjectFactory<CVSTAudioPluginPropertyValue, IDynamicPropertyValue>::GetInstance(),
       Runtime::TObjectFactory<CVSTAudioPluginPropertyValue, IAudioPluginPropertyValue>::GetInstance(),
       Runtime::TObjectFactory<CParamsMappingTable, IDynamicPropertyValue>::GetInstance()});
}

}  // namespace Orvel::Audio::PluginHost
