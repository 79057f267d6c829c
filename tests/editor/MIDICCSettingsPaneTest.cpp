// The MIDI CC settings pane without a server: its table for inputs and outputs, learning, the "All Parameters "
// masters, "Use global setting", typed bad channels and a very long parameter list.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "plugin/editor/CMIDICCSettingsPane.h"
#include "tests/editor/CMIDICCSettingsPaneTestAccess.h"
#include "tests/editor/MIDISetupSupport.h"
#include "tests/widgets/ParamWidgetsSupport.h"
#include "widgets/CGUISysParamCheckBox.h"
#include "widgets/CGUISysParamDropDownList.h"
#include "widgets/CGUISysParamTextEditBox.h"

namespace OrvelTest {
namespace {

using Orvel::Audio::Plugin::BoolValue;
using Orvel::Audio::Plugin::CMIDICCSettingsPane;
using Orvel::Audio::Plugin::CMIDICCSettingsPaneTestAccess;
using Orvel::DataModel::GUIWidgets::CGUISysParamCheckBox;
using Orvel::DataModel::GUIWidgets::CGUISysParamDropDownList;
using Orvel::DataModel::GUIWidgets::CGUISysParamTextEditBox;

// The rows and the master row are read through plain widget pointers. These three helpers give
// back the concrete type, and each needs a widget of exactly that kind.
CGUISysParamCheckBox& Box(Orvel::GUI::IWidget* widget) {
  return *dynamic_cast<CGUISysParamCheckBox*>(widget);
}
CGUISysParamTextEditBox& Field(Orvel::GUI::IWidget* widget) {
  return *dynamic_cast<CGUISysParamTextEditBox*>(widget);
}
CGUISysParamDropDownList& List(Orvel::GUI::IWidget* widget) {
  return *dynamic_cast<CGUISysParamDropDownList*>(widget);
}

// A pane over settings and parameters of its own, made in a tree of views.
struct PaneRig {
  // The numbers of settings and parameters are given separately, so a test can make them differ.
  // Direction and size are set here, before Open creates the view, because the table's columns
  // depend on the direction.
  PaneRig(int settingCount, int paramCount, bool output, bool withGlobal, bool globalOn = false)
      : settings(settingCount, !output), global(globalOn) {
    for (int i = 0; i < paramCount; ++i) params.Add(("Gain " + std::to_string(i + 1)).c_str());
    pane = std::make_unique<CMIDICCSettingsPane>(message, &params, &settings, withGlobal ? &global : nullptr);
    pane->SetOutputPane(output);
    pane->SetSize(Orvel::Core::C2DSize(685, 510));
  }
  // Builds the rows from the settings as they are now, so tests that need a starting value set it
  // before this call.
  bool Open() { return pane->Create(tree.content); }
  IMIDICCSetting& Setting(int i) { return settings.Get(i); }

