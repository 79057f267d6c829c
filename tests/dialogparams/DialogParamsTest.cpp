// The MIDI setup dialog's parameters and the settings pane's rows over the same assignment: what each is
// described as, what a write reaches, and who is told.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "DialogFakes.h"
#include "SkinEngine/model/FindSkinModelObject.h"
#include "datamodel/objects/CParamInfo.h"
#include "plugin/gui/CControlSetupDialogParams.h"
#include "plugin/gui/MIDICCSettingParams.h"
#include "plugin/midi/CMIDICCMessage.h"
#include "tests/support/NonFinite.h"

namespace DialogParamsTest {
namespace {

using namespace Orvel::Audio::Plugin;
using Orvel::AppEngine::FindSkinModelObject;
using Orvel::DataModel::Objects::CParamInfo;
namespace SkinObject = Orvel::AppEngine::SkinObject;

// A gain parameter with its own range, unit and text.
CParamInfo GainInfo() {
  // The range and default differ from those of the MIDI fields, so a mixed-up description shows.
  return CParamInfo(2, "Gain", "dB", "", nullptr, -24, 24, 0);
}

// Builds the dialog's parameters together with everything they refer to. The assignment, message,
// learner and invoker are declared before the parameters, so they are constructed earlier and
// destroyed later. The learner is initialised with pointers to the message and the assignment, so
// it has to come after both.
struct Dialog {
  explicit Dialog(bool output) : learner(&message, &assignment, false) {
    params = std::make_unique<CControlSetupDialogParams>(assignment, gain, output, learner, &invoker);
  }
  ~Dialog() { params.reset(); }
  // Gives null for a name the dialog did not register, which the registration test uses to check
  // for absence.
  SkinObject::Param* Param(const char* name) {
    return FindSkinModelObject<SkinObject::Param>(&params->GetModel().GetObjects(), name, false);
  }

