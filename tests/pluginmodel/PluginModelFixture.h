/*
 * Gives a test its own temporary folder, a path record that points into it and an engine record
 * over two capture parameters, so a plug-in model can be connected without an engine. The
 * constructor fills the engine record with pointers to the fixture's members, so the record is
 * usable only while the fixture lives. Tests write model files, connect, and look objects up by id
 * with Find.
 */
#pragma once
// Small model files in a folder of their own and an engine record over a few parameters.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "SkinEngine/model/FindSkinModelObject.h"
#include "SkinEngine/model/ISkinModel.h"
#include "datamodel/objects/CCaptureParam.h"
#include "plugin/connections/CGUIConnections.h"
#include "tests/pluginmodel/PluginModelSupport.h"

namespace OrvelTest {

class PluginModelFolder : public ::testing::Test {
 protected:
  PluginModelFolder() {
    for (auto* param : {&input0, &input1}) param->GetInfo().SetMax(10);
    inputs.items = {&input0, &input1};
    connections.inputParams = &inputs;
    connections.dataPath = &dataPath;
  }
  ~PluginModelFolder() override {
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  // "<MODEL ...>" + body + "</MODEL>" under name; raw writes the text as it is.
  std::string Write(const std::string& name, const std::string& body, const std::string& modelAttributes = "",
                    bool raw = false) {
    const std::string path = folder + "/" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        << (raw ? body : "<MODEL" + modelAttributes + ">" + body + "</MODEL>");
    return path;
  }

  static std::string MakeFolder() {
    char pattern[] = "/tmp/orvel-pluginmodel-XXXXXX";
    const char* made = mkdtemp(pattern);
    return made != nullptr ? made : "/tmp/orvel-pluginmodel";
  }

  // Declared before dataPath, which is built from it: members are initialised in declaration
  // order.
  std::string folder = MakeFolder();
  CDataPath dataPath{folder};
  Orvel::DataModel::Objects::CCaptureParam input0, input1;
  CVector<Orvel::DataModel::TICaptureObject<double, Orvel::DataModel::Objects::IConstParamInfo>> inputs;
  Orvel::Audio::Plugin::CGUIConnections connections;
};

template <class Interface>
Interface* Find(Orvel::AppEngine::ISkinModel& model, const char* id) {
  return Orvel::AppEngine::FindSkinModelObject<Interface>(&model.GetObjects(), id, false);
}

}  // namespace OrvelTest
