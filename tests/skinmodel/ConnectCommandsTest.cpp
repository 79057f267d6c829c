// Every deferred connection a model file can ask for: what it reports for an unknown id and for an object of the
// wrong kind, and that it finds objects declared after the element; the change script of a parameter.
#include <memory>
#include <string>
#include <vector>

#include "SkinEngine/model/factory/ISkinModelFactoryListener.h"
#include "tests/modellinks/LinksFixture.h"

namespace OrvelTest {
namespace {

using namespace Orvel;

// One object of each kind; "fp" is a read-only parameter.
constexpr const char* kObjects =
    "<PARAM id='p' max='10' default='3'/><PARAM id='q' max='10'/><FORMULA_PARAM id='fp' formula='2'/>"
    "<CURVE id='c'/><CURVE id='d'/><FORMULA_SURFACE id='fs' formula='x+y'/><STRING id='s'/><STRING id='t'/>"
    "<PROPERTY id='pr'/><PROPERTY id='pq'/>";

// One end of a connection, with the ids that make its lookup succeed or fail and the kind named in
// the error message.
struct End {
  const char* right;  // an object of the kind the command asks for
  const char* wrong;  // an object of another kind
  const char* kind;   // the kind text of the lookup
};

struct Row {
  const char* element;  // "$0", "$1", "$2" stand for the ids, in queue order
  // The index of an end is the number of its "$" mark and also the place of its message among the
  // expected errors.
  std::vector<End> ends;
};

// Both table tests below run over these rows. "fp" is a right id where a read-only parameter is
// enough and a wrong one where the element has to write, so the two kinds of lookup are told
// apart.
const Row kRows[] = {
    {"<PARAM_LINK from='$0' to='$1'/>", {{"p", "c", "read only parameter"}, {"q", "fp", "parameter"}}},
    {"<PARAM_ANIMATED_LINK from='$0' to='$1'/>", {{"fp", "s", "read only parameter"}, {"q", "c", "parameter"}}},
    {"<PARAM_TO_STRING_LINK from='$0' to='$1'/>", {{"p", "s", "read only parameter"}, {"s", "p", "string"}}},
    {"<CURVE_LINK from='$0' to='$1'/>", {{"c", "p", "read only curve"}, {"d", "s", "curve"}}},
    {"<STRING_LINK from='$0' to='$1'/>", {{"s", "p", "read only string"}, {"t", "c", "string"}}},
    {"<PROPERTY_LINK from='$0' to='$1'/>", {{"pr", "p", "read only custom property"}, {"pq", "s", "custom property"}}},
    {"<PARAM_CONNECTION id1='$0' id2='$1'/>", {{"p", "c", "parameter"}, {"q", "fp", "parameter"}}},
    {"<CURVE_VALUE_PARAM id='v' curve_id='$0' x_param_id='$1'/>",
     {{"c", "p", "read only curve"}, {"p", "c", "read only parameter"}}},
    {"<SURFACE_VALUE_PARAM id='w' surface_id='$0' x_param_id='$1' y_param_id='$2'/>",
     {{"fs", "c", "read only surface"}, {"p", "s", "read only parameter"}, {"fp", "fs", "read only parameter"}}},
    {"<CURVE_FROM_PARAM_OVER_TIME id='h' param_id='$0'/>", {{"p", "c", "read only parameter"}}},
    {"<SURFACE_FROM_CURVE_OVER_TIME id='hs' curve_id='$0'/>", {{"c", "p", "read only curve"}}},
    {"<PARAM_ANIMATOR id='an' param_id='$0'/>", {{"q", "fp", "parameter"}}},
    {"<FUNCTION_INVOKE_ACTION id='act' function='OpenUrl' arg_url='$0'/>", {{"s", "p", "read only string"}}},
    {"<PARAM_MULTI_LINK from='$0;$1' to='$2'/>",
     {{"p", "c", "read only parameter"}, {"fp", "s", "read only parameter"}, {"q", "fp", "parameter"}}},
    {"<CURVE_MULTI_LINK from='$0' to='$1'/>", {{"c", "p", "read only curve"}, {"d", "fs", "curve"}}},
    {"<STRING_MULTI_LINK from='$0' to='$1;$2'/>",
     {{"s", "p", "read only string"}, {"t", "c", "string"}, {"s", "fp", "string"}}},
    // Formula names: parameters, then curves, then surfaces, whatever their order in the text.
    {"<FORMULA_PARAM id='f1' formula='$2(1, 2) + $1(0.5) + $0'/>",
     {{"p", "c", "read only parameter"}, {"c", "p", "read only curve"}, {"fs", "c", "read only surface"}}},
    {"<FORMULA_CURVE id='f2' formula='$1(x) * $0'/>",
     {{"fp", "fs", "read only parameter"}, {"d", "s", "read only curve"}}},
    {"<FORMULA_SURFACE id='f3' formula='$1(x, y) - $0'/>",
     {{"q", "pr", "read only parameter"}, {"fs", "d", "read only surface"}}},
};

// Selects which id Fill writes for every end of a row; all ends of an element are right, wrong or
// unknown together.
enum class Ids { kRight, kWrong, kUnknown };

// Turns a row into model text. The first row gives from='p' to='q' for kRight, from='c' to='fp'
// for kWrong, and from='unknown0' to='unknown1' for kUnknown.
std::string Fill(const Row& row, Ids ids) {
  std::string text = row.element;
  for (std::size_t i = 0; i < row.ends.size(); ++i) {
    const std::string mark = "$" + std::to_string(i);
    const End& end = row.ends[i];
    const std::string id = ids == Ids::kRight   ? end.right
                           : ids == Ids::kWrong ? end.wrong
                                                : "unknown" + std::to_string(i);
    // The replaced length of 2 fits a "$" and one digit, so a row can have at most ten ends. The
    // search restarts at the beginning each time and ends because no id contains a "$".
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark)) text.replace(at, 2, id);
  }
  return text;
}

