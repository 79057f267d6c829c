// Multi links and formula objects as model files connect them: when sources are taken in, how edit gestures are
// passed on to targets and formula objects, and the attributes every multi link shares.
#include <string>

#include "datamodel/links/CMultipleCaptureLinks.h"
#include "datamodel/objects/CCaptureParam.h"
#include "tests/datamodel/EventCounter.h"
#include "tests/modellinks/LinksFixture.h"

namespace OrvelTest {
namespace {

using namespace Orvel;
using AppEngine::SkinObject::ConstParam;

constexpr const char* kParams =
    "<PARAM id='a' max='10' default='2'/><PARAM id='b' max='10' default='4'/>"
    "<PARAM id='t' max='10' default='9'/><PARAM id='u' max='10' default='9'/>";

TEST_F(LinksTest, MultiLinkTakesItsSourcesAtOnceUnlessExactlyModify) {
  struct Case {
    const char* attributes;
    double afterLoad;
  } cases[] = {{"", 3},
               {" trigger_condition='modify'", 9},
               {" trigger_condition='Modify'", 3},
               {" trigger_condition='modify '", 3},
               {" enabled='false'", 9},
               {" enabled='false' trigger_condition='modify'", 9}};
  for (const Case& c : cases) {
    model.Clear();
    ASSERT_TRUE(Parse(std::string(kParams) + "<PARAM_MULTI_LINK from='a;b' to='t'" + c.attributes + "/>"))
        << c.attributes;
    EXPECT_DOUBLE_EQ(P("t").GetValue(), c.afterLoad) << c.attributes;
  }
  // Modify-only: the first change of a source carries the whole combination.
  P("b").SetValue(8);
  EXPECT_DOUBLE_EQ(P("t").GetValue(), 9);  // the last case is disabled
  model.Clear();
  ASSERT_TRUE(Parse(std::string(kParams) + "<PARAM_MULTI_LINK from='a;b' to='t' trigger_condition='modify'/>"));
  P("b").SetValue(8);
  EXPECT_DOUBLE_EQ(P("t").GetValue(), 5);
}

TEST_F(LinksTest, GesturesReachEveryTargetOnceAndNeverTheSourceItself) {
  ASSERT_TRUE(Parse(std::string(kParams) + "<PARAM_MULTI_LINK from='a;b;t' to='t;u'/>"));
  EventCounter begun(P("u").GetCaptureBegunEvent());
  EventCounter ended(P("u").GetCaptureEndedEvent());
  P("t").BeginCapture();  // t is a source and a target: only u follows
  EXPECT_EQ(begun.Count(), 1);
  P("t").EndCapture();
  EXPECT_EQ(ended.Count(), 1);

  P("a").BeginCapture();
  P("b").BeginCapture();  // already following: nothing more
  EXPECT_TRUE(P("t").IsCaptured());
  EXPECT_EQ(begun.Count(), 2);
  P("b").EndCapture();  // the first end ends every target although a is still held
  EXPECT_FALSE(P("t").IsCaptured());
  EXPECT_FALSE(P("u").IsCaptured());
  EXPECT_EQ(ended.Count(), 2);
  P("a").EndCapture();
  EXPECT_EQ(ended.Count(), 2);
}

TEST_F(LinksTest, DisabledOrSleepingMultiLinksNeitherCarryNorRelay) {
  for (const bool sleeping : {false, true}) {
    model.Clear();
    ASSERT_TRUE(Parse(std::string(kParams) + "<PARAM_MULTI_LINK from='a' to='t'" +
                      (sleeping ? "" : " enabled='false'") + "/>"));
    if (sleeping) model.SetEnabled(false);
    P("a").SetValue(6);
    P("a").BeginCapture();
    EXPECT_DOUBLE_EQ(P("t").GetValue(), sleeping ? 2 : 9) << sleeping;
    EXPECT_FALSE(P("t").IsCaptured()) << sleeping;
    P("a").EndCapture();
  }
}

TEST_F(LinksTest, AnIdListedTwiceIsTwoSources) {
  ASSERT_TRUE(Parse(std::string(kParams) + "<PARAM_MULTI_LINK from='a;a;b' to='t'/>"));
  EXPECT_DOUBLE_EQ(P("t").GetValue(), (2 + 2 + 4) / 3.0);
  P("a").SetValue(5);
  EXPECT_DOUBLE_EQ(P("t").GetValue(), (5 + 5 + 4) / 3.0);
}

// Counts the link's transfers; the rest is the parameter multi link's own work.
class CountingLink : public DataModel::Objects::CMultipleCaptureParamLink {
 public:
  void Transfer(DataModel::Objects::IConstCaptureParam* source) override {
    ++transfers;
    CMultipleCaptureParamLink::Transfer(source);
  }
  int transfers = 0;
};

TEST(MultipleLinkSources, DuplicateSubscribesTwiceAndTheCapturedFlagFollowsEitherSource) {
  DataModel::Objects::CCaptureParam a;
  DataModel::Objects::CCaptureParam b;
  DataModel::Objects::CCaptureParam t;
  for (DataModel::Objects::CCaptureParam* p : {&a, &b, &t}) p->GetInfo().SetMax(1);
  CountingLink link;
  link.SetEnabled(true);
  link.AddSource(&a);
  link.AddSource(&a);
  link.AddSource(&b);
  link.AddTarget(&t);
  link.transfers = 0;
  a.SetValue(0.5);
  EXPECT_EQ(link.transfers, 2);

  EXPECT_FALSE(link.AreSourcesCaptured());
  a.BeginCapture();
  b.BeginCapture();
  EXPECT_TRUE(link.AreSourcesCaptured());
  a.EndCapture();  // one end clears it, as it ends the targets' gesture
  EXPECT_FALSE(link.AreSourcesCaptured());
  EXPECT_FALSE(t.IsCaptured());
  b.EndCapture();
  link.Pause(true);
  a.BeginCapture();
  EXPECT_FALSE(link.AreSourcesCaptured());
  a.EndCapture();
  link.Disconnect();
}

TEST_F(LinksTest, FormulaFollowsItsNamedObjectsAsOneGesture) {
  ASSERT_TRUE(Parse("<FORMULA_PARAM id='f' formula='a + b * 10' max='200'/>" + std::string(kParams)));
  auto* f = Find<ConstParam>("f");
  ASSERT_NE(f, nullptr);
  EXPECT_DOUBLE_EQ(f->GetValue(), 42);
  EventCounter changed(f->GetValueChangedEvent());
  EventCounter begun(f->GetCaptureBegunEvent());
  EventCounter ended(f->GetCaptureEndedEvent());
  P("b").SetValue(1);
  P("a").SetValue(3);
  EXPECT_DOUBLE_EQ(f->GetValue(), 13);
  EXPECT_EQ(changed.Take(), 2);
  for (const bool aFirst : {true, false}) {
    P("a").BeginCapture();
    P("b").BeginCapture();
    P(aFirst ? "a" : "b").EndCapture();
    EXPECT_EQ(ended.Count(), aFirst ? 0 : 1) << aFirst;  // one name still held
    P(aFirst ? "b" : "a").EndCapture();
  }
  EXPECT_EQ(begun.Count(), 2);
  EXPECT_EQ(ended.Count(), 2);

  model.Disconnect();
  P("a").SetValue(7);
  P("a").BeginCapture();
  EXPECT_EQ(changed.Count(), 0);
  EXPECT_EQ(begun.Count(), 2);
  P("a").EndCapture();
}

TEST_F(LinksTest, MultiLinkSetUpQueuesEveryPieceAndNeedsBothLists) {
  model.GetExposure().Request("m.enabled");
  // Empty pieces are looked up too; the named ones still connect, sources before targets.
  EXPECT_FALSE(Parse(std::string(kParams) + "<PARAM_MULTI_LINK id='m' from='a;;b;' to=';t'/>"));
  EXPECT_EQ(Count(": Unknown identifier (object does not exist)."), 3);
  EXPECT_DOUBLE_EQ(P("t").GetValue(), 3);
  EXPECT_TRUE(Has("m.enabled"));

  for (const char* ends : {"to='t'", "from='a'", "from='a' to=''"}) {
    model.Clear();
    log.Clear();
    EXPECT_FALSE(Parse(std::string(kParams) + "<PARAM_MULTI_LINK id='m' " + ends + "/>")) << ends;
    EXPECT_FALSE(Has("m.enabled")) << ends;
    EXPECT_DOUBLE_EQ(P("t").GetValue(), 9) << ends;
  }

  // Without an id nothing is published, but the switch applies.
  model.Clear();
  ASSERT_TRUE(Parse(std::string(kParams) + "<PARAM_MULTI_LINK from='a' to='t' enabled='false'/>"));
  EXPECT_DOUBLE_EQ(P("t").GetValue(), 9);
}

TEST_F(LinksTest, LongIdListsAreCut) {
  std::string from;
  for (int i = 0; i < 10000; ++i) from += (i == 500 || i == 5000 ? std::string("a") : "g" + std::to_string(i)) + ";";
  from.pop_back();
  EXPECT_FALSE(Parse(std::string(kParams) + "<PARAM_MULTI_LINK from='" + from + "' to='t' mux_function='max'/>"));
  EXPECT_EQ(Count("PARAM_MULTI_LINK: too many ids, only the first 1024 of a list are linked."), 1);
  EXPECT_EQ(Messages(Core::kMessageError).size(), 1 + 1023 + 1u);  // the cut, the unknown ids kept, the fatal line
  EXPECT_DOUBLE_EQ(P("t").GetValue(), 2);
  P("a").SetValue(7);
  EXPECT_DOUBLE_EQ(P("t").GetValue(), 7);

  // The same ids over and over: each copy is a source or a target, but no more than the cap of each list.
  model.Clear();
  log.Clear();
  std::string sources;
  std::string targets;
  for (int i = 0; i < 10000; ++i) {
    sources += "a;";
    targets += "t;";
  }
  EXPECT_FALSE(Parse(std::string(kParams) + "<PARAM_MULTI_LINK from='" + sources + "a' to='" + targets + "t'/>"));
  EXPECT_EQ(Count("PARAM_MULTI_LINK: too many ids, only the first 1024 of a list are linked."), 1);
  P("a").SetValue(5);
  EXPECT_DOUBLE_EQ(P("t").GetValue(), 5);
}

}  // namespace
}  // namespace OrvelTest
