// The two passes, requests, the MODEL element and its phases, companions, id lists and custom action types.
#include <string>
#include <vector>

#include "SkinEngine/model/CDynamicObject.h"
#include "SkinEngine/model/CSkinModelExposure.h"
#include "core/attributes/CNamedAttributes.h"
#include "core/loop/IRefreshTime.h"
#include "datamodel/controls/IReverse.h"
#include "tests/modelfactory/ModelFactoryFixture.h"

namespace OrvelTest {
namespace {

using namespace Orvel;
using AppEngine::SkinObject::ConstParam;
using AppEngine::SkinObject::Param;
using Containers::CNamedAttributes;

// Drives the model factory through its whole cycle: a pre-pass that collects which ids are
// requested, a parse that creates those objects, and a model end that runs queued commands in
// phases, enables the model and cleans up. Some tests parse small files through the fixture,
// others call the factory's methods directly with attributes built by Attrs. Small helper types
// record calls, values and destructions, so that order and ownership can be checked. Several tests
// clear the model before their local objects go out of scope, because objects in it still refer to
// them.
CNamedAttributes Attrs(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  CNamedAttributes attributes;
  for (const auto& [name, value] : pairs) attributes.SetValue(name, value);
  return attributes;
}

TEST_F(ModelFactoryTest, WildcardCreatesEverythingWhilePrePassCreatesOnlyWhatIsReferenced) {
  const std::string body =
      "<PARAM id='lonely' max='1'/><PARAM id='kept' persistent='true' max='1'/>"
      "<FORMULA_PARAM id='sum' formula='input*2'/><PARAM id='input' max='10' default='3'/>";
  // Without the pre-pass all ids count as requested, so even the parameter nobody refers to is
  // created.
  ASSERT_TRUE(Parse(body, false));
  for (const char* id : {"lonely", "kept", "sum", "input"}) EXPECT_TRUE(Has(id)) << id;
  EXPECT_DOUBLE_EQ(Find<ConstParam>("sum")->GetValue(), 6);

  // A second model is needed because the first already holds these ids. Its factory shares the
  // parser and the log of the fixture.
  AppEngine::CSkinModel second(nullptr, nullptr, &log);
  AppEngine::CSkinModelFactory other(&log, &parser, &second, nullptr, nullptr);
  ASSERT_TRUE(other.ParseModel(Write(body).c_str(), true));
  // The formula's own id is asked for by nobody; the name it refers to is.
  EXPECT_EQ(second.GetObjects().Find("lonely"), nullptr);
  EXPECT_EQ(second.GetObjects().Find("sum"), nullptr);
  // Being persistent is reason enough to create it; the input below is there because the formula
  // names it, even though the formula's own object is left out.
  EXPECT_NE(second.GetObjects().Find("kept"), nullptr);
  EXPECT_NE(second.GetObjects().Find("input"), nullptr);
  EXPECT_NE(second.GetPersistentObjects().Find("kept"), nullptr);
}

TEST_F(ModelFactoryTest, PreParseThenParseRequestsTheWildcardAndDoesNotPreParseAgain) {
  const std::string path = Write("<PARAM id='lonely'/>");
  ASSERT_TRUE(factory->PreParseModel(path.c_str()));
  // The pre-pass is asked for again but is already done, so the log shows it once. After a
  // separate pre-pass the parse creates all objects; with ParseModel alone, "lonely" would be left
  // out as in the test above.
  ASSERT_TRUE(factory->ParseModel(path.c_str(), true));
  EXPECT_EQ(Count("Pre-Parsing the model..."), 1);
  EXPECT_EQ(Count("Parsing the model..."), 1);
  EXPECT_TRUE(Has("lonely"));
  EXPECT_FALSE(factory->IsPreParsed());  // the MODEL end cleaned up
}

TEST_F(ModelFactoryTest, FailedPrePassReportsOnceAndSkipsTheParse) {
  // The last two end inside recorded content: the recording and its attributes go with the failed parse.
  const char* bodies[] = {"<MODEL><PARAM id='a'></MODEL>", "<MODEL><FORMULA_PARAM id='f' formula='1 +'/></MODEL>",
                          "<SKIN><PARAM id='a' persistent='true'/></SKIN>",
                          "<MODEL><COLLECTION id='c' count='2'><PARAM id='$item_id$.g'/>",
                          "<MODEL><FOREACH id='f' collection_id='c'><PARAM id='x'/></MODEL>"};
  for (const char* body : bodies) {
    log.Clear();
    EXPECT_FALSE(factory->ParseModel(Write(body, true).c_str(), true)) << body;
    // The closing message must appear once however the pass failed, and the parse pass must not
    // have begun.
    EXPECT_EQ(Count("Fatal error: model parsing failed"), 1) << body;
    EXPECT_EQ(Count("Parsing the model..."), 0) << body;
  }
  EXPECT_FALSE(Has("a"));
}

TEST_F(ModelFactoryTest, ModelStaysUsableAfterAFailedParse) {
  int destroyed = 0;
  int ran = 0;
  // Counts its own runs and destructions, to show what becomes of a queued command when the
  // model's end is not reached.
  struct Probe : Core::TIReturnCommand<bool> {
    Probe(int& d, int& r) : destroyed(d), ran(r) {}
    ~Probe() override { ++destroyed; }
    bool Execute() override { return ++ran > 0; }
    int& destroyed;
    int& ran;
  };
  // The factory owns the command from here on: it is not run by the failed parse, and it is freed
  // exactly once, with the factory.
  factory->AddLinkCommand(new Probe(destroyed, ran));
  // The text breaks off inside the second tag, when the first parameter is already complete; that
  // one stays in the model with its default of 2.
  EXPECT_FALSE(factory->ParseModel(Write("<MODEL><PARAM id='a' max='4' default='2'/><PARAM", true).c_str(), false));
  EXPECT_EQ(Count("Fatal error: model parsing failed"), 1);
  ASSERT_NE(Find<Param>("a"), nullptr);
  EXPECT_DOUBLE_EQ(Find<Param>("a")->GetValue(), 2);
  factory.reset();
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(ran, 0);

  // A new factory on the same model can build on what the failed parse left: a + 1 gives 3.
  AppEngine::CSkinModelFactory again(&log, &parser, &model, nullptr, nullptr);
  ASSERT_TRUE(again.ParseModel(Write("<FORMULA_PARAM id='b' formula='a+1'/>").c_str(), false));
  EXPECT_DOUBLE_EQ(Find<ConstParam>("b")->GetValue(), 3);
  // The model is disabled while it is being built, so this shows that the second file reached its
  // end.
  EXPECT_TRUE(model.IsEnabled());
}

TEST_F(ModelFactoryTest, RegisteringAgainPutsBackWhatWasReplacedOrRemovedSince) {
  struct Refuse : AppEngine::CSkinParser::StartCommand {
    explicit Refuse(int& r) : ran(r) {}
    // The incremented count is above zero, so this is false on each call: a handler left in place
    // would both fail the parse and show in the count.
    bool Execute(const Containers::IConstNamedAttributes&) override { return ++ran < 0; }
    int& ran;
  };
  int ran = 0;
  // The constructor registered once; a second registration with nothing changed must leave the tables working.
  factory->RegisterParseHandlers();
  // Three kinds of change to the parser's tables: one handler replaced, one start handler removed
  // and one end handler removed. Registering again must undo them all.
  parser.AddStartElementHandler("PARAM", new Refuse(ran));
  parser.RemoveStartElementHandler("STRING");
  parser.RemoveEndElementHandler("MODEL");
  factory->RegisterParseHandlers();
  parser.SetRootElementName("MODEL");
  // The file is parsed directly, without ParseModel to make requests, so the wildcard has to be
  // requested by hand for any object to appear.
  model.GetExposure().Request("*");
  EXPECT_TRUE(parser.ParseFile(Write("<PARAM id='p'/><STRING id='s'/>").c_str()));
  EXPECT_EQ(ran, 0);
  EXPECT_TRUE(Has("p"));
  EXPECT_TRUE(Has("s"));
  EXPECT_TRUE(model.IsEnabled()) << "the model's end ran";
}

// Records where a command ran.
struct Step : Core::TIReturnCommand<bool> {
  Step(std::vector<std::string>& j, std::string n, bool r) : journal(j), name(std::move(n)), result(r) {}
  // Notes the run before answering, so a step that reports failure still appears in the journal.
  bool Execute() override {
    journal.push_back(name);
    return result;
  }
  // Held by reference: the journal must outlive the commands queued with it.
  std::vector<std::string>& journal;
  std::string name;
  bool result;
};
// Collection count commands return nothing, so unlike Step they have no way to report a failure.
struct CountStep : Core::ICommand {
  CountStep(std::vector<std::string>& j, std::string n) : journal(j), name(std::move(n)) {}
  void Execute() override { journal.push_back(name); }
  std::vector<std::string>& journal;
  std::string name;
};

TEST_F(ModelFactoryTest, ModelEndRunsThePhasesInOrderAndCountsEveryFailure) {
  std::vector<std::string> journal;
  // Queued out of phase order on purpose. The phases decide what runs first, and within one phase
  // the order of adding holds, so the journal reads pre, count, link1, link2.
  factory->AddLinkCommand(new Step(journal, "link1", false));
  factory->AddCollectionCountCommand(new CountStep(journal, "count"));
  factory->AddPreLinkCommand(new Step(journal, "pre", true));
  factory->AddLinkCommand(new Step(journal, "link2", true));
  const CNamedAttributes none;
  ASSERT_TRUE(factory->StartModelElement(none));
  // Disabled between start and end, so that objects not yet linked are not in use.
  EXPECT_FALSE(model.IsEnabled());
  // The failure of link1 makes the whole end fail, but it stops neither link2 nor the remaining
  // phases.
  EXPECT_FALSE(factory->EndModelElement());
  EXPECT_EQ(journal, (std::vector<std::string>{"pre", "count", "link1", "link2"}));
  // The complete list of information messages in order: one more or one less from any phase breaks
  // this check.
  EXPECT_EQ(Messages(Core::kMessageInfo),
            (std::vector<std::string>{"Pre-Linking objects (managing dynamic collections)...",
                                      "Setting up collections count...", "Linking objects...",
                                      "Storing objects information...", "Cleaning..."}));
  EXPECT_TRUE(model.IsEnabled());
  // The commands are used up by the end and would not run a second time.
  EXPECT_EQ(factory->GetLinkCommandCount(), 0);
}

TEST_F(ModelFactoryTest, UnknownIdsAtLinkTimeAreReportedAndFailTheModelEnd) {
  EXPECT_FALSE(
      Parse("<FORMULA_PARAM id='f' formula='ghost+1'/><CURVE_VALUE_PARAM id='v' curve_id='c' x_param_id='f'/>"
            "<PARAM id='c'/>",
            false));
  // The name is unknown altogether, whereas the next message is about an object that exists but is
  // a parameter where a curve is needed. Both are reported, so the first failure doesn't hide the
  // second.
  EXPECT_EQ(Count("ghost: Unknown identifier (object does not exist)."), 1);
  EXPECT_EQ(Count("c: Unknown read only curve identifier (wrong object type)."), 1);
  // Cleaning and enabling happen even when linking failed.
  EXPECT_EQ(Count("Cleaning..."), 1);
  EXPECT_TRUE(model.IsEnabled());
}

TEST_F(ModelFactoryTest, PersistentAndExposedIdsAccumulateAndEmptyPiecesOnlyWarn) {
  factory->DeclarePersistentAndExposed("a", Attrs({{"persistent", "true"}}));
  factory->DeclarePersistentAndExposed("b", Attrs({{"persistent", "true"}, {"exposed", "true"}}));
  // Only the exact text "true" declares anything; "TRUE" and "yes" add to neither list.
  factory->DeclarePersistentAndExposed("x", Attrs({{"persistent", "TRUE"}, {"exposed", "yes"}}));
  // For persistent ids param_ids wins over object_ids as soon as it is present. The next call
  // shows that this holds even when it is empty, and then nothing is added.
  factory->AddPersistentIds(Attrs({{"param_ids", "c;d"}, {"object_ids", "ignored"}}));
  factory->AddPersistentIds(Attrs({{"param_ids", ""}, {"object_ids", "ignored"}}));
  // Exposed ids are not read from param_ids, so the list below holds only b.
  factory->AddExposedIds(Attrs({{"param_ids", "ignored"}}));
  EXPECT_STREQ(factory->GetPersistentIds(), "a;b;c;d");
  EXPECT_STREQ(factory->GetExposedIds(), "b");
  // Empties both lists, so the ids collected by hand don't mix with those of the file parsed next.
  factory->Clean();

  ASSERT_TRUE(
      Parse("<PARAM id='a'/><PARAM id='b'/><PERSISTENT_OBJECTS object_ids='a;;b'/>"
            "<EXPOSED_OBJECTS object_ids='a;nothing'/>",
            false));
  EXPECT_NE(model.GetPersistentObjects().Find("a"), nullptr);
  EXPECT_NE(model.GetPersistentObjects().Find("b"), nullptr);
  // The empty piece between the two semicolons is tried as an id and warns with nothing before the
  // colon. An unknown exposed id warns as well, and neither makes the parse fail.
  EXPECT_EQ(Messages(Core::kMessageWarning),
            (std::vector<std::string>{": cannot make object persistent (already persistent or unknown object).",
                                      "nothing: cannot expose object (already exposed or unknown object)."}));
  EXPECT_EQ(Messages(Core::kMessageError).size(), 0u);
}

TEST_F(ModelFactoryTest, IdListsStayBounded) {
  // 1 << 20 is 1048576 characters, so the twenty additions below ask for about 20 million.
  const std::string many(1 << 20, 'a');
  for (int i = 0; i < 20; ++i) factory->AddPersistentId(many.c_str());
  factory->AddExposedId("late");
  // One limit covers both lists together, which is why their sizes are summed.
  EXPECT_LE(std::string(factory->GetPersistentIds()).size() + std::string(factory->GetExposedIds()).size(),
            static_cast<std::size_t>(AppEngine::CSkinModelFactory::kMaxIdListLength));
  // The refusal is reported once, not for each id turned away.
  EXPECT_EQ(Messages(Core::kMessageError).size(), 1u);
  factory->Clean();
  // Cleaning gives the room back, and a new id is accepted.
  factory->AddExposedId("fresh");
  EXPECT_STREQ(factory->GetExposedIds(), "fresh");
}

// A timed object as the plug-in publishes it before its model file is read.
struct Timed : Core::IRefreshTime {
  explicit Timed(int t) : time(t) {}
  void SetRefreshTime(int ms) override { time = ms; }
  int GetRefreshTime() const override { return time; }
  int time;
};

TEST_F(ModelFactoryTest, ModelStartSetsRefreshTimesNameAndAlive) {
  Timed input(50);
  Timed output(50);
  // The model's entries point at the two local objects, so a refresh time set through the model
  // can be read straight from their fields.
  for (auto [id, object] : {std::pair{"dsp.input0", &input}, std::pair{"dsp.output0", &output}}) {
    auto* entry = new Runtime::CDynamicObject(1);
    entry->AddInterface<Core::IRefreshTime>(object, AppEngine::InterfaceId::kRefreshTime);
    ASSERT_TRUE(model.GetObjects().Add(id, entry, 1));
  }
  model.GetExposure().Request("alive");
  ASSERT_TRUE(factory->StartModelElement(Attrs({{"id", "main"}})));
  // Without a refresh attribute the time set beforehand is left alone.
  EXPECT_EQ(input.time, 50);
  EXPECT_STREQ(model.GetName(), "main");
  ASSERT_NE(Find<ConstParam>("alive"), nullptr);
  // Stays 0 from the start of the model until its end, where it becomes 1.
  EXPECT_DOUBLE_EQ(Find<ConstParam>("alive")->GetValue(), 0);
  EXPECT_NE(model.GetObjects().Find("alive.default"), nullptr);

  // The general time goes to both objects, and the attribute carrying an object's id overrides it
  // for that one: 20 for the input, 100 for the output.
  factory->StartModelElement(Attrs({{"refresh_time_ms", "100"}, {"dsp.input0_refresh_time", "20"}}));
  EXPECT_EQ(input.time, 20);
  EXPECT_EQ(output.time, 100);
  factory->EndModelElement();
  EXPECT_DOUBLE_EQ(Find<ConstParam>("alive")->GetValue(), 1);
}

// One object with all three interfaces that the shared attributes act on. Its starting values
// differ from those the test expects afterwards, so a setter that was not called would be noticed.
struct Switch : Core::IEnable, DataModel::IReverse, Core::IRefreshTime {
  bool IsEnabled() const override { return enabled; }
  Core::IEventProvider* GetEnableChangedEvent() override { return &changed; }
  void SetEnabled(bool e) override { enabled = e; }
  void SetReverse(bool r) override { reverse = r; }
  bool IsReverse() const override { return reverse; }
  Core::IEventProvider& GetReverseChangedEvent() const override { return changed; }
  void SetRefreshTime(int ms) override { time = ms; }
  int GetRefreshTime() const override { return time; }
  bool enabled = false;
  bool reverse = true;
  int time = 30;
  // Mutable because a const getter has to return it as a changeable reference.
  mutable Core::CEventProvider changed;
};

TEST_F(ModelFactoryTest, SharedAttributesApplyAndPublishRequestedCompanions) {
  struct Case {
    const char* enabled;
    bool expectEnabled;
  };
  // Only the text "false" disables; "0", "no" and a missing attribute all enable. The object
  // starts disabled, so a true result means it was really written.
  for (const Case& c : {Case{"false", false}, Case{"0", true}, Case{"no", true}, Case{nullptr, true}}) {
    Switch object;
    CNamedAttributes attributes;
    if (c.enabled != nullptr) attributes.SetValue("enabled", c.enabled);
    EXPECT_TRUE(factory->SetupEnableParam(object, attributes, nullptr));
    EXPECT_EQ(object.enabled, c.expectEnabled) << (c.enabled != nullptr ? c.enabled : "(none)");
  }

  Switch object;
  // The wildcard requests all companions of this one id. The loop above gave no id and so
  // published none.
  model.GetExposure().Request("lnk.*");
  const CNamedAttributes attributes =
      Attrs({{"id", "lnk"}, {"x_enabled", "false"}, {"reverse", "yes"}, {"refresh_time_ms", "5"}});
  EXPECT_TRUE(factory->SetupEnableParam(object, attributes, "x_"));
  EXPECT_TRUE(factory->SetupReverseParam(object, attributes, nullptr));
  EXPECT_TRUE(factory->SetupRefreshTime(object, attributes, nullptr));
  EXPECT_FALSE(object.enabled);
  // "yes" is not "true", so the flag that began as true is switched off.
  EXPECT_FALSE(object.reverse);
  EXPECT_EQ(object.time, 5);

  // The companion's name is the id, a dot and the attribute's name including its prefix.
  Param* enabled = Find<Param>("lnk.x_enabled");
  ASSERT_NE(enabled, nullptr);
  EXPECT_DOUBLE_EQ(enabled->GetValue(), 0);
  char* text = nullptr;
  enabled->GetInfo().GetValueToText()->ToText(text, enabled->GetValue());
  EXPECT_STREQ(text, "disabled");
  delete[] text;
  enabled->SetValue(1);
  // The companion writes through to the object and doesn't just keep a value of its own.
  EXPECT_TRUE(object.enabled);

  Param* time = Find<Param>("lnk.refresh_time_ms");
  ASSERT_NE(time, nullptr);
  // The default is the 30 the object had before the attribute set it to 5.
  EXPECT_DOUBLE_EQ(time->GetInfo().GetDefault(), 30);
  EXPECT_DOUBLE_EQ(time->GetInfo().GetMax(), 1000000);
  EXPECT_STREQ(time->GetInfo().GetUnit(), "ms");
  EXPECT_NE(Find<Param>("lnk.reverse"), nullptr);
  // The same companion twice: the model refuses the name.
  EXPECT_FALSE(factory->SetupReverseParam(object, attributes, nullptr));
  // The companions act on the local object, so they must go before it does.
  model.Clear();
}

struct Factory : AppEngine::ICustomActionFactory {
  explicit Factory(int& d) : destroyed(d) {}
  ~Factory() override { ++destroyed; }
  Core::IMessageLog* SetMessageLog(Core::IMessageLog* l) override {
    // Swapping stores the new log and leaves the former one in the argument to be returned.
    std::swap(l, log);
    return l;
  }
  AppEngine::ICustomAction* Create(const Containers::IConstNamedAttributes&) const override { return nullptr; }
  int& destroyed;
  Core::IMessageLog* log = nullptr;
};

TEST_F(ModelFactoryTest, SecondFactoryOfATypeIsRefusedAndFreed) {
  int destroyed = 0;
  auto* first = new Factory(destroyed);
  Factory borrowed(destroyed);
  // The last argument decides ownership: with 1 the registry frees the object, with 0 it stays the
  // caller's.
  EXPECT_TRUE(factory->AddCustomActionFactory("OpenUrl", first, 1));
  EXPECT_EQ(first->log, &log);
  EXPECT_FALSE(factory->AddCustomActionFactory("OpenUrl", new Factory(destroyed), 1));
  // The refused newcomer was handed over and is freed at once. The borrowed one refused next is
  // left alone, so the count stays at 1.
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(factory->AddCustomActionFactory("OpenUrl", &borrowed, 0));
  EXPECT_EQ(destroyed, 1);
  // Type names are compared with their case, so this is a different type and is accepted.
  EXPECT_TRUE(factory->AddCustomActionFactory("openurl", &borrowed, 0));
  EXPECT_EQ(factory->FindCustomActionFactory("OpenUrl")->GetFactory(), first);
  EXPECT_EQ(factory->FindCustomActionFactory("OpenUrl")->GetModelFactory(), factory.get());
  EXPECT_EQ(factory->FindCustomActionFactory("Open"), nullptr);
  factory.reset();
  // The refused factory and the first one. The borrowed object is registered as well but must not
  // be destroyed with the registry.
  EXPECT_EQ(destroyed, 2);
}

TEST_F(ModelFactoryTest, PredefinedVariablesReachTheFile) {
  // Has to be set before the parse, in which $PLUGIN_NAME$ inside an attribute is replaced by this
  // value.
  factory->GetPredefinedVariables().SetValue("PLUGIN_NAME", "Tovra");
  ASSERT_TRUE(Parse("<STRING id='s' default='$PLUGIN_NAME$ EQ'/>", false));
  EXPECT_STREQ(Find<AppEngine::SkinObject::String>("s")->GetValue(), "Tovra EQ");
}

TEST_F(ModelFactoryTest, SecondModelReceivesTheItemObjectsAndAnswersLookups) {
  AppEngine::CSkinModel parent(nullptr, nullptr, &log);
  ASSERT_TRUE(parent.AddParam("shared", new DataModel::Objects::CCaptureParam(), 1, 1));
  factory->SetSecondModel(&parent);
  // The request goes to the second model alone, yet it is enough to have the item created.
  parent.GetExposure().Request("*");
  ASSERT_TRUE(ParseUnrequested("<FORMULA_PARAM id='item' formula='shared+1'/>"));
  EXPECT_NE(parent.GetObjects().Find("item"), nullptr);
  // The item is found in the first model too, and its formula reaches "shared", which only the
  // parent holds: 0 + 1 = 1.
  EXPECT_DOUBLE_EQ(Find<ConstParam>("item")->GetValue(), 1);
  model.Clear();  // the item goes before the parent it follows
}

// An owner that runs element scripts and wants to hear when the model is complete.
struct Listener : AppEngine::ISkinModelFactoryListener {
  struct Script : Core::ICommand {
    explicit Script(int& r) : runs(r) {}
    void Execute() override { ++runs; }
    int& runs;
  };
  Core::ICommand* CreateScriptCommand(const char* id, const char* script) override {
    // Id and script are joined, so one comparison shows that the script arrived with the right
    // element.
    scripts.push_back(std::string(id) + ":" + script);
    return new Script(runs);
  }
  void OnModelReady(AppEngine::ISkinModel& model) override { ready = &model; }
  std::vector<std::string> scripts;
  int runs = 0;
  AppEngine::ISkinModel* ready = nullptr;
};

TEST_F(ModelFactoryTest, ListenerGetsScriptsAndTheReadyModel) {
  Listener listener;
  // The fixture's own factory was made without a listener, so the test needs another one on the
  // same model.
  AppEngine::CSkinModelFactory withListener(&log, &parser, &model, nullptr, &listener);
  ASSERT_TRUE(withListener.ParseModel(Write("<PARAM id='a' max='5' on_value_changed_script='go()'/>").c_str(), false));
  EXPECT_EQ(listener.scripts, (std::vector<std::string>{"a:go()"}));
  EXPECT_EQ(listener.ready, &model);
  // The value moves from 0 to 3, and one change runs the script once.
  Find<Param>("a")->SetValue(3);
  EXPECT_EQ(listener.runs, 1);
  // The script commands count into the local listener, so they are destroyed while it still
  // exists; the check below shows that clearing doesn't run them.
  model.Clear();
  EXPECT_EQ(listener.runs, 1);
}

}  // namespace
}  // namespace OrvelTest