  CPaneTree tree;
  Orvel::Audio::Plugin::CMIDICCMessage message;
  CSettingList settings;
  CParamList params;
  BoolValue global;
  // Last, so that it is destroyed before the tree, message, lists and global value it was given.
  std::unique_ptr<CMIDICCSettingsPane> pane;
};

// The table has as many rows as the shorter of the two lists: 7 settings with 3 parameters give 3
// rows, 2 with 6 give 2, and no settings give none, though the master row is still there.
TEST(MIDICCSettingsPane, InputAndOutputTables) {
  // Each case holds the counts that go in and the table that must come out.
  struct Case {
    bool output;
    int settings;
    int params;
    int columns;
    const char* channelHeading;
    double channelMin;
    double masterChannel;
    int rows;
  };
  const Case cases[] = {
      {false, 5, 5, 11, "(0-16)", 0, 0, 5}, {true, 5, 5, 12, "(1-16)", 1, 1, 5},  {false, 7, 3, 11, "(0-16)", 0, 0, 3},
      {true, 2, 6, 12, "(1-16)", 1, 1, 2},  {false, 0, 4, 11, "(0-16)", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.output ? "output" : "input") << " " << c.settings << "/" << c.params);
    PaneRig rig(c.settings, c.params, c.output, false);
    ASSERT_TRUE(rig.Open());
    EXPECT_EQ(rig.pane->GetColumnCount(), c.columns);
    EXPECT_EQ(rig.pane->GetRowCount(), c.rows);
    const auto headings = CMIDICCSettingsPaneTestAccess::GetHeadings(*rig.pane);
    ASSERT_EQ(static_cast<int>(headings.size()), c.columns);
    EXPECT_STREQ(headings[0].first, "Parameter Name");
    // An output has an automation column before the channel, which moves the later columns by one:
    // 12 columns instead of 11, and the channel at index 4 instead of 3.
    const int channelColumn = c.output ? 4 : 3;
    EXPECT_STREQ(headings[static_cast<size_t>(channelColumn)].first, "Channel");
    EXPECT_STREQ(headings[static_cast<size_t>(channelColumn)].second, c.channelHeading);
    // Counted from the end, since the last three columns are the same in both directions: index 8
    // of 11 for an input, 9 of 12 for an output.
    EXPECT_STREQ(headings[static_cast<size_t>(c.columns - 3)].second, "Response");
    EXPECT_STREQ(headings[static_cast<size_t>(c.columns - 1)].second, "Max");

    const auto& master = rig.pane->GetMasterRow();
    EXPECT_EQ(master.automation != nullptr, c.output);
    EXPECT_FALSE(Box(master.midi).IsChecked());
    if (c.output) {
      EXPECT_FALSE(Box(master.automation).IsChecked());
    }
    // The master channel starts at the lowest value it allows, 0 for an input and 1 for an output;
    // both end at 16.
    auto& masterChannel = Field(master.channel).GetControl().GetControlledParam();
    EXPECT_EQ(masterChannel.GetValue(), c.masterChannel);
    EXPECT_EQ(masterChannel.GetInfo().GetMin(), c.channelMin);
    EXPECT_EQ(masterChannel.GetInfo().GetMax(), 16);
    EXPECT_EQ(Field(master.channel).GetFieldText(), c.output ? "1" : "0");
    EXPECT_EQ(List(master.curve).GetItemsCount(), 13);
    // The 13 responses have the indices 0 to 12, so 6 has six on each side.
    EXPECT_EQ(List(master.curve).GetSelectedIndex(), 6) << "\"Linear\" in the middle";
    for (int i = 0; i < c.rows; ++i) {
      const auto& row = rig.pane->GetRow(i);
      EXPECT_EQ(row.automation != nullptr, c.output);
      EXPECT_EQ(Field(row.channel).GetControl().GetControlledParam().GetInfo().GetMin(), c.channelMin);
      EXPECT_EQ(List(row.curve).GetItemsCount(), 13);
    }
  }
}

// The list index is stored as the curve without an offset, checked at both ends, 0 and 12. Row 0
// keeps its initial 6, so a choice reaches its own row only.
TEST(MIDICCSettingsPane, ResponseListItemIsTheCurveNumber) {
  for (bool output : {false, true}) {
    PaneRig rig(2, 2, output, false);
    ASSERT_TRUE(rig.Open());
    auto& list = List(rig.pane->GetRow(1).curve);
    list.OnItemSelected(0);
    EXPECT_EQ(rig.Setting(1).GetCurve(), 0);
    list.OnItemSelected(12);
    EXPECT_EQ(rig.Setting(1).GetCurve(), 12);
    EXPECT_EQ(rig.Setting(0).GetCurve(), 6);
    rig.Setting(1).SetCurve(3);
  }
}

TEST(MIDICCSettingsPane, OneRowLearnsAtATime) {
  // The message gets its values before the pane opens, so the first press already finds something
  // to learn.
  PaneRig rig(4, 4, false, false);
  rig.message.SetChannel(5);
  rig.message.SetNumber(20);
  ASSERT_TRUE(rig.Open());
  // A click toggles the box: it starts learning in a row that is idle and ends it in the row that
  // is learning.
  const auto learn = [&](int row) { ClickWidget(*rig.pane->GetRow(row).learn); };
  const auto isLearning = [&](int row) { return Box(rig.pane->GetRow(row).learn).IsChecked(); };

  learn(0);
  EXPECT_TRUE(isLearning(0));
  EXPECT_EQ(rig.Setting(0).GetChannel(), 5) << "taken at once from the last message";
  EXPECT_EQ(rig.Setting(0).GetNumber(), 20);
  // Starting row 2 has to release row 0; otherwise one control change would overwrite both
  // assignments.
  learn(2);
  EXPECT_TRUE(isLearning(2));
  EXPECT_FALSE(isLearning(0)) << "row 1 released";
  EXPECT_EQ(rig.Setting(2).GetChannel(), 5);

  rig.message.SetChannel(9);
  rig.message.SetNumber(74);
  EXPECT_EQ(rig.Setting(2).GetChannel(), 9);
  EXPECT_EQ(rig.Setting(2).GetNumber(), 74);
  EXPECT_EQ(rig.Setting(0).GetChannel(), 5) << "the released row follows no more";
  EXPECT_EQ(rig.Setting(0).GetNumber(), 20);
  EXPECT_FALSE(rig.Setting(2).IsMIDIEnabled()) << "learning sets channel and number only";
  EXPECT_EQ(rig.Setting(2).GetCurve(), 6);
  // This row was never pressed and must not pick anything up from its neighbours.
  EXPECT_EQ(rig.Setting(1).GetNumber(), 0);

  learn(2);
  EXPECT_FALSE(isLearning(2));
  rig.message.SetNumber(11);
  EXPECT_EQ(rig.Setting(2).GetNumber(), 74) << "released: no longer following";
}

// A message that has received nothing must not be copied on the press, or channel 3 and number 2
// would be lost before the user moves a control.
TEST(MIDICCSettingsPane, LearnBeforeAnyControlChangeKeepsTheAssignmentUntilOneArrives) {
  PaneRig rig(2, 2, false, false);
  rig.Setting(1).SetChannel(3);
  rig.Setting(1).SetNumber(2);
  ASSERT_TRUE(rig.Open());
  const auto learn = [&] { ClickWidget(*rig.pane->GetRow(1).learn); };

  learn();
  ASSERT_TRUE(Box(rig.pane->GetRow(1).learn).IsChecked());
  EXPECT_EQ(rig.Setting(1).GetNumber(), 2) << "nothing received: nothing to learn yet";
  EXPECT_EQ(rig.Setting(1).GetChannel(), 3);
  learn();
  EXPECT_FALSE(Box(rig.pane->GetRow(1).learn).IsChecked()) << "pressed again: cancelled";
  EXPECT_EQ(rig.Setting(1).GetNumber(), 2);
  EXPECT_EQ(rig.Setting(1).GetChannel(), 3);

  // The third press starts again from the untouched assignment, and now a message arrives, so 3
  // and 2 become 7 and 64.
  learn();
  rig.message.SetChannel(7);
  rig.message.SetNumber(64);
  EXPECT_EQ(rig.Setting(1).GetChannel(), 7) << "the first control change is learned";
  EXPECT_EQ(rig.Setting(1).GetNumber(), 64);
  EXPECT_EQ(rig.Setting(0).GetNumber(), 0);
}

TEST(MIDICCSettingsPane, MastersReachEveryRow) {
  // An output pane, because only there does the master row have an automation box.
  PaneRig rig(3, 3, true, false);
  ASSERT_TRUE(rig.Open());
  const auto& master = rig.pane->GetMasterRow();
  // Makes one row differ from the master and from its neighbours, so a write from the master can
  // be told from no write.
  rig.Setting(1).SetChannel(7);

  ClickWidget(*master.midi);
  ClickWidget(*master.automation);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(rig.Setting(i).IsMIDIEnabled()) << i;
    EXPECT_TRUE(rig.Setting(i).IsAutomationEnabled()) << i;
    EXPECT_TRUE(Box(rig.pane->GetRow(i).midi).IsChecked()) << i;
  }
  // The second click unticks the master, and the rows follow it down as well as up.
  ClickWidget(*master.midi);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(rig.Setting(i).IsMIDIEnabled()) << i;

