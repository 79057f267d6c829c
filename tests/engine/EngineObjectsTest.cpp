/*
 * Follows curves and custom values between the engine, its filter, the editor and the host. Input
 * objects are edited through the engine's collections and then observed in the next block, in the
 * host's listener or after Init; output objects start at the filter and reach listeners through
 * Init or PublishOutputObjects. CRatedValue and CPreferencesValue record the calls the engine
 * makes on them. Listeners are plain locals, so each is either declared before the rig or removed
 * before it goes out of scope.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>

#include "dsp/info/IAudioInit.h"

#include "math/functions/CConstant.h"
#include "plugin/hosting/IPreferencesConnect.h"
#include "tests/engine-values/MTObjectsTestAccess.h"
#include "tests/engine/EngineFixtures.h"
#include "tests/vst/FakeGUI.h"

using namespace EngineTest;

namespace {

// The count is atomic, so a notification may arrive on a different thread from the one reading it.
class CCounter : public Core::ICommand {
 public:
  void Execute() override { runs.fetch_add(1); }
  std::atomic<int> runs{0};
};

// Sampling at 0.0 is enough to tell constant curves apart. CreateValue hands over a copy that the
// caller must delete, and -1.0 stands for no curve, which no test expects as a level.
double CurveLevel(const Plugin::CMTOutputCurves& curves) {
  std::unique_ptr<Math::IFunction> copy(curves.Get(0).CreateValue());
  return copy != nullptr ? copy->GetValue(0.0) : -1.0;
}

TEST(EngineObjects, OutputCurvesReachTheEditorOnlyWhenTheFilterMarksThem) {
  Rig rig;
  ASSERT_EQ(rig.engine->GetOutputCurves().GetCount(), 1);
  CCounter changed;
  rig.engine->GetOutputCurves().Get(0).GetValueChangedEvent().AddListener(&changed);
  rig.Init();
  // Init alone already brings the filter's starting curve across, before any call to
  // PublishOutputObjects.
  EXPECT_EQ(CurveLevel(rig.engine->GetOutputCurves()), 1.0);

  // Taken after Init, whose own notifications must not count towards the checks below.
  const int before = changed.runs.load();
  // The result is true even with nothing to publish, so it does not tell whether a curve changed.
  EXPECT_TRUE(rig.engine->PublishOutputObjects(false));
  EXPECT_EQ(changed.runs.load(), before);  // nothing new from the filter

  rig.engine->filter->SetOutputCurve(0.25);
  EXPECT_TRUE(rig.engine->PublishOutputObjects(false));
  EXPECT_EQ(changed.runs.load(), before + 1);
  EXPECT_EQ(CurveLevel(rig.engine->GetOutputCurves()), 0.25);
  // The counter is declared after the rig and so destroyed before it; left registered, it would
  // dangle in the event.
  rig.engine->GetOutputCurves().Get(0).GetValueChangedEvent().RemoveAllListener(&changed);
}

TEST(EngineObjects, TheEditorsSettingsChangesReachTheHostAsStateChanges) {
  auto* gui = new VstTest::CFakeGUI;  // owned by the engine
  CCounter listener;
  {
    // The inner scope ends the engine, and the GUI with it, while the listener still exists. The
    // gui pointer must not be used past the closing brace.
    Rig rig({}, nullptr, gui);
    rig.engine->ConnectAdapters(rig.params.get(), nullptr, &listener, nullptr);
    Plugin::IPluginGUI& editor = *rig.engine->GetEditor();
    gui->settingsChanged.Notify();
    EXPECT_EQ(listener.runs.load(), 1);
    editor.SetVisible(true);
    editor.SetRect(10, 20, 310, 220);
    EXPECT_EQ(gui->visibles, std::vector<bool>{true});
    EXPECT_EQ(gui->rect, (std::vector<int>{10, 20, 310, 220}));
    EXPECT_STREQ(editor.GetText(), "");
  }
  // Still 1: tearing the engine down is not reported to the host as a state change.
  EXPECT_EQ(listener.runs.load(), 1);
}

TEST(EngineObjects, EditedInputObjectsTravelWithTheNextBlock) {
  FilterOptions options;
  options.inputCurves = 1;
  CCounter listener;
  Rig rig(options);
  rig.engine->ConnectAdapters(rig.params.get(), nullptr, &listener, nullptr);
  rig.engine->ConnectAdapters(rig.params.get(), nullptr, &listener, nullptr);  // told once all the same
  rig.Init();
  ASSERT_EQ(rig.engine->GetInputCurves().GetCount(), 1);
  std::vector<float> in(32, 0.2f), out(32);
  // Block gives false when there is no edited object to carry, and true for the block that takes
  // an edit along.
  EXPECT_FALSE(rig.Block(in.data(), out.data(), 32));

  Math::CConstantFunction edited(3.0);
  rig.engine->GetInputCurves().Get(0).SetValue(edited);
  EXPECT_EQ(listener.runs.load(), 1);

  // The block is opened by hand so that its properties can be read between BeginBlock and
  // CommitNextValues, with the block lock held throughout.
  rig.engine->LockBlock();
  const DSP::IConstFilterPropertiesVariations* v = rig.engine->BeginBlock(32);
  ASSERT_NE(v, nullptr);
  const DSP::IConstFilterProperties& next = v->GetNextProperties();
  EXPECT_TRUE(next.GetDirtyFlags(DSP::kCurvesKind).Get(0).IsDirty());
  EXPECT_EQ(next.GetCurvesValues().Get(0).Get().GetValue(0.0), 3.0);
  EXPECT_EQ(v->GetVariations(DSP::kCurvesKind).GetCount(), 1);
  rig.engine->CommitNextValues();
  rig.engine->UnlockBlock();

  // The superseded value waits in the object until the purge; the current one is kept.
  Math::CConstantFunction again(4.0);
  rig.engine->GetInputCurves().Get(0).SetValue(again);
  EXPECT_TRUE(rig.Block(in.data(), out.data(), 32));
  EXPECT_FALSE(rig.Block(in.data(), out.data(), 32));
  rig.engine->GetInputCurves().Get(0).SetValue(edited);
  EXPECT_TRUE(rig.Block(in.data(), out.data(), 32));
  EXPECT_FALSE(rig.Block(in.data(), out.data(), 32));
  rig.engine->PurgeInputObjectsForTest();
  EXPECT_EQ(Orvel::Audio::Plugin::MTObjectsTestAccess::GetRetiredCount(rig.engine->GetInputCurves().GetElement(0)), 0);
  std::unique_ptr<Math::IFunction> current(rig.engine->GetInputCurves().Get(0).CreateValue());
  EXPECT_EQ(current->GetValue(0.0), 3.0);

  rig.engine->Disconnect();
  rig.engine->GetInputCurves().Get(0).SetValue(again);
  // The three edits made while connected, 3.0, 4.0 and 3.0 again, count once each; the fourth
  // comes after Disconnect.
  EXPECT_EQ(listener.runs.load(), 3);  // no longer told after teardown
}

// A custom value that depends on the audio configuration.
class CRatedValue : public virtual DataModel::Objects::IDynamicPropertyValue,
                    public DSP::ISampleRateProperty,
                    public DSP::IAudioInit {
 public:
  // The rate is the one the value claims to be prepared for; initialisable decides whether it
  // admits to having IAudioInit at all.
  explicit CRatedValue(double rate, bool initialisable) : rate(rate), initialisable(initialisable) {}
  CRatedValue(const CRatedValue& other) = default;
  // The class derives from IAudioInit in every case, so only this lookup can hide it. Each pointer
  // is cast to the requested base before it becomes void, since the bases sit at different
  // addresses within the object.
  const void* GetInterface(const char* id) const override {
    if (std::strcmp(id, DSP::ISampleRateProperty::InterfaceId) == 0)
      return static_cast<const ISampleRateProperty*>(this);
    if (initialisable && std::strcmp(id, DSP::IAudioInit::InterfaceId) == 0)
      return static_cast<const IAudioInit*>(this);
    return nullptr;
  }
  // Without as_const this would pick the non-const overload, itself, and recurse without end.
  void* GetInterface(const char* id) override { return const_cast<void*>(std::as_const(*this).GetInterface(id)); }
  // The copy takes inits and seen along, which lets a test read them from a value made by
  // CreateValue.
  IDynamicPropertyValue* Clone() const override { return new CRatedValue(*this); }
  // Counting inits makes an initialised value differ from its original even when the rate is the
  // same.
  bool IsEqual(const IDynamicPropertyValue& other) const override {
    auto* o = dynamic_cast<const CRatedValue*>(&other);
    return o != nullptr && o->rate == rate && o->inits == inits;
  }
  const char* GetClassId() const override { return "{00000000-0000-0000-0000-00000000E161}"; }
  bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }
  double GetSampleRate() const override { return rate; }
  void SetSampleRate(double value) override { rate = value; }
  void Init(DSP::AudioInitInfo info) override {
    seen = info;
    ++inits;
  }

  double rate;
  bool initialisable;
  DSP::AudioInitInfo seen;
  int inits = 0;
};

TEST(EngineObjects, InitPreparesCustomValuesForTheAudioConfiguration) {
  struct Case {
    double rate;
    bool initialisable;
    bool replaced;
  };
  // The first value has to change its rate, the second already fits and is left in place, and the
  // third has the right rate but is still replaced because it asks for Init.
  for (Case c : {Case{48000.0, false, true}, Case{kRate, false, false}, Case{kRate, true, true}}) {
    FilterOptions options;
    options.inputCustomProperties = 1;
    Rig rig(options);
    auto& object = rig.engine->GetInputCustomProperties().Get(0);
    object.SetValue(CRatedValue(c.rate, c.initialisable));
    // Registered after SetValue, so only a replacement made by Init is counted.
    CCounter changed;
    object.GetValueChangedEvent().AddListener(&changed);
    rig.Init(512);
    EXPECT_EQ(changed.runs.load(), c.replaced ? 1 : 0) << c.rate << " " << c.initialisable;
    std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> copy(object.CreateValue());
    auto* value = dynamic_cast<CRatedValue*>(copy.get());
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->rate, kRate);
    EXPECT_EQ(value->inits, c.initialisable ? 1 : 0);
    if (c.initialisable) {
      EXPECT_EQ(value->seen.sampleRate, kRate);
      EXPECT_EQ(value->seen.maxBlockSize, 512);
      EXPECT_EQ(value->seen.inputsCount, 1);
      EXPECT_EQ(value->seen.outputsCount, 1);
    }
    object.GetValueChangedEvent().RemoveAllListener(&changed);
  }
}

// A value that reads the model's preferences; it notes how many filters had been deleted each time it lets go.
class CPreferencesValue : public virtual DataModel::Objects::IDynamicPropertyValue, public Plugin::IPreferencesConnect {
 public:
  const void* GetInterface(const char* id) const override {
    return std::strcmp(id, Plugin::IPreferencesConnect::InterfaceId) == 0
               ? static_cast<const IPreferencesConnect*>(this)
               : nullptr;
  }
  void* GetInterface(const char* id) override { return const_cast<void*>(std::as_const(*this).GetInterface(id)); }
  // A clone starts without the counter and with an empty list, so whatever it lets go of never
  // appears in the original's record.
  IDynamicPropertyValue* Clone() const override { return new CPreferencesValue; }
  bool IsEqual(const IDynamicPropertyValue& other) const override { return &other == this; }
  const char* GetClassId() const override { return "{00000000-0000-0000-0000-00000000E162}"; }
  bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }
  void ConnectPreferences(Runtime::INamedObjectsFactory&, std::nullptr_t) override {}
  // Records the number of filters deleted so far: 0 means the filter was still alive, and -1 that
  // no counter was attached.
  void DisconnectPreferences() override { disconnects.push_back(filterDeletions ? filterDeletions->load() : -1); }

  std::atomic<int>* filterDeletions = nullptr;
  std::vector<int> disconnects;
};

TEST(EngineObjects, TeardownLetsOutputValuesGoOfThePreferencesWhileTheirFilterLives) {
  // Declared before the rig, so it outlives the engine and filter that work with its address.
  CPreferencesValue output;
  FilterOptions options;
  options.outputCustomValues = {&output};
  Rig rig(options);
  output.filterDeletions = &rig.deletions;
  ASSERT_EQ(rig.engine->GetOutputCustomProperties().GetCount(), 1);
  rig.Init();
  rig.engine->Disconnect();
  // A single 0 proves both the count and the order; letting go after the filter's deletion would
  // have recorded 1.
  EXPECT_EQ(output.disconnects, std::vector<int>{0}) << "once, before the filter went";
  EXPECT_EQ(rig.deletions.load(), 1);
  // A second Disconnect must neither release the value again nor touch the deleted filter.
  rig.engine->Disconnect();
  EXPECT_EQ(output.disconnects.size(), 1u);
}

TEST(EngineObjects, ResetBringsEveryInputBackToItsDefault) {
  FilterOptions options;
  options.inputCurves = 1;
  Rig rig(options);
  rig.params->At(0).SetValue(1.0);
  rig.params->At(2).SetValue(17.0);
  Math::CConstantFunction edited(3.0);
  rig.engine->GetInputCurves().Get(0).SetValue(edited);
  rig.engine->ResetInputs();
  EXPECT_EQ(rig.params->At(0).GetValue(), 0.0);
  EXPECT_EQ(rig.params->At(2).GetValue(), 0.0);
  // Resetting writes the value without opening an edit gesture.
  EXPECT_EQ(rig.params->At(2).begins.load(), 0);
  std::unique_ptr<Math::IFunction> current(rig.engine->GetInputCurves().Get(0).CreateValue());
  EXPECT_NE(current->GetValue(0.0), 3.0);
}

}  // namespace
