/*
 * Checks the adapters that derive a new parameter list from an existing one: doubling mono
 * parameters into left and right, relabelling those markers, and joining two lists. Each test
 * fills a source collection, builds adapters over it, possibly one on top of another, and reads
 * the result through the common read-only vector interface. Mostly the names are compared, since
 * they show both the order and the text of the entries.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/containers/TDynamicCollection.h"
#include "core/containers/TVectorMux.h"
#include "datamodel/objects/CEnumToText.h"
#include "datamodel/objects/CParamInfo.h"
#include "dsp/channels/TMonoToStereoInfo.h"
#include "dsp/channels/TStereoToMidSideInfo.h"

namespace {

using Orvel::DataModel::Objects::CEnumToText;
using Orvel::DataModel::Objects::CParamInfo;
using Orvel::DataModel::Objects::IConstParamInfo;
using Infos = Orvel::CoreUtilities::TDynamicCollection<CParamInfo, IConstParamInfo,
                                                       Orvel::Containers::IConstVector<IConstParamInfo>>;
using StereoInfos = Orvel::Audio::DSP::TMonoToStereoInfo<CParamInfo, IConstParamInfo>;
using MidSideInfos = Orvel::Audio::DSP::TStereoToMidSideInfo<CParamInfo, IConstParamInfo>;

// Only the names vary. The other values are fixed and there is no value-to-text converter, so
// these lists suit tests that look at names.
void Fill(Infos& infos, const std::vector<const char*>& names) {
  infos.SetSize(static_cast<int>(names.size()));
  for (size_t i = 0; i < names.size(); ++i) {
    infos.GetVector()[static_cast<int>(i)] = CParamInfo(2, names[i], "dB", "note", nullptr, -1.0, 1.0, 0.5);
  }
}

// Copies the names into strings, so that comparison goes by text and not by pointer.
std::vector<std::string> Names(const Orvel::Containers::IConstVector<IConstParamInfo>& infos) {
  std::vector<std::string> names;
  for (int i = 0; i < infos.GetCount(); ++i) names.emplace_back(infos.Get(i).GetName());
  return names;
}

TEST(ChannelInfoTest, MonoToStereoNamesEveryRange) {
  struct Case {
    std::vector<const char*> source;
    // Both ends are inclusive, and a last of -1 means up to the end. With 1, 1 only Y is doubled,
    // while 2, 1 is an empty range that leaves the list as it was. Within the range all left
    // entries come before all right ones.
    int first, last;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {{}, 0, -1, {}},
      {{"X", "Y", "Z"}, 0, -1, {"X (L)", "Y (L)", "Z (L)", "X (R)", "Y (R)", "Z (R)"}},
      {{"X", "Y", "Z"}, 1, 1, {"X", "Y (L)", "Y (R)", "Z"}},
      {{"X", "Y", "Z"}, 2, 1, {"X", "Y", "Z"}},
      {{""}, 0, -1, {" (L)", " (R)"}},
      // A range reaching past the source is clipped to it.
      {{"X", "Y"}, 1, 7, {"X", "Y (L)", "Y (R)"}},
  };
  for (const Case& c : cases) {
    Infos source;
    Fill(source, c.source);
    StereoInfos stereo(source, c.first, c.last);
    EXPECT_EQ(Names(stereo), c.expected);
  }
}

TEST(ChannelInfoTest, CopiesKeepEverythingButTheNameAndIgnoreLaterChanges) {
  Infos source;
  source.SetSize(1);
  // The converter turns 0 into A and 1 into B, which later shows that it still works in the
  // derived lists.
  source.GetVector()[0] = CParamInfo(0, "Mode", "u", "c", new CEnumToText("A;B"), 0.0, 1.0, 1.0);
  StereoInfos stereo(source);
  // Built on the stereo adapter, so the values must survive two layers of copying.
  MidSideInfos relabelled(stereo, "(1)", "(2)");
  // The source changes only after both adapters exist. They must keep the name Mode and the
  // maximum 1.0.
  source.GetVector()[0].SetName("Changed");
  source.GetVector()[0].SetMax(9.0);

  ASSERT_EQ(relabelled.GetCount(), 2);
  for (int i = 0; i < 2; ++i) {
    const IConstParamInfo& info = relabelled.Get(i);
    EXPECT_EQ(info.GetType(), 0);
    EXPECT_STREQ(info.GetUnit(), "u");
    EXPECT_STREQ(info.GetDescription(), "c");
    EXPECT_EQ(info.GetMax(), 1.0);
    EXPECT_EQ(info.GetDefault(), 1.0);
    // Fatal on failure because the converter is dereferenced below. The next check wants a
    // different pointer from the source's, so each entry has a converter of its own.
    ASSERT_NE(info.GetValueToText(), nullptr);
    EXPECT_NE(info.GetValueToText(), source.Get(0).GetValueToText());
    EXPECT_EQ(Orvel::DataModel::Objects::ValueToString(*info.GetValueToText(), 1.0), "B");
  }
  EXPECT_EQ(Names(stereo), (std::vector<std::string>{"Mode (L)", "Mode (R)"}));
  EXPECT_EQ(Names(relabelled), (std::vector<std::string>{"Mode (1)", "Mode (2)"}));
}

TEST(ChannelInfoTest, MidSideReplacesOnlyTheFirstMarkerLeftFirst) {
  Infos source;
  // "W (R) (L)" shows that the left marker is looked for first, even behind a right one. Doubled
  // markers lose just the first, and names without a marker stay unchanged.
  Fill(source, {"Gain (L)", "Gain (R)", "Mix", "W (R) (L)", "(L)(L)", "(R)(R)", ""});
  MidSideInfos relabelled(source, "(1)", "(2)");
  EXPECT_EQ(Names(relabelled),
            (std::vector<std::string>{"Gain (1)", "Gain (2)", "Mix", "W (R) (1)", "(1)(L)", "(2)(R)", ""}));
  EXPECT_STREQ(relabelled.GetLeftText(), "(1)");
}

TEST(ChannelInfoTest, OwnParametersInFrontOrBehindTheAdaptedList) {
  using Extra = Orvel::CoreUtilities::TCollection<CParamInfo, IConstParamInfo>;
  Extra extra(1);
  extra.Set(0, CParamInfo(0, "Stereo Mode", "", "", nullptr, 0.0, 1.0, 0.0));
  Infos source;
  Fill(source, {"X (L)", "X (R)"});
  MidSideInfos relabelled(source, "(1)", "(2)");
  Orvel::Containers::TConstVectorMux<IConstParamInfo> all(&extra, &relabelled);
  EXPECT_EQ(Names(all), (std::vector<std::string>{"Stereo Mode", "X (1)", "X (2)"}));
  // Swaps the two lists as wholes; the order inside each stays.
  all.Swap();
  EXPECT_EQ(Names(all), (std::vector<std::string>{"X (1)", "X (2)", "Stereo Mode"}));
}

}  // namespace
