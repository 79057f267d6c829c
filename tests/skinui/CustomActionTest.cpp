// The skin's custom action types: what they read from their element, what they connect to, what a message box's
// answer and a chooser's path do, and that the address reaches the opener as it stands.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "SkinEngine/model/CDynamicObject.h"
#include "SkinEngine/ui/SkinCustomActions.h"
#include "core/attributes/CNamedAttributes.h"
#include "core/files/SystemUtils.h"
#include "core/log/CMemMessageLog.h"
#include "datamodel/actions/CAction.h"
#include "datamodel/objects/CCaptureParam.h"
#include "datamodel/objects/CCaptureString.h"
#include "tests/skinui/SkinUIFixture.h"
#include "tests/support/CountedCommand.h"
#include "tests/support/RecordingDialogResponder.h"

namespace OrvelTest {
namespace {

using namespace Orvel::AppEngine;
using Orvel::Containers::CNamedAttributes;
using Orvel::DataModel::Objects::CAction;
using Orvel::DataModel::Objects::CCaptureParam;
using Orvel::DataModel::Objects::CCaptureString;

// Builds an element's attributes from literal pairs; an empty list gives the bare element that the
// cases use to check defaults.
CNamedAttributes Attrs(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  CNamedAttributes attributes;
  for (const auto& [name, value] : pairs) attributes.SetValue(name, value);
  return attributes;
}

// A model of named objects, each offering one interface; ids it does not know answer null.
class CFakeModel : public IAppModelConnect {
 public:
  // The caller names the interface, so the pointer is converted to that type before it is stored:
  // a CAction goes in as an IConstAction. The model owns the wrapper, and adding an id again
  // replaces the earlier wrapper.
  template <class I>
  void Add(const std::string& id, I* object, const char* interfaceId) {
    auto dynamic = std::make_unique<Orvel::Runtime::CDynamicObject>();
    dynamic->AddInterface(object, interfaceId);
    mObjects[id] = std::move(dynamic);
  }
  Orvel::Runtime::IDynamicObject* GetObject(const char* id) override {
    // Looking up with find keeps unknown ids out of the map, where operator[] would insert an
    // empty entry. The returned pointer still belongs to the model.
    const auto found = mObjects.find(id);
    return found != mObjects.end() ? found->second.get() : nullptr;
  }
  Orvel::System::IThreadInvoker* GetThreadInvoker() override { return nullptr; }
  Orvel::System::ITimerProvider* GetTimerProvider() override { return nullptr; }

 private:
  std::map<std::string, std::unique_ptr<Orvel::Runtime::CDynamicObject>> mObjects;
};

class CustomActions : public ::testing::Test {
 protected:
  CustomActions() {
    // The range holds every value these tests write, from -1 to 7, so a result is not altered by
    // clamping. The start value 7 is no button's index, so a missing write shows.
    result.GetInfo().SetMin(-10);
    result.GetInfo().SetMax(10);
    result.SetValue(7);
    for (int i = 0; i < 4; ++i) {
      // Action i owns a command that counts in runs[i] and deleted[i], and is known to the model
      // as "a" followed by i, so button 0 is usually tied to "a0".
      actions.push_back(std::make_unique<CAction>(new CCountedCommand(&runs[i], &deleted[i]), 1));
      model.Add<Orvel::DataModel::Objects::IConstAction>("a" + std::to_string(i), actions.back().get(),
                                                         InterfaceId::kAction);
    }
    model.Add<SkinObject::Param>("result", &result, InterfaceId::kParam);
    model.Add<SkinObject::String>("path", &path, InterfaceId::kString);
  }

  template <class Factory>
  std::unique_ptr<ICustomAction> Make(const CNamedAttributes& attributes) {
    Factory factory;
    // The log has to be set before Create, because the new action takes over the log its factory
    // holds at that moment. The factory is gone when this returns; the caller owns the action.
    factory.SetMessageLog(&log);
    return std::unique_ptr<ICustomAction>(factory.Create(attributes));
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (int i = 0; i < log.GetEntryCount(); ++i) texts.emplace_back(log.GetEntry(i).text.GetText());
    return texts;
  }