  // The channel the master shows: nothing changes.
  CFieldDriver field(Field(master.channel));
  // The field shows "1" already. Typing the same number is no change, so row 1 keeps its 7. Three
  // backspaces from the end are enough to empty a channel of at most two digits.
  field.Focus();
  field.End();
  field.Backspaces(3);
  field.Type("1");
  field.Return();
  field.Blur();
  EXPECT_EQ(rig.Setting(1).GetChannel(), 7);
  // The same steps with a new number: 12 differs from what is shown, so it overwrites every row,
  // including the 7.
  field.Focus();
  field.End();
  field.Backspaces(3);
  field.Type("12");
  field.Return();
  field.Blur();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rig.Setting(i).GetChannel(), 12) << i;

  // The response the master shows: every row takes it.
  rig.Setting(0).SetCurve(2);
  auto& list = List(master.curve);
  // Unlike the channel field, the list writes even when the chosen item is the one it already
  // shows: row 0 goes from 2 back to 6.
  list.OnItemSelected(list.GetSelectedIndex());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rig.Setting(i).GetCurve(), 6) << i;
  list.OnItemSelected(0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rig.Setting(i).GetCurve(), 0) << i;
}

// Both starting values are tried, as the table has to be right on opening as well as after each
// click.
TEST(MIDICCSettingsPane, UseGlobalSettingGreysTheWholeTable) {
  for (bool startOn : {true, false}) {
    SCOPED_TRACE(startOn ? "global at first" : "own settings at first");
    PaneRig rig(2, 2, true, true, startOn);
    ASSERT_TRUE(rig.Open());
    ASSERT_NE(rig.pane->GetUseGlobalBox(), nullptr);
    // Takes the state expected of the controls. An output pane is used so that the automation
    // pointers are not null.
    const auto expectTable = [&](bool enabled) {
      const auto& master = rig.pane->GetMasterRow();
      for (auto* w : {master.automation, master.midi, master.channel, master.curve}) EXPECT_EQ(w->IsEnabled(), enabled);
      for (int i = 0; i < rig.pane->GetRowCount(); ++i) {
        const auto& row = rig.pane->GetRow(i);
        for (auto* w : {row.automation, row.midi, row.channel, row.number, row.learn, row.curve})
          EXPECT_EQ(w->IsEnabled(), enabled) << i;
        EXPECT_EQ(row.min->IsEnabled(), enabled) << i;
        EXPECT_EQ(row.max->IsEnabled(), enabled) << i;
        EXPECT_TRUE(row.name->IsEnabled()) << "names stay enabled";
      }
      // The box itself must stay usable, or global settings could never be switched off again.
      EXPECT_TRUE(rig.pane->GetUseGlobalBox()->IsEnabled());
    };
    EXPECT_EQ(Box(rig.pane->GetUseGlobalBox()).IsChecked(), startOn);
    expectTable(!startOn);
    ClickWidget(*rig.pane->GetUseGlobalBox());
    // The click writes the shared value, and the table always ends up opposite to it: global on
    // means rows off.
    EXPECT_EQ(rig.global.GetValue(), !startOn);
    expectTable(startOn);
    ClickWidget(*rig.pane->GetUseGlobalBox());
    expectTable(!startOn);
  }
  // Without a global value the pane makes no box, and nothing greys the rows.
  PaneRig plain(2, 2, false, false);
  ASSERT_TRUE(plain.Open());
  EXPECT_EQ(plain.pane->GetUseGlobalBox(), nullptr);
  EXPECT_TRUE(plain.pane->GetRow(0).midi->IsEnabled());
}

