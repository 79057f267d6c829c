// Custom widget kinds in small skins: instances per pass, sizes handed to the layout, input routing, linking and
// disconnection, hostile sizes and many siblings.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "SkinEngine/model/factory/CSkinModelFactory.h"
#include "SkinEngine/ui/CCustomWidgetWrapper.h"
#include "gui/events/CInputEvents.h"
#include "gui/light/CLightWidgetLayoutCell.h"
#include "tests/skinui/SkinUIFixture.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/CallCommand.h"

namespace {

using Orvel::AppEngine::CCustomWidgetWrapper;
using Orvel::AppEngine::IAppGuiConnect;
using Orvel::AppEngine::ICustomKeyboardHandler;
using Orvel::AppEngine::ICustomMouseHandler;
using Orvel::AppEngine::ICustomWidget;
using Orvel::AppEngine::ICustomWidgetDrawer;
using Orvel::AppEngine::ICustomWidgetFactory;
using Orvel::Containers::IConstNamedAttributes;
namespace GUI = Orvel::GUI;

// What every instance of the test kind did, in order.
struct Journal {
  // Counts calls of the factory, including those that return no widget, so it can be higher than
  // the number of widgets ever made.
  int creates = 0;
  int deletes = 0;
  int disconnects = 0;
  std::vector<bool> connectsHadLog;  // one entry per Connect
  std::vector<bool> connectsFoundObject;
  // Sizes are noted as a letter and the number, such as "w0" and "h10", other calls by a short
  // name, all in one list so that their order can be compared.
  std::vector<std::string> events;
};

class CTestWidget : public ICustomWidget,
                    public ICustomWidgetDrawer,
                    public ICustomMouseHandler,
                    public ICustomKeyboardHandler {
 public:
  CTestWidget(Journal& journal, const IConstNamedAttributes& attributes) : mJournal(journal) {
    // A missing size falls back to 10. std::stoi throws on text that is not a number or does not
    // fit an int, so skins here must hold numbers up to INT_MAX.
    auto read = [&](const char* name, int fallback) {
      const char* value = attributes.GetValue(name);
      return value != nullptr ? std::stoi(value) : fallback;
    };
    mWidth = read("natural_width", 10);
    mHeight = read("natural_height", 10);
    // The switches look only at whether the attribute exists, so no_drawer="" is enough and its
    // value is ignored.
    mHasDrawer = attributes.GetValue("no_drawer") == nullptr;
    mHasInput = attributes.GetValue("no_input") == nullptr;
    mConnects = attributes.GetValue("refuse") == nullptr;
    mTakes = attributes.GetValue("pass") == nullptr;
    mOpaque = attributes.GetValue("opaque") != nullptr;
  }
  ~CTestWidget() override { ++mJournal.deletes; }

  Orvel::Core::IMessageLog* SetMessageLog(Orvel::Core::IMessageLog* log) override {
    Orvel::Core::IMessageLog* old = mLog;
    mLog = log;
    return old;
  }
  // Notes what the widget can see at this moment: whether a log was set beforehand and whether the
  // object "gain" is found. The notifier is kept even when the widget then refuses with false.
  bool Connect(IAppGuiConnect& connection) override {
    mJournal.connectsHadLog.push_back(mLog != nullptr);
    mJournal.connectsFoundObject.push_back(connection.GetObject("gain") != nullptr);
    mNotifier = connection.GetGuiNotifier();
    return mConnects;
  }
  void Disconnect() override { ++mJournal.disconnects; }
  ICustomWidgetDrawer* GetDrawer() override { return mHasDrawer ? this : nullptr; }
  ICustomKeyboardHandler* GetKeyboardHandler() override { return mHasInput ? this : nullptr; }
  ICustomMouseHandler* GetMouseHandler() override { return mHasInput ? this : nullptr; }

  // Answers the natural size from the attributes. The setters below only write to the journal, so
  // whatever the layout assigns does not change this answer.
  int GetWidth() override { return mWidth; }
  int GetHeight() override { return mHeight; }
  void SetWidth(int width) override { mJournal.events.push_back("w" + std::to_string(width)); }
  void SetHeight(int height) override { mJournal.events.push_back("h" + std::to_string(height)); }
  void Draw(Orvel::Graphics::PlatformContext* /*context*/) override { mJournal.events.emplace_back("draw"); }
  bool IsOpaque() override { return mOpaque; }
  // Only the left 5 columns count as hit. In a widget of the default width 10, x = 6 lies inside
  // its bounds but is refused, which tells the drawer's answer apart from a plain bounds check.
  bool HitTest(int x, int /*y*/) override { return x < 5; }

  // Shared by the mouse and the key handlers. With "pass" the call is still noted but returns
  // false, so a test can see that a handler was asked even though it did not take the event.
  bool Mouse(const char* name) {
    mJournal.events.emplace_back(name);
    return mTakes;
  }
  bool OnLeftButtonDown(const GUI::IMouseEvent&) override { return Mouse("down"); }
  bool OnLeftButtonUp(const GUI::IMouseEvent&) override { return Mouse("up"); }
  bool OnLeftClick(const GUI::IMouseEvent&) override { return Mouse("click"); }
  bool OnLeftDoubleClick(const GUI::IMouseEvent&) override { return Mouse("double"); }
  bool OnRightButtonDown(const GUI::IMouseEvent&) override { return Mouse("rdown"); }
  bool OnRightButtonUp(const GUI::IMouseEvent&) override { return Mouse("rup"); }
  bool OnRightClick(const GUI::IMouseEvent&) override { return Mouse("rclick"); }
  bool OnRightDoubleClick(const GUI::IMouseEvent&) override { return Mouse("rdouble"); }
  bool OnMouseEnter(const GUI::IMouseEvent&) override { return Mouse("enter"); }
  bool OnMouseMove(const GUI::IMouseEvent&) override { return Mouse("move"); }
  bool OnMouseHover(const GUI::IMouseEvent&) override { return Mouse("hover"); }
  bool OnMouseLeave(const GUI::IEvent&) override { return Mouse("leave"); }
  bool OnMouseDrag(const GUI::IMouseEvent&) override { return Mouse("drag"); }
  bool OnMouseWheel(const GUI::IMouseWheelEvent&) override { return Mouse("wheel"); }
  // Leaves no entry in the journal, so asking this question does not disturb the expected event
  // lists.
  bool AcceptsKey(const GUI::IKeyEvent&) override { return mTakes; }
  bool OnKeyDown(const GUI::IKeyEvent&) override { return Mouse("keydown"); }
  bool OnKeyUp(const GUI::IKeyEvent&) override { return Mouse("keyup"); }
  void OnFocus(const GUI::IEvent&) override { mJournal.events.emplace_back("focus"); }
  void OnLostFocus(const GUI::IEvent&) override { mJournal.events.emplace_back("lost"); }

  // Public so that a test can call Invalidate through it. It is null until Connect has run.
  Orvel::AppEngine::IAppGuiNotifier* mNotifier = nullptr;

 private:
  Journal& mJournal;
  Orvel::Core::IMessageLog* mLog = nullptr;
  int mWidth;
  int mHeight;
  bool mHasDrawer;
  bool mHasInput;
  bool mConnects;
  bool mTakes;
  bool mOpaque;
};

// Makes nothing for elements with "none".
class CTestFactory : public ICustomWidgetFactory {
 public:
  explicit CTestFactory(Journal& journal) : mJournal(journal) {}
  ICustomWidget* Create(const IConstNamedAttributes& attributes) const override {
    // Counted before the check for "none", so a refused element shows up as a call too.
    ++mJournal.creates;
    if (attributes.GetValue("none") != nullptr) return nullptr;
    return new CTestWidget(mJournal, attributes);
  }

