// The skin window on views without a server, its run loop driven by the test: open, close, the saved state,
// edit tracking, refresh modes, opacity outside a window of ours and the right click.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "SkinEngine/model/CSkinCollectionBase.h"
#include "SkinEngine/model/CSkinModelExposure.h"
#include "SkinEngine/model/FindSkinModelObject.h"
#include "SkinEngine/model/ICollection.h"
#include "SkinEngine/model/IDynamicObject.h"
#include "SkinEngine/ui/CGUISkinWindow.h"
#include "SkinEngine/ui/CSkinUICollectionItemFactory.h"
#include "core/commands/TCommand.h"
#include "core/loop/IRefreshTime.h"
#include "core/runtime/TObjectFactory.h"
#include "core/serialization/CMemDataObject.h"
#include "datamodel/actions/CAction.h"
#include "datamodel/objects/IDynamicPropertyValue.h"
#include "gui/layout/CGroupLayoutCell.h"
#include "gui/views/CViewNode.h"
#include "platform/runloop/CRunLoop.h"
#include "platform/windowing/events/KeyCodes.h"
#include "tests/datamodel/EventCounter.h"
#include "tests/support/CountedCommand.h"
#include "tests/support/CountingHistory.h"
#include "tests/support/PartialReadView.h"
#include "tests/support/RecordingDialogResponder.h"

namespace OrvelTest {
namespace {

using Orvel::AppEngine::CGUISkinWindow;
using Orvel::AppEngine::CSkinModel;
using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DSize;
using Orvel::Serialization::CMemDataObject;

// Both 'gain' and 'mix' are persistent, so the saved state holds them; 'scratch' is declared
// without the attribute and stays out of it. The tests below count on the defaults 3, 1 and 2 to
// tell a reset value from a restored one.
constexpr const char* kValid =
    "<SKIN><PARAM id='gain' max='10' default='3' persistent='true'/>"
    "<PARAM id='mix' max='10' default='1' persistent='true'/><PARAM id='scratch' max='10' default='2'/><PARAM_TEXT "
    "param_id='scratch'/></SKIN>";
// The PARAM tag is not closed before the end tag of SKIN, so this is not well-formed XML and
// parsing stops with an error.
constexpr const char* kSyntaxError = "<SKIN><PARAM id='gain' max='10'</SKIN>";

// The same event serves for left and right clicks, because the test chooses the handler it calls.
// What varies between events is the Control key.
class CMouse : public Orvel::GUI::IMouseEvent {
 public:
  explicit CMouse(bool control) : mControl(control) {}
  Orvel::GUI::INativeEvent* GetNativeEvent() const override { return nullptr; }
  Orvel::Core::C2DPoint GetPosition() const override { return {}; }
  bool IsModifierDown(int index) const override { return mControl && index == Orvel::GUI::ModifierIndex::kControl; }
  bool IsButtonDown(int button) const override { return button == 0; }
  bool IsAnyButtonDown() const override { return true; }

 private:
  bool mControl;
};

// A stored custom property value (a hosted plug-in in the plug-in) that the test skins have no object for.
class CNumberValue : public virtual Orvel::DataModel::Objects::IDynamicPropertyValue {
 public:
  static constexpr const char* ClassId = "{0E7F3A52-96C1-4D08-B3E4-5F2A7C91D6B0}";
  // The default argument allows a value to be made without a number, which DeSerialize then fills
  // in.
  explicit CNumberValue(int value = 0) : mValue(value) {}
  // Both overloads answer null, so a caller that wants the number has to go through dynamic_cast,
  // as the helper in the property test does.
  const void* GetInterface(const char*) const override { return nullptr; }
  void* GetInterface(const char*) override { return nullptr; }
  IDynamicPropertyValue* Clone() const override { return new CNumberValue(mValue); }
  // The cast comes first so that a value of another class compares as unequal instead of being
  // read as a number.
  bool IsEqual(const IDynamicPropertyValue& other) const override {
    const auto* number = dynamic_cast<const CNumberValue*>(&other);
    return number != nullptr && number->mValue == mValue;
  }
  const char* GetClassId() const override { return ClassId; }
  bool Serialize(Orvel::Serialization::IWriteDataStream& writer) const override {
    return writer.WriteInt("number", mValue);
  }
  bool DeSerialize(const Orvel::Serialization::IReadDataStream& reader) override {
    return reader.ReadInt("number", mValue);
  }
  int mValue;
};
// An object at namespace scope, so its constructor has run before a test in this file starts and
// the class is registered by the time a state is read.
const Orvel::Runtime::TObjectFactoryRegistration<CNumberValue, Orvel::DataModel::Objects::IDynamicPropertyValue>
    gNumberValue;

// Each test gets its own run loop, host view, dialog recorder and folder. Windows are locals of
// the test body, so they are gone before the destructor below takes the host down. The loop is
// declared first and is therefore destroyed last.
class SkinWindow : public ::testing::Test {
 protected:
  SkinWindow() {
    // Bound before the host and the windows exist, on the same thread that later pumps the loop.
    loop.BindToCurrentThread();
    std::string pattern = "/tmp/orvel-skinwindow-XXXXXX";
    // mkdtemp replaces the six X characters in place, so it needs the string's own writable
    // buffer. It returns null on failure, and the files then go straight into /tmp.
    const char* made = mkdtemp(pattern.data());
    folder = made != nullptr ? made : "/tmp";
    host.SetSize(C2DSize(300, 200));
    EXPECT_TRUE(host.Create(&root));
    // Answers are queued ahead of time, so that a message box gets its reply without a user. Eight
    // is more than the tests here expect to see.
    for (int i = 0; i < 8; ++i) responder.QueueBoxAnswer(0);
  }
  ~SkinWindow() override {
    host.Destroy();
    // The files go first, because rmdir removes a folder only when it is empty.
    for (const std::string& path : mFiles) std::remove(path.c_str());
    rmdir(folder.c_str());
  }