  Orvel::CoreUtilities::CMemMessageLog log;
  CFakeModel model;
  CCaptureParam result;
  CCaptureString path;
  std::vector<std::unique_ptr<CAction>> actions;
  int runs[4] = {0, 0, 0, 0};
  int deleted[4] = {0, 0, 0, 0};
  // Stands in for the user: each answer must be queued before the Execute that consumes it, and
  // the boxes shown are recorded for checking.
  CRecordingDialogResponder responder;
};

TEST_F(CustomActions, MessageBoxReadsItsElement) {
  struct Case {
    CNamedAttributes attributes;
    // The button count stops at the first missing attribute: button0 with button2 gives 1, button1
    // alone gives 0. An empty text still counts, so "A", "", "C", "D" gives 4. A close button of
    // -1 means none; the name is case-sensitive, so "Button1" gives -1 while "button3" gives 3.
    int buttons, closeButton, style;
    // Missing, unreadable, nan and infinite timeouts all become -1, while a finite negative one
    // such as -1e300 is kept as read.
    double timeout;
  };
  const Case cases[] = {
      {Attrs({}), 0, -1, 0, -1},
      {Attrs({{"button0", "A"}, {"button2", "C"}}), 1, -1, 0, -1},
      {Attrs({{"button0", "A"}, {"button1", ""}, {"button2", "C"}, {"button3", "D"}}), 4, -1, 0, -1},
      {Attrs({{"button1", "B"}}), 0, -1, 0, -1},
      {Attrs({{"style", "info"}, {"close_button", "button3"}, {"timeout", "2.5"}}), 0, 3, 1, 2.5},
      {Attrs({{"style", "error"}, {"close_button", "Button1"}, {"timeout", "nan"}}), 0, -1, 2, -1},
      {Attrs({{"style", "warning"}, {"timeout", "inf"}}), 0, -1, 3, -1},
      {Attrs({{"style", "none"}, {"timeout", "abc"}}), 0, -1, 0, -1},
      {Attrs({{"style", "Info"}, {"timeout", "-1e300"}}), 0, -1, 0, -1e300},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const CShowMessageBoxAction action(cases[i].attributes);
    EXPECT_EQ(action.GetButtonsCount(), cases[i].buttons) << i;
    EXPECT_EQ(action.GetCloseButton(), cases[i].closeButton) << i;
    // "info", "error" and "warning" read as 1, 2 and 3. Other texts, "Info" with a capital
    // included, read as 0.
    EXPECT_EQ(action.GetStyle(), cases[i].style) << i;
    EXPECT_EQ(action.GetTimeout(), cases[i].timeout) << i;
  }
}

TEST_F(CustomActions, MessageBoxAnswerGoesToResultAndRunsOnlyConnectedButtons) {
  struct Case {
    const char* name;
    CNamedAttributes attributes;
    int answer;  // -1: closed or timed out
    double written;
    int ranButton;  // -1: none
  };
  // An answer of -1 is replaced by the close button's index when there is one, and that number is
  // written to the result. With close_button "button0" it writes 0 and runs a0. With "button3" and
  // only button0 counted it writes 3 but runs nothing, since 3 lies beyond the count.
  const Case cases[] = {
      {"second button",
       Attrs({{"button0", "A"},
              {"button1", "B"},
              {"button0_action_id", "a0"},
              {"button1_action_id", "a1"},
              {"result_param_id", "result"}}),
       1, 1, 1},
      {"timeout without close button",
       Attrs({{"button0", "A"}, {"button0_action_id", "a0"}, {"timeout", "1"}, {"result_param_id", "result"}}), -1, -1,
       -1},
      {"uncounted close button",
       Attrs({{"button0", "A"},
              {"button0_action_id", "a0"},
              {"button3_action_id", "a3"},
              {"close_button", "button3"},
              {"result_param_id", "result"}}),
       -1, 3, -1},
      {"closed onto a counted button",
       Attrs({{"button0", "A"},
              {"button1", "B"},
              {"button0_action_id", "a0"},
              {"close_button", "button0"},
              {"result_param_id", "result"}}),
       -1, 0, 0},
  };
  for (const Case& c : cases) {
    // The fixture's counters and result are shared by all cases, so both are put back before each
    // one.
    std::fill(std::begin(runs), std::end(runs), 0);
    result.SetValue(7);
    auto action = Make<CShowMessageBoxActionFactory>(c.attributes);
    EXPECT_TRUE(action->Connect(model)) << c.name;
    int begun = 0, gone = 0;
    CCountedCommand onBegin(&begun, &gone);
    // Listening starts after Connect, so the count covers only what Execute does.
    result.GetCaptureBegunEvent().AddListener(&onBegin);
    responder.QueueBoxAnswer(c.answer);
    action->Execute();
    // The listener is local to this pass while the parameter lives on, so it must come off before
    // the pass ends.
    result.GetCaptureBegunEvent().RemoveAllListener(&onBegin);
    EXPECT_EQ(result.GetValue(), c.written) << c.name;
    // Closing or timing out also writes its value within one gesture, not only a pressed button.
    EXPECT_EQ(begun, 1) << c.name << ": one gesture";
    for (int i = 0; i < 4; ++i) EXPECT_EQ(runs[i], i == c.ranButton ? 1 : 0) << c.name << " button " << i;
  }
  EXPECT_TRUE(Texts().empty());
  // Stops the test if boxes are missing, since the next line indexes the list.
  ASSERT_EQ(responder.boxes.size(), std::size(cases));
  EXPECT_EQ(responder.boxes[0].buttons, (std::vector<std::string>{"A", "B"}));
}

TEST_F(CustomActions, UnconnectedBoxStillShowsAndNothingElseHappens) {
  // The element names an action, but Connect is never called, so the answer for button 0 has
  // nothing to run.
  auto action = Make<CShowMessageBoxActionFactory>(
      Attrs({{"title", "T"}, {"message", "M"}, {"button0", "A"}, {"button0_action_id", "a0"}}));
  responder.QueueBoxAnswer(0);
  action->Execute();
  ASSERT_EQ(responder.boxes.size(), 1u);
  EXPECT_EQ(responder.boxes[0].heading, "T");
  EXPECT_EQ(responder.boxes[0].body, "M");
  EXPECT_EQ(runs[0], 0);
}

TEST_F(CustomActions, ConnectReportsMissingAndWrongObjects) {
  // One id is unknown and two name objects of the wrong kind: "result" is a parameter, not an
  // action, and "path" is a string, not a parameter.
  auto box = Make<CShowMessageBoxActionFactory>(Attrs({{"button0", "A"},
                                                       {"button1", "B"},
                                                       {"button0_action_id", "ghost"},
                                                       {"button1_action_id", "result"},
                                                       {"result_param_id", "path"}}));
  EXPECT_FALSE(box->Connect(model));
  // All three problems are reported, buttons first and the result last, so one failure does not
  // end the checking.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"ghost: Unknown identifier (object does not exist).",
                                               "result: Unknown action identifier (wrong object type).",
                                               "path: Unknown writable parameter identifier (wrong object type)."}));
  log.Clear();
  // A result id that names no object is logged but leaves Connect successful.
  auto missingResult = Make<CShowMessageBoxActionFactory>(Attrs({{"result_param_id", "nothing"}}));
  EXPECT_TRUE(missingResult->Connect(model)) << "a missing result parameter is only reported";
  EXPECT_EQ(Texts(), (std::vector<std::string>{"nothing: Unknown identifier (object does not exist)."}));

  log.Clear();
  auto file = Make<CLaunchFileOpenDialogActionFactory>(Attrs({{"file_path_string_id", "result"}}));
  // The id exists but names a parameter, and a chooser needs a writable string, so Connect fails.
  EXPECT_FALSE(file->Connect(model));
  auto folder = Make<CLaunchFolderSelectDialogActionFactory>(Attrs({}));
  EXPECT_TRUE(folder->Connect(model)) << "no id: nothing to connect";
  // Only the file chooser's line is there: a chooser without an id connects without logging
  // anything.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"result: Unknown writable string identifier (wrong object type)."}));

  // Without a log nothing is reported.
  log.Clear();
  box->SetMessageLog(nullptr);
  // The outcome is the same as with a log, so it does not depend on there being one to report to.
  EXPECT_FALSE(box->Connect(model));
  EXPECT_TRUE(Texts().empty());
}