// The element is placed before the objects, so none of its ids exists yet when it is read. The
// load can succeed only if the lookups wait until the objects are there.
TEST_F(LinksTest, EveryConnectionFindsObjectsDeclaredAfterIt) {
  for (const Row& row : kRows) {
    // Every row declares the same object ids, and the log is compared as a whole, so both must
    // start empty.
    model.Clear();
    log.Clear();
    const std::string element = Fill(row, Ids::kRight);
    EXPECT_TRUE(Parse(element + kObjects)) << element;
    EXPECT_EQ(Messages(Core::kMessageError), std::vector<std::string>()) << element;
  }
}

// Here the objects come first, so a failure is due to the id and not to the order of declaration.
TEST_F(LinksTest, EveryConnectionNamesTheKindItWantedAndTheLoadFails) {
  for (const Ids ids : {Ids::kWrong, Ids::kUnknown}) {
    for (const Row& row : kRows) {
      model.Clear();
      log.Clear();
      const std::string element = Fill(row, ids);
      EXPECT_FALSE(Parse(kObjects + element)) << element;
      // Each end adds one message, in queue order, so a failed end must not stop the lookup of the
      // next. The first row with wrong ids expects a message for "c", then one for "fp", then the
      // fatal line.
      std::vector<std::string> expected;
      for (std::size_t i = 0; i < row.ends.size(); ++i) {
        const End& end = row.ends[i];
        expected.push_back(ids == Ids::kWrong
                               ? std::string(end.wrong) + ": Unknown " + end.kind + " identifier (wrong object type)."
                               : "unknown" + std::to_string(i) + ": Unknown identifier (object does not exist).");
      }
      expected.emplace_back("Fatal error: model parsing failed");
      // Whole lists are compared, so an extra, missing or reordered message fails the row.
      EXPECT_EQ(Messages(Core::kMessageError), expected) << element;
    }
  }
}

// The load reports failure, yet the connections that could be made stay in place and carry values.
TEST_F(LinksTest, FailedConnectionsLeaveTheOthersWorking) {
  // One failure per list position: first, between two good ones, last.
  EXPECT_FALSE(Parse(std::string(kObjects) +
                     "<PARAM_LINK from='c' to='q'/><PARAM_LINK from='p' to='q'/><CURVE_LINK from='p' to='d'/>"
                     "<STRING_LINK from='s' to='t'/><PARAM_CONNECTION id1='q' id2='nothing'/>"));
  EXPECT_EQ(Count("c: Unknown read only parameter identifier (wrong object type)."), 1);
  EXPECT_EQ(Count("nothing: Unknown identifier (object does not exist)."), 1);
  // The write reaches q through the good link in the middle, although q is also named by two
  // connections that failed.
  P("p").SetValue(7);
  EXPECT_DOUBLE_EQ(P("q").GetValue(), 7);
  Find<AppEngine::SkinObject::String>("s")->SetValue("copied");
  EXPECT_STREQ(Find<AppEngine::SkinObject::String>("t")->GetValue(), "copied");
}

// As ids, "p" would be of the wrong kind and "ghost" would be unknown, so an empty error list
// shows that no lookup took place. The attribute is delimited by double quotes so that the single
// quotes belong to its value.
TEST_F(LinksTest, QuotedAddressIsNotLookedUp) {
  // A quoted text is the address itself, even when it looks like the id of an object of another kind.
  for (const char* url : {"'p'", "'ghost'", "''"}) {
    model.Clear();
    log.Clear();
    EXPECT_TRUE(
        Parse(std::string(kObjects) + "<FUNCTION_INVOKE_ACTION id='act' function='OpenUrl' arg_url=\"" + url + "\"/>"))
        << url;
    EXPECT_EQ(Messages(Core::kMessageError), std::vector<std::string>()) << url;
  }
}

// Stands in for a script engine: every script becomes a command that only counts its runs,
// whatever the text.
struct ScriptListener : AppEngine::ISkinModelFactoryListener {
  struct Script : Core::ICommand {
    explicit Script(int& r) : runs(r) {}
    void Execute() override { ++runs; }
    // Refers to the counter of the listener, so the listener must outlive every command that can
    // still run.
    int& runs;
  };
  Core::ICommand* CreateScriptCommand(const char*, const char*) override { return new Script(runs); }
  void OnModelReady(AppEngine::ISkinModel&) override {}
  int runs = 0;
};

TEST_F(LinksTest, ParameterScriptRunsOnEachChangeUntilTheModelDisconnects) {
  ScriptListener listener;
  // The new factory works on the fixture's own log, parser and model, so Parse and P go on as
  // before; only the listener is added.
  factory = std::make_unique<AppEngine::CSkinModelFactory>(&log, &parser, &model, nullptr, &listener);
  ASSERT_TRUE(Parse("<PARAM id='p' max='10' on_value_changed_script='run()'/>"));
  P("p").SetValue(3);
  P("p").SetValue(4);
  EXPECT_EQ(listener.runs, 2);
  model.Disconnect();
  // The parameter outlives the disconnect and can still be written, but the change no longer
  // reaches the script.
  P("p").SetValue(5);
  EXPECT_EQ(listener.runs, 2);
  // The listener is a local and dies with this test body, before the fixture's members do.
  // Resetting the factory here keeps it from holding a dangling pointer.
  factory.reset();
}

}  // namespace
}  // namespace OrvelTest
