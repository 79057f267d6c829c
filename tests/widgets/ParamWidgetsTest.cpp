// The native parameter and string widgets in a tree of views without a server: what each shows for a
// parameter's position, the edit gestures a click, a pick or typed text make, texts that do not
// convert, and values no widget can show.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/ownership/TRefHolder.h"
#include "datamodel/controls/CParamTextControl.h"
#include "tests/stdcontrols/ControlsSupport.h"
#include "tests/support/CallCommand.h"
#include "tests/support/GestureProbe.h"
#include "tests/widgets/ParamWidgetsSupport.h"
#include "widgets/CGUISysParamCheckBox.h"
#include "widgets/CGUISysParamDropDownList.h"
#include "widgets/CGUISysParamTextEditBox.h"
#include "widgets/CGUISysParamTooltip.h"
#include "widgets/CGUISysStringEditBox.h"

namespace OrvelTest {
namespace {

using Orvel::Core::C2DPoint;
using Orvel::DataModel::GUIWidgets::CGUISysParamCheckBox;
using Orvel::DataModel::GUIWidgets::CGUISysParamDropDownList;
using Orvel::DataModel::GUIWidgets::CGUISysParamTextEditBox;
using Orvel::DataModel::GUIWidgets::CGUISysParamTooltip;
using Orvel::DataModel::GUIWidgets::CGUISysStringEditBox;
using Orvel::DataModel::GUIWidgets::CGUISysStringTooltip;
using Orvel::DataModel::Objects::CCaptureString;

// Logs its construction and destruction into a shared log.
struct CLoggedPart {
  // The parameter log hides the member of the same name, so the body pushes through the argument.
  // The part owns neither pointer: the log has to outlive it, because the destructor still writes
  // there, and the name has to stay valid as long.
  CLoggedPart(std::vector<std::string>* log, const char* name) : log(log), name(name) {
    log->push_back(std::string("+") + name);
  }
  ~CLoggedPart() { log->push_back(std::string("-") + name); }
  std::vector<std::string>* log;
  const char* name;
};

// C++ builds bases in the order they are listed, so the holder and its held part exist before the
// second CLoggedPart takes its log from GetHeld(). With the two bases swapped, that initialiser
// would read a part that is not built yet.
struct CHolderUser : Orvel::Core::TRefHolder<CLoggedPart, 0>, CLoggedPart {
  explicit CHolderUser(std::vector<std::string>* log) : TRefHolder(log, "held"), CLoggedPart(GetHeld().log, "user") {}
};

// The user lives in an inner block so that both destructors have written to the log before it is
// compared. Bases are destroyed in the reverse of their order, which gives "-user" before "-held".
TEST(RefHolder, TheHeldObjectIsBuiltBeforeTheNextBaseAndDestroyedAfterIt) {
  std::vector<std::string> log;
  { CHolderUser user(&log); }
  EXPECT_EQ(log, (std::vector<std::string>{"+held", "+user", "-user", "-held"}));
}

TEST(ParamCheckBox, ShowsAboveOneHalfAndAClickIsOneGestureSettingOneOrZero) {
  // The tick needs a position strictly above one half: 0.5 shows unticked, so a click goes to 1.0,
  // while 0.51 shows ticked, so a click goes to 0.0. A click never leaves a value in between.
  const struct {
    double position;
    bool shown;
    double afterClick;
  } rows[] = {{0.5, false, 1.0}, {0.51, true, 0.0}, {0.0, false, 1.0}, {1.0, true, 0.0}};
  for (const auto& row : rows) {
    CTestTree tree;
    auto param = MakeParam(0, 1, row.position);
    CGUISysParamCheckBox box(*param);
    ASSERT_TRUE(tree.Add(box, C2DPoint(10, 10)));
    EXPECT_EQ(box.IsChecked(), row.shown) << row.position;
    // The probe is attached after the box is bound and placed, so its counts cover the click
    // alone.
    CGestureProbe probe(*param);
    ClickAt(box, C2DPoint(9, 9));
    EXPECT_EQ(box.IsChecked(), !row.shown) << row.position;
    EXPECT_EQ(probe.values, std::vector<double>{row.afterClick}) << row.position;
    EXPECT_EQ(probe.begun, 1);
    EXPECT_EQ(probe.ended, 1);
    EXPECT_EQ(probe.changesOutsideGesture, 0);
    // This change comes without a gesture, so it stands after the check of changesOutsideGesture.
    // It also shows that the box keeps listening after it has written the parameter itself.
    param->SetValue(row.position);  // from elsewhere: the tick follows
    EXPECT_EQ(box.IsChecked(), row.shown) << row.position;
  }
}

TEST(ParamDropDownList, ShowsTheNearestItemAndAPickSetsItsPositionInOneGesture) {
  // With n items the shown index is the position times n - 1, rounded: for five items 0.3 gives
  // 1.2 and item 1, 0.9 gives 3.6 and item 4. A pick goes the other way, so item 3 sets 3 / 4 =
  // 0.75. A single item sets 0. Without items a pick leaves the value at 0.5 and the index at -1,
  // yet still begins and ends one gesture.
  const struct {
    int items;
    double position;
    int shown;
    int pick;
    double afterPick;
    int gestures;
  } rows[] = {
      {5, 0.5, 2, 3, 0.75, 1}, {5, 0.3, 1, 0, 0.0, 1},  {5, 0.9, 4, 4, 1.0, 1},
      {1, 0.7, 0, 0, 0.0, 1},  {0, 0.5, -1, 0, 0.5, 1}, {0, 0.5, -1, 3, 0.5, 1},
  };
  for (const auto& row : rows) {
    CTestTree tree;
    auto param = MakeParam(0, 1, row.position);
    CGUISysParamDropDownList list(*param);
    ASSERT_TRUE(tree.Add(list, C2DPoint(10, 10)));
    // The items arrive after the list was bound to its parameter, so the index expected below can
    // only come from the full count of items, not from the empty list at construction.
    for (int i = 0; i < row.items; ++i) list.AddItem(("Item " + std::to_string(i)).c_str());
    EXPECT_EQ(list.GetSelectedIndex(), row.shown) << row.items << " at " << row.position;
    CGestureProbe probe(*param);
    // The pick is handed straight to the handler, without opening the list. That also allows an
    // index no user could choose, such as 3 in a list without items.
    list.OnItemSelected(row.pick);
    EXPECT_DOUBLE_EQ(param->GetValue(), row.afterPick) << row.items << " pick " << row.pick;
    EXPECT_EQ(probe.begun, row.gestures);
    EXPECT_EQ(probe.ended, row.gestures);
    EXPECT_EQ(probe.changesOutsideGesture, 0);
    EXPECT_EQ(list.GetSelectedIndex(), row.items == 0 ? -1 : row.pick) << "nothing selected without items";
  }
}

TEST(ParamDropDownList, FollowsThePositionFromElsewhereAndHoldsOddPositionsToTheEnds) {
  CTestTree tree;
  auto param = MakeParam(0, 1, 0);
  CGUISysParamDropDownList list(*param);
  ASSERT_TRUE(tree.Add(list, C2DPoint(10, 10)));
  for (const char* item : {"Off", "Low", "Mid", "High", "Max"}) list.AddItem(item);
  param->SetValue(0.3);
  EXPECT_EQ(list.GetSelectedIndex(), 1);
  param->SetValue(0.5);
  EXPECT_EQ(list.GetSelectedIndex(), 2);
  // Positions outside 0 to 1 go to the nearer end, here items 0 and 4 of five. NaN has to be
  // caught before it becomes an integer, since C++ leaves that conversion undefined; it gives item
  // 0. Without items the answer is -1, whatever the position.
  EXPECT_EQ(CGUISysParamDropDownList::ItemOfPosition(-3.0, 5), 0);
  EXPECT_EQ(CGUISysParamDropDownList::ItemOfPosition(7.0, 5), 4);
  EXPECT_EQ(CGUISysParamDropDownList::ItemOfPosition(std::numeric_limits<double>::quiet_NaN(), 5), 0);
  EXPECT_EQ(CGUISysParamDropDownList::ItemOfPosition(0.5, 0), -1);
}

// A gain of -24 to 24 dB at -6 dB, typed into with Return.
TEST(ParamTextEditBox, TypedTextIsReadOnReturnClampedOrSnapsBack) {
  // Texts that are no finite number put back -6, and "1e999" and "inf" count among them: they are
  // refused, not clamped to 24. Finite numbers beyond the range are clamped, so "-100" gives -24.
  // The value keeps more digits than the field shows: "-6.25" is stored exactly, but one decimal
  // prints it as "-6.2 dB", as printf commonly rounds an exact half to the even digit.
  const struct {
    const char* typed;
    double value;
    const char* shown;
  } rows[] = {
      {"3", 3, "3.0 dB"},       {"abc", -6, "-6.0 dB"}, {"nan", -6, "-6.0 dB"},
      {"1e999", -6, "-6.0 dB"}, {"inf", -6, "-6.0 dB"}, {"-100", -24, "-24.0 dB"},
      {"100", 24, "24.0 dB"},   {"", -6, "-6.0 dB"},    {"-6.25", -6.25, "-6.2 dB"},
  };
  for (const auto& row : rows) {
    CTestTree tree;
    auto param = MakeParam(-24, 24, -6);
    CGUISysParamTextEditBox box(*param);
    EXPECT_FALSE(box.IsChangeOnType());
    ASSERT_TRUE(tree.Add(box, C2DPoint(10, 10)));
    EXPECT_EQ(box.GetFieldText(), "-6.0 dB");
    CGestureProbe probe(*param);
    CFieldDriver field(box);
    field.Focus();
    EXPECT_EQ(probe.begun, 0) << "the focus alone begins no gesture";
    field.End();
    // "-6.0 dB" has seven characters, so the last three backspaces meet an empty field. They must
    // do no harm, and all ten together must open just one gesture.
    field.Backspaces(10);
    EXPECT_EQ(probe.begun, 1) << "the first change of the text begins it";
    field.Type(row.typed);
    EXPECT_EQ(box.GetFieldText(), row.typed);
    EXPECT_TRUE(probe.values.empty()) << "keystrokes leave the parameter alone: " << row.typed;
    EXPECT_DOUBLE_EQ(param->GetValue(), -6);
    field.Return();
    EXPECT_DOUBLE_EQ(param->GetValue(), row.value) << row.typed;
    EXPECT_EQ(box.GetFieldText(), row.shown) << row.typed;
    // Return has already ended the edit, so losing the focus must not end the gesture a second
    // time.
    field.Blur();
    EXPECT_EQ(probe.begun, 1);
    EXPECT_EQ(probe.ended, 1);
    EXPECT_EQ(probe.changesOutsideGesture, 0);
  }
}

// A parameter's own reading of text that answers infinity (or NaN) for some texts.
class CInfiniteReader final : public Orvel::DataModel::Objects::CParamValueToText {
 public:
  CInfiniteReader() : CParamValueToText("%.1f", false, "{value}") {}
  // The answer is true for every text, so the caller cannot tell a bad reading from the return
  // value and has to look at the number itself. Texts other than the two named ones leave value as
  // the caller set it.
  bool FromText(const char* text, double& value) const override {
    if (std::string(text) == "huge") value = std::numeric_limits<double>::infinity();
    if (std::string(text) == "none") value = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
};

TEST(ParamTextEditBox, AReadingOfInfinityOrNaNLeavesTheValue) {
  for (const char* typed : {"huge", "none"}) {
    CTestTree tree;
    auto param = MakeParam(-24, 24, -6);
    // The reader replaces the one MakeParam installed, before the box is built. It formats in the
    // same way, so the box still shows "-6.0 dB" and only the reading of text differs.
    param->GetInfo().SetValueToText(new CInfiniteReader, true);
    CGUISysParamTextEditBox box(*param);
    ASSERT_TRUE(tree.Add(box, C2DPoint(10, 10)));
    CFieldDriver field(box);
    field.Focus();
    field.End();
    field.Backspaces(10);
    field.Type(typed);
    field.Return();
    field.Blur();
    // Clamping alone would not pass here: infinity would end at the maximum of 24, and NaN
    // compares false with both limits. The reading has to be dropped before it reaches the
    // parameter.
    EXPECT_DOUBLE_EQ(param->GetValue(), -6) << typed;
    EXPECT_EQ(box.GetFieldText(), "-6.0 dB") << typed;
  }
}

TEST(ParamTextEditBox, TheFieldShowsChangesFromElsewhereAndFollowsARebinding) {
  CTestTree tree;
  auto gain = MakeParam(-24, 24, -6);
  auto freq = MakeParam(20, 20000, 1000, "Frequency", "Hz");
  CGUISysParamTextEditBox box(*gain);
  ASSERT_TRUE(tree.Add(box, C2DPoint(10, 10)));
  gain->SetValue(1.5);
  EXPECT_EQ(box.GetFieldText(), "1.5 dB");
  // Connect moves the box to the other parameter and refreshes the text at once, with no change of
  // value needed. What is typed from here on must reach freq, and gain must stay at the 1.5 it
  // had.
  box.GetControl().Connect(*freq);
  EXPECT_EQ(box.GetFieldText(), "1000.0 Hz");
  CFieldDriver field(box);
  field.Focus();
  field.End();
  field.Backspaces(20);
  field.Type("440");
  field.Return();
  field.Blur();
  EXPECT_DOUBLE_EQ(freq->GetValue(), 440);
  EXPECT_DOUBLE_EQ(gain->GetValue(), 1.5);
}

// Each way an edit ends, after the click that focused the box selected its text: what the parameter took, what
// the box shows, and one gesture begun and ended (nothing more when the focus leaves later). Rebound, the box
// goes on editing the new parameter in a gesture of its own.
TEST(ParamTextEditBox, EveryWayOfEndingAnEditEndsItsGestureOnce) {
  namespace Keys = Orvel::GUI::KeyCodes;
  // Members are destroyed in reverse order, so the boxes go before the parameters they are bound
  // to, and the tree that holds the boxes goes last. The field driver keeps a reference to box and
  // therefore follows it.
  struct CRig {
    CTestTree tree;
    std::unique_ptr<Orvel::DataModel::Objects::CCaptureParam> gain = MakeParam(-24, 24, -6);
    std::unique_ptr<Orvel::DataModel::Objects::CCaptureParam> freq = MakeParam(20, 20000, 1000, "Frequency", "Hz");
    CGUISysParamTextEditBox box{*gain};
    CGUISysParamTextEditBox next{*freq};
    CFieldDriver field{box};
  };
  // Return, Tab, hiding and destroying all write the typed 6. Escape and unreadable text put -6
  // back. Rebinding drops the typed text: gain stays at -6 and the box shows the new parameter's
  // "1000.0 Hz". A comma is read as a decimal point, so "3,5" gives 3.5.
  const struct {
    const char* name;
    const char* typed;
    std::function<void(CRig&)> finish;
    double value;
    const char* shown;
    int gestures = 1;
    bool focusMoves = false;
    bool rebound = false;
  } rows[] = {
      {"Return", "6", [](CRig& r) { r.field.Return(); }, 6, "6.0 dB"},
      {"Tab", "6", [](CRig& r) { r.field.Key(Keys::kTab); }, 6, "6.0 dB", 1, true},
      {"Escape", "6", [](CRig& r) { r.field.Key(Keys::kEscape); }, -6, "-6.0 dB"},
      {"a text that does not read", "abc", [](CRig& r) { r.field.Return(); }, -6, "-6.0 dB"},
      {"a decimal comma", "3,5", [](CRig& r) { r.field.Return(); }, 3.5, "3.5 dB"},
      {"rebound to another parameter", "6", [](CRig& r) { r.box.GetControl().Connect(*r.freq); }, -6, "1000.0 Hz", 1,
       false, true},
      {"hidden", "6", [](CRig& r) { r.box.Show(false); }, 6, "6.0 dB"},
      {"destroyed with its window", "6", [](CRig& r) { r.box.Destroy(); }, 6, "6.0 dB"},
      {"typing again after Return", "6",
       [](CRig& r) {
         // No new focus or click comes between the two edits. The 7 has to replace the "6.0 dB"
         // that Return left in the field, and it opens the second of the two gestures this row
         // expects.
         r.field.Return();
         r.field.Type("7");
         r.field.Return();
       },
       7, "7.0 dB", 2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    CRig rig;
    ASSERT_TRUE(rig.tree.Add(rig.box, C2DPoint(10, 10)));
    // The second box gives Tab somewhere to go. In the other rows it must stay without the focus.
    ASSERT_TRUE(rig.tree.Add(rig.next, C2DPoint(10, 50)));
    CGestureProbe probe(*rig.gain);
    CGestureProbe freqProbe(*rig.freq);
    rig.box.SetFocus(true);
    ClickAt(rig.box, C2DPoint(30, 10));
    EXPECT_EQ(rig.box.GetEditState().GetSelectedText(), "-6.0 dB") << "the focusing click selects all";
    rig.field.Type(row.typed);
    EXPECT_EQ(rig.box.GetFieldText(), row.typed) << "typing replaces the selection";
    row.finish(rig);
    EXPECT_DOUBLE_EQ(rig.gain->GetValue(), row.value);
    EXPECT_EQ(rig.box.GetFieldText(), row.shown);
    EXPECT_EQ(probe.begun, row.gestures);
    EXPECT_EQ(probe.ended, row.gestures);
    EXPECT_EQ(rig.next.HasFocus(), row.focusMoves);
    if (row.focusMoves) {
      EXPECT_EQ(rig.next.GetEditState().GetSelectedText(), "1000.0 Hz");
    }
    // The edit is over by now, so both calls must find nothing left to finish. In the row that
    // destroyed the box already, this is a second Destroy on the same object.
    rig.field.Blur();
    rig.box.Destroy();
    EXPECT_EQ(probe.begun, row.gestures) << "the focus leaving later begins nothing";
    EXPECT_EQ(probe.ended, row.gestures) << "and ends nothing more";
    EXPECT_EQ(probe.changesOutsideGesture, 0);
    if (row.rebound) {
      // The new parameter's gesture is counted only after Blur and Destroy, since it stays open
      // past the rebinding until the edit itself ends.
      EXPECT_EQ(freqProbe.begun, 1) << "rebound: the gesture went on on the new parameter";
      EXPECT_EQ(freqProbe.ended, 1);
    }
  }
}

// A string box as skins make it (written when editing ends): Return writes and ends the gesture, Escape puts the
// string back and ends it, rebinding ends it on the string it began on.
TEST(StringEditBox, ReturnEscapeAndRebindingEachEndTheGestureOnce) {
  namespace Keys = Orvel::GUI::KeyCodes;
  const struct {
    const char* name;
    std::uint8_t key;  // kNone: rebound instead
    const char* value;
  } rows[] = {{"Return", Keys::kReturn, "new"}, {"Escape", Keys::kEscape, "old"}, {"rebound", Keys::kNone, "old"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    CTestTree tree;
    CCaptureString name;
    CCaptureString other;
    name.SetValue("old");
    CGUISysStringEditBox box(name);
    // A string box writes each keystroke by default. Switched off, the typed "new" stays in the
    // field until the edit ends, which is why Escape and rebinding can leave "old" in the string.
    box.SetChangeOnType(false);
    ASSERT_TRUE(tree.Add(box, C2DPoint(10, 10)));
    int begun = 0, ended = 0;
    CCallCommand onBegun([&] { ++begun; });
    CCallCommand onEnded([&] { ++ended; });
    name.GetCaptureBegunEvent().AddListener(&onBegun);
    name.GetCaptureEndedEvent().AddListener(&onEnded);
    CFieldDriver field(box);
    box.SetFocus(true);
    ClickAt(box, C2DPoint(20, 10));
    field.Type("new");
    if (row.key == Keys::kReturn) {
      field.Return();
    } else if (row.key == Keys::kEscape) {
      field.Key(Keys::kEscape);
      EXPECT_EQ(box.GetFieldText(), "old");
    } else {
      box.GetControl().Connect(other);
    }
    EXPECT_STREQ(name.GetValue(), row.value);
    EXPECT_EQ(begun, 1);
    EXPECT_EQ(ended, 1);
    // For the rebound row this is checked before the focus leaves: Connect itself has to close the
    // gesture on the string it began on.
    EXPECT_FALSE(name.IsCaptured());
    field.Blur();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(other.IsCaptured()) << "a gesture that went on on the new string ends with the edit";
    // The commands are declared after the string and the box and so are destroyed first. Taking
    // them off here keeps the string's events from holding pointers to dead commands.
    name.GetCaptureBegunEvent().RemoveAllListener(&onBegun);
    name.GetCaptureEndedEvent().RemoveAllListener(&onEnded);
  }
}

TEST(StringEditBox, EveryKeystrokeIsWrittenAndAnEmptyFieldWritesAnEmptyString) {
  CTestTree tree;
  CCaptureString name;
  name.SetValue("x");
  CGUISysStringEditBox box(name);
  EXPECT_TRUE(box.IsChangeOnType());
  ASSERT_TRUE(tree.Add(box, C2DPoint(10, 10)));
  CStringObserver observer(name);
  CFieldDriver field(box);
  field.Focus();
  EXPECT_FALSE(name.IsCaptured()) << "the focus alone opens no gesture";
  field.End();
  field.Backspaces(1);
  EXPECT_TRUE(name.IsCaptured()) << "the first change opens it";
  field.Type("ab");
  // The leading empty text is the backspace that removed "x"; then each typed character wrote the
  // whole text so far, not just the new letter.
  EXPECT_EQ(observer.seen, (std::vector<std::string>{"", "a", "ab"}));
  field.Backspaces(2);
  field.Return();
  field.Blur();
  EXPECT_STREQ(name.GetValue(), "");
  // Only the last text is compared, so Return and Blur are free to write the empty string again.
  EXPECT_EQ(observer.seen.back(), "");
  EXPECT_FALSE(name.IsCaptured());
  name.SetValue("from elsewhere");
  EXPECT_EQ(box.GetFieldText(), "from elsewhere");
}

TEST(Tooltips, ShowTheCurrentFormattedValueOrString) {
  CTestTree tree;
  Orvel::GUI::CCustomWidget widget;
  widget.SetSize(Orvel::Core::C2DSize(100, 20));
  ASSERT_TRUE(tree.Add(widget, C2DPoint(5, 5)));
  auto param = MakeParam(-24, 24, -6);
  CGUISysParamTooltip paramTip(*param, 7u);
  ASSERT_TRUE(paramTip.CreateInWidget(widget));
  std::string text;
  ASSERT_TRUE(paramTip.GetTooltipText(C2DPoint(1, 1), text));
  EXPECT_EQ(text, "-6.0 dB");
  param->SetValue(2);
  ASSERT_TRUE(paramTip.GetTooltipText(C2DPoint(1, 1), text));
  EXPECT_EQ(text, "2.0 dB");

  CCaptureString string;
  string.SetValue("first");
  CGUISysStringTooltip stringTip(string);
  ASSERT_TRUE(stringTip.CreateInWidget(widget));
  // The string changes after the tooltip was created, so "second" shows that the text is fetched
  // when asked for, not kept from the binding.
  string.SetValue("second");
  ASSERT_TRUE(stringTip.GetTooltipText(C2DPoint(1, 1), text));
  EXPECT_EQ(text, "second");
}

TEST(BadInput, ANaNValueIsShownByEveryWidgetWithoutHarm) {
  CTestTree tree;
  CNaNParam param;
  param.GetInfo().SetMax(1);
  CGUISysParamCheckBox box(param);
  CGUISysParamDropDownList list(param);
  CGUISysParamTextEditBox edit(param);
  CGUISysParamTooltip tip(param);
  ASSERT_TRUE(tree.Add(box, C2DPoint(0, 0)));
  ASSERT_TRUE(tree.Add(list, C2DPoint(0, 30)));
  ASSERT_TRUE(tree.Add(edit, C2DPoint(0, 60)));
  for (const char* item : {"a", "b", "c"}) list.AddItem(item);
  EXPECT_FALSE(box.IsChecked());
  // Any existing item will do for NaN here, 0 to 2 of the three; what matters is that the index
  // can be used. The tick is stricter: NaN is not above one half, so the box stays unticked.
  EXPECT_GE(list.GetSelectedIndex(), 0);
  EXPECT_LT(list.GetSelectedIndex(), 3);
  ASSERT_TRUE(tip.CreateInWidget(box));
  std::string text;
  EXPECT_TRUE(tip.GetTooltipText(C2DPoint(1, 1), text));
  EXPECT_FALSE(edit.GetFieldText().empty());
}

TEST(BadInput, TenThousandTypedCharactersSnapBackWithoutHarm) {
  CTestTree tree;
  auto param = MakeParam(-24, 24, -6);
  CGUISysParamTextEditBox box(*param);
  ASSERT_TRUE(tree.Add(box, C2DPoint(10, 10)));
  CFieldDriver field(box);
  field.Focus();
  field.End();
  field.Type(std::string(10000, '7'));
  // The seven characters of "-6.0 dB" plus 10000 typed ones make 10007, so the field cuts nothing
  // off. The digits follow the unit, and the value stays at -6 instead of being clamped to 24 as a
  // plain large number would be.
  EXPECT_EQ(box.GetFieldText().size(), 10007u) << "typed after the value's text";
  field.Return();
  field.Blur();
  EXPECT_DOUBLE_EQ(param->GetValue(), -6);
  EXPECT_EQ(box.GetFieldText(), "-6.0 dB");

  CCaptureString string;
  CGUISysStringEditBox stringBox(string);
  ASSERT_TRUE(tree.Add(stringBox, C2DPoint(10, 50)));
  CFieldDriver stringField(stringBox);
  stringField.Focus();
  // This box is left in its default of writing on each keystroke, so the string grows through
  // 10000 writes. It starts empty, which is why no End is needed before typing.
  stringField.Type(std::string(10000, 'q'));
  stringField.Blur();
  EXPECT_EQ(std::string(string.GetValue()).size(), 10000u);
}

}  // namespace
}  // namespace OrvelTest