TEST_F(CustomActions, ChoosersWriteTheConfirmedPathOnly) {
  // A known starting text lets the cancelled dialog be told apart from one that wrote an empty
  // path.
  path.SetValue("/start/file.txt");
  auto file = Make<CLaunchFileOpenDialogActionFactory>(Attrs({{"file_path_string_id", "path"}}));
  auto folder = Make<CLaunchFolderSelectDialogActionFactory>(Attrs({{"file_path_string_id", "path"}}));
  // The element gives no file types, so this is the default the action falls back to.
  EXPECT_EQ(static_cast<CLaunchFileOpenDialogAction&>(*file).GetFileTypes(), "*");
  ASSERT_TRUE(file->Connect(model));
  ASSERT_TRUE(folder->Connect(model));

  responder.QueueFileCancel();
  file->Execute();
  EXPECT_STREQ(path.GetValue(), "/start/file.txt");
  // The space, semicolon and dollar sign must arrive unchanged, as the path is plain text to the
  // action.
  responder.QueueFilePath("/chosen/a b;$x.txt");
  file->Execute();
  EXPECT_STREQ(path.GetValue(), "/chosen/a b;$x.txt");
  responder.QueueFilePath("/chosen/folder");
  folder->Execute();
  EXPECT_STREQ(path.GetValue(), "/chosen/folder");

  folder->Disconnect();
  responder.QueueFilePath("/after/disconnect");
  // The chooser still opens when disconnected and uses up its queued answer, as the last check
  // shows, but it no longer has a string to write to.
  folder->Execute();
  EXPECT_STREQ(path.GetValue(), "/chosen/folder");
  EXPECT_FALSE(responder.HasQueuedAnswers());
}