// A number outside the range goes to the nearest end: 99 becomes 16, and -5 becomes 0 for an input
// but 1 for an output. Text that is no finite number, or none at all, keeps the 3.
TEST(MIDICCSettingsPaneBadInput, TypedChannelsStayInRangeOrUnchanged) {
  struct Case {
    const char* typed;
    bool output;
    int expected;
  };
  const Case cases[] = {
      {"99", false, 16}, {"-5", false, 0}, {"-5", true, 1}, {"x", false, 3}, {"nan", false, 3}, {"", true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    PaneRig rig(1, 1, c.output, false);
    rig.Setting(0).SetChannel(3);
    ASSERT_TRUE(rig.Open());
    auto& box = Field(rig.pane->GetRow(0).channel);
    CFieldDriver field(box);
    field.Focus();
    field.End();
    // More than the single digit shown, so the field is empty before the text is typed.
    field.Backspaces(4);
    field.Type(c.typed);
    field.Return();
    field.Blur();
    EXPECT_EQ(rig.Setting(0).GetChannel(), c.expected);
    // The field has to drop the bad text too: after "99" it reads "16".
    EXPECT_EQ(box.GetFieldText(), std::to_string(c.expected));
  }
}

// The limits are in place before the pane opens, so building and laying out the rows must cope
// with NaN and infinity. Only the row count and a usable height are checked, not how the values
// read.
TEST(MIDICCSettingsPaneBadInput, NonFiniteLimitsAreShown) {
  PaneRig rig(2, 2, false, false);
  rig.Setting(0).SetMin(std::numeric_limits<double>::quiet_NaN());
  rig.Setting(1).SetMax(std::numeric_limits<double>::infinity());
  ASSERT_TRUE(rig.Open());
  EXPECT_EQ(rig.pane->GetRowCount(), 2);
  EXPECT_GT(rig.pane->GetRow(0).min->GetSize().height, 0);
}

TEST(MIDICCSettingsPaneBadInput, TwoThousandParametersOpenAndCloseAgain) {
  PaneRig rig(2000, 2000, true, true);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(rig.Open());
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(rig.pane->GetRowCount(), 2000);
  // More than 20 units a row, so over 40000 in all inside a pane 510 high; the content keeps its
  // full height and is scrolled.
  EXPECT_GT(rig.pane->GetContentView().GetSize().height, 2000 * 20);
  // Generous: a figure, not a timing test; a quadratic layout would take minutes.
  EXPECT_LT(took, std::chrono::seconds(60));
  // Destroy takes the rows away but not the settings and parameters, which the rig owns, so the
  // same pane can be opened again.
  rig.pane->Destroy();
  EXPECT_EQ(rig.pane->GetRowCount(), 0) << "torn down when the view goes";
  ASSERT_TRUE(rig.Open()) << "and built again on the next opening";
  EXPECT_EQ(rig.pane->GetRowCount(), 2000);
}

}  // namespace
}  // namespace OrvelTest
