/*
 * Runs the real preset and state code against an engine made of plain members that a test can set
 * and inspect. Presets reach the engine as their host, which passes saving, loading and resetting
 * on to the state object; that object in turn calls back into the engine for parameters, strings,
 * curves and flags. Calls that would act on a real engine, such as locking the filter or
 * announcing a load, leave just a counter or a flag behind. The strings, curves, surfaces and
 * custom properties share one lock, which has to outlive them.
 */
#pragma once
// An engine stand-in for the state: three filter parameters behind "Bypass", one input string,
// one input curve, MIDI assignments, an optional filter state, and the real presets and state code.
#include <memory>
#include <string>
#include <vector>

#include "core/containers/TDynamicCollection.h"
#include "core/serialization/IDataStream.h"
#include "core/threads/CCriticalSection.h"
#include "datamodel/objects/CCurveInfo.h"
#include "datamodel/objects/CStringInfo.h"
#include "datamodel/objects/CSurfaceInfo.h"
#include "math/functions/CConstant.h"
#include "plugin/midi/MIDICCSettingsCollections.h"
#include "plugin/presets/CAudioPluginPresets.h"
#include "plugin/state/CAudioPluginState.h"
#include "tests/engine/EngineFixtures.h"

namespace OrvelTest {

using namespace Orvel;
using namespace Orvel::Audio::Plugin;
using DataModel::Objects::ICaptureParam;

// Parameters that store what they are given, as a host binding's do: any clamping is the reader's.
class CStateParams : public virtual Containers::IVector<ICaptureParam> {
 public:
  // Must equal the number of rows in the table below, because GetCount answers this constant while
  // Get indexes the vector without a check. The engine's input MIDI settings are sized by it as
  // well.
  static constexpr int kCount = 4;
  CStateParams() {
    struct Range {
      const char* name;
      double min, max, def;
    };
    // Each row gives minimum, maximum and default. "Bypass" takes index 0, so the filter's own
    // parameters start at 1.
    const Range ranges[] = {{"Bypass", 0, 1, 0}, {"Gain", -24, 24, 0}, {"Freq", 20, 20000, 1000}, {"Q", 0.1, 10, 0.7}};
    for (const Range& r : ranges) {
      const DataModel::Objects::CParamInfo info(DataModel::Objects::kParamTypeReal, r.name, "", "", nullptr, r.min,
                                                r.max, r.def);
      mParams.push_back(std::make_unique<EngineTest::CRawParam>(info));
    }
  }
  int GetCount() const override { return kCount; }
  const ICaptureParam& Get(int index) const override { return *mParams[index]; }
  ICaptureParam& Get(int index) override { return *mParams[index]; }
  // Gives a test the concrete parameter, where Get offers just the interface.
  EngineTest::CRawParam& Param(int index) { return *mParams[index]; }

 private:
  std::vector<std::unique_ptr<EngineTest::CRawParam>> mParams;
};

// A filter's own state: one number.
class CFilterState : public virtual Serialization::ISerializable {
 public:
  bool Serialize(Serialization::IWriteDataStream& writer) const override { return writer.WriteInt("n", n); }
  // Reads under the same key that Serialize writes.
  bool DeSerialize(const Serialization::IReadDataStream& reader) override { return reader.ReadInt("n", n); }
  int n = 0;
};

class CFakeStateEngine : public IAudioPluginStateAccess, public IPresetsHost {
 public:
  // One string, one curve, and no surfaces or custom properties. The descriptions are filled in
  // first, because the collections made at the end of the body are built from them.
  CFakeStateEngine() : mStringInfos(1), mCurveInfos(1), mSurfaceInfos(0), mPropertyInfos(0) {
    mStringInfos.Set(0, MakeStringInfo());
    const DataModel::Objects::CParamInfo axis;
    const Math::CConstantFunction fallback(1);
    mCurveInfos.Set(0, DataModel::Objects::CCurveInfo("Shape", "", axis, axis, &fallback));
    strings = std::make_unique<CMTInputStrings>(mStringInfos, &mInputLock);
    curves = std::make_unique<CMTInputCurves>(mCurveInfos, &mInputLock);
    surfaces = std::make_unique<CMTInputSurfaces>(mSurfaceInfos, &mInputLock);
    properties = std::make_unique<CMTInputCustomProperties>(mPropertyInfos, &mInputLock);
  }

