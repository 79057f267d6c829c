/*
 * Ties one plug-in's model file to its engine in two passes over the same path. The first pass
 * runs with the plug-in's constants already defined and leaves the names it met in the factory's
 * exposure registry. That registry then limits which engine objects and which objects of the two
 * other models enter the model, and the second pass parses the file against them.
 * DefinePluginVariables can also be called alone, since it needs only the connections and a
 * variable set.
 */
#include "SkinEngine/plugin/LoadPluginModel.h"

#include <memory>
#include <string>

#include "SkinEngine/model/ModelMirroring.h"
#include "SkinEngine/model/factory/CSkinModelFactory.h"
#include "SkinEngine/model/factory/FactoryText.h"
#include "SkinEngine/parser/CSkinParser.h"
#include "SkinEngine/plugin/ExposePluginObjects.h"
#include "core/attributes/INamedAttributes.h"
#include "dsp/info/CFilterProductInfo.h"
#include "dsp/info/IIOConfiguration.h"
#include "plugin/connections/IPluginGUIConnections.h"
#include "plugin/paths/IAudioPluginDataPath.h"
#include "plugin/paths/PluginFolders.h"

namespace Orvel::AppEngine {

namespace {

using FactoryText::NonNull;

// A template because each family is its own vector type. A null pointer counts as zero, so a
// family with three curves gives "3" and an absent one "0", and the variable is defined either
// way. The temporary string lives until SetValue returns.
template <class Vector>
void SetCount(Containers::INamedAttributes& variables, const char* name, const Vector* vector) {
  variables.SetValue(name, std::to_string(vector != nullptr ? vector->GetCount() : 0).c_str());
}

}  // namespace

void DefinePluginVariables(const Audio::Plugin::IPluginGUIConnections& connections,
                           Containers::INamedAttributes& variables) {
  // Without process info neither channel count is set, unlike the family counts below; a value
  // already in the set then stays.
  if (const Audio::DSP::IProcessInfo* channels = connections.GetProcessInfo()) {
    variables.SetValue("PLUGIN_AUDIO_INPUTS_COUNT", std::to_string(channels->GetInputs().GetCount()).c_str());
    variables.SetValue("PLUGIN_AUDIO_OUTPUTS_COUNT", std::to_string(channels->GetOutputs().GetCount()).c_str());
  }
  if (const Audio::DSP::IConstFilterProductInfo* product = connections.GetProductInfo()) {
    variables.SetValue("PLUGIN_NAME", NonNull(product->GetName()));
    variables.SetValue("PLUGIN_VERSION", NonNull(product->GetVersion()));
    variables.SetValue("PLUGIN_COPYRIGHT", NonNull(product->GetCopyright()));
    variables.SetValue("PLUGIN_MANUFACTURER", NonNull(product->GetVendor()));
  }
  // The folder text arrives as an array this function owns, and the unique_ptr releases it with
  // delete[]. A null result still defines the variable.
  const std::unique_ptr<char[]> dataFolder(Audio::Plugin::GetPluginDataFolder());
  variables.SetValue("PLUGIN_DATA_PATH", dataFolder != nullptr ? dataFolder.get() : "");
  if (const Audio::Plugin::IAudioPluginDataPath* paths = connections.GetDataPath()) {
    variables.SetValue("PLUGIN_USER_DOCUMENTS_PATH", NonNull(paths->GetUserDataFolder()));
  }
  SetCount(variables, "PLUGIN_INPUT_PARAMS_COUNT", connections.GetInputParams());
  SetCount(variables, "PLUGIN_INPUT_CURVES_COUNT", connections.GetInputCurves());
  SetCount(variables, "PLUGIN_INPUT_SURFACES_COUNT", connections.GetInputSurfaces());
  SetCount(variables, "PLUGIN_INPUT_CUSTOM_PROPERTIES_COUNT", connections.GetInputCustomProperties());
  SetCount(variables, "PLUGIN_OUTPUT_PARAMS_COUNT", connections.GetOutputParams());
  SetCount(variables, "PLUGIN_PRIVATE_OUTPUT_PARAMS_COUNT", connections.GetGUIOutputParams());
  SetCount(variables, "PLUGIN_OUTPUT_CURVES_COUNT", connections.GetOutputCurves());
  SetCount(variables, "PLUGIN_OUTPUT_SURFACES_COUNT", connections.GetOutputSurfaces());
  SetCount(variables, "PLUGIN_OUTPUT_CUSTOM_PROPERTIES_COUNT", connections.GetOutputCustomProperties());
}

bool LoadPluginModel(const char* path, ISkinModel& model, const Audio::Plugin::IPluginGUIConnections& connections,
                     Core::IMessageLog* log, Core::ICommand* inputChange, Core::ICommand* editChange,
                     ISkinModel* sharedModel, ISkinModel* globalModel) {
  CSkinParser parser(log);
  bool result;
  {
    // The inner block destroys the factory while the parser it points to still exists. The result
    // is declared outside to outlive it.
    CSkinModelFactory factory(log, &parser, &model, nullptr, nullptr);
    // Must come before the pre-parse, so that both passes see the same constants.
    DefinePluginVariables(connections, factory.GetPredefinedVariables());
    if (!factory.PreParseModel(path)) return false;
    // The registry now holds every name the file refers to.
    ISkinModelExposure* exposure = &factory.GetExposure();
    // The two nulls are the MIDI commands, so changes of MIDI CC settings run no command for a
    // model loaded here.
    ExposePluginObjects(connections, model, exposure, inputChange, editChange, nullptr, nullptr);
    if (sharedModel != nullptr) ExposeModelObjects(model, *sharedModel, exposure);
    if (globalModel != nullptr) ExposeModelObjects(model, *globalModel, exposure);
    result = factory.ParseModel(path, true);
  }
  return result;
}

}  // namespace Orvel::AppEngine
