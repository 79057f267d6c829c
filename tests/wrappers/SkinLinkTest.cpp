/*
 * Checks how skin code finds model objects by text id and ties controls and widgets to them. A
 * dictionary holds dynamic objects, each offering interfaces under ids; a lookup asks for one kind
 * and returns the stored pointer, or null with an error in the dictionary's log. Connect commands
 * keep the id and look it up only when executed, so an object may be added after the command is
 * made. Open commands create a widget under its parent and then stack it. The last test covers an
 * action's enabled flag and the ownership of its command.
 */
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SkinEngine/model/CDynamicObject.h"
#include "SkinEngine/model/CDynamicObjectsDictionary.h"
#include "SkinEngine/model/OpenCommands.h"
#include "SkinEngine/model/TConnectCommand.h"
#include "core/commands/TArgCommandWrapper.h"
#include "core/commands/TCommand.h"
#include "core/log/CMemMessageLog.h"
#include "datamodel/actions/CAction.h"
#include "datamodel/controls/IUpdate.h"
#include "datamodel/objects/CParamInfo.h"
#include "datamodel/wrappers/TCaptureValueWrapper.h"
#include "tests/datamodel/EventCounter.h"

namespace Orvel::AppEngine {
namespace {

using CoreUtilities::CMemMessageLog;
using DataModel::Objects::CAction;
using DataModel::Objects::IConstAction;

using Dictionary = CDynamicObjectsDictionary;

// Copies the texts in the order they were logged and leaves out other message types, so tests can
// compare the whole list.
std::vector<std::string> Messages(const CMemMessageLog& log, int type = Core::kMessageError) {
  std::vector<std::string> texts;
  for (int i = 0; i < log.GetEntryCount(); ++i) {
    if (log.GetEntry(i).type == type) texts.emplace_back(log.GetEntry(i).text.GetText());
  }
  return texts;
}

int gMarker = 0;  // stands for any interface object: lookups never look inside

TEST(SkinModelLookup, ResultsAndExactMessages) {
  using K = ESkinObjectKind;
  struct Case {
    const char* id;
    K kind;
    std::vector<const char*> offered;  // interface ids of the object "knob"; none: no such object
    bool found;
    const char* message;  // null: nothing logged
  } cases[] = {
      {"knob", K::kParam, {InterfaceId::kParam, InterfaceId::kConstParam}, true, nullptr},
      {"knob", K::kConstParam, {InterfaceId::kParam, InterfaceId::kConstParam}, true, nullptr},
      {"knob",
       K::kConstCurve,
       {InterfaceId::kParam},
       false,
       "knob: Unknown read only curve identifier (wrong object type)."},
      {"knob", K::kAction, {InterfaceId::kParam}, false, "knob: Unknown action identifier (wrong object type)."},
      {"knob",
       K::kConstCollection,
       {InterfaceId::kCollection},
       false,
       "knob: Unknown read only collection identifier (wrong object type)."},
      {"gone", K::kParam, {InterfaceId::kParam}, false, "gone: Unknown identifier (object does not exist)."},
      {nullptr, K::kParam, {InterfaceId::kParam}, false, ": Unknown identifier (object does not exist)."},
      {"%s%n", K::kString, {}, false, "%s%n: Unknown identifier (object does not exist)."},
  };
  // A fresh dictionary and log for each case keep the expected count at exactly one message or
  // none.
  for (const Case& c : cases) {
    Dictionary dictionary;
    CMemMessageLog log;
    dictionary.SetMessageLog(&log);
    auto object = std::make_unique<Runtime::CDynamicObject>();
    // Offered without the owning flag: gMarker is a global and must not be deleted with the
    // object.
    for (const char* offered : c.offered) object->AddInterface(&gMarker, offered);
    // The object is stored as "knob" whatever id the case asks for, so "gone" and null miss it.
    // Ownership goes to the dictionary with the last argument; in a case that offers nothing, the
    // unique_ptr keeps the object and frees it.
    if (!c.offered.empty()) dictionary.Add("knob", object.release(), 1);
    const void* result = FindSkinModelInterface(&dictionary, c.id, c.kind, true);
    EXPECT_EQ(result != nullptr, c.found) << (c.id ? c.id : "null");
    if (c.found) {
      EXPECT_EQ(result, &gMarker);
    }
    const std::vector<std::string> messages = Messages(log);
    if (c.message == nullptr) {
      EXPECT_TRUE(messages.empty());
    } else {
      ASSERT_EQ(messages.size(), 1u);
      // The id has to be treated as plain text. If it were used as a format, the "%s%n" case would
      // read and write through arguments that do not exist.
      EXPECT_EQ(messages[0], c.message);
    }
    // Without report, or without a log: the same result and no message.
    CMemMessageLog quiet;
    dictionary.SetMessageLog(&quiet);
    EXPECT_EQ(FindSkinModelInterface(&dictionary, c.id, c.kind, false) != nullptr, c.found);
    dictionary.SetMessageLog(nullptr);
    EXPECT_EQ(FindSkinModelInterface(&dictionary, c.id, c.kind, true) != nullptr, c.found);
    // Covers both calls above: the first had this log but no wish to report, the second wished to
    // report but had no log.
    EXPECT_EQ(quiet.GetEntryCount(), 0);
  }
  CMemMessageLog log;
  EXPECT_EQ(FindSkinModelInterface(nullptr, "knob", K::kParam, true), nullptr) << "no dictionary at all";
}

TEST(SkinModelLookup, EveryKindHasItsWordAndItsOwnId) {
  std::map<std::string, int> ids;
  for (int k = 0; k < static_cast<int>(ESkinObjectKind::kCount); ++k) {
    const SkinObjectKindInfo& info = GetSkinObjectKindInfo(static_cast<ESkinObjectKind>(k));
    ASSERT_NE(info.word, nullptr);
    // Keyed by the text of the id, so two kinds with the same id fall into one entry and make the
    // map smaller.
    ++ids[info.interfaceId];
  }
  // A new kind with its own id makes this check fail until the number is raised.
  EXPECT_EQ(ids.size(), 14u) << "no two kinds share an interface id";
  EXPECT_STREQ(GetSkinObjectKindInfo(ESkinObjectKind::kCustomProperty).word, "custom property");
  EXPECT_STREQ(GetSkinObjectKindInfo(ESkinObjectKind::kConstCustomProperty).interfaceId,
               "{3DBC9638-F75F-40c4-866D-74377031ECC8}");
}

TEST(DynamicObject, AnIdIsOfferedOnceAndARefusedOwnedInterfaceIsDeleted) {
  Runtime::CDynamicObject object;
  CAction first;
  // Left out, the last argument means that the caller keeps ownership, as it must for an object on
  // the stack.
  EXPECT_TRUE(object.AddInterface<IConstAction>(&first, InterfaceId::kAction));
  auto* second = new CAction();
  // The call takes ownership even when it refuses the interface. The caller must therefore neither
  // delete nor use the second action afterwards.
  EXPECT_FALSE(object.AddInterface<IConstAction>(second, InterfaceId::kAction, 1));  // ASan: deleted once
  EXPECT_FALSE(object.AddInterface<IConstAction>(&first, nullptr));
  // The first offer stays in place after the refusals. The cast matters because the address of the
  // IConstAction part may differ from that of the whole CAction.
  EXPECT_EQ(object.GetInterface(InterfaceId::kAction), static_cast<IConstAction*>(&first));
  EXPECT_EQ(object.GetInterface(InterfaceId::kParam), nullptr);
  EXPECT_EQ(object.GetInterface(nullptr), nullptr);
}

TEST(SkinModelLookup, AWrapperOfferedAsBothFormsIsFoundAsEach) {
  struct Owner {
    double Get() const { return 0.5; }
    void Set(double) {}
  } owner;
  using Info = DataModel::Objects::IConstParamInfo;
  DataModel::TCaptureValueWrapper<Owner, Info, DataModel::Objects::CParamInfo, double, double> wrapper(
      &owner, &Owner::Get, &Owner::Set);
  Dictionary dictionary;
  auto object = std::make_unique<Runtime::CDynamicObject>();
  // The type is named so that the wrapper is converted to that base before its address is stored
  // without a type. Reading it back is valid only as the same type, so each form needs its own
  // entry under its own id.
  object->AddInterface<SkinObject::Param>(&wrapper, InterfaceId::kParam);
  object->AddInterface<SkinObject::ConstParam>(&wrapper, InterfaceId::kConstParam);
  // The dictionary owns the object but not the wrapper, which is declared earlier and so outlives
  // it.
  dictionary.Add("gain", object.release(), 1);
  // Each interface comes back as the very sub-object it was offered as, through any virtual bases.
  SkinObject::Param* param = FindSkinModelObject<SkinObject::Param>(&dictionary, "gain", true);
  SkinObject::ConstParam* constParam = FindSkinModelObject<SkinObject::ConstParam>(&dictionary, "gain", true);
  ASSERT_NE(param, nullptr);
  ASSERT_NE(constParam, nullptr);
  EXPECT_EQ(param, static_cast<SkinObject::Param*>(&wrapper));
  EXPECT_EQ(constParam->GetValue(), 0.5);
  // The object exists but offers no curve, so the typed lookup gives null instead of casting
  // another interface.
  EXPECT_EQ(FindSkinModelObject<SkinObject::ConstCurve>(&dictionary, "gain", true), nullptr);
}

// A control that connects to an action, as skin widgets do.
class FakeControl : public Core::TIConnect<IConstAction> {
 public:
  // The count tells a control that was never connected from one that was, which the pointer alone
  // cannot do after several calls.
  void Connect(IConstAction& action) override {
    connected = &action;
    ++connects;
  }
  IConstAction* connected = nullptr;
  int connects = 0;
};

TEST(ConnectCommands, ConnectLaterAndFallBackOnDisconnect) {
  Dictionary dictionary;
  CMemMessageLog log;
  dictionary.SetMessageLog(&log);
  FakeControl button;
  FakeControl missing;
  FakeControl orphan;
  using Connect = TConnectByRefCommand<Core::TIConnect<IConstAction>, IConstAction>;
  // Made before the object exists: only running the command resolves the id.
  Connect toPlay(&dictionary, &button, &Core::TIConnect<IConstAction>::Connect, "play");
  // The member pointer names the interface's Connect. As that is virtual, the call ends in
  // FakeControl's override.
  Connect toStop(&dictionary, &missing, &Core::TIConnect<IConstAction>::Connect, "stop");
  Connect toNothing(&dictionary, &orphan, &Core::TIConnect<IConstAction>::Connect, nullptr);
  CAction play;
  auto* playObject = new Runtime::CDynamicObject();
  playObject->AddInterface<IConstAction>(&play, InterfaceId::kAction);
  dictionary.Add("play", playObject, 1);
  // The result tells whether the id was found and the control connected. "play" was added after
  // the command was made and is still found.
  EXPECT_TRUE(toPlay.Execute());
  EXPECT_FALSE(toStop.Execute());
  EXPECT_FALSE(toNothing.Execute());
  EXPECT_EQ(button.connected, &play);
  EXPECT_EQ(missing.connects, 0) << "a failed link leaves the control as it was built";
  // One message for each failed command, in the order they ran. A null id is reported as an empty
  // name before the colon.
  EXPECT_EQ(Messages(log), (std::vector<std::string>{"stop: Unknown identifier (object does not exist).",
                                                     ": Unknown identifier (object does not exist)."}));

  // The disconnect half of the pair points the control at the model's fallback.
  CAction fallback;
  using Reconnect = Core::TArgCommand<Core::TIConnect<IConstAction>, IConstAction&>;
  Core::TArgCommandWrapper<Reconnect> disconnect(Reconnect(&button, &Core::TIConnect<IConstAction>::Connect), fallback,
                                                 0);
  // No dictionary is involved here: the argument was fixed when the wrapper was made. The check
  // below compares addresses, so the control gets the fallback itself and not a copy.
  disconnect.Execute();
  EXPECT_EQ(button.connected, &fallback);
}

// A window that takes its right-click action by pointer, and a target that also wants the id.
struct FakeWindow {
  // Returns false on purpose. Execute is still expected to return true, which shows that the
  // command reports its lookup and not the result of the setter.
  bool SetRightClickAction(const IConstAction* action) {
    rightClick = action;
    return false;  // not looked at
  }
  const IConstAction* rightClick = nullptr;
};
struct FakeForEach {
  void Connect(const char* id, IConstAction& action) {
    seenId = id;
    seen = &action;
  }
  // A string and not a pointer, so that the text stays valid whatever happens to the one passed
  // in.
  std::string seenId;
  IConstAction* seen = nullptr;
};

TEST(ConnectCommands, PointerAndIdForms) {
  Dictionary dictionary;
  CAction menu;
  auto* menuObject = new Runtime::CDynamicObject();
  menuObject->AddInterface<IConstAction>(&menu, InterfaceId::kAction);
  dictionary.Add("menu", menuObject, 1);
  FakeWindow window;
  TConnectCommand<FakeWindow, IConstAction, bool (FakeWindow::*)(const IConstAction*)> byPointer(
      &dictionary, &window, &FakeWindow::SetRightClickAction, "menu");
  EXPECT_TRUE(byPointer.Execute());
  EXPECT_EQ(window.rightClick, &menu);
  FakeForEach forEach;
  // Held in a variable so that the text behind the pointer can be changed between making the
  // command and running it.
  std::string id = "menu";
  TConnectByRefWithIdCommand<FakeForEach, IConstAction> withId(&dictionary, &forEach, &FakeForEach::Connect,
                                                               id.c_str());
  id = "changed";  // the command keeps its own copy
  EXPECT_TRUE(withId.Execute());
  EXPECT_EQ(forEach.seenId, "menu");
  EXPECT_EQ(forEach.seen, &menu);
  TConnectCommand<FakeWindow, IConstAction, bool (FakeWindow::*)(const IConstAction*)> nullTarget(
      &dictionary, nullptr, &FakeWindow::SetRightClickAction, "menu");
  // The id would resolve, so it is the missing target alone that makes the command fail instead of
  // calling through null.
  EXPECT_FALSE(nullTarget.Execute());
}

// Stand-ins for the toolkit: parents of two kinds, and a creatable widget that records what is done to it.
struct FakeLightParent {};
// The two parent types are empty because they serve only to pick one of the Create overloads
// below.
struct FakeNativeParent {};

class FakeWidget {
 public:
  FakeWidget(std::vector<std::string>* journal, std::string name) : mJournal(journal), mName(std::move(name)) {}
  ~FakeWidget() { ++deaths; }
  // The comma writes the note first and then gives the result. The two overloads return different
  // values, and the notes show which one was called.
  bool Create(FakeLightParent*) { return Note("created under a light widget"), false; }
  bool Create(FakeNativeParent*) { return Note("created under a widget"), true; }
  // Reads the reference's name, so a command without a reference must not call this at all.
  void PlaceAbove(FakeWidget* reference) { Note("above " + reference->mName); }
  static inline int deaths = 0;