 private:
  Journal& mJournal;
};

// PEEK, nested in a widget element, notes the cell of that widget (the group its children are placed in).
class CPeekFactory : public ICustomWidgetFactory {
 public:
  CPeekFactory(Orvel::AppEngine::CSkinUIElementsHandler& handler, GUI::CLightWidgetLayoutCell*& cell)
      : mHandler(handler), mCell(cell) {}
  ICustomWidget* Create(const IConstNamedAttributes&) const override {
    // PEEK is created while its parent element is open, so the current group is the parent's cell.
    // If the group is of another type the pointer is left alone, and a test that set it to null
    // beforehand will notice.
    if (auto* cell = dynamic_cast<GUI::CLightWidgetLayoutCell*>(mHandler.GetContext().GetCurrentLayoutGroup()))
      mCell = cell;
    // A plain widget rather than null, because an element whose factory makes nothing fails the
    // parse.
    return new ICustomWidget;
  }

 private:
  Orvel::AppEngine::CSkinUIElementsHandler& mHandler;
  // A reference to the fixture's pointer: Create is const, but it can still write to what the
  // reference stands for.
  GUI::CLightWidgetLayoutCell*& mCell;
};

class SkinCustomWidgetTest : public OrvelTest::SkinUITest {
 protected:
  // Has to run before Parse, so that the kinds are known when their elements are met.
  void Register(const char* name = "DISC") {
    factory->RegisterCustomWidget(name, new CTestFactory(journal), 1);
    factory->RegisterCustomWidget("PEEK", new CPeekFactory(Handler(), peeked), 1);
  }

