// Links, connections and multi links as model files declare them.
#include <string>
#include <vector>

#include "math/functions/IFunction.h"
#include "tests/modellinks/LinksFixture.h"

namespace OrvelTest {
namespace {

using namespace Orvel;
using AppEngine::SkinObject::Curve;
using AppEngine::SkinObject::String;

// Declares links, connections and multi links in small model files, then changes the sources and
// reads what reaches the destinations. Table-driven tests clear the model or the log before each
// row, so one row cannot lend its result to the next. Faulty declarations are judged by the exact
// messages in the log and by what still works afterwards. The two parameters here start at
// different values, 4 and 1, so a destination "b" reading 4 has received a copy and one reading 1
// has been left alone.
constexpr const char* kTwoParams = "<PARAM id='a' max='10' default='4'/><PARAM id='b' max='10' default='1'/>";

TEST_F(LinksTest, LinkCopiesAtConnectUnlessTriggeredByModification) {
  struct Case {
    const char* trigger;
    double afterParse;
  } cases[] = {{"", 4}, {" trigger_condition='Modify'", 4}, {" trigger_condition='modify'", 1}};
  // The trigger is compared with its case: 'modify' holds the first copy back and "b" keeps its
  // default 1, while 'Modify' is not recognised and copies 4 at once. After that, a change of the
  // source gets through in all three rows.
  for (const Case& c : cases) {
    model.Clear();
    // The link names "b" before its declaration.
    ASSERT_TRUE(Parse(std::string("<PARAM_LINK from='a' to='b'") + c.trigger + "/>" + kTwoParams)) << c.trigger;
    EXPECT_DOUBLE_EQ(P("b").GetValue(), c.afterParse) << c.trigger;
    P("a").SetValue(7);
    EXPECT_DOUBLE_EQ(P("b").GetValue(), 7) << c.trigger;
  }
}

TEST_F(LinksTest, ParamLinkSettings) {
  struct Case {
    const char* attributes;
    double source;
    double expected;
  } cases[] = {
      {"", 4, 4},
      {" reverse='true'", 4, 6},
      {" reverse='yes'", 4, 4},
      {" enabled='false'", 4, 1},
      {" formula='x*2'", 4, 8},
      {" formula='v+1' variable='v'", 4, 5},
      {" response_curve='square' normalized='true'", 5, 2.5},
      {" response_curve='Square' normalized='true'", 5, 5},
  };
  // Reversal mirrors 4 within 0 to 10, giving 6. The normalized square turns 5 into 0.5, squares
  // it to 0.25 and scales it back to 2.5. Values not recognised, 'yes' and 'Square', leave the
  // plain copy. In the rows with source 4, SetValue repeats the default, so the copy made at
  // connect is already enough.
  for (const Case& c : cases) {
    model.Clear();
    ASSERT_TRUE(Parse(std::string(kTwoParams) + "<PARAM_LINK from='a' to='b'" + c.attributes + "/>")) << c.attributes;
    P("a").SetValue(c.source);
    // Scaling to the unit range and back may round, so a small tolerance is used in place of an
    // exact comparison.
    EXPECT_NEAR(P("b").GetValue(), c.expected, 1e-9) << c.attributes;
  }
}

TEST_F(LinksTest, EmptyFormulaIsAnErrorButTheIdentityStillLinks) {
  EXPECT_FALSE(Parse(std::string(kTwoParams) + "<PARAM_LINK from='a' to='b' formula=''/>"));
  EXPECT_EQ(Count("Cannot create curve for link, invalid formula."), 1);
  // "b" started at 1, so 4 shows that the link was made and copied the source unchanged despite
  // the failed parse.
  EXPECT_DOUBLE_EQ(P("b").GetValue(), 4);
}

TEST_F(LinksTest, ModeCompanionSwitchesDiffModeAndOnlyExactDiffCounts) {
  struct Case {
    const char* mode;
    double companion;
  } cases[] = {{"diff", 1}, {"Diff", 0}, {"normal", 0}};
  for (const Case& c : cases) {
    model.Clear();
    ASSERT_TRUE(Parse(std::string("<PARAM id='a' max='10' default='4'/><PARAM id='b' max='10'/>") +
                      "<PARAM_LINK id='k' from='a' to='b' mode='" + c.mode + "'/>"))
        << c.mode;
    // The link creates a parameter named after its own id plus ".mode", which reads 1 for diff and
    // 0 otherwise. 'Diff' with a capital counts as normal.
    EXPECT_DOUBLE_EQ(P("k.mode").GetValue(), c.companion) << c.mode;
  }
  // Switched to diff through the companion: the destination moves by the source's change.
  P("k.mode").SetValue(1);
  P("b").SetValue(2);
  // The source goes from 4 to 5, a change of 1, which is added to the 2 set by hand. A plain copy
  // would give 5 instead of 3.
  P("a").SetValue(5);
  EXPECT_DOUBLE_EQ(P("b").GetValue(), 3);
}

TEST_F(LinksTest, ConnectionSendsAClampedValueBackUnlessConstraintIsFalse) {
  struct Case {
    const char* constraint;
    double first;
  } cases[] = {{"", 5}, {" constraint='true'", 5}, {" constraint='no'", 5}, {" constraint='false'", 8}};
  for (const Case& c : cases) {
    model.Clear();
    ASSERT_TRUE(Parse(std::string("<PARAM id='p' max='10'/><PARAM id='q' max='5'/>") +
                      "<PARAM_CONNECTION id1='p' id2='q'" + c.constraint + "/>"))
        << c.constraint;
    // The 8 is cut to 5 by the range of "q". With the constraint on, that 5 travels back to "p";
    // with 'false', "p" keeps 8 and the two ends differ. Only the exact word 'false' turns it off,
    // so 'no' behaves like the default.
    P("p").SetValue(8);
    EXPECT_DOUBLE_EQ(P("q").GetValue(), 5) << c.constraint;
    EXPECT_DOUBLE_EQ(P("p").GetValue(), c.first) << c.constraint;
    // A value that fits both ranges passes from the second end to the first in every row, so the
    // constraint setting does not make the connection one-way.
    P("q").SetValue(2);
    EXPECT_DOUBLE_EQ(P("p").GetValue(), 2) << c.constraint;
  }
}

TEST_F(LinksTest, OtherOneWayLinksCopyTheirKind) {
  ASSERT_TRUE(
      Parse("<PARAM id='gain' max='10' default='2.25' unit='dB'/><STRING id='label'/><STRING id='copy'/>"
            "<PARAM_TO_STRING_LINK from='gain' to='label' value_format='.2' content='{value} {unit}'/><STRING_LINK "
            "from='label' to='copy'/>"
            "<CURVE id='c1' y_default='3'/><CURVE id='c2'/><CURVE_LINK from='c1' to='c2'/>"
            "<PROPERTY id='pr1'/><PROPERTY id='pr2'/><PROPERTY_LINK from='pr1' to='pr2'/>"));
  // This one check covers two links in a row: the parameter is formatted into "label" with two
  // decimals and its unit, and "label" is then copied on to "copy".
  EXPECT_STREQ(Find<String>("copy")->GetValue(), "2.25 dB");
  // Neither curve is given points, only the constant 3 for the source, so the position sampled
  // does not matter.
  EXPECT_DOUBLE_EQ(Find<Curve>("c2")->GetValue().GetValue(0.5), 3);
}

TEST_F(LinksTest, MuxFunctionsFoldTheSourcesInListOrder) {
  struct Case {
    const char* mux;
    double a, b, c;
    double expected;
  } cases[] = {
      {nullptr, 1, 2, 6, 3},  {"max", 1, 2, 6, 6}, {"min", 1, 2, 6, 1},  {"mean", 1, 2, 6, 3}, {"-max", 1, 2, 6, -6},
      {"-mean", 1, 2, 6, -3}, {"Max", 1, 2, 6, 3}, {"&lt;", 1, 2, 6, 1}, {"&lt;", 1, 6, 2, 0}, {"&lt;", 2, 2, 6, 0},
      {"&lt;=", 2, 2, 6, 1},  {">", 6, 2, 1, 1},   {">=", 6, 6, 1, 1},   {"=", 2, 2, 2, 1},    {"=", 2, 2, 3, 0},
  };
  // With no function, or an unknown one such as 'Max', the result is the mean: (1 + 2 + 6) / 3 =
  // 3. Comparisons give 1 when each neighbouring pair holds. So 1, 6, 2 fails "less than" at its
  // second pair, and 2, 2, 2 passes "equal", which it would not if the first result, 1, were
  // compared with the third source. The less-than sign is escaped because XML does not allow it
  // raw in an attribute value.
  for (const Case& c : cases) {
    model.Clear();
    const std::string mux = c.mux != nullptr ? std::string(" mux_function='") + c.mux + "'" : "";
    // The target starts at 9, which no row expects, so an untouched target cannot pass. Its range
    // goes down to -10 so that the negated results are not cut off.
    ASSERT_TRUE(
        Parse("<PARAM id='a' min='-10' max='10'/><PARAM id='b' min='-10' max='10'/>"
              "<PARAM id='c' min='-10' max='10'/><PARAM id='t' min='-10' max='10' default='9'/>"
              "<PARAM_MULTI_LINK from='a;b;c' to='t'" +
              mux + "/>"))
        << mux;
    P("a").SetValue(c.a);
    P("b").SetValue(c.b);
    P("c").SetValue(c.c);
    // Checked after all three sources are set, as the values in between belong to mixtures of old
    // and new sources.
    EXPECT_DOUBLE_EQ(P("t").GetValue(), c.expected) << mux << " " << c.a << c.b << c.c;
  }
}

TEST_F(LinksTest, MultiLinkWithoutResolvedSourcesWritesNothing) {
  EXPECT_FALSE(Parse("<PARAM id='t' max='10' default='9'/><PARAM_MULTI_LINK from='ghost;' to='t'/>"));
  EXPECT_EQ(Count("ghost: Unknown identifier (object does not exist)."), 1);
  // Count compares whole messages: if it searched for parts, the "ghost" message would match as
  // well and the result would be 2.
  EXPECT_EQ(Count(": Unknown identifier (object does not exist)."), 1);  // the empty piece after ";"
  // With no source left there is nothing to fold, and the target keeps its default instead of
  // being set to 0.
  EXPECT_DOUBLE_EQ(P("t").GetValue(), 9);
}

TEST_F(LinksTest, ParamMultiLinkTriggerWindowGatesChanges) {
  ASSERT_TRUE(
      Parse("<PARAM id='a' max='10'/><PARAM id='t' max='10'/>"
            "<PARAM_MULTI_LINK from='a' to='t' mux_function='max' trigger_min='2' trigger_max='x'/>"));
  P("a").SetValue(5);  // the upper bound read as 0 shuts everything out
  EXPECT_DOUBLE_EQ(P("t").GetValue(), 0);
  model.Clear();
  ASSERT_TRUE(
      Parse("<PARAM id='a' max='10'/><PARAM id='t' max='10'/>"
            "<PARAM_MULTI_LINK from='a' to='t' trigger_min='2'/>"));
  // The value 1 lies below the lower bound of 2 and is held back, while 5 passes, since a
  // trigger_max that is left out sets no limit in its way. With one source the default mean is
  // that source's own value.
  P("a").SetValue(1);
  EXPECT_DOUBLE_EQ(P("t").GetValue(), 0);
  P("a").SetValue(5);
  EXPECT_DOUBLE_EQ(P("t").GetValue(), 5);
}

TEST_F(LinksTest, CurveMultiLinkOperatorsAndAnUnknownOneKeepsTheSum) {
  struct Case {
    const char* mux;
    double expected;
  } cases[] = {{"+", 8}, {"-", 4}, {"*", 12}, {"/", 3}, {"^", 8}, {nullptr, 8}};
  // The operators are applied from left to right to the constant curves 6 and 2, so the order of
  // the ids matters for the difference, 4, and the quotient, 3. An unknown operator or none gives
  // the sum, 8. The y_max of 100 leaves room for the product, 12.
  for (const Case& c : cases) {
    model.Clear();
    const std::string mux = c.mux != nullptr ? std::string(" mux_function='") + c.mux + "'" : "";
    ASSERT_TRUE(
        Parse("<CURVE id='c1' y_max='100' y_default='6'/><CURVE id='c2' y_max='100' y_default='2'/>"
              "<CURVE id='sum' y_max='100'/><CURVE_MULTI_LINK from='c1;c2' to='sum'" +
              mux + "/>"))
        << mux;
    EXPECT_DOUBLE_EQ(Find<Curve>("sum")->GetValue().GetValue(0.3), c.expected) << mux;
  }
}

TEST_F(LinksTest, StringMultiLinkJoinsWithTheSeparator) {
  ASSERT_TRUE(
      Parse("<STRING id='x' default='left'/><STRING id='y' default='right'/><STRING id='both'/>"
            "<STRING id='plain'/><STRING_MULTI_LINK from='x;y' to='both' separator=' | '/>"
            "<STRING_MULTI_LINK from='x;y' to='plain'/>"));
  // The separator stands between the pieces and not after the last one. Without the attribute the
  // strings are joined directly.
  EXPECT_STREQ(Find<String>("both")->GetValue(), "left | right");
  EXPECT_STREQ(Find<String>("plain")->GetValue(), "leftright");
}

TEST_F(LinksTest, MissingEndsAreReportedInEachPass) {
  const char* elements[] = {"PARAM_LINK",       "PARAM_TO_STRING_LINK", "CURVE_LINK",
                            "STRING_LINK",      "PROPERTY_LINK",        "PARAM_ANIMATED_LINK",
                            "PARAM_MULTI_LINK", "CURVE_MULTI_LINK",     "STRING_MULTI_LINK"};
  struct Ends {
    const char* attributes;
    const char* missing;
  } ends[] = {{"to='b'", "from"}, {"from='a'", "to"}, {"", "to"}, {"from='' to='b'", "from"}};
  // An empty attribute counts as missing. When both ends are absent the message names "to", so
  // that end is checked first.
  for (const char* element : elements) {
    for (const Ends& e : ends) {
      log.Clear();
      const std::string body = std::string("<") + element + " " + e.attributes + "/>";
      EXPECT_FALSE(Parse(body, true)) << body;
      const std::string message = std::string(element) + ": invalid link, missing " + e.missing + " attribute.";
      // The pre-parse and the parse each report the fault, which makes two. Unlike an unknown
      // action type, a missing end does not stop the work after the first pass.
      EXPECT_EQ(Count(message), 2) << body;
    }
  }
  // A connection has its own wording and its own attribute names, but the same order: with neither
  // end given, the second one is reported.
  struct Ends connection[] = {{"id2='b'", "id1"}, {"id1='a'", "id2"}, {"", "id2"}};
  for (const Ends& e : connection) {
    log.Clear();
    EXPECT_FALSE(Parse(std::string("<PARAM_CONNECTION ") + e.attributes + "/>", true)) << e.attributes;
    EXPECT_EQ(Count(std::string("PARAM_CONNECTION: invalid connection, missing ") + e.missing + " attribute."), 2);
  }
}

TEST_F(LinksTest, UnknownIdsAreReportedAndTheOtherLinksAreMade) {
  EXPECT_FALSE(Parse(std::string(kTwoParams) +
                     "<PARAM id='c' max='10'/><PARAM_LINK from='ghost' to='b'/><CURVE_LINK from='a' to='b'/>"
                     "<PARAM_LINK from='a' to='c'/><PARAM_MULTI_LINK from='a' to='nothing;c'/>"));
  // The messages come in the order of the declarations. "a" and "b" exist but are parameters, so
  // the curve link reports a wrong type for each end, and the closing message sums up the failed
  // parse.
  EXPECT_EQ(Messages(Core::kMessageError),
            (std::vector<std::string>{"ghost: Unknown identifier (object does not exist).",
                                      "a: Unknown read only curve identifier (wrong object type).",
                                      "b: Unknown curve identifier (wrong object type).",
                                      "nothing: Unknown identifier (object does not exist).",
                                      "Fatal error: model parsing failed"}));
  // The valid link gives "c" the 4, and the multi link also feeds it although the first id in its
  // target list is unknown. "b" keeps 1 because neither link aimed at it could be made.
  EXPECT_DOUBLE_EQ(P("c").GetValue(), 4);
  EXPECT_DOUBLE_EQ(P("b").GetValue(), 1);
  // A parse that returns false still leaves the model switched on.
  EXPECT_TRUE(model.IsEnabled());
}

TEST_F(LinksTest, LinksRestWhileTheModelSleeps) {
  ASSERT_TRUE(Parse(std::string(kTwoParams) + "<PARAM_LINK from='a' to='b'/>"));
  model.SetEnabled(false);
  P("a").SetValue(9);
  // The 4 dates from the copy made at connect; the 9 set while the model is off does not get
  // through.
  EXPECT_DOUBLE_EQ(P("b").GetValue(), 4);
  model.SetEnabled(true);
  // Switching the model on brings the destination up to date by itself, without another change of
  // the source.
  EXPECT_DOUBLE_EQ(P("b").GetValue(), 9);
}

}  // namespace
}  // namespace OrvelTest