  std::string Write(const std::string& text) {
    // The number of files written so far makes the name, so a second call in one test writes
    // skin1.xml and leaves skin0.xml alone.
    const std::string path = folder + "/skin" + std::to_string(mFiles.size()) + ".xml";
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the path is returned.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    mFiles.push_back(path);
    return path;
  }
  // Looks the parameter up in the model each time. Closing the skin removes its objects, so ask
  // again after reopening instead of keeping the pointer.
  Orvel::AppEngine::SkinObject::Param* Param(CGUISkinWindow& window, const char* id) {
    return Orvel::AppEngine::FindSkinModelObject<Orvel::AppEngine::SkinObject::Param>(
        &window.GetSkinData().GetModel().GetObjects(), id, false);
  }
  static double Saved(const CSkinModel::CState& state, const char* name) {
    for (const auto& entry : state.mParams)
      if (std::string(entry.mName.GetText()) == name) return entry.mValue;
    // NaN is unequal to every number, so an EXPECT_EQ on a missing entry fails whatever value it
    // expects. Absence itself has to be checked with std::isnan.
    return NAN;
  }
  // Runs the loop until done() or a generous watchdog.
  bool PumpUntil(const std::function<bool()>& done) {
    // Up to 2000 rounds with a sleep of at least 2 ms each, so roughly four seconds or more before
    // it gives up. The condition is evaluated several times per round and must have no side
    // effects.
    for (int i = 0; i < 2000 && !done(); ++i) {
      loop.Pump();
      if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Asked once more, so that the answer reflects what the last pump did.
    return done();
  }

  Orvel::GUI::CRunLoop loop;
  std::string folder;
  Orvel::GUI::CViewNode root{C2DRectangle(0, 0, 300, 200)};
  Orvel::GUI::CIsolationWidget host;
  CRecordingDialogResponder responder;

 private:
  std::vector<std::string> mFiles;
};

// A failed opening sits between two good ones. The value 7 must survive it, while the widget, the
// model objects and the opened event must show no trace of the attempt.
TEST_F(SkinWindow, ASyntaxErrorShowsTheBoxLeavesNothingAndKeepsTheSavedState) {
  CGUISkinWindow window;
  OrvelTest::EventCounter opened(window.GetOpenedEvent());
  window.SetSize(C2DSize(120, 80));
  const std::string valid = Write(kValid);
  ASSERT_TRUE(window.OpenSkin(&host, valid.c_str(), true));
  ASSERT_EQ(opened.Count(), 1);
  Param(window, "gain")->SetValue(7);
  window.Destroy();  // closes: the state is captured
  // Closing raises the opened event too, so the count goes from 1 to 2. The failed opening must
  // then leave it at 2.
  ASSERT_EQ(opened.Count(), 2);
  EXPECT_EQ(Saved(window.GetSavedState(), "gain"), 7);

  // Emptied so that the size check below counts the boxes of the failed opening alone.
  responder.boxes.clear();
  EXPECT_FALSE(window.OpenSkin(&host, Write(kSyntaxError).c_str(), true));
  ASSERT_EQ(responder.boxes.size(), 1u);
  EXPECT_EQ(responder.boxes[0].heading, "Skin Parsing Error");
  // A search backwards from position 0 can match only at the very start, which makes this a prefix
  // test and leaves the rest of the message free.
  EXPECT_EQ(responder.boxes[0].body.rfind("There were errors while parsing the skin:", 0), 0u);
  EXPECT_FALSE(window.IsCreated()) << "no widget left";
  EXPECT_FALSE(window.IsOpen());
  EXPECT_EQ(opened.Count(), 2) << "no opened event";
  EXPECT_EQ(window.GetSkinData().GetModel().GetObjects().Find("gain"), nullptr);
  EXPECT_EQ(Saved(window.GetSavedState(), "gain"), 7) << "saved state kept";

  // The window stays usable: the valid skin opens with the kept state.
  ASSERT_TRUE(window.OpenSkin(&host, valid.c_str(), true));
  // The file's default is 3, so a 7 here can only come from the saved state.
  EXPECT_EQ(Param(window, "gain")->GetValue(), 7);
  EXPECT_EQ(opened.Count(), 3);
}

TEST_F(SkinWindow, PreParseAnswersTheRegistryOrNullAfterTheBox) {
  CGUISkinWindow window;
  EXPECT_EQ(window.PreParseSkin(Write(kSyntaxError).c_str()), nullptr);
  ASSERT_EQ(responder.boxes.size(), 1u);
  EXPECT_EQ(responder.boxes[0].heading, "Skin Parsing Error");
  // This skin names 'gain' in a PARAM_TEXT without declaring a PARAM for it. The reference alone
  // has to be enough for the id to count as requested.
  Orvel::AppEngine::ISkinModelExposure* exposure =
      window.PreParseSkin(Write("<SKIN><PARAM_TEXT param_id='gain'/></SKIN>").c_str());
  ASSERT_NE(exposure, nullptr);
  // The answer points to the exposure inside the window's own model, so the caller has nothing to
  // delete and must not use it after the window is gone.
  EXPECT_EQ(exposure, &window.GetSkinData().GetModel().GetExposure());
  EXPECT_TRUE(exposure->IsRequested("gain"));
  EXPECT_FALSE(exposure->IsRequested("other"));
  EXPECT_EQ(responder.boxes.size(), 1u) << "a clean pass shows nothing";
}

// Unlike the other tests that open a skin, this one sets no size beforehand, so the 20 by 20 has
// to come from opening the skin.
TEST_F(SkinWindow, AnEmptySkinOpensAsTwentyByTwentyAndOffersTheCallPeriod) {
  CGUISkinWindow window;
  ASSERT_TRUE(window.OpenSkin(&host, Write("<SKIN/>").c_str(), true));
  EXPECT_EQ(window.GetSize().width, 20);
  EXPECT_EQ(window.GetSize().height, 20);
  // The skin declares nothing, so this object must have been put into the model by the window
  // itself.
  Orvel::Runtime::IDynamicObject* thread =
      window.GetSkinData().GetModel().GetObjects().Find(CGUISkinWindow::kModelThreadId);
  ASSERT_NE(thread, nullptr);
  // GetInterface returns a void pointer, so the cast has to name exactly the interface that the id
  // asks for; the compiler cannot check the pairing.
  auto* period =
      static_cast<Orvel::Core::IRefreshTime*>(thread->GetInterface(Orvel::AppEngine::InterfaceId::kRefreshTime));
  ASSERT_NE(period, nullptr);
  EXPECT_EQ(period->GetRefreshTime(), 50);
}

TEST_F(SkinWindow, SerializeWritesTheVersionAndTheLastCapturedOrCurrentState) {
  CGUISkinWindow window;
  window.SetSize(C2DSize(50, 50));
  ASSERT_TRUE(window.OpenSkin(&host, Write(kValid).c_str(), true));
  Param(window, "gain")->SetValue(6);
  CMemDataObject open;
  ASSERT_TRUE(window.SerializeTo(open));
  int version = 0;
  EXPECT_TRUE(open.ReadInt("version", version));
  EXPECT_EQ(version, 2);
  CSkinModel::CState read;
  ASSERT_TRUE(open.ReadObject("state", read));
  EXPECT_EQ(Saved(read, "gain"), 6) << "open: the current values";
  // The parameter exists in the open skin with the value 2, so NaN shows that it was left out of
  // the state and not merely unset.
  EXPECT_TRUE(std::isnan(Saved(read, "scratch"))) << "only persistent objects";

  // Changed after the first save, so a window that went on answering with the state of that save
  // would give 6 below instead of 8.
  Param(window, "gain")->SetValue(8);
  window.Destroy();
  CMemDataObject closed;
  ASSERT_TRUE(window.SerializeTo(closed));
  CSkinModel::CState last;
  ASSERT_TRUE(closed.ReadObject("state", last));
  EXPECT_EQ(Saved(last, "gain"), 8) << "closed: the last captured state";
}

TEST_F(SkinWindow, AFullReadWithoutStateResetsToDefaultsAPartialReadKeeps) {
  CGUISkinWindow window;
  window.SetSize(C2DSize(50, 50));
  const std::string path = Write(kValid);
  ASSERT_TRUE(window.OpenSkin(&host, path.c_str(), true));
  Param(window, "gain")->SetValue(9);
  Param(window, "mix")->SetValue(4);
  window.Destroy();

  // One document is read twice, first through a partial view and then directly. The data is the
  // same both times, so the different outcomes come from the kind of read alone.
  CMemDataObject noState;
  noState.WriteInt("version", 2);
  CPartialView partial(noState);
  EXPECT_TRUE(window.DeSerializeFrom(partial));
  EXPECT_EQ(Saved(window.GetSavedState(), "gain"), 9) << "partial: kept";
  EXPECT_TRUE(window.DeSerializeFrom(noState));
  EXPECT_TRUE(window.GetSavedState().mParams.empty()) << "full: emptied";
  ASSERT_TRUE(window.OpenSkin(&host, path.c_str(), true));
  // The values were 9 and 4 when the window closed. The defaults 3 and 1 show that the emptied
  // state, not the older one, was used for this opening.
  EXPECT_EQ(Param(window, "gain")->GetValue(), 3);
  EXPECT_EQ(Param(window, "mix")->GetValue(), 1);

  // Open: a partial read starts from what is on screen and changes only what it holds.
  Param(window, "mix")->SetValue(5);
  CMemDataObject source;
  {
    // A second window on the same host and skin produces the document. It is gone before the
    // document is read, so the values must be held by the document itself.
    CGUISkinWindow other;
    other.SetSize(C2DSize(50, 50));
    ASSERT_TRUE(other.OpenSkin(&host, path.c_str(), true));
    Param(other, "gain")->SetValue(2);
    Param(other, "mix")->SetValue(5);
    ASSERT_TRUE(other.SerializeTo(source));
  }
  CSkinModel::CState state;
  // The outcome is checked in the state object that is passed in, not in the window's parameters.
  // Here 'gain' is 3 on screen and 2 in the source, so the source's 2 must win.
  ASSERT_TRUE(window.ReadStateFrom(CPartialView(source), state));
  EXPECT_EQ(Saved(state, "gain"), 2);
  EXPECT_EQ(Saved(state, "mix"), 5);
}

TEST_F(SkinWindow, PropertyValuesTheSkinHasNoObjectForStayInEverySave) {
  // Joins the entries in their stored order as "name=value " with a trailing space, so one string
  // comparison covers names, values, order and leftovers. A value of another class shows as "?".
  const auto saved = [](const CGUISkinWindow& window) {
    std::string text;
    for (const auto& entry : window.GetSavedState().mProperties) {
      const auto* number = dynamic_cast<const CNumberValue*>(entry.mValue);
      text +=
          std::string(entry.mName.GetText()) + "=" + (number != nullptr ? std::to_string(number->mValue) : "?") + " ";
    }
    return text;
  };
  // Builds a state that holds nothing but custom properties. An empty list gives an empty state,
  // which the last step below uses to clear everything.
  const auto state = [](std::vector<std::pair<const char*, int>> values) {
    auto made = std::make_unique<CSkinModel::CState>();
    for (const auto& [name, value] : values) made->mProperties.emplace_back(name, new CNumberValue(value));
    return made;
  };
  CGUISkinWindow window;
  window.SetSize(C2DSize(50, 50));
  const std::string path = Write(kValid);
  // Read while closed, kept through an opening and a close.
  {
    CMemDataObject stored;
    // The document holds a "state" and no "version", and the read is still expected to succeed.
    stored.WriteObject("state", *state({{"hosted", 5}}));
    ASSERT_TRUE(window.DeSerializeFrom(stored));
  }
  ASSERT_TRUE(window.OpenSkin(&host, path.c_str(), true));
  window.Destroy();
  EXPECT_EQ(saved(window), "hosted=5 ");

  // Applied while open: a partial state adds and replaces, a full one replaces them all; saves capture them.
  ASSERT_TRUE(window.OpenSkin(&host, path.c_str(), true));
  // The steps build on each other, starting from hosted=5. The second replaces a value in place
  // and keeps the order, the third drops both earlier entries, and the fourth leaves nothing.
  const struct {
    std::vector<std::pair<const char*, int>> values;
    bool partial;
    const char* expected;
  } steps[] = {
      {{{"other", 6}}, true, "hosted=5 other=6 "},
      {{{"hosted", 7}}, true, "hosted=7 other=6 "},
      {{{"third", 8}}, false, "third=8 "},
      {{}, false, ""},
  };
  for (const auto& step : steps) {
    window.ApplyState(*state(step.values), step.partial);
    CMemDataObject written;
    // While the window is open, saving is what brings GetSavedState up to date, so this has to
    // come before the comparison. The written document itself is not examined.
    ASSERT_TRUE(window.SerializeTo(written));
    EXPECT_EQ(saved(window), step.expected) << step.expected;
  }
  window.ApplyState(*state({{"hosted", 9}}), false);
  // No SerializeTo this time: closing alone has to capture the value.
  window.Destroy();
  EXPECT_EQ(saved(window), "hosted=9 ");
}

// The inner items are made long after the file was read, by the state applied as the skin opens and by a count
// set later: each is made with what is alive then.
TEST_F(SkinWindow, AStateRaisesTheCountOfACollectionNestedInAnother) {
  CGUISkinWindow window;
  window.SetSize(C2DSize(200, 100));
  // The inner collection's id contains the id of the outer item it sits in. For the first item of
  // 'a', '$item_id$b' becomes "a[0]b".
  const std::string path = Write(
      "<SKIN><ROW><COLLECTION id='a' count='1' persistent='true'><COLUMN>"
      "<COLLECTION id='$item_id$b' count='1' persistent='true'><TEXT value='$item_id$'/></COLLECTION>"
      "</COLUMN></COLLECTION></ROW></SKIN>");
  {
    CSkinModel::CState state;
    // The key is the expanded id followed by ".count". The file says 1 for this collection, so a
    // count of 2 after opening proves that the state reached it.
    state.mCollectionCounts.emplace_back("a[0]b.count", 2);
    CMemDataObject stored;
    stored.WriteObject("state", state);
    ASSERT_TRUE(window.DeSerializeFrom(stored));
  }
  ASSERT_TRUE(window.OpenSkin(&host, path.c_str(), true));
  // Looked up anew on each use, and null as long as the collection does not exist. The checks
  // before "a[1]b" is used depend on that.
  const auto inner = [&](const char* id) {
    return Orvel::AppEngine::FindSkinModelObject<Orvel::DataModel::ICollection>(
        &window.GetSkinData().GetModel().GetObjects(), id, false);
  };
  ASSERT_NE(inner("a[0]b"), nullptr);
  EXPECT_EQ(inner("a[0]b")->GetCount(), 2);
  // Raising the outer count to 2 creates the item a[1], and with it a new inner collection that
  // can then be given a count of its own.
  inner("a")->SetCount(2);
  ASSERT_NE(inner("a[1]b"), nullptr);
  inner("a[1]b")->SetCount(3);
  EXPECT_EQ(inner("a[1]b")->GetCount(), 3);
  // The message is streamed only when the check fails, that is when the list has an entry, so
  // front() is not called on an empty list.
  EXPECT_TRUE(responder.boxes.empty()) << responder.boxes.front().body;
  window.Destroy();
  // One entry for each persistent collection alive at the close: 'a', 'a[0]b' and 'a[1]b'.
  EXPECT_EQ(window.GetSavedState().mCollectionCounts.size(), 3u);
}

TEST_F(SkinWindow, AGestureOnAPersistentParameterStoresOneUndoStep) {
  CGUISkinWindow window;
  window.SetSize(C2DSize(50, 50));
  ASSERT_TRUE(window.OpenSkin(&host, Write(kValid).c_str(), true));
  CCountingHistory history;
  window.SetEditHistory(&history);
  OrvelTest::EventCounter completed(window.GetEditCompletedEvent());
  OrvelTest::EventCounter userEdits(window.GetUserEditEvent());
  auto* gain = Param(window, "gain");
  auto* scratch = Param(window, "scratch");
  ASSERT_NE(scratch, nullptr);
  // Both parameters are watched for gestures, so the difference between them below comes from
  // 'gain' being persistent and 'scratch' not.
  window.GetSkinUI().AddEditSource(gain);
  window.GetSkinUI().AddEditSource(scratch);

  // Two values inside one capture must end as one completed edit and one stored step. The user
  // edits arrive later through the run loop and number two.
  gain->BeginCapture();
  gain->SetValue(4);
  gain->SetValue(5);
  gain->EndCapture();
  EXPECT_EQ(completed.Count(), 1);
  EXPECT_EQ(history.stores, 1);
  EXPECT_EQ(userEdits.Count(), 0) << "posted, not run yet";
  ASSERT_TRUE(PumpUntil([&] { return userEdits.Count() == 2; }));

  // A gesture that changes nothing watched stores nothing.
  scratch->BeginCapture();
  scratch->SetValue(7);
  scratch->EndCapture();
  EXPECT_EQ(completed.Count(), 1);
  EXPECT_EQ(history.stores, 1);

  // A state applied is never an edit, but still tells the user-edit listeners.
  CSkinModel::CState state;
  window.GetSkinData().GetModel().GetState(state);
  state.mParams.front().mValue = 1;
  // The capture around the apply makes the check strict: if applying a state counted as an edit,
  // ending the capture would store a step.
  window.GetSkinUI().BeginCapture();
  window.ApplyState(state, true);
  window.GetSkinUI().EndCapture();
  EXPECT_EQ(completed.Count(), 1);
  EXPECT_EQ(history.stores, 1);
  // The total is two from the gesture on 'gain' plus one from the applied state. The change to
  // 'scratch' must not have added one.
  ASSERT_TRUE(PumpUntil([&] { return userEdits.Count() == 3; }));
  // The history is declared after the window and so is destroyed before it. It has to be detached
  // here, or the window would be left holding a dangling pointer.
  window.SetEditHistory(nullptr);
}

TEST_F(SkinWindow, AClosedWindowDropsItsPostedUserEditsUnrun) {
  {
    CGUISkinWindow window;
    window.SetSize(C2DSize(50, 50));
    ASSERT_TRUE(window.OpenSkin(&host, Write(kValid).c_str(), true));
    OrvelTest::EventCounter userEdits(window.GetUserEditEvent());
    // Posts a user edit that the loop has not run yet when the window closes on the next line.
    Param(window, "gain")->SetValue(4);
    window.Destroy();  // the post is deleted unrun (the sanitizer build sees a leak otherwise)
    loop.Pump();
    EXPECT_EQ(userEdits.Count(), 0);
    EXPECT_EQ(window.GetSkinData().GetModel().GetObjects().Find("gain"), nullptr);
  }
  loop.Pump();  // nothing left to run into a dead window
}

TEST_F(SkinWindow, RefreshModesMoveTheSkinTimersAndTicksStayOnTheGUIThread) {
  CGUISkinWindow window;
  window.SetSize(C2DSize(50, 50));
  ASSERT_TRUE(window.OpenSkin(&host, Write(kValid).c_str(), true));
  // Taken before the tick is added, yet the later checks compare against it. The tick must
  // therefore share the skin's loop timer and not add one of its own.
  const int base = loop.GetTimerCount();
  int runs = 0;
  bool offThread = false;
  const std::thread::id gui = std::this_thread::get_id();
  struct CTick : Orvel::Core::ICommand {
    int* runs;
    bool* offThread;
    std::thread::id gui;
    void Execute() override {
      ++*runs;
      // The flag is set and not cleared again, so a single run on another thread, in either mode,
      // would fail the check below.
      if (std::this_thread::get_id() != gui) *offThread = true;
    }
  } tick;
  tick.runs = &runs;
  tick.offThread = &offThread;
  tick.gui = gui;
  Orvel::System::ITimerProvider* timers = window.GetSkinData().GetModel().GetTimerProvider();
  timers->AddTimer(20, &tick);
  EXPECT_GT(base, 0) << "mode 0: the skin's timers run on the run loop";
  ASSERT_TRUE(PumpUntil([&] { return runs >= 2; }));

  window.SetRefreshMode(1);
  EXPECT_EQ(loop.GetTimerCount(), base - 1) << "mode 1: the threaded timer";
  // Set back to zero so that the wait proves ticks arriving in the new mode, not those counted
  // before the switch.
  runs = 0;
  ASSERT_TRUE(PumpUntil([&] { return runs >= 3; }));
  EXPECT_FALSE(offThread);
  window.SetRefreshMode(1);  // the same: nothing
  EXPECT_EQ(loop.GetTimerCount(), base - 1);
  window.SetRefreshMode(0);
  EXPECT_EQ(loop.GetTimerCount(), base);
  // The tick is declared after the window and is destroyed first, so it must be taken off the
  // timer while it still exists.
  timers->RemoveTimer(&tick, false);
}

TEST_F(SkinWindow, OpacityWithoutAWindowIsOnlyStored) {
  CGUISkinWindow window;
  window.SetSize(C2DSize(50, 50));
  ASSERT_TRUE(window.OpenSkin(&host, Write(kValid).c_str(), true));
  OrvelTest::EventCounter changed(*window.GetOpacityEvent());
  window.SetOpacity(0.5f);
  EXPECT_EQ(changed.Count(), 0) << "stored only";
  EXPECT_FLOAT_EQ(window.GetOpacity(), 0.5f) << "no window: the stored value";
  // Applying again has no window to act on either, so the event must stay silent here as well.
  window.ReapplyOpacity();
  EXPECT_EQ(changed.Count(), 0);
}

TEST_F(SkinWindow, ControlClickRunsTheSkinActionElseTheDefaultElseNothing) {
  CGUISkinWindow window;
  int defaultRuns = 0, defaultDeletions = 0, actionRuns = 0, actionDeletions = 0;
  CCountedCommand fallback(&defaultRuns, &defaultDeletions);
  Orvel::DataModel::Objects::CAction action(new CCountedCommand(&actionRuns, &actionDeletions), 1);
  // No skin is opened in this test; the mouse target has to work on the bare window.
  Orvel::GUI::IMouseTarget* mouse = window.GetMouseTarget();
  mouse->OnLeftClick(CMouse(true));  // neither: nothing
  window.SetDefaultRightClickCommand(&fallback);
  mouse->OnLeftClick(CMouse(false));
  EXPECT_EQ(defaultRuns, 0) << "a plain left click is no right click";
  // Control with the left button and a plain right click both count as a right click, which takes
  // the default from 0 to 2 runs.
  mouse->OnLeftClick(CMouse(true));
  mouse->OnRightClick(CMouse(false));
  EXPECT_EQ(defaultRuns, 2);
  window.SetRightClickAction(&action);
  mouse->OnLeftClick(CMouse(true));
  EXPECT_EQ(actionRuns, 1);
  EXPECT_EQ(defaultRuns, 2) << "the skin's action comes first";
  // Without an action the default takes over again, so its count moves on from 2 to 3.
  window.SetRightClickAction(nullptr);
  mouse->OnRightClick(CMouse(false));
  EXPECT_EQ(defaultRuns, 3);
}

// A cell that counts how often its container lays it out and how often switching layout on or off walks down to it.
struct CLayoutCounts {
  int passes = 0;
  int walks = 0;
  bool operator==(const CLayoutCounts&) const = default;
};
// Each override counts and then hands on to the base class, so the container treats the probe like
// an ordinary cell.
class CLayoutProbe : public Orvel::Layout::CGroupLayoutCell {
 public:
  explicit CLayoutProbe(CLayoutCounts& counts)
      : CGroupLayoutCell(1, 1, 0, 0, 0, Orvel::Layout::kRow), mCounts(counts) {}
  void Layout(const Orvel::Core::C2DPoint& position, const Orvel::Core::C2DPoint& inParent) override {
    ++mCounts.passes;
    CGroupLayoutCell::Layout(position, inParent);
  }
  void EnableLayout(bool enable) override {
    ++mCounts.walks;
    CGroupLayoutCell::EnableLayout(enable);
  }