  // Picks the custom widgets out of the skin's list, in list order. The pointers are borrowed from
  // that list, so call this again after another Parse.
  std::vector<CCustomWidgetWrapper*> Wrappers() {
    std::vector<CCustomWidgetWrapper*> found;
    for (const auto& widget : window.GetFakeSkinUI().GetLightWidgets()) {
      if (auto* wrapper = dynamic_cast<CCustomWidgetWrapper*>(widget.get())) found.push_back(wrapper);
    }
    return found;
  }
  Journal journal;
  GUI::CLightWidgetLayoutCell* peeked = nullptr;
};

TEST_F(SkinCustomWidgetTest, BothPassesMakeAnInstanceAndOnlyTheSecondIsShownLinkedAndDisconnectedOnce) {
  Register();
  ASSERT_TRUE(Parse("<PARAM id=\"gain\"/><ROW><DISC/></ROW>"));
  EXPECT_EQ(journal.creates, 2);
  EXPECT_EQ(journal.deletes, 1) << "the pre-parse instance is gone";
  // Pre-parse: no log, nothing found; link: the factory's log, the real object.
  EXPECT_EQ(journal.connectsHadLog, (std::vector<bool>{false, true}));
  EXPECT_EQ(journal.connectsFoundObject, (std::vector<bool>{false, true}));
  EXPECT_EQ(journal.disconnects, 1) << "only the pre-parse instance";
  ASSERT_EQ(Wrappers().size(), 1u);
  // Closes the skin by hand, so the shown instance's Disconnect can be counted while the test is
  // still running.
  window.GetFakeSkinUI().Disconnect();
  EXPECT_EQ(journal.disconnects, 2) << "the shown one once, when the skin closes";
}

TEST_F(SkinCustomWidgetTest, SizeGivenToTheCellFollowsAttributesThenTheDrawer) {
  Register();
  struct Case {
    const char* attributes;
    bool autoWidth;
    bool autoHeight;
    Orvel::Core::C2DSize fixed;
  };
  // An attribute beats the drawer: width 40 wins over the natural 100, while the height comes from
  // the natural 20. A natural -1 means automatic. With one automatic side the fixed size keeps -1
  // there, as in (-1, 30), but with both automatic it is (0, 0). Without a drawer the size is a
  // fixed 0 x 0, not an automatic one.
  const Case cases[] = {
      {"width=\"40\" natural_width=\"100\" natural_height=\"20\"", false, false, {40, 20}},
      {"natural_width=\"-1\" natural_height=\"-1\"", true, true, {0, 0}},
      {"natural_width=\"-1\" natural_height=\"30\"", true, false, {-1, 30}},
      {"height=\"7\" natural_width=\"-1\" natural_height=\"30\"", true, false, {-1, 7}},
      {"no_drawer=\"\"", false, false, {0, 0}},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so a PEEK that finds no cell cannot pass with the pointer of the case
    // before.
    peeked = nullptr;
    ASSERT_TRUE(Parse(std::string("<ROW><DISC ") + c.attributes + "><PEEK/></DISC></ROW>")) << c.attributes;
    GUI::CLightWidgetLayoutCell* cell = peeked;
    ASSERT_NE(cell, nullptr) << c.attributes;
    EXPECT_EQ(cell->IsAutoWidth(), c.autoWidth) << c.attributes;
    EXPECT_EQ(cell->IsAutoHeight(), c.autoHeight) << c.attributes;
    EXPECT_EQ(cell->GetFixedSize(), c.fixed) << c.attributes;
  }
}

TEST_F(SkinCustomWidgetTest, WithoutDrawerNothingIsDrawnOrHitAndTheWidgetIsOpaque) {
  Register();
  ASSERT_TRUE(Parse("<ROW><DISC no_drawer=\"\"/><DISC/></ROW>"));
  ASSERT_EQ(Wrappers().size(), 2u);
  CCustomWidgetWrapper& bare = *Wrappers()[0];
  EXPECT_EQ(bare.GetSize(), (Orvel::Core::C2DSize{0, 0}));
  EXPECT_FALSE(bare.GetGraphics()->HitTest({1, 1}));
  // With no drawer to ask, the widget counts as opaque. The second widget has a drawer that
  // answers false to IsOpaque and so counts as transparent.
  EXPECT_FALSE(bare.GetGraphics()->IsTransparent());
  CCustomWidgetWrapper& drawn = *Wrappers()[1];
  EXPECT_TRUE(drawn.GetGraphics()->HitTest({1, 1}));
  EXPECT_FALSE(drawn.GetGraphics()->HitTest({6, 1}));
  EXPECT_TRUE(drawn.GetGraphics()->IsTransparent());
}

TEST_F(SkinCustomWidgetTest, NegativeSizeReachesTheDrawerAsZeroAndEveryCallFiresWhileItDiffers) {
  Register();
  ASSERT_TRUE(Parse("<ROW><DISC/></ROW>"));
  ASSERT_EQ(Wrappers().size(), 1u);
  CCustomWidgetWrapper& wrapper = *Wrappers()[0];
  Orvel::Graphics::I2DGraphics& graphics = *wrapper.GetGraphics();
  int fired = 0;
  OrvelTest::CCallCommand counter([&] { ++fired; });
  graphics.GetSizeChangedEvent().AddListener(&counter);
  // Drops the sizes noted while the skin was laid out, so that only the calls below are compared.
  journal.events.clear();
  wrapper.SetSize({-5, 10});
  EXPECT_EQ(journal.events, (std::vector<std::string>{"w0", "h10"}));
  EXPECT_EQ(wrapper.GetSize(), (Orvel::Core::C2DSize{0, 10}));
  EXPECT_EQ(fired, 1);
  wrapper.SetSize({-5, 10});
  EXPECT_EQ(journal.events.size(), 4u) << "the drawer is told again";
  EXPECT_EQ(fired, 2) << "(-5, 10) still differs from the stored 0 x 10";
  // The counter is a local object, so it is taken off the event before it goes out of scope.
  graphics.GetSizeChangedEvent().RemoveAllListener(&counter);
}

TEST_F(SkinCustomWidgetTest, InputGoesToTheCustomHandlersFirstAndFocusReachesThem) {
  Register();
  ASSERT_TRUE(Parse("<ROW><DISC/><DISC pass=\"\"/><DISC no_input=\"\"/></ROW>"));
  ASSERT_EQ(Wrappers().size(), 3u);
  GUI::CInputMessage message;
  const GUI::CMouseEvent mouse(message, true, false, false);
  const GUI::CKeyEvent key(message);
  const GUI::CDummyEvent plain;
  // Clears what parsing has noted. The loop then makes five calls on each of three widgets, but
  // only ten entries are expected: the widget with "pass" is asked as well, and the one with
  // "no_input" has no handlers to reach.
  journal.events.clear();
  for (CCustomWidgetWrapper* wrapper : Wrappers()) {
    wrapper->GetMouseTarget()->OnLeftButtonDown(mouse);
    wrapper->GetMouseTarget()->OnMouseLeave(plain);
    wrapper->GetKeyboardTarget()->OnKeyDown(key);
    wrapper->GetKeyboardTarget()->OnFocus(plain);
    wrapper->GetKeyboardTarget()->OnLostFocus(plain);
  }
  EXPECT_EQ(journal.events, (std::vector<std::string>{"down", "leave", "keydown", "focus", "lost", "down", "leave",
                                                      "keydown", "focus", "lost"}));
  EXPECT_TRUE(Wrappers()[0]->GetKeyboardTarget()->AcceptsKey(key));
  EXPECT_FALSE(Wrappers()[1]->GetKeyboardTarget()->AcceptsKey(key));
  EXPECT_FALSE(Wrappers()[2]->GetKeyboardTarget()->AcceptsKey(key)) << "the default target accepts no key";
  // A widget with a mouse handler takes the mouse by default, one without does not.
  EXPECT_TRUE(Wrappers()[0]->AcceptsMouse());
  EXPECT_FALSE(Wrappers()[2]->AcceptsMouse());
}

TEST_F(SkinCustomWidgetTest, AKindNamedLikeABuiltInElementReplacesItInBothPasses) {
  Register("IMAGE_PARAM_KNOB");
  ASSERT_TRUE(Parse("<ROW><IMAGE_PARAM_KNOB param_id=\"nothing\"/></ROW>"));
  EXPECT_EQ(journal.creates, 2);
  EXPECT_EQ(Wrappers().size(), 1u);
  // No parameter called "nothing" exists, so the built-in knob would leave a report starting with
  // that name. Zero such reports means it was not run in either pass.
  EXPECT_EQ(CountStartingWith("nothing:"), 0) << "the built-in knob would look its parameter up";
}

TEST_F(SkinCustomWidgetTest, NoWidgetFailsTheElementWithoutLinkingAndARefusedConnectKeepsTheWidget) {
  Register();
  // The factory returns null here. The inner ROW makes sure that an element with children is also
  // unwound, which the stack depth of 0 confirms.
  EXPECT_FALSE(Parse("<ROW><DISC none=\"\"><ROW/></DISC></ROW>"));
  EXPECT_TRUE(journal.connectsHadLog.empty()) << "nothing to link";
  EXPECT_EQ(StackDepth(), 0);

  // Assigns new contents to the same object, so the references held by the factory and the widgets
  // stay valid.
  journal = Journal{};
  EXPECT_FALSE(Parse("<ROW><DISC refuse=\"\"/></ROW>"));
  // One entry per pass: a refusal during the pre-parse does not keep the second pass from
  // connecting its own instance.
  EXPECT_EQ(journal.connectsHadLog.size(), 2u);
  EXPECT_EQ(Wrappers().size(), 1u) << "a widget that failed to connect stays";
}

TEST_F(SkinCustomWidgetTest, InvalidateAsksTheHostForTheRectangle) {
  Register();
  ASSERT_TRUE(Parse("<ROW><DISC/></ROW>"));
  CCustomWidgetWrapper& wrapper = *Wrappers()[0];
  auto* widget = dynamic_cast<CTestWidget*>(wrapper.GetCustomWidget());
  ASSERT_NE(widget, nullptr);
  // The notifier handed to the widget is its own wrapper, which is why the call below comes out at
  // the wrapper's invalidate event.
  ASSERT_EQ(widget->mNotifier, &wrapper);
  struct Recorder : Orvel::Core::TIArgCommand<const Orvel::Core::C2DRectangle&> {
    void Execute(const Orvel::Core::C2DRectangle& rect) override { asked.push_back(rect); }
    std::vector<Orvel::Core::C2DRectangle> asked;
  } record;
  // Grows the widget from its natural 10 x 10, so the rectangle asked for below lies within it.
  wrapper.SetSize({20, 20});
  wrapper.GetInvalidateEvent()->Subscribe(&record);
  widget->mNotifier->Invalidate(1, 2, 3, 4);
  // The recorder lives on the stack, so it is unsubscribed before anything can end the test early.
  wrapper.GetInvalidateEvent()->Unsubscribe(&record);
  ASSERT_EQ(record.asked.size(), 1u);
  EXPECT_EQ(record.asked[0], (Orvel::Core::C2DRectangle{1, 2, 3, 4}));
}

// Hostile sizes: the drawer's answer is taken as it is, and the size reaching it is never negative.
TEST_F(SkinCustomWidgetTest, HugeAndNegativeNaturalSizesBuildAndStayUsable) {
  Register();
  // The largest value std::stoi can still return as an int; one more and the test widget's
  // constructor would throw.
  const std::string huge = std::to_string(INT_MAX);
  ASSERT_TRUE(Parse("<ROW><DISC natural_width=\"" + huge + "\" natural_height=\"" + huge +
                    "\"/><DISC natural_width=\"-5\" natural_height=\"-5\"/></ROW>"));
  ASSERT_EQ(Wrappers().size(), 2u);
  for (CCustomWidgetWrapper* wrapper : Wrappers()) {
    EXPECT_GE(wrapper->GetSize().width, 0);
    EXPECT_GE(wrapper->GetSize().height, 0);
  }
  // Looks at the character after the letter: "w0" has a digit there, "w-5" would have the minus
  // sign. Other names such as "draw" pass, as their second character is a letter.
  for (const std::string& event : journal.events) EXPECT_NE(event[1], '-') << event;
}

TEST_F(SkinCustomWidgetTest, SiblingCustomWidgetsCostLinearly) {
  Register();
  // The results go out through references because ASSERT_TRUE needs a function that returns
  // nothing.
  auto measure = [&](int count, std::size_t& allocations, std::size_t& peak) {
    std::string body = "<ROW>";
    // Opaque: a see-through sibling makes the light tree's redraw walk look inside it, which allocates.
    for (int i = 0; i < count; ++i) body += "<DISC opaque=\"\"/>";
    body += "</ROW>";
    const std::string path = Write(body);
    factory->ResetState();
    // Opened only after the text is built, the file written and the state reset, so the figures
    // cover the parse alone.
    OrvelTest::AllocScope scope;
    ASSERT_TRUE(factory->Parse(path.c_str()));
    allocations = scope.Allocations();
    peak = scope.PeakLiveBytes();
  };
  std::size_t smallAllocations = 0, smallPeak = 0, largeAllocations = 0, largePeak = 0;
  measure(1000, smallAllocations, smallPeak);
  factory->ResetState();
  measure(10000, largeAllocations, largePeak);
  // 1000 + 10000: resetting the factory does not drop the widgets of the first read.
  EXPECT_EQ(Wrappers().size(), 11000u) << "the skin data keeps the widgets of both reads";
  // Ten times the widgets: within 10 to 13 times the work and memory.
  EXPECT_LT(largeAllocations, smallAllocations * 13);
  // The peak is held to the same limit as the allocations. Ten times the widgets would cost about
  // a hundred times as much if the cost grew with the square, so 13 leaves room for growing
  // buffers but not for that.
  EXPECT_LT(largePeak, smallPeak * 13);
}

}  // namespace
