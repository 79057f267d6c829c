// ACTION with custom action types, FUNCTION_INVOKE_ACTION and its document opener, id lists, and scripts.
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "SkinEngine/model/factory/CustomActions.h"
#include "core/files/SystemUtils.h"
#include "datamodel/actions/IAction.h"
#include "tests/modellinks/LinksFixture.h"

namespace OrvelTest {
namespace {

using namespace Orvel;
using AppEngine::SkinObject::Param;
using DataModel::Objects::IConstAction;
using DataModel::Objects::IConstActionWrapper;

// Drives actions, function actions, id lists and script elements from small model files and judges
// them by what they leave in the model, the log and a recording opener. A factory registered as
// "Bump" hands the Journal of the running test to each action it makes, so creations, connections,
// runs and destructions can still be counted after the action is gone. The opener tests put a stub
// ahead of the real command on PATH and read back what it was given. The order is the same in both
// groups: set up, parse, execute, then compare counts or values.
struct Journal {
  int created = 0;
  int connects = 0;
  int runs = 0;
  int disconnects = 0;
  int destroyed = 0;
};

// Bumps the parameter named by "target" when executed; reports a target it cannot find.
struct BumpAction : AppEngine::ICustomAction {
  // A missing target attribute arrives as null and becomes an empty id, because a std::string must
  // not be built from a null pointer.
  BumpAction(Journal& j, const char* t) : journal(j), target(t != nullptr ? t : "") { ++journal.created; }
  ~BumpAction() override { ++journal.destroyed; }
  // After the swap the parameter holds the former log, which goes back to the caller so that it
  // can be restored later.
  Core::IMessageLog* SetMessageLog(Core::IMessageLog* l) override {
    std::swap(l, log);
    return l;
  }
  // Looks the target up by id and keeps the pointer until Disconnect. An unknown id and an object
  // without the parameter interface both end as a null param, which is reported if a log is set
  // and returned as false. The lookup itself also matters: during the pre-parse it is how the
  // model learns which id the action needs.
  bool Connect(AppEngine::IAppModelConnect& model) override {
    ++journal.connects;
    Runtime::IDynamicObject* object = model.GetObject(target.c_str());
    param = object != nullptr ? static_cast<Param*>(object->GetInterface(AppEngine::InterfaceId::kParam)) : nullptr;
    if (param == nullptr && log != nullptr) log->AddMessage(Core::kMessageError, (target + ": not found").c_str(), 0);
    return param != nullptr;
  }
  // Forgets the parameter, so a later Execute still counts as a run but changes no value.
  void Disconnect() override {
    ++journal.disconnects;
    param = nullptr;
  }
  // The run is counted before the null check. That lets a test tell an action that was never
  // reached from one that ran without a target.
  void Execute() override {
    ++journal.runs;
    if (param != nullptr) param->SetValue(param->GetValue() + 1);
  }
  Journal& journal;
  std::string target;
  Param* param = nullptr;
  Core::IMessageLog* log = nullptr;
};

// Keeps no log of its own and returns the one it is given. Create passes on a new action that the
// receiver must delete; the tests check this through the destroyed count.
struct BumpFactory : AppEngine::ICustomActionFactory {
  explicit BumpFactory(Journal& j) : journal(j) {}
  Core::IMessageLog* SetMessageLog(Core::IMessageLog* l) override { return l; }
  AppEngine::ICustomAction* Create(const Containers::IConstNamedAttributes& attributes) const override {
    return new BumpAction(journal, attributes.GetValue("target"));
  }
  Journal& journal;
};

class ActionsTest : public LinksTest {
 protected:
  // The name is matched with its case: a later test expects type 'bump' to be unknown.
  ActionsTest() { factory->AddCustomActionFactory("Bump", new BumpFactory(journal), 1); }
  IConstAction* Action(const char* id) { return Find<IConstAction>(id); }
  Journal journal;
};

// The pre-parse builds a temporary action, connects it to see which ids it looks up, disconnects
// it although Connect returned false, and destroys it. Hence one of each in the journal, and a
// request for "gain" but not for "other", which the action never names.
TEST_F(ActionsTest, PreParseRequestsTheActionsIdsWithItsLogOff) {
  const std::string path = Write(
      "<ACTION type='Bump' id='bump' target='gain'/><PARAM id='gain' max='10'/><PARAM id='other'/>"
      "<PARAM_LINK from='bump_user' to='x'/>");
  ASSERT_TRUE(factory->PreParseModel(path.c_str()));
  EXPECT_TRUE(model.GetExposure().IsRequested("gain"));
  EXPECT_FALSE(model.GetExposure().IsRequested("other"));
  EXPECT_EQ(journal.connects, 1);
  EXPECT_EQ(journal.disconnects, 1);
  EXPECT_EQ(journal.destroyed, 1);
  EXPECT_EQ(Count("gain: not found"), 0);  // the null answer of the pre-parse is no fault
}

TEST_F(ActionsTest, RequestedActionConnectsAtLinkTimeAndRunsWhileEnabled) {
  // The companion "bump.enabled" is requested by its own id next to the action, since this parse
  // adds no requests and the test uses all three objects.
  for (const char* id : {"bump", "bump.enabled", "gain"}) model.GetExposure().Request(id);
  ASSERT_TRUE(
      ParseUnrequested("<ACTION type='Bump' id='bump' target='gain' name='Bump it' comment='adds one'/>"
                       "<ACTION type='Bump' id='unused' target='gain'/><PARAM id='gain' max='10'/>"));
  // Both elements produce an action, and the one whose id was not requested is dropped afterwards,
  // so two are created and one is destroyed.
  EXPECT_EQ(journal.created, 2);
  EXPECT_EQ(journal.destroyed, 1);  // nothing asked for "unused"
  EXPECT_FALSE(Has("unused"));
  IConstAction* action = Action("bump");
  ASSERT_NE(action, nullptr);
  EXPECT_STREQ(action->GetInfo().GetName(), "Bump it");
  EXPECT_STREQ(action->GetInfo().GetDescription(), "adds one");
  action->Execute();
  EXPECT_EQ(journal.runs, 1);
  EXPECT_DOUBLE_EQ(P("gain").GetValue(), 1);

  // The switch works in front of the custom action: with 0 the call does not reach
  // BumpAction::Execute, so runs stays at 1.
  P("bump.enabled").SetValue(0);
  action->Execute();
  EXPECT_EQ(journal.runs, 1);
  P("bump.enabled").SetValue(1);
  // Disconnecting goes through the wrapper interface. The next Execute still reaches the action,
  // taking runs to 2, but its parameter pointer is null by then and "gain" stays at 1.
  dynamic_cast<IConstActionWrapper*>(action)->Disconnect();
  EXPECT_EQ(journal.disconnects, 1);
  action->Execute();
  EXPECT_EQ(journal.runs, 2);
  EXPECT_DOUBLE_EQ(P("gain").GetValue(), 1);
}

TEST_F(ActionsTest, ConnectedActionWorksOnTheModelAndReportsThroughTheFactoryLog) {
  ASSERT_TRUE(Parse("<ACTION type='Bump' id='bump' target='gain'/><PARAM id='gain' max='10'/>"));
  Action("bump")->Execute();
  EXPECT_DOUBLE_EQ(P("gain").GetValue(), 1);

  log.Clear();
  // A failed Connect makes the whole parse return false, yet the action object and the elements
  // after it stay in the model.
  EXPECT_FALSE(Parse("<ACTION type='Bump' id='lost' target='ghost'/><PARAM id='kept' max='1'/>"));
  EXPECT_EQ(Count("ghost: not found"), 1);
  EXPECT_TRUE(Has("lost"));
  EXPECT_TRUE(Has("kept"));
}

TEST_F(ActionsTest, ActionWithoutIdOrTypeIsRefused) {
  EXPECT_TRUE(Parse("<ACTION type='Bump' target='gain'/>"));  // the entry's failure is not the element's
  EXPECT_EQ(Count("Cannot create action of type Bump: id field is empty."), 1);
  EXPECT_EQ(journal.connects, 0);  // no link command was queued
  EXPECT_EQ(journal.destroyed, 1);

  struct Case {
    const char* body;
    const char* message;
  } cases[] = {
      {"<ACTION id='a'/>", ": unkown action type"},
      {"<ACTION type='bump' id='a'/>", "bump: unkown action type"},
  };
  // Without a type attribute the message starts at the colon, as the type printed before it is
  // empty. Each body goes through both ways of parsing, with the log cleared between them so that
  // every count covers a single parse.
  for (const Case& c : cases) {
    log.Clear();
    EXPECT_FALSE(Parse(c.body, true)) << c.body;
    EXPECT_EQ(Count(c.message), 1) << c.body;  // the pre-parse fails first; no parse pass follows
    log.Clear();
    EXPECT_FALSE(Parse(c.body, false)) << c.body;
    EXPECT_EQ(Count(c.message), 1) << c.body;
  }
  EXPECT_FALSE(Has("a"));
}

TEST_F(ActionsTest, FunctionActionIsCheckedOnlyWhenRequested) {
  // Nothing asked for the id: nothing is checked or created, whatever the function.
  EXPECT_TRUE(ParseUnrequested("<FUNCTION_INVOKE_ACTION id='b' function='Launch' arg_url='u'/>"));
  // 'Launch' is not a known function, so an empty error list shows that the element was skipped
  // before its attributes were looked at.
  EXPECT_TRUE(Messages(Core::kMessageError).empty());
  EXPECT_FALSE(Has("b"));

  // The pre-parse asks for a string id, never for a quoted literal nor for the action's own id.
  ASSERT_TRUE(factory->PreParseModel(Write("<FUNCTION_INVOKE_ACTION id='c' function='OpenUrl' arg_url='link'/>"
                                           "<FUNCTION_INVOKE_ACTION id='d' function='OpenUrl' "
                                           "arg_url=\"'https://x.org'\"/>")
                                         .c_str()));
  // An unquoted arg_url names a string object, so "link" has to be requested for the later lookup.
  // The quoted one is the address itself and needs no object.
  EXPECT_TRUE(model.GetExposure().IsRequested("link"));
  EXPECT_FALSE(model.GetExposure().IsRequested("c"));
  EXPECT_FALSE(model.GetExposure().IsRequested("'https://x.org'"));
}

TEST_F(ActionsTest, FunctionActionAttributeErrors) {
  struct Case {
    const char* attributes;
    const char* message;
  } cases[] = {
      {"function='OpenUrl' arg_url='u'", "Cannot create action, id field is empty."},
      {"id='a' arg_url='u'", "Cannot create action, 'function' field is empty."},
      {"id='a' function='' arg_url='u'", "Cannot create action, 'function' field is empty."},
      {"id='a' function='openurl' arg_url='u'", "openurl: unkown function"},
      {"id='a' function='OpenUrl'", "Cannot create action, 'arg_url' field is empty."},
  };
  // The rows follow the order of the checks: id, then function, then arg_url. An empty function
  // counts as missing, and 'openurl' fails because case matters. Clearing the model first keeps
  // Has("a") from seeing an object of an earlier row.
  for (const Case& c : cases) {
    model.Clear();
    log.Clear();
    EXPECT_FALSE(Parse(std::string("<FUNCTION_INVOKE_ACTION ") + c.attributes + "/>")) << c.attributes;
    EXPECT_EQ(Count(c.message), 1) << c.attributes;
    EXPECT_FALSE(Has("a")) << c.attributes;
  }
}

// The real opener, with a recording stand-in for "xdg-open" first on PATH.
class OpenerTest : public ActionsTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(mkdir((folder + "/bin").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((folder + "/data").c_str(), 0700), 0);
    const std::string stub = Track(folder + "/bin/xdg-open");
    // For each call the stub appends the number of arguments and then each argument, all ended by
    // a zero byte. One address passed whole therefore gives two items, "1" and the address, while
    // an address split at its space would give a larger count.
    std::ofstream(stub) << "#!/bin/sh\nprintf '%s\\0' \"$#\" \"$@\" >> \"" << Log() << "\"\n";
    ASSERT_EQ(chmod(stub.c_str(), 0700), 0);
    const char* path = std::getenv("PATH");
    // The new folder goes in front of the existing PATH, so a search for "xdg-open" meets the stub
    // before an installed one.
    setenv("PATH", (folder + "/bin:" + (path != nullptr ? path : "/usr/bin:/bin")).c_str(), 1);
    System::SystemUtils::SetDataFolder((folder + "/data").c_str());
    Track(Log());
    Track(folder + "/outside.pdf");
    // The file really exists, so a refusal to open it cannot come from a missing file.
    std::ofstream(folder + "/outside.pdf") << "x";
  }
  void TearDown() override {
    // The data folder is set through a static call and would otherwise carry over into later
    // tests.
    System::SystemUtils::SetDataFolder(nullptr);
    // rmdir removes only empty folders, so the stub has to go before its folder.
    std::remove((folder + "/bin/xdg-open").c_str());
    rmdir((folder + "/bin").c_str());
    rmdir((folder + "/data").c_str());
  }
  std::string Log() const { return folder + "/opener.log"; }
  std::vector<std::string> Received() const {
    // Splitting at zero bytes keeps spaces and line breaks inside an argument. While the log file
    // does not exist yet the result is an empty list, which the waiting loop treats as not ready.
    std::ifstream in(Log(), std::ios::binary);
    std::vector<std::string> args;
    std::string item;
    while (std::getline(in, item, '\0')) args.push_back(item);
    return args;
  }
  // The opener runs on its own: what it received once it has written count items, or after a deadlock guard.
  std::vector<std::string> ReceivedOnce(std::size_t count) const {
    // A steady clock keeps the ten second limit independent of changes to the system time. When it
    // runs out, whatever has arrived is returned and the caller's size check fails instead of the
    // test hanging.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Received().size() < count && std::chrono::steady_clock::now() < limit)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return Received();
  }
};

TEST_F(OpenerTest, OpensOnlyAllowedAddressesFromLiteralsAndStrings) {
  ASSERT_TRUE(
      Parse("<FUNCTION_INVOKE_ACTION id='site' function='OpenUrl' arg_url=\"'https://example.com/a b;$(x)'\"/>"
            "<FUNCTION_INVOKE_ACTION id='stored' function='OpenUrl' arg_url='address'/>"
            "<STRING id='address' default='https://example.org/help' persistent='true'/>"));
  Action("site")->Execute();
  Action("stored")->Execute();
  // Two openers at once: in either order.
  std::vector<std::string> received = ReceivedOnce(4);
  ASSERT_EQ(received.size(), 4u);
  // Items 0 and 2 are the argument counts, both "1", so only the addresses at 1 and 3 need
  // sorting. "example.com" sorts before "example.org".
  if (received[1] > received[3]) std::swap(received[1], received[3]);
  EXPECT_EQ(received, (std::vector<std::string>{"1", "https://example.com/a b;$(x)", "1", "https://example.org/help"}));

  // What a skin or a restored state may put into the string opens nothing.
  auto* address = Find<AppEngine::SkinObject::String>("address");
  ASSERT_NE(address, nullptr);
  // The same connected action is run with each text in turn. The last path begins with the data
  // folder but leaves it again through "..", so a plain comparison of the beginning would not be
  // enough to refuse it.
  for (const std::string& text : {std::string("file:///etc/passwd"), std::string("javascript:alert(1)"),
                                  folder + "/outside.pdf", folder + "/data/../outside.pdf"}) {
    address->SetValue(text.c_str());
    Action("stored")->Execute();
  }
  EXPECT_EQ(Received().size(), 4u);

  // Disconnected with the model: the action no longer opens anything.
  model.Disconnect();
  Action("site")->Execute();
  EXPECT_EQ(Received().size(), 4u);
}

// A literal needs an opening and a closing quote. One apostrophe cannot be both, so it is looked
// up as an id and reported as unknown. The parse fails, but the action still exists and can be
// executed without effect.
TEST_F(ActionsTest, SingleApostropheIsAnIdAndAnUnknownIdLeavesTheActionIdle) {
  EXPECT_FALSE(Parse("<FUNCTION_INVOKE_ACTION id='a' function='OpenUrl' arg_url=\"'\"/>"));
  EXPECT_EQ(Count("': Unknown identifier (object does not exist)."), 1);
  ASSERT_NE(Action("a"), nullptr);
  Action("a")->Execute();  // unbound: nothing to open
}

TEST_F(ActionsTest, IdListsTakeTheirOwnAttributes) {
  const std::string body =
      "<PARAM id='a'/><PARAM id='b'/><PARAM id='c'/><PARAM id='d'/>"
      "<PERSISTENT_OBJECTS param_ids='a' object_ids='b'/><PERSISTENT_PARAMS param_ids='' object_ids='c'/>"
      "<EXPOSED_OBJECTS param_ids='d'/><EXPOSED_OBJECTS object_ids='b'/>";
  ASSERT_TRUE(Parse(body, true));
  // The pre-parse asked for every listed id, so all four exist.
  for (const char* id : {"a", "b", "c", "d"}) EXPECT_TRUE(Has(id)) << id;
  // The persistent lists read param_ids: "a" is taken and "b", given in object_ids of the same
  // element, is not. An empty param_ids does not fall back to object_ids, so "c" stays out. The
  // exposed list works the other way round, taking "b" from object_ids and ignoring "d".
  EXPECT_NE(model.GetPersistentObjects().Find("a"), nullptr);
  EXPECT_EQ(model.GetPersistentObjects().Find("b"), nullptr);
  EXPECT_EQ(model.GetPersistentObjects().Find("c"), nullptr);
  EXPECT_EQ(model.GetExposedObjects().Find("d"), nullptr);
  EXPECT_NE(model.GetExposedObjects().Find("b"), nullptr);
}

TEST_F(ActionsTest, ScriptsNeverRun) {
  const std::string marker = Track(folder + "/ran");
  const std::string script = Track(folder + "/script.sh");
  std::ofstream(script) << "#!/bin/sh\ntouch '" << marker << "'\n";
  // The script is made executable so that a missing marker means it was not started, rather than
  // that it could not be.
  chmod(script.c_str(), 0700);
  ASSERT_TRUE(Parse("<SCRIPT src='" + script + "'/><PARAM id='p' max='5' on_value_changed_script=\"touch '" + marker +
                    "'\"/>"));
  // Changes the value within its range, which is the event the on_value_changed_script attribute
  // names. Either script would create the same marker file, so one check at the end covers both.
  P("p").SetValue(3);
  EXPECT_EQ(Count("SCRIPT: current engine does not supports scripts."), 1);
  EXPECT_NE(access(marker.c_str(), F_OK), 0);
}

}  // namespace
}  // namespace OrvelTest