 private:
  // The counts belong to the test and not to the probe, because closing a skin can destroy the
  // probe before the numbers are read.
  CLayoutCounts& mCounts;
};

// Items come and go without laying out, or walking, the items that stay once per item: closing the skin, a count
// change and a FOREACH whose source shrinks cost the container the same few passes at 16 items as at 64.
TEST_F(SkinWindow, ItemsComeAndGoWithAFewLayoutPassesWhateverTheirCount) {
  // Makes one collection per character of the argument, all inside the same row. The count 'N' is
  // a placeholder that the loop below replaces before the skin is opened.
  const auto row = [](const char* ids) {
    std::string skin = "<SKIN><ROW>";
    for (const char* id = ids; *id != '\0'; ++id)
      skin += std::string("<COLLECTION id='") + *id + "' count='N'><TEXT value='$item_id$'/></COLLECTION>";
    return skin + "</ROW></SKIN>";
  };
  const std::string three = row("abc");
  const std::string nested =
      "<SKIN><ROW><COLLECTION id='a' count='2'><COLUMN><COLLECTION id='$item_id$b' count='N'>"
      "<TEXT value='$item_id$'/></COLLECTION></COLUMN></COLLECTION></ROW></SKIN>";
  const std::string following =
      "<SKIN><COLLECTION id='bands' count='N'/><ROW><FOREACH id='each' collection_id='bands'>"
      "<TEXT value='$item_id$'/></FOREACH></ROW></SKIN>";
  using Change = std::function<void(CGUISkinWindow&, int n)>;
  // Multiplies before dividing. With 1 and 4, a count of 16 becomes 4 and 64 becomes 16; 0 and 1
  // empty the collection; 2 and 1 double it.
  const auto count = [](const char* id, int factor, int divisor) {
    return [=](CGUISkinWindow& window, int n) {
      Orvel::AppEngine::FindSkinModelObject<Orvel::DataModel::ICollection>(
          &window.GetSkinData().GetModel().GetObjects(), id, false)
          ->SetCount(n * factor / divisor);
    };
  };
  const Change close = [](CGUISkinWindow& window, int) { window.Destroy(); };
  const struct Case {
    const char* name;
    // A reference to one of the strings above, which must stay alive as long as the table.
    const std::string& skin;
    const char* container;  // the collection whose container is watched
    Change change;
    // An upper limit for passes over the watched container. It is 0 where that container
    // disappears too, as when emptying 'a' takes the item around 'a[1]b' with it.
    int mostPasses;
  } cases[] = {
      {"closing three collections in a row", three, "b", close, 0},
      {"shrinking one of them", three, "b", count("b", 1, 4), 1},
      {"emptying one of them", three, "b", count("b", 0, 1), 1},
      {"growing one of them", three, "b", count("b", 2, 1), 1},
      {"closing items that hold collections", nested, "a[0]b", close, 0},
      {"dropping items that hold collections", nested, "a[1]b", count("a", 0, 1), 0},
      {"a FOREACH whose source shrinks", following, "each", count("bands", 1, 4), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<CLayoutCounts> seen;
    // Two sizes, because a cost that grows with the item count shows up as a difference between
    // them after the loop.
    for (const int n : {16, 64}) {
      std::string skin = c.skin;
      // The search starts over after each replacement. It ends because the digits that are put in
      // cannot contain the placeholder again.
      for (std::size_t at = skin.find("'N'"); at != std::string::npos; at = skin.find("'N'"))
        skin.replace(at, 3, "'" + std::to_string(n) + "'");
      CGUISkinWindow window;
      window.SetSize(C2DSize(200, 100));
      ASSERT_TRUE(window.OpenSkin(&host, Write(skin).c_str(), true));
      auto* collection = dynamic_cast<Orvel::AppEngine::CSkinCollectionBase*>(
          Orvel::AppEngine::FindSkinModelObject<Orvel::DataModel::IConstCollection>(
              &window.GetSkinData().GetModel().GetObjects(), c.container, false));
      ASSERT_NE(collection, nullptr);
      auto* items = dynamic_cast<Orvel::AppEngine::CSkinUICollectionItemFactory*>(collection->GetItemFactory());
      ASSERT_NE(items, nullptr);
      // Confirms that the skin really starts with n items; otherwise the counts would say nothing
      // about that size.
      ASSERT_EQ(items->GetCount(), n);
      // The way to the container leads through the first item's layout group, so there has to be
      // at least one item.
      auto* container = dynamic_cast<Orvel::Layout::IGroupLayoutCell*>(items->GetStates()[0].layoutGroup);
      ASSERT_NE(container, nullptr);
      CLayoutCounts counts;
      container->AddCell(new CLayoutProbe(counts), Orvel::Layout::CLayoutOptions(), 1);
      // Adding the probe may itself cause a layout, so the counts start from zero after it and
      // cover the change alone.
      counts = CLayoutCounts();
      c.change(window, n);
      EXPECT_LE(counts.passes, c.mostPasses) << n << " items";
      // Copied before the window is closed below, so that passes caused by that closing do not
      // enter the comparison.
      seen.push_back(counts);
      window.Destroy();
    }
    EXPECT_EQ(seen[0].passes, seen[1].passes) << "passes per item";
    // Walks have no fixed limit; they only have to be equal at both sizes.
    EXPECT_EQ(seen[0].walks, seen[1].walks) << "walks per item";
  }
}

}  // namespace
}  // namespace OrvelTest