  FakeAssignment assignment;
  CParamInfo gain = GainInfo();
  CMIDICCMessage message;
  CMIDILearner learner;
  QueueInvoker invoker;
  std::unique_ptr<CControlSetupDialogParams> params;
};

// The full set for an output; an input has all but the first.
const char* const kOutputNames[] = {
    "automationEnabled", "midiEnabled", "channel", "number", "curve", "min", "max", "learn"};

// The description expected for one parameter of an input or output dialog. In the table type 0
// goes with switches, 1 with whole-number fields and 2 with the gain limits.
struct Described {
  const char* name;
  bool output;
  double min, max, defaultValue;
  int type;
};

// The channel is listed twice because its range depends on the direction: 1 to 16 with default 1
// for an output, 0 to 16 with default 0 for an input. The limits min and max share the gain range
// but default to its two ends, -24 and 24, not to the gain's own default of 0.
const Described kDescriptions[] = {
    {"automationEnabled", true, 0, 1, 0, 0}, {"midiEnabled", false, 0, 1, 0, 0}, {"channel", true, 1, 16, 1, 1},
    {"channel", false, 0, 16, 0, 1},         {"number", false, 0, 127, 65, 1},   {"curve", true, 0, 12, 6, 1},
    {"min", false, -24, 24, -24, 2},         {"max", true, -24, 24, 24, 2},      {"learn", false, 0, 1, 0, 0},
};

TEST(ControlSetupDialog, RegistersItsParametersWithTheirDescriptions) {
  for (bool output : {true, false}) {
    Dialog dialog(output);
    for (const char* name : kOutputNames) {
      const bool expected = output || std::string(name) != "automationEnabled";
      EXPECT_EQ(dialog.Param(name) != nullptr, expected) << name << (output ? " of an output" : " of an input");
      if (expected) {
        // Each parameter's description is registered as an object of its own, under the
        // parameter's name with a suffix.
        EXPECT_NE(dialog.params->GetModel().GetObjects().Find((std::string(name) + ".info").c_str()), nullptr);
      }
    }
  }
  for (const Described& d : kDescriptions) {
    Dialog dialog(d.output);
    const SkinObject::Param* param = dialog.Param(d.name);
    ASSERT_NE(param, nullptr) << d.name;
    const auto& info = param->GetInfo();
    EXPECT_DOUBLE_EQ(info.GetMin(), d.min) << d.name;
    EXPECT_DOUBLE_EQ(info.GetMax(), d.max) << d.name;
    EXPECT_DOUBLE_EQ(info.GetDefault(), d.defaultValue) << d.name;
    EXPECT_EQ(info.GetType(), d.type) << d.name;
  }
  Dialog dialog(false);
  EXPECT_STREQ(dialog.Param("min")->GetInfo().GetUnit(), "dB") << "the parameter's own description";
  EXPECT_STREQ(dialog.Param("max")->GetInfo().GetName(), "Gain");
}

TEST(ControlSetupDialog, AWriteThatChangesNothingIsSilentAndAChangeReachesEveryParameter) {
  Dialog dialog(true);
  std::vector<std::unique_ptr<Counter>> counters;
  for (const char* name : kOutputNames) {
    counters.push_back(std::make_unique<Counter>());
    dialog.Param(name)->GetValueChangedEvent().AddListener(counters.back().get());
  }
  // The assignment starts at 65, so nothing changes and its event stays quiet.
  dialog.Param("number")->SetValue(65);
  for (const auto& counter : counters) EXPECT_EQ(counter->count, 0);

  // The parameters share the assignment's single event, so a new number is announced by the
  // channel, curve and limits as well. No drain is needed: a change made on the thread that built
  // the dialog arrives at once.
  dialog.Param("number")->SetValue(70);
  EXPECT_EQ(dialog.assignment.GetNumber(), 70);
  for (size_t i = 0; i < counters.size(); ++i) {
    // The learner's switch has an event of its own.
    EXPECT_EQ(counters[i]->count, std::string(kOutputNames[i]) == "learn" ? 0 : 1) << kOutputNames[i];
  }
  // The counters are destroyed before the dialog, so they have to be taken off its events first.
  for (size_t i = 0; i < counters.size(); ++i) {
    dialog.Param(kOutputNames[i])->GetValueChangedEvent().RemoveAllListener(counters[i].get());
  }
}

TEST(ControlSetupDialog, LearningAChannelAndNumberReachesEveryParameter) {
  Dialog dialog(false);
  std::vector<std::unique_ptr<Counter>> counters;
  for (const char* name : {"midiEnabled", "channel", "number", "curve", "min", "max"}) {
    counters.push_back(std::make_unique<Counter>());
    dialog.Param(name)->GetValueChangedEvent().AddListener(counters.back().get());
  }
  // Kept apart from the others because the learn switch reports the learner's state and not a
  // field of the assignment.
  Counter learnChanges;
  dialog.Param("learn")->GetValueChangedEvent().AddListener(&learnChanges);
  // A value other than 0 counts as on, so 0.5 is enough to start learning.
  dialog.Param("learn")->SetValue(0.5);
  EXPECT_TRUE(dialog.learner.IsEnabled());
  EXPECT_EQ(learnChanges.count, 1);

  dialog.message.SetNumber(21);
  dialog.message.SetChannel(9);
  EXPECT_EQ(dialog.assignment.GetChannel(), 9);
  EXPECT_EQ(dialog.assignment.GetNumber(), 21);
  EXPECT_DOUBLE_EQ(dialog.Param("channel")->GetValue(), 9);
  // At least one and not exactly one: channel and number are separate fields of the assignment,
  // and each change raises the shared event.
  for (const auto& counter : counters) EXPECT_GE(counter->count, 1);
  dialog.Param("learn")->GetValueChangedEvent().RemoveAllListener(&learnChanges);
  // Walks the same names in the same order as the loop that added the listeners, so each counter
  // is removed from the parameter it was added to.
  int i = 0;
  for (const char* name : {"midiEnabled", "channel", "number", "curve", "min", "max"}) {
    dialog.Param(name)->GetValueChangedEvent().RemoveAllListener(counters[static_cast<size_t>(i++)].get());
  }
}

// One write through a field's parameter and the value the assignment should then hold.
struct Conversion {
  EMIDICCField field;
  bool output;
  double write;
  double stored;
};

// Whole-number fields drop the fraction towards zero, so 15.9 becomes 15 and -0.7 becomes 0. The
// described range is not enforced: 40 stays 40, and an output takes channel 0 although its minimum
// is 1. NaN and numbers too large for an int end up as INT_MIN. Switches treat any number other
// than 0 as on, including -1, but NaN as off, where a plain C++ conversion to bool would give
// true.
const Conversion kConversions[] = {
    {EMIDICCField::kChannel, false, 15.9, 15},
    {EMIDICCField::kChannel, false, -0.7, 0},
    {EMIDICCField::kChannel, true, 0, 0},
    {EMIDICCField::kChannel, false, 40, 40},
    {EMIDICCField::kChannel, false, kNaN, INT_MIN},
    {EMIDICCField::kNumber, false, 1e12, INT_MIN},
    {EMIDICCField::kCurve, false, 7.9, 7},
    {EMIDICCField::kCurve, true, 20, 20},
    {EMIDICCField::kMIDIEnabled, false, 0.5, 1},
    {EMIDICCField::kMIDIEnabled, false, kNaN, 0},
    {EMIDICCField::kAutomationEnabled, true, -1, 1},
};

// Reads the assignment directly, so a parameter that merely remembered what was written to it
// would not pass.
double Stored(const FakeAssignment& a, EMIDICCField field) {
  switch (field) {
    case EMIDICCField::kAutomationEnabled:
      return a.IsAutomationEnabled();
    case EMIDICCField::kMIDIEnabled:
      return a.IsMIDIEnabled();
    case EMIDICCField::kChannel:
      return a.GetChannel();
    case EMIDICCField::kNumber:
      return a.GetNumber();
    case EMIDICCField::kCurve:
      break;
  }
  // The curve leaves the switch by break and is returned here, so that the function ends in a
  // return on every path.
  return a.GetCurve();
}

TEST(MIDICCParams, WritesReachTheAssignmentConvertedButUnchecked) {
  for (const Conversion& c : kConversions) {
    FakeAssignment assignment;
    std::unique_ptr<MIDIParamWrapper> param(CreateMIDICCFieldParam(assignment, c.field, c.output, nullptr));
    param->SetValue(c.write);
    EXPECT_DOUBLE_EQ(Stored(assignment, c.field), c.stored) << "write " << c.write;
    // The parameter reads back what was stored and not what was written: 15 after a write of 15.9.
    EXPECT_DOUBLE_EQ(param->GetValue(), c.stored);
  }
}

// There are thirteen curves, 0 to 12, with the linear one in the middle at 6. An output reads the
// list mirrored about it, so index 0 is the fastest for an input and the slowest for an output,
// while 6 is the same for both. An index outside the list gives null.
TEST(MIDICCParams, CurveTextsRunTheOtherWayForOutputs) {
  EXPECT_STREQ(GetMIDICurveText(7, false), "Slow");
  EXPECT_STREQ(GetMIDICurveText(7, true), "Fast");
  EXPECT_STREQ(GetMIDICurveText(0, false), "Fast 5");
  EXPECT_STREQ(GetMIDICurveText(0, true), "Slow 5");
  EXPECT_STREQ(GetMIDICurveText(6, true), "Linear");
  EXPECT_EQ(GetMIDICurveText(13, false), nullptr);
  EXPECT_EQ(GetMIDICurveText(-1, true), nullptr);
}

TEST(MIDICCPane, ColumnHeadingsAndRowsOfInputsAndOutputs) {
  // An output has one more column, at the front, so the same heading sits one index further on
  // than for an input: the channel range is at 2 here and at 1 below.
  const auto output = GetMIDICCColumnHeadings(true);
  const auto input = GetMIDICCColumnHeadings(false);
  ASSERT_EQ(output.size(), 7u);
  ASSERT_EQ(input.size(), 6u);
  EXPECT_STREQ(output[0].bottom, "Autom.");
  EXPECT_STREQ(output[2].bottom, "(1-16)");
  EXPECT_STREQ(input[1].bottom, "(0-16)");
  EXPECT_STREQ(input[3].top, "Control");
  EXPECT_STREQ(input[3].bottom, "Response");
  EXPECT_STREQ(input[5].bottom, "Max");

  FakeAssignment assignment;
  const CParamInfo gain = GainInfo();
  CMIDICCRowParams inputRow(assignment, gain, false);
  // An input row has no automation switch, so callers have to expect null for that field.
  EXPECT_EQ(inputRow.Get(EMIDICCField::kAutomationEnabled), nullptr);
  CMIDICCRowParams outputRow(assignment, gain, true);
  ASSERT_NE(outputRow.Get(EMIDICCField::kAutomationEnabled), nullptr);
  EXPECT_DOUBLE_EQ(outputRow.Get(EMIDICCField::kChannel)->GetInfo().GetMin(), 1);
  EXPECT_DOUBLE_EQ(outputRow.GetMax().GetInfo().GetDefault(), 24);
}

// A row differs from the dialog in both directions: it announces its own writes even if the value
// stays the same, and it does not listen to the assignment. The value itself is read from the
// assignment on each call, so it is current even when nobody was told.
TEST(MIDICCPane, ARowWriteIsAnnouncedOnceEvenWhenNothingChangesAndOtherChangesAreNot) {
  FakeAssignment assignment;
  const CParamInfo gain = GainInfo();
  CMIDICCRowParams row(assignment, gain, false);
  MIDIParamWrapper& number = *row.Get(EMIDICCField::kNumber);
  Counter changes;
  number.GetValueChangedEvent().AddListener(&changes);
  number.SetValue(65);
  EXPECT_EQ(changes.count, 1);
  assignment.SetNumber(80);
  EXPECT_EQ(changes.count, 1) << "no source";
  EXPECT_DOUBLE_EQ(number.GetValue(), 80);
  row.GetMin().SetValue(-6);
  EXPECT_DOUBLE_EQ(assignment.GetMin(), -6);
  number.GetValueChangedEvent().RemoveAllListener(&changes);
}

}  // namespace
}  // namespace DialogParamsTest