// Deleting a connected action releases only its own texts: what it was connected to stays usable.
TEST_F(CustomActions, DeletingConnectedActionsLeavesTheirObjects) {
  path.SetValue("kept");
  {
    // Both actions are destroyed at the end of this block while the model and its objects live on.
    auto file = Make<CLaunchFileOpenDialogActionFactory>(Attrs({{"file_path_string_id", "path"}}));
    auto box = Make<CShowMessageBoxActionFactory>(
        Attrs({{"button0", "A"}, {"button0_action_id", "a0"}, {"result_param_id", "result"}}));
    ASSERT_TRUE(file->Connect(model));
    ASSERT_TRUE(box->Connect(model));
  }
  EXPECT_STREQ(path.GetValue(), "kept");
  path.SetValue("still writable");
  result.SetValue(2);
  // Running a0 directly shows that neither the action nor its command went away with the box that
  // was connected to it.
  actions[0]->Execute();
  EXPECT_EQ(runs[0], 1);
  EXPECT_EQ(result.GetValue(), 2);
}

TEST_F(CustomActions, FactoriesHandBackThePreviousLog) {
  COpenURLActionFactory factory;
  // Nothing was set before, so the first call hands back null; the next one hands back the log set
  // here.
  EXPECT_EQ(factory.SetMessageLog(&log), nullptr);
  Orvel::CoreUtilities::CMemMessageLog other;
  EXPECT_EQ(factory.SetMessageLog(&other), &log);
  std::unique_ptr<ICustomAction> action(factory.Create(Attrs({})));
  // The action was given no log of its own, so getting this one back proves that Create passed on
  // the factory's current log and not the first one.
  EXPECT_EQ(action->SetMessageLog(nullptr), &other);
}