  // IAudioPluginStateAccess
  CAudioPluginPresets& GetPresets() override { return presets; }
  bool GetMIDIInputDefault() const override { return inputDefault; }
  bool GetMIDIOutputDefault() const override { return outputDefault; }
  void SetMIDIInputDefault(bool v) override {
    inputDefault = v;
    // Switching the default on overwrites the number at index 1 with 77; switching it off leaves
    // the number alone. Numbers restored before this call would lose that entry, so a test can
    // tell in which order a reader works.
    if (v) inputCC.Get(1).SetNumber(kDefaultNumber);
  }
  void SetMIDIOutputDefault(bool v) override { outputDefault = v; }
  Containers::IVector<IMIDICCSetting>& GetInputCCSettings() override { return inputCC; }
  Containers::IVector<IMIDICCSetting>& GetOutputCCSettings() override { return outputCC; }
  Containers::IVector<ICaptureParam>* GetInputParams() override { return &params; }
  CMTInputStrings& GetInputStrings() override { return *strings; }
  CMTInputCurves& GetInputCurves() override { return *curves; }
  CMTInputSurfaces& GetInputSurfaces() override { return *surfaces; }
  CMTInputCustomProperties& GetInputCustomProperties() override { return *properties; }
  Audio::DSP::AudioInitInfo GetAudioSettings() const override { return {}; }
  // Null stands for a filter without a state of its own, which is the case until a test sets
  // withFilterState.
  Serialization::ISerializable* GetInternalState() override { return withFilterState ? &filterState : nullptr; }
  // Back at zero once locks and unlocks balance. A positive value means a lock is still held, a
  // negative one an unlock too many.
  void LockFilter() override { ++filterLocks; }
  void UnlockFilter() override { --filterLocks; }
  Serialization::ISerializable* GetModelState() override { return nullptr; }
  void SetModelEnabled(bool enabled) override { modelEnabled = enabled; }
  IPluginGUI* GetEditor() override { return nullptr; }
  void SetLoadingState(bool loading) override {
    // Stays true once loading has been announced, while loadingNow follows the latest call. After
    // a finished load the pair reads true and false.
    loadingSeen = loadingSeen || loading;
    loadingNow = loading;
  }
  void ResetLastSentCC() override { ++lastSentResets; }
  void NotifyInternalStateLoaded() override { ++internalStateNotices; }

  // IPresetsHost
  bool SerializeState(Serialization::IWriteDataStream& writer) override {
    // With saving switched off nothing is written, yet the result is true, so the caller sees a
    // success.
    return !savingEnabled || state.Write(writer);
  }
  bool DeSerializeState(const Serialization::IReadDataStream& reader) override { return state.Read(reader); }
  void ResetInputs() override { state.ResetInputs(); }

  std::string String() {
    char* text = strings->Get(0).CreateValue();
    // A null text and an empty one both come back as an empty string, so a test cannot tell them
    // apart here.
    std::string s = text != nullptr ? text : "";
    delete[] text;
    return s;
  }
  double Curve() {
    std::unique_ptr<Math::IFunction> f(curves->Get(0).CreateValue());
    // Samples the curve at 0 alone, which is enough to identify a constant function.
    return f->GetValue(0.0);
  }
  std::string ProgramName() {
    char* text = presets.GetProgramName();
    std::string s = text;
    delete[] text;
    return s;
  }

  static constexpr int kDefaultNumber = 77;
  CStateParams params;
  // One setting per parameter, so the index 1 used by SetMIDIInputDefault exists.
  CInputMIDICCSettings inputCC{CStateParams::kCount};
  CMIDICCSettings outputCC{0};
  bool inputDefault = true;
  bool outputDefault = true;
  bool withFilterState = false;
  CFilterState filterState;
  bool savingEnabled = true;
  bool modelEnabled = true;
  bool loadingSeen = false;
  bool loadingNow = false;
  int filterLocks = 0;
  int lastSentResets = 0;
  int internalStateNotices = 0;

 private:
  static DataModel::Objects::CStringInfo MakeStringInfo() {
    DataModel::Objects::CStringInfo info;
    info.SetName("Label");
    info.SetDefaultText("none");
    return info;
  }
  // Declared ahead of the collections that are given its address, and therefore destroyed after
  // them.
  System::CCriticalSection mInputLock;
  CoreUtilities::TCollection<DataModel::Objects::CStringInfo, DataModel::Objects::IConstStringInfo> mStringInfos;
  CoreUtilities::TCollection<DataModel::Objects::CCurveInfo, DataModel::Objects::IConstCurveInfo> mCurveInfos;
  CoreUtilities::TCollection<DataModel::Objects::CSurfaceInfo, DataModel::Objects::IConstSurfaceInfo> mSurfaceInfos;
  CoreUtilities::TCollection<DataModel::Objects::CCustomPropertyInfo, DataModel::Objects::IConstCustomPropertyInfo>
      mPropertyInfos;

 public:
  // Null until the constructor body fills them in, after the descriptions above are ready.
  std::unique_ptr<CMTInputStrings> strings;
  std::unique_ptr<CMTInputCurves> curves;
  std::unique_ptr<CMTInputSurfaces> surfaces;
  std::unique_ptr<CMTInputCustomProperties> properties;
  // Both objects receive the engine while it is still being constructed, before the constructor
  // body has made the collections, so their constructors must not touch those. Coming last, they
  // are also destroyed first, while the rest of the engine is still there.
  CAudioPluginPresets presets{*this};
  CAudioPluginState state{*this};
};

}  // namespace OrvelTest
