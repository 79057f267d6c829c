// Skins are untrusted: whatever set of links they make, every change settles or stops, without unbounded
// recursion, and odd values (NaN, missing ends) do no harm.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "datamodel/links/CCaptureObjectLinks.h"
#include "datamodel/links/CCaptureParamConnection.h"
#include "datamodel/links/CCaptureParamLink.h"
#include "datamodel/links/CCaptureParamToStringLink.h"
#include "datamodel/links/CMultipleCaptureLinks.h"
#include "datamodel/objects/CEmptyDynamicPropertyValue.h"
#include "datamodel/objects/ScaleFunctions.h"
#include "tests/datamodel/EventCounter.h"
#include "tests/links/LinkFakes.h"
#include "tests/support/NonFinite.h"

namespace Orvel::DataModel::Objects {
namespace {

using OrvelTest::CLine;
using OrvelTest::CReenteringCurve;
using OrvelTest::CReenteringParam;
using OrvelTest::EventCounter;
using OrvelTest::MakeParam;

// Links each object of the ring to the next, enables them, then changes the first object.
template <class Link, class Object, class Change>
void RunRing(std::vector<Object*> ring, Change change) {
  // The links live only for the duration of this call, so by the time the caller checks the
  // results no link is left that could still write to the objects.
  std::vector<std::unique_ptr<Link>> links;
  for (size_t i = 0; i < ring.size(); ++i) {
    links.push_back(std::make_unique<Link>());
    links.back()->SetSource(ring[i]);
    // The modulo closes the ring: with three objects the links run 0 to 1, 1 to 2 and 2 to 0, so
    // the change comes back to the object it started from.
    links.back()->SetDestination(ring[(i + 1) % ring.size()]);
    links.back()->SetEnabled(true);
  }
  change(*ring[0]);
}

TEST(LinkBadInput, CyclesOfTwoAndThreeLinksOfEachKindSettle) {
  for (size_t n : {2u, 3u}) {
    SCOPED_TRACE(n);
    std::vector<std::unique_ptr<CCaptureCurve>> curves;
    std::vector<std::unique_ptr<CCaptureString>> texts;
    std::vector<std::unique_ptr<CCaptureCustomProperty>> properties;
    std::vector<std::unique_ptr<CCaptureParam>> params;
    std::vector<CCaptureCurve*> c;
    std::vector<CCaptureString*> t;
    std::vector<CCaptureCustomProperty*> p;
    std::vector<CCaptureParam*> q;
    // The owning vectors keep the objects alive, while the parallel vectors of raw pointers are
    // what RunRing takes. All of them are filled in step, so index i names the same place in each
    // ring.
    for (size_t i = 0; i < n; ++i) {
      c.push_back(curves.emplace_back(std::make_unique<CCaptureCurve>()).get());
      t.push_back(texts.emplace_back(std::make_unique<CCaptureString>()).get());
      p.push_back(properties.emplace_back(std::make_unique<CCaptureCustomProperty>()).get());
      q.push_back(params.emplace_back(MakeParam(0, 10, 0)).get());
    }
    RunRing<CCaptureCurveLink>(c, [](CCaptureCurve& x) { x.SetValue(CLine(2)); });
    // The last object is checked because the change has to pass every link but the closing one to
    // reach it. CLine(2) has the value 2 at x = 1.
    EXPECT_EQ(c[n - 1]->GetValue().GetValue(1), 2);
    RunRing<CCaptureStringLink>(t, [](CCaptureString& x) { x.SetValue("Hi"); });
    EXPECT_STREQ(t[n - 1]->GetValue(), "Hi");
    RunRing<CCaptureCustomPropertyLink>(p, [](CCaptureCustomProperty& x) { x.SetValue(CEmptyDynamicPropertyValue()); });
    RunRing<CCaptureParamLink>(q, [](CCaptureParam& x) { x.SetValue(4); });
    EXPECT_EQ(q[n - 1]->GetValue(), 4);

    // Parameters whose events re-enter: only the links' own guard ends the circle.
    std::vector<std::unique_ptr<CReenteringParam>> drifting;
    std::vector<CReenteringParam*> d;
    // With a drift of 1 a parameter stores 1 more than it is given, so no round of the ring can
    // end by finding the value unchanged.
    for (size_t i = 0; i < n; ++i)
      d.push_back(drifting.emplace_back(std::make_unique<CReenteringParam>(0, 1, 1)).get());
    std::vector<std::unique_ptr<CCaptureParamLink>> links;
    for (size_t i = 0; i < n; ++i) {
      links.push_back(std::make_unique<CCaptureParamLink>(d[i], d[(i + 1) % n]));
      links.back()->SetEnabled(true);
    }
    // Enabling a link already transfers, so the counts are cleared here to leave only the writes
    // that the next change causes.
    for (auto* x : d) x->writes = 0;
    d[0]->SetValue(0.5);
    for (auto* x : d) EXPECT_LE(x->writes, 3);
  }
}

// Two curve links feeding each other through curves that notify every write and re-enter their listeners.
TEST(LinkBadInput, TwoCurveLinksFeedingEachOtherStop) {
  CReenteringCurve a;
  CReenteringCurve b;
  CCaptureCurveLink there(&a, &b);
  CCaptureCurveLink back(&b, &a);
  there.SetEnabled(true);
  back.SetEnabled(true);
  // Cleared after enabling, so that the exact counts below belong to one change.
  a.writes = b.writes = 0;
  a.SetValue(CLine(5));
  EXPECT_EQ(b.writes, 1);
  // One write is the test's own and the other comes back through the second link. That write
  // notifies again, but the first link is still transferring and does not start over, so b stays
  // at one write.
  EXPECT_EQ(a.writes, 2);
  EXPECT_EQ(b.GetValue().GetValue(1), 5);
}

TEST(LinkBadInput, CurveAndStringMultiLinksInACircleStop) {
  CReenteringCurve a;
  CReenteringCurve b;
  CMultipleCaptureCurveLink forward;
  CMultipleCaptureCurveLink backward;
  forward.AddSource(&a);
  forward.AddTarget(&b);
  backward.AddSource(&b);
  backward.AddTarget(&a);
  forward.SetEnabled(true);
  backward.SetEnabled(true);
  a.SetValue(CLine(2));
  // The counts are not cleared after enabling here, so the bound covers the writes made during
  // setup as well as those the change causes.
  EXPECT_LE(a.writes + b.writes, 8);

  CCaptureString x;
  CCaptureString y;
  CMultipleCaptureStringLink joinSelf;  // writes its sources too
  joinSelf.SetSeparator("+");
  joinSelf.AddSource(&x);
  joinSelf.AddSource(&y);
  joinSelf.AddTarget(&x);
  joinSelf.SetEnabled(true);
  // Enabling joined two empty texts, which left "+" in x. This change joins "+" and "b" into
  // "++b". The write to x is itself a source change, and if it were answered the text would grow
  // again to "++b+b".
  y.SetValue("b");
  EXPECT_STREQ(x.GetValue(), "++b") << "one transfer per change, however the targets answer";
}

// A ring of constrained connections whose ranges never agree ([0, 10], [20, 30], [40, 50]).
TEST(LinkBadInput, AConstraintRingThatNeverAgreesStops) {
  std::vector<std::unique_ptr<CCaptureParam>> p;
  p.push_back(MakeParam(0, 10, 0));
  p.push_back(MakeParam(20, 30, 20));
  p.push_back(MakeParam(40, 50, 40));
  std::vector<std::unique_ptr<CCaptureParamConnection>> ring;
  for (size_t i = 0; i < 3; ++i) {
    // The next parameter is passed first here, the reverse of the argument order used for
    // CCaptureParamLink above.
    ring.push_back(std::make_unique<CCaptureParamConnection>(p[(i + 1) % 3].get(), p[i].get()));
    ring.back()->SetConstraint(true);
    ring.back()->SetEnabled(true);
  }
  // Both 5 and 25 lie inside the range of the parameter they are given to, but outside the ranges
  // of its two neighbours, so each change sets off a new disagreement. The test asks only that the
  // calls return and leave finite values, not which values win.
  p[0]->SetValue(5);
  p[1]->SetValue(25);
  for (auto& param : p) EXPECT_TRUE(std::isfinite(param->GetValue()));
}

// Many connections between the same two parameters whose mappings contradict each other: every write answers
// every other, and the paths multiply. One change causes at most the bounded number of transfers.
TEST(LinkBadInput, ContradictingConnectionsOnOnePairStop) {
  auto a = MakeParam(0, 10, 0);
  auto b = MakeParam(0, 7, 0);
  std::vector<std::unique_ptr<CCaptureParamConnection>> connections;
  for (int i = 0; i < 32; ++i) {
    connections.push_back(std::make_unique<CCaptureParamConnection>(b.get(), a.get()));
    connections.back()->SetConstraint(true);
    // The three settings vary with different periods, so neighbouring connections disagree: number
    // 3 is reversed and normalized, number 4 is neither.
    connections.back()->SetReverse(i % 2 == 1);
    connections.back()->SetNormalized(i % 3 == 0);
    connections.back()->SetResponseCurve(i % kScaleCount);
    connections.back()->SetEnabled(true);
  }
  // The counters are attached after the last connection is enabled, so the writes made during
  // setup are not counted.
  EventCounter writesA(a->GetValueSetEvent());
  EventCounter writesB(b->GetValueSetEvent());
  a->SetValue(3.3);
  // The extra one is the test's own write to a, which is not a transfer.
  EXPECT_LE(writesA.Count() + writesB.Count(), CLinkTransferScope::kMaxPerChange + 1);
}

// A chain far longer than any skin needs ends at the nesting bound instead of at the end of the stack.
TEST(LinkBadInput, AVeryLongChainStopsAtTheNestingBound) {
  constexpr int kCount = 1000;
  std::vector<std::unique_ptr<CCaptureParam>> params;
  for (int i = 0; i < kCount; ++i) params.push_back(MakeParam(0, 10, 0));
  std::vector<std::unique_ptr<CCaptureParamLink>> links;
  // A thousand parameters need 999 links, since the chain is left open at its end.
  for (int i = 0; i + 1 < kCount; ++i) {
    links.push_back(std::make_unique<CCaptureParamLink>(params[i].get(), params[i + 1].get()));
    links.back()->SetEnabled(true);
  }
  params[0]->SetValue(5);
  // Parameter k is reached by the transfer nested k deep, so the one at the bound still gets the 5
  // and the next keeps its initial 0.
  EXPECT_EQ(params[CLinkTransferScope::kMaxNesting]->GetValue(), 5);
  EXPECT_EQ(params[CLinkTransferScope::kMaxNesting + 1]->GetValue(), 0);
  params[300]->SetValue(6);  // a later change starts a fresh count
  // A count carried over from the first change would end this one sooner. The index has to stay
  // inside the chain, so the nesting bound must be below 700 for this line to hold.
  EXPECT_EQ(params[300 + CLinkTransferScope::kMaxNesting]->GetValue(), 6);
}

// Parameters that never take the value they are given, with events that re-enter: only the depth cap ends the echo.
TEST(LinkBadInput, ConstraintEchoesEndAtTheDepthCap) {
  CReenteringParam first(0, 1000, 1);
  CReenteringParam second(0, 1000, 1);
  CCaptureParamConnection connection(&second, &first);
  connection.SetConstraint(true);
  connection.SetEnabled(true);
  // The writes made while the connection was set up are dropped here, but maxDepth keeps the
  // deepest nesting since construction, so the last check covers the setup too.
  first.writes = second.writes = 0;
  first.SetValue(3);
  // More than two writes means that the parameters really answered each other. Without this lower
  // bound the test would also pass if the connection did nothing.
  EXPECT_GT(first.writes + second.writes, 2);
  EXPECT_LE(first.writes + second.writes, 2 * CCaptureParamConnection::kMaxDepth + 2);
  // The additional level is the outermost notification, the one raised by the test's own SetValue.
  EXPECT_LE(first.changed.maxDepth, CCaptureParamConnection::kMaxDepth + 1);
}

TEST(LinkBadInput, NaNSourcesGiveNoUndefinedValues) {
  CReenteringParam source(0, 10);
  // Writing the field directly raises no event, so the link first meets the NaN when it is
  // enabled.
  source.value = kNaN;
  auto destination = MakeParam(0, 10, 5);

  CCaptureParamLink link(&source, destination.get());
  link.SetNormalized(true);
  link.SetEnabled(true);
  // The destination started at 5, so 0 shows that the normalized path did write and turned the NaN
  // into the lower end of the range.
  EXPECT_EQ(destination->GetValue(), 0);
  link.SetNormalized(false);
  EXPECT_EQ(destination->GetValue(), 10) << "the destination clamps NaN to its maximum";
  link.SetDiffMode(true);
  // NaN never compares equal, not even to itself, so this parameter notifies although it already
  // holds NaN. The same call further down relies on that to trigger the multi link.
  source.SetValue(kNaN);
  EXPECT_TRUE(std::isfinite(destination->GetValue()));

  // The link above is still enabled, so from here on two objects drive the same destination.
  CCaptureParamConnection connection(destination.get(), &source);
  connection.SetConstraint(true);
  connection.SetNormalized(true);
  connection.SetEnabled(true);
  EXPECT_TRUE(std::isfinite(destination->GetValue()));

  auto other = MakeParam(0, 10, 1);
  for (bool normalized : {false, true}) {
    CMultipleCaptureParamLink multi;
    multi.SetNormalized(normalized);
    // One NaN among the sources makes the sum, and so the mean, NaN, although the other source
    // holds a plain 1.
    multi.SetMuxFunction(&MuxMean);
    multi.SetUseTriggerMax(true);
    // Comparing NaN with any limit is false, so whichever way the trigger test falls, the
    // destination has to stay finite.
    multi.SetTriggerMax(100);
    multi.AddSource(&source);
    multi.AddSource(other.get());
    multi.AddTarget(destination.get());
    multi.SetEnabled(true);
    source.SetValue(kNaN);
    EXPECT_TRUE(std::isfinite(destination->GetValue()));
  }

  CCaptureString text;
  CCaptureParamToStringLink toText(nullptr, &text);
  toText.SetSource(&source);
  toText.SetEnabled(true);
  // How NaN is spelled is left open; the text only must not be empty.
  EXPECT_STRNE(text.GetValue(), "");
}

// The to-text link's format comes from the skin; one that is not a single number conversion is not used.
TEST(LinkBadInput, AHostileValueFormatIsNotUsed) {
  auto gain = MakeParam(0, 10, 2.5);
  CCaptureString text;
  CCaptureParamToStringLink link;
  link.SetDestination(&text);
  link.SetSource(gain.get());
  link.GetConverter().SetTemplate("{value}");
  // In printf terms these would read a number as a string and store through a pointer, take a
  // second argument, pad to 999999999 characters, stop halfway through a conversion, and take the
  // width from an extra argument.
  for (const char* format : {"%s%n", "%f%f", "%999999999f", "%", "%*f"}) {
    link.GetConverter().SetFormat(format);
    EXPECT_STRNE(text.GetValue(), "") << format;
    // The limit catches the huge width, whose padded result would be far longer than 64
    // characters.
    EXPECT_LT(std::string(text.GetValue()).size(), 64u) << format;
  }
}

TEST(LinkBadInput, NullEndsAreHarmless) {
  auto source = MakeParam(0, 1, 0.5);
  auto target = MakeParam(0, 1, 0);
  CCaptureParamLink link(nullptr, nullptr);
  link.SetEnabled(true);
  link.Pause(true);
  link.Pause(false);
  link.SetNormalized(true);
  link.SetResponseFunction(nullptr, true);
  link.Transfer();
  // Without ends there is no range to map into, and the result is 0 whatever the input.
  EXPECT_DOUBLE_EQ(link.Map(3), 0);
  link.Disconnect();

  CCaptureParamConnection connection(nullptr, nullptr);
  connection.SetEnabled(true);
  connection.SetConstraint(true);
  connection.SetReverse(true);
  connection.Pause(true);
  connection.Pause(false);
  connection.Disconnect();

  CCaptureParamToStringLink toText(nullptr, nullptr);
  toText.GetConverter().SetTemplate("{value}");
  toText.SetEnabled(true);
  toText.Transfer();

  CMultipleCaptureParamLink multi;
  multi.AddSource(nullptr);
  multi.AddTarget(nullptr);
  multi.SetEnabled(true);
  multi.SetMuxFunction(nullptr);
  // The real ends join after enabling, next to the null ones already added. With a mux function in
  // place the 0.5 of the source would reach the target.
  multi.AddSource(source.get());
  multi.AddTarget(target.get());
  EXPECT_EQ(target->GetValue(), 0) << "without a mux function nothing is written";
  multi.Transfer(nullptr);

  CMultipleCaptureCurveLink curves;
  curves.AddSource(nullptr);
  curves.SetEnabled(true);
  curves.Transfer(nullptr);
  CMultipleCaptureStringLink texts;
  texts.AddTarget(nullptr);
  texts.SetEnabled(true);
  texts.Transfer(nullptr);
  // Apart from the checks above, the test passes by every call returning.
  SUCCEED();
}

TEST(LinkBadInput, AMultiLinkOfTenThousandSources) {
  constexpr int kCount = 10000;
  std::vector<std::unique_ptr<CCaptureParam>> sources;
  // Half of the sources sit at each end of the range, so the normalized mean is exactly 0.5, the
  // middle of the target's range, which is 0.
  for (int i = 0; i < kCount; ++i) sources.push_back(MakeParam(0, 10, i % 2 == 0 ? 0 : 10));
  auto target = MakeParam(-1, 1, 0);
  CMultipleCaptureParamLink link;
  link.SetMuxFunction(&MuxMean);
  link.SetNormalized(true);
  link.AddTarget(target.get());
  for (auto& s : sources) link.AddSource(s.get());
  link.SetEnabled(true);
  EXPECT_NEAR(target->GetValue(), 0, 1e-12);
  sources[0]->SetValue(10);
  // Moving one source from 0 to 1 in normalized terms raises the mean by 1/10000, and the target's
  // range is 2 wide, which gives 0.0002.
  EXPECT_NEAR(target->GetValue(), 2.0 / kCount, 1e-12);
  sources[1]->BeginCapture();
  EXPECT_TRUE(target->IsCaptured());
  // This source never began a gesture, so its end must not close the one that sources[1] holds
  // open on the target.
  sources[2]->EndCapture();
  // Disconnecting in the middle of a gesture does not end it on the target, and the later end of
  // sources[1] no longer gets there, so the target stays captured.
  link.Disconnect();
  sources[1]->EndCapture();
  EXPECT_TRUE(target->IsCaptured());
}

}  // namespace
}  // namespace Orvel::DataModel::Objects
