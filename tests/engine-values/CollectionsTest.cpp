/*
 * Builds the input, output and capture parameter collections from description lists and checks the
 * state their elements start in. Input elements begin with a value of their own taken from the
 * description, while output elements refer to the objects the filter lists. A last test feeds
 * custom property values to the post-create callback and counts which audio interfaces it calls.
 */
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/containers/TDynamicCollection.h"
#include "core/threads/CCriticalSection.h"
#include "plugin/collections/CCustomPropertyValuePostCreateCallback.h"
#include "plugin/collections/CMTCaptureParams.h"
#include "plugin/collections/EngineObjectCollections.h"
#include "tests/engine-values/MTObjectsTestAccess.h"
#include "tests/engine-values/TestValues.h"

namespace Orvel::Audio::Plugin {
namespace {

using DataModel::Objects::CCurveInfo;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::CStringInfo;
using DataModel::Objects::IConstCurveInfo;
using DataModel::Objects::IConstParamInfo;
using DataModel::Objects::IConstStringInfo;
using Math::CConstantFunction;
using Math::IFunction;

using CurveInfos = CoreUtilities::TCollection<CCurveInfo, IConstCurveInfo>;

// The filter's current output curves, as the filter lists them.
class CFilterCurves : public virtual Containers::IConstValueVector<const IFunction&> {
 public:
  explicit CFilterCurves(std::vector<double> values) {
    for (double v : values) mCurves.emplace_back(v);
  }
  int GetCount() const override { return static_cast<int>(mCurves.size()); }
  // There is no range check, so a caller must compare the index with GetCount first. The returned
  // address stays the same for the object's lifetime, since the vector is filled only in the
  // constructor.
  const IFunction& Get(int index) const override { return mCurves[index]; }

