// The plug-in's entry hands the hosted classes to the registry from a static initialiser of its own, which may run
// before the registry's unit has been initialised; what it handed in must stay, so stored hosted plug-ins and
// mapping tables can be read back.
#include <gtest/gtest.h>

#include <memory>

#include "core/runtime/CObjectsFactory.h"
#include "plugin/registry/SerializableClasses.h"
#include "pluginhost/CParamsMappingTable.h"
#include "pluginhost/CVSTAudioPluginPropertyValue.h"
#include "pluginhost/HostedClasses.h"

namespace {

using namespace Orvel;  // NOLINT(google-build-using-namespace): test
using DataModel::Objects::IDynamicPropertyValue;

// Linked ahead of the libraries, so it runs first, as the plug-in's entry unit does.
const bool gInstalledEarly = (Audio::PluginHost::InstallHostedClasses(), true);

TEST(EarlyHostedClasses, HandedInBeforeTheRegistryStartsAreCreatedFromStoredClassIds) {
  ASSERT_TRUE(gInstalledEarly);
  ASSERT_TRUE(Audio::Plugin::RegisterSerializableClasses());
  for (const char* classId :
       {Audio::PluginHost::CVSTAudioPluginPropertyValue::ClassId, Audio::PluginHost::CParamsMappingTable::ClassId}) {
    const std::unique_ptr<IDynamicPropertyValue> value(
        Runtime::CreateObjectAs<IDynamicPropertyValue>(classId, IDynamicPropertyValue::InterfaceId));
    EXPECT_NE(value, nullptr) << classId;
  }
}

}  // namespace