 private:
  void Note(const std::string& what) { mJournal->push_back(mName + " " + what); }
  std::vector<std::string>* mJournal;
  std::string mName;
};

TEST(OpenCommands, CreateUnderTheParentAndStackAboveTheReference) {
  using OpenNative = TOpenWidgetCommand<FakeNativeParent, FakeWidget, FakeWidget>;
  using OpenLight = TOpenWidgetCommand<FakeLightParent, FakeWidget, FakeWidget>;
  std::vector<std::string> journal;
  FakeNativeParent root;
  FakeLightParent lightRoot;
  FakeWidget reference(&journal, "reference");
  FakeWidget viewer(&journal, "viewer");
  FakeWidget plain(&journal, "plain");
  FakeWidget tooltip(&journal, "tooltip");
  // The count is shared by all widgets of the class. The four above live until the end of the
  // test, so any death counted from here on would be caused by a command.
  FakeWidget::deaths = 0;
  std::vector<std::unique_ptr<Core::ICommand>> openList;
  openList.emplace_back(new OpenNative(&viewer, &root, &reference));
  openList.emplace_back(new OpenLight(&plain, &lightRoot, nullptr));  // no reference: nothing is restacked
  // This command form has no reference and only creates, so the tooltip gets one line in the
  // journal.
  openList.emplace_back(new TOpenWindowCommand<FakeLightParent, FakeWidget>(&tooltip, &lightRoot));
  openList.emplace_back(new TOpenWindowCommand<FakeNativeParent, FakeWidget>(&tooltip, nullptr));  // no parent
  // A missing widget and, one line up, a missing parent both make the command do nothing: neither
  // adds a line to the expected journal.
  openList.emplace_back(new OpenNative(nullptr, &root, &reference));
  for (auto& command : openList) command->Execute();
  // The commands are destroyed before the check below, which is the moment when one that owned its
  // widget would delete it.
  openList.clear();
  EXPECT_EQ(journal,
            (std::vector<std::string>{"viewer created under a widget", "viewer above reference",
                                      "plain created under a light widget", "tooltip created under a light widget"}));
  EXPECT_EQ(FakeWidget::deaths, 0) << "commands own nothing";
}

TEST(Actions, EnableChangesNotifyOnceAndExecuteFollowsTheFlag) {
  int runs = 0;
  struct Counter {
    void Run() { ++*runs; }
    int* runs;
  } counter{&runs};
  // The final 1 hands the command to the action, which then has to delete it. The counter stays
  // with the test and must outlive the action.
  CAction action(new Core::TCommand<Counter>(&counter, &Counter::Run), 1);
  OrvelTest::EventCounter enableChanges(*action.GetEnableChangedEvent());
  EXPECT_TRUE(action.IsEnabled());
  action.SetEnabled(true);
  // The action starts enabled, so setting the same state again is no change.
  EXPECT_EQ(enableChanges.Count(), 0);
  action.SetEnabled(false);
  action.SetEnabled(false);
  // Two calls but one change: the second finds the action disabled already.
  EXPECT_EQ(enableChanges.Count(), 1);
  action.Execute();
  EXPECT_EQ(runs, 0) << "a disabled action runs nothing";
  action.SetEnabled(true);
  action.Execute();
  EXPECT_EQ(runs, 1);
  // Handing back the owned command keeps it alive (ASan).
  action.SetCommand(action.GetCommand(), 1);
  action.Execute();
  EXPECT_EQ(runs, 2);
  action.Disconnect();
  // The second call finds no command and must not delete the first one again.
  action.Disconnect();
  action.Execute();
  EXPECT_EQ(runs, 2) << "after Disconnect the command is gone";
  EXPECT_EQ(action.GetCommand(), nullptr);

  CAction empty;
  // An action made without a command can be executed and does nothing.
  empty.Execute();
  empty.GetInfo().SetName("Play");
  // The cast picks the const form of GetInfo. It has to show the name that was set through the
  // other form.
  const DataModel::Objects::IConstActionInfo& info = static_cast<const CAction&>(empty).GetInfo();
  EXPECT_STREQ(info.GetName(), "Play");
  EXPECT_EQ(info.GetGraphics(), nullptr);
}

}  // namespace
}  // namespace Orvel::AppEngine