 private:
  std::vector<CConstantFunction> mCurves;
};

// Two curves, "Low" and "High", with constant defaults -3 and 6.
void FillCurveInfos(CurveInfos& infos) {
  // The list must already have two entries. The functions and the axis are locals, so the
  // descriptions need their own copies: the defaults are read after this function has returned.
  CParamInfo axis;
  const CConstantFunction low(-3.0);
  const CConstantFunction high(6.0);
  infos.Set(0, CCurveInfo("Low", "", axis, axis, &low));
  infos.Set(1, CCurveInfo("High", "", axis, axis, &high));
}

TEST(InputObjects, EveryObjectStartsFromItsDefaultAndChanged) {
  System::CCriticalSection lock;
  CurveInfos infos(2);
  FillCurveInfos(infos);
  CMTInputCurves curves(infos, &lock);
  ASSERT_EQ(curves.GetCount(), 2);
  const double defaults[] = {-3.0, 6.0};
  for (int i = 0; i < 2; ++i) {
    CMTInputCurve& element = curves.GetElement(i);
    EXPECT_STREQ(curves.Get(i).GetInfo().GetName(), infos.Get(i).GetName());
    // The elements share the one lock given to the collection, so a single lock guards the whole
    // set.
    EXPECT_EQ(MTObjectsTestAccess::GetLock(element), &lock);
    // Starting as changed lets the audio side pick up the default without any write having
    // happened.
    EXPECT_TRUE(MTObjectsTestAccess::IsChanged(element));
    ASSERT_NE(MTObjectsTestAccess::GetCurrentItem(element), nullptr);
    EXPECT_EQ(MTObjectsTestAccess::GetCurrentItem(element)->Get().GetValue(0.0), defaults[i]);
  }

  CoreUtilities::TCollection<CStringInfo, IConstStringInfo> stringInfos(1);
  CStringInfo named;
  named.SetDefaultText("preset");
  stringInfos.Set(0, named);
  CMTInputStrings strings(stringInfos, &lock);
  std::unique_ptr<char[]> text(strings.Get(0).CreateValue());
  EXPECT_STREQ(text.get(), "preset");
}

TEST(OutputObjects, ReferToTheFilterValuesAndStartChanged) {
  System::CCriticalSection lock;
  CurveInfos infos(2);
  FillCurveInfos(infos);
  const CFilterCurves values({1.0, 2.0});
  CMTOutputCurves curves(infos, values, &lock);
  ASSERT_EQ(curves.GetCount(), 2);
  for (int i = 0; i < 2; ++i) {
    // Compares addresses, not values: the output must refer to the filter's own object, so that
    // later changes made there are seen.
    EXPECT_EQ(&MTObjectsTestAccess::GetHeld(curves.GetElement(i)).GetHeld().GetValue(), &values.Get(i));
    EXPECT_TRUE(MTObjectsTestAccess::IsChanged(curves.GetElement(i)));
    // Reading gives the caller a copy to own, here freed by the unique_ptr.
    std::unique_ptr<IFunction> copy(curves.Get(i).CreateValue());
    EXPECT_EQ(copy->GetValue(0.0), values.Get(i).GetValue(0.0));
  }
  // A filter listing fewer values than descriptions leaves the extra output empty.
  const CFilterCurves fewer({1.0});
  // Two descriptions but one value: element 1 must exist and read as null, and the filter's Get(1)
  // must not be called.
  CMTOutputCurves partial(infos, fewer, &lock);
  EXPECT_EQ(partial.Get(1).CreateValue(), nullptr);
}

TEST(Collections, AFilterWithoutEntriesGivesEmptyCollections) {
  const CoreUtilities::TCollection<CCurveInfo, IConstCurveInfo> none(0);
  const CFilterCurves noValues({});
  EXPECT_EQ(CMTInputCurves(none, nullptr).GetCount(), 0);
  EXPECT_EQ(CMTOutputCurves(none, noValues, nullptr).GetCount(), 0);
  CMTCaptureParams params;
  EXPECT_EQ(params.GetCount(), 0);
}

TEST(GUIOutputParams, SizedFromTheInfosAtTheirDefaults) {
  CoreUtilities::TCollection<CParamInfo, IConstParamInfo> infos(2);
  // The last three numbers are minimum, maximum and default. Defaults of 3 and 50 differ from both
  // limits, so a value started at a limit would fail.
  infos.Set(0, CParamInfo(0, "Gain", "dB", "", nullptr, -20, 20, 3));
  infos.Set(1, CParamInfo(0, "Mix", "%", "", nullptr, 0, 100, 50));
  CMTCaptureParams params;
  params.SetupFrom(infos);
  ASSERT_EQ(params.GetCount(), 2);
  EXPECT_EQ(params.Get(0).GetValue(), 3);
  EXPECT_EQ(params.Get(1).GetValue(), 50);
  EXPECT_STREQ(params.Get(1).GetInfo().GetName(), "Mix");
}

// A custom property value that may answer the two audio interfaces.
class CAudioValue : public OrvelTest::CNumberProperty,
                    public virtual DSP::ISampleRateProperty,
                    public virtual DSP::IAudioInit {
 public:
  // The class always derives from both audio interfaces; the two flags decide which of them
  // GetInterface admits to.
  CAudioValue(bool rate, bool init, double sampleRate) : mRate(rate), mInit(init), mSampleRate(sampleRate) {}
  const void* GetInterface(const char* id) const override { return const_cast<CAudioValue*>(this)->GetInterface(id); }
  void* GetInterface(const char* id) override {
    // The cast to the interface type comes before the conversion to void*. The caller casts back
    // to that interface, and its base subobject need not lie at the address of this.
    if (mRate && std::strcmp(id, DSP::ISampleRateProperty::InterfaceId) == 0)
      return static_cast<DSP::ISampleRateProperty*>(this);
    if (mInit && std::strcmp(id, DSP::IAudioInit::InterfaceId) == 0) return static_cast<DSP::IAudioInit*>(this);
    return CNumberProperty::GetInterface(id);
  }
  double GetSampleRate() const override { return mSampleRate; }
  void SetSampleRate(double rate) override {
    mSampleRate = rate;
    // Counts calls and not changes of value, so a needless call with the same rate would show as
    // well.
    ++mRateSets;
  }
  void Init(DSP::AudioInitInfo info) override {
    mLastInit = info;
    ++mInits;
  }

  bool mRate, mInit;
  double mSampleRate;
  int mRateSets = 0;
  int mInits = 0;
  DSP::AudioInitInfo mLastInit;
};

TEST(PostCreateCallback, PreparesValuesForTheAudioConfiguration) {
  const DSP::AudioInitInfo settings{48000.0, 512, 2, 2};
  CCustomPropertyValuePostCreateCallback callback(&settings);
  // The rate is set only when it differs from the 48000 in the settings: 44100 gives one call,
  // 48000 none. NaN gives none either, although NaN != 48000 is true, so a plain inequality test
  // would not do. Init is independent of the rate and runs once whenever its interface is offered.
  struct Case {
    bool rate, init;
    double initialRate;
    int rateSets, inits;
  } cases[] = {
      {false, false, 44100.0, 0, 0},     {true, false, 44100.0, 1, 0}, {true, true, 48000.0, 0, 1},
      {true, false, std::nan(""), 0, 0}, {false, true, 0.0, 0, 1},
  };
  for (const Case& c : cases) {
    // A fresh value for each case starts both counters at zero.
    CAudioValue value(c.rate, c.init, c.initialRate);
    callback.Execute(&value);
    EXPECT_EQ(value.mRateSets, c.rateSets);
    EXPECT_EQ(value.mInits, c.inits);
    // The recorded settings mean something only after Init has run.
    if (c.inits > 0) {
      EXPECT_EQ(value.mLastInit.sampleRate, 48000.0);
      EXPECT_EQ(value.mLastInit.maxBlockSize, 512);
      EXPECT_EQ(value.mLastInit.outputsCount, 2);
    }
  }
  // A null value must be accepted without being dereferenced.
  callback.Execute(nullptr);
}

}  // namespace
}  // namespace Orvel::Audio::Plugin