TEST(CustomActionTypes, EveryHandlerRegistersTheFourTypes) {
  Orvel::CoreUtilities::CMemMessageLog log;
  // The types are looked up on a handler that has only a log and this fake skin, with nothing
  // registered by the test.
  CFakeSkinUI skinUI(&log);
  CSkinUIElementsHandler handler(&log, nullptr, &skinUI, nullptr, nullptr);
  for (const char* name : {"DisplayFileOpenDialog", "DisplayFolderSelectDialog", "DisplayMessageBox", "OpenUrl"})
    EXPECT_NE(handler.GetModelFactory().FindCustomActionFactory(name), nullptr) << name;
}

// A stand-in "xdg-open" first on PATH writes its arguments, NUL-separated after their count.
TEST(OpenUrlAction, TheAddressReachesTheOpenerAsItStands) {
  // mkdtemp replaces the X characters in place, so this must be a writable array and not a pointer
  // to a literal.
  char pattern[] = "/tmp/orvel-opener-XXXXXX";
  const std::string folder = mkdtemp(pattern);
  const std::string stub = folder + "/xdg-open", record = folder + "/args";
  // The script writes to a temporary name and renames it at the end, so the record appears only
  // once it is complete. The waiting loop below relies on this, as it checks only that the file
  // exists.
  std::ofstream(stub) << "#!/bin/sh\nprintf '%s\\0' \"$#\" \"$@\" > \"" << record << ".tmp\"\nmv \"" << record
                      << ".tmp\" \"" << record << "\"\n";
  // The lookup on PATH skips files that are not executable.
  ASSERT_EQ(chmod(stub.c_str(), 0700), 0);
  const char* oldPath = std::getenv("PATH");
  // The old value is copied because the pointer from getenv may no longer be valid after setenv.
  const std::string kept = oldPath != nullptr ? oldPath : "/usr/bin:/bin";
  // The folder goes in front so that the stub is found before an installed opener; the rest stays
  // because the script itself needs mv.
  setenv("PATH", (folder + ":" + kept).c_str(), 1);

  // A shell would split this text or run parts of it. It must arrive as one argument with every
  // character intact.
  const std::string url = "https://example.com/a b;c$(id)`x`|y&z'q\"r";
  CNamedAttributes attributes;
  attributes.SetValue("url", url.c_str());
  std::unique_ptr<ICustomAction> action(COpenURLActionFactory().Create(attributes));
  action->Execute();
  std::unique_ptr<ICustomAction>(COpenURLActionFactory().Create(CNamedAttributes()))->Execute();  // empty: nothing
  // The opener runs apart from this process; wait for what it wrote without a deadline of our own (ctest's bounds
  // the run).
  while (access(record.c_str(), F_OK) != 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // A refused text starts nothing.
  EXPECT_FALSE(Orvel::System::SystemUtils::OpenDocument("-h https://example.com"));
  EXPECT_EQ(Orvel::System::SystemUtils::ReapDocumentOpeners(), 0);
  // PATH belongs to the whole process, so it is restored for the tests that run after this one.
  setenv("PATH", kept.c_str(), 1);

  std::ifstream in(record, std::ios::binary);
  std::vector<std::string> args;
  // Each item ends in a NUL, the last one too, so the split gives the argument count and then the
  // arguments, with no empty item at the end.
  for (std::string item; std::getline(in, item, '\0');) args.push_back(item);
  EXPECT_EQ(args, (std::vector<std::string>{"1", url}));
  // Both files go first, because rmdir removes only an empty folder.
  std::remove(record.c_str());
  std::remove(stub.c_str());
  rmdir(folder.c_str());
}

}  // namespace
}  // namespace OrvelTest
