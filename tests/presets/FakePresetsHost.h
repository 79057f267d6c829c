/*
 * Plays the engine's part for CAudioPluginPresets and records what is asked of it. Saving a preset
 * ends in SerializeState, loading one in DeSerializeState, and loading a default that does not
 * exist in ResetInputs. The loads and resets counters let a test tell a refused document from one
 * that was applied.
 */
#pragma once
// An engine stand-in for the presets: its whole state is the program name and one number.
#include <memory>
#include <string>
#include <vector>

#include "core/containers/TDynamicCollection.h"
#include "core/serialization/IDataStream.h"
#include "core/threads/ILock.h"
#include "datamodel/objects/CCaptureParam.h"
#include "plugin/presets/CAudioPluginPresets.h"

namespace OrvelTest {

using Orvel::Audio::Plugin::CAudioPluginPresets;
using Orvel::DataModel::Objects::CCaptureParam;
using Orvel::DataModel::Objects::ICaptureParam;

class CFakeParams : public virtual Orvel::Containers::IVector<ICaptureParam> {
 public:
  // One parameter per range, all starting at their minimum.
  explicit CFakeParams(const std::vector<std::pair<double, double>>& ranges) {
    for (const auto& [min, max] : ranges) {
      auto param = std::make_unique<CCaptureParam>();
      param->GetInfo().SetMin(min);
      param->GetInfo().SetMax(max);
      param->GetInfo().SetDefault(min);
      param->SetValue(min);
      mParams.push_back(std::move(param));
    }
  }
  int GetCount() const override { return static_cast<int>(mParams.size()); }
  const ICaptureParam& Get(int index) const override { return *mParams[index]; }
  ICaptureParam& Get(int index) override { return *mParams[index]; }
  CCaptureParam& Param(int index) { return *mParams[index]; }

 private:
  // Held by pointer, so references handed out by Get do not depend on the vector's storage.
  std::vector<std::unique_ptr<CCaptureParam>> mParams;
};

class CFakePresetsHost : public Orvel::Audio::Plugin::IPresetsHost {
 public:
  CFakePresetsHost() : presets(*this) {}

  bool SerializeState(Orvel::Serialization::IWriteDataStream& writer) override {
    // Success with nothing written, which leaves the saved document an empty root element.
    if (!savingEnabled) return true;
    // Held until the name's text has been written, so that the name cannot change under the
    // writer.
    Orvel::Core::CAutoLock lock(presets.GetPresetsLock());
    return writer.WriteString("progName", presets.GetProgramNameText()) && writer.WriteInt("value", value);
  }
  bool DeSerializeState(const Orvel::Serialization::IReadDataStream& reader) override {
    ++loads;
    // Null from the start, so the delete[] below is harmless when no name is read.
    char* name = nullptr;
    presets.SetProgramName(reader.ReadString("progName", name) ? name : "Default");
    delete[] name;
    reader.ReadInt("value", value);
    presets.NotifyProgramChanged();
    return true;
  }
  void ResetInputs() override {
    ++resets;
    value = 0;
  }
  Orvel::Containers::IVector<ICaptureParam>* GetInputParams() override { return params.get(); }

  std::string ProgramName() const {
    // The caller owns the returned array, hence the copy and the delete[].
    char* text = presets.GetProgramName();
    std::string name = text;
    delete[] text;
    return name;
  }

  int value = 0;
  int loads = 0;
  int resets = 0;
  bool savingEnabled = true;
  std::unique_ptr<CFakeParams> params;
  // Declared last, so it is built after the fields its callbacks use and destroyed before them.
  CAudioPluginPresets presets;
};

}  // namespace OrvelTest
