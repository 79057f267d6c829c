// The skin UI elements handler: its vocabulary, the two passes, the open list, the stacks and the state that
// collection items start from.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "SkinEngine/model/CSkinModelExposure.h"
#include "core/attributes/CNamedAttributes.h"
#include "core/commands/ICommand.h"
#include "gui/layout/CGroupLayoutCell.h"
#include "gui/layout/CTableLayoutCell.h"
#include "gui/light/CLightWidget.h"
#include "gui/native/CIsolationWidget.h"
#include "tests/skinui/SkinUIFixture.h"
#include "tests/support/CountedCommand.h"

namespace OrvelTest {
namespace {

using Orvel::AppEngine::CSkinUIElementsHandler;
using Orvel::AppEngine::ICustomWidget;
using Orvel::AppEngine::ICustomWidgetFactory;
using Orvel::Containers::CNamedAttributes;
using Orvel::Containers::IConstNamedAttributes;

// Records which form of Create ran, in a shared journal, and answers as told.
class COpenRecorder : public Orvel::GUI::IChildCreate {
 public:
  // The journal is shared between recorders and not owned, so it must outlive them. answer is what
  // each form of Create returns, which lets a test play a failing open.
  COpenRecorder(std::string name, std::vector<std::string>* journal, bool answer = true)
      : mName(std::move(name)), mJournal(journal), mAnswer(answer) {}
  ~COpenRecorder() override = default;
  bool CreateInLightWidget(Orvel::GUI::ILightWidget& parent) override {
    lightParent = &parent;
    return Note("light");
  }
  bool CreateInWidget(Orvel::GUI::IWidget& parent) override {
    nativeParent = &parent;
    return Note("native");
  }
  // Keeps no parent, unlike the other two forms. That it ran shows only as "name:window" in the
  // journal.
  bool CreateInWindow(Orvel::GUI::IWindow&) override { return Note("window"); }

  // Both parents stay null until the matching form of Create has run, so they also tell which form
  // was not used.
  Orvel::GUI::ILightWidget* lightParent = nullptr;
  Orvel::GUI::IWidget* nativeParent = nullptr;

 private:
  // Writes the entry before answering, so a Create that fails is journaled as well, for example
  // "2:native".
  bool Note(const char* kind) {
    mJournal->push_back(mName + ":" + kind);
    return mAnswer;
  }
  std::string mName;
  std::vector<std::string>* mJournal;
  bool mAnswer;
};

// Nothing is overridden: the tests need an object that the element can hold, not one that draws.
class CPlainCustomWidget : public ICustomWidget {};

// A custom widget kind whose elements run a hook and build a plain widget (none when "fail" is "true").
class CHookFactory : public ICustomWidgetFactory {
 public:
  // deletions is optional. When given, the counter must still exist when this factory is deleted,
  // because the destructor writes to it.
  explicit CHookFactory(std::function<void(const IConstNamedAttributes&)> hook, int* deletions = nullptr)
      : mHook(std::move(hook)), mDeletions(deletions) {}
  ~CHookFactory() override {
    if (mDeletions != nullptr) ++*mDeletions;
  }
  ICustomWidget* Create(const IConstNamedAttributes& attributes) const override {
    // Both passes make a widget; only the parse pass's are counted and hooked.
    if (handler != nullptr && handler->IsPreParsePass()) return new CPlainCustomWidget;
    // Counted before the hook runs and before "fail" is looked at, so an element that ends up with
    // no widget counts too.
    ++creates;
    if (mHook) mHook(attributes);
    // Only the exact text "true" makes the element fail. An absent attribute or another value
    // builds a widget.
    const char* fail = attributes.GetValue("fail");
    return fail != nullptr && std::string(fail) == "true" ? nullptr : new CPlainCustomWidget;
  }
  // Mutable because Create is const in the interface.
  mutable int creates = 0;
  // Set by the test after construction. Left null, the pre-pass would be counted and hooked like
  // the parse pass.
  const CSkinUIElementsHandler* handler = nullptr;

 private:
  std::function<void(const IConstNamedAttributes&)> mHook;
  int* mDeletions;
};

// Serves as a light parent that is only pointed at, so it can answer null for its graphics.
class CPlainLight : public Orvel::GUI::CLightWidget {
 public:
  Orvel::Graphics::I2DGraphics* GetGraphics() override { return nullptr; }
};

// The element names in the order of the handler's table. The first test compares the whole list,
// so an element added, removed or moved in the table must be changed here as well.
const std::vector<std::string> kVocabulary = {"LOAD_FONT",
                                              "COLUMN",
                                              "ROW",
                                              "CELL",
                                              "LAYER_STACK",
                                              "TABLE",
                                              "TABLE_ROW",
                                              "IMAGE_GROUP_BOX",
                                              "TEXT",
                                              "TEXT_FIELD",
                                              "TEXT_EDIT_BOX",
                                              "IMAGE",
                                              "IMAGE_PARAM_BUTTON",
                                              "IMAGE_PARAM_TOGGLE_SWITCH",
                                              "INVISIBLE_PARAM_TOGGLE_SWITCH",
                                              "IMAGE_PARAM_SLIDER",
                                              "IMAGE_PARAM_METER",
                                              "IMAGE_PARAM_LINEAR_METER",
                                              "IMAGE_PARAM_KNOB",
                                              "IMAGE_PARAM_MENU_BUTTON",
                                              "INVISIBLE_PARAM_MENU_BUTTON",
                                              "XYZ_PARAM_SCRATCH_PAD",
                                              "XYZ_IMAGE_PARAM_JOYSTICK",
                                              "XY_PARAM_PAD",
                                              "XY_ZOOM_SELECT_PAD",
                                              "PARAM_TEXT",
                                              "PARAM_TEXT_EDIT_BOX",
                                              "INVISIBLE_PARAM_BUTTON",
                                              "PARAM_TEXT_CONTROL",
                                              "PARAM_TOOLTIP",
                                              "TOOLTIP",
                                              "RULER",
                                              "COLOR_SCALE",
                                              "GRID",
                                              "CURVE_GRAPH",
                                              "XY_CURVES_GRAPH",
                                              "CURVE_GRID",
                                              "CURVE_XSCALE",
                                              "CURVE_YSCALE",
                                              "CURVE_OVER_TIME_COLOR_MAP",
                                              "SURFACE_COLORMAP_2DPLOT",
                                              "IMAGE_ACTION_BUTTON",
                                              "INVISIBLE_ACTION_BUTTON",
                                              "POPUP_MENU",
                                              "MENU_ITEM",
                                              "VIEW_3D",
                                              "XY_CURVES_3D",
                                              "COLOR_SURFACE_3D",
                                              "GRID_3D",
                                              "COLLECTION",
                                              "FOREACH"};

// Works in two steps: the table must equal kVocabulary name by name, then a skin holding almost
// each name is parsed to see that the parser knows them. COLLECTION and FOREACH are left out of
// that skin and have a test of their own below.
TEST_F(SkinUITest, VocabularyIsRegisteredInOrderAndEveryNameIsAnElement) {
  int count = 0;
  // The table comes as a bare pointer, its length through the reference, so count is valid only
  // after this call.
  const CSkinUIElementsHandler::ElementRow* rows = CSkinUIElementsHandler::GetElementTable(count);
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.emplace_back(rows[i].element);
  EXPECT_EQ(names, kVocabulary);
  // The ends the table gives no element (LOAD_FONT) or that only answer true are the named ones.
  EXPECT_EQ(rows[0].end, nullptr);

  std::string body;
  for (const std::string& name : kVocabulary) {
    // Items and rows stand only inside their menu and table.
    if (name == "MENU_ITEM")
      body += "<POPUP_MENU><MENU_ITEM/></POPUP_MENU>";
    else if (name == "TABLE_ROW")
      body += "<TABLE><TABLE_ROW/></TABLE>";
    else if (name != "COLLECTION" && name != "FOREACH")
      body += "<" + name + "/>";
  }
  // Proof that the search below works: without one truly unknown element, an empty list could also
  // mean that the log text had changed.
  body += "<NOT_AN_ELEMENT/>";
  // Bare elements may fail (LOAD_FONT without "file", bindings without ids); what counts is that none is unknown.
  Parse(body);
  // The parse pass (the pre-pass knows only the elements that declare ids).
  const std::vector<std::string> texts = Texts();
  std::vector<std::string> skipped;
  // Starts at the entry that opens the parse pass, since names skipped earlier by the pre-pass are
  // no fault. Were that entry missing, the -1 would become a huge index, the loop would not run
  // and the comparison below would fail.
  for (size_t i = static_cast<size_t>(IndexOf("Parsing the skin...")); i < texts.size(); ++i) {
    if (texts[i].rfind("Skipping '", 0) == 0) skipped.push_back(texts[i]);
  }
  EXPECT_EQ(skipped, (std::vector<std::string>{"Skipping 'NOT_AN_ELEMENT': unknown tag"}));
}

TEST_F(SkinUITest, CollectionAndForEachEndsAreTheHandlersOwn) {
  // Driven element by element: the ends capture the context at the collection's place, which the model
  // factory's own ends never do.
  parser.ResetElementHandlers();
  // No file is read and no pre-pass runs here. The handlers are registered by hand and then called
  // through StartElement and EndElement in the order a skin would cause.
  factory->RegisterSkinElements();
  CNamedAttributes collection;
  collection.SetValue("id", "items");
  collection.SetValue("count", "2");
  CNamedAttributes none;
  // The row stays open around both collections, so the states captured at their ends belong to it.
  ASSERT_TRUE(parser.StartElement("ROW", none));
  ASSERT_TRUE(parser.StartElement("COLLECTION", collection));
  ASSERT_TRUE(parser.StartElement("TEXT", none));
  ASSERT_TRUE(parser.EndElement("TEXT"));
  ASSERT_TRUE(parser.EndElement("COLLECTION"));
  CNamedAttributes forEach;
  forEach.SetValue("id", "each");
  forEach.SetValue("collection_id", "items");
  // Its source "items" already exists, because the COLLECTION above has ended.
  ASSERT_TRUE(parser.StartElement("FOREACH", forEach));
  ASSERT_TRUE(parser.StartElement("TEXT", none));
  ASSERT_TRUE(parser.EndElement("TEXT"));
  ASSERT_TRUE(parser.EndElement("FOREACH"));
  ASSERT_TRUE(parser.EndElement("ROW"));
  // One state from the end of COLLECTION and one from the end of FOREACH, in that order.
  ASSERT_EQ(Orvel::AppEngine::CSkinUIElementsHandlerTestAccess::GetCollectionStates(Handler()).size(), 2u);
  // The row's style is the captured one.
  EXPECT_EQ(Orvel::AppEngine::CSkinUIElementsHandlerTestAccess::GetCollectionStates(Handler())[0].font.get(),
            Handler().GetState().font.get());
  EXPECT_EQ(StackDepth(), 0);
}

// A start handler is replaced and an end handler removed, then the elements are registered again
// without a reset in between. Both of the handler's own commands must be back in force.
TEST_F(SkinUITest, RegisteringAgainPutsBackReplacedAndRemovedHandlers) {
  struct Refuse : Orvel::AppEngine::CSkinParser::StartCommand {
    explicit Refuse(int& r) : ran(r) {}
    // Counts the call and answers false, as ran only grows from 0. Had it stayed in place, both
    // the StartElement check and the count at the end would fail.
    bool Execute(const IConstNamedAttributes&) override { return ++ran < 0; }
    int& ran;
  };
  int ran = 0;
  parser.AddStartElementHandler("TEXT", new Refuse(ran));
  parser.RemoveEndElementHandler("ROW");
  Handler().RegisterElements();
  CNamedAttributes none;
  ASSERT_TRUE(parser.StartElement("ROW", none));
  ASSERT_TRUE(parser.StartElement("TEXT", none));
  ASSERT_TRUE(parser.EndElement("TEXT"));
  ASSERT_TRUE(parser.EndElement("ROW"));
  // The replacement was never called, so TEXT went to the handler's own start.
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(StackDepth(), 0) << "the row's own end popped what its start pushed";
}

// Follows one custom kind through its life: unknown right after being registered, an element from
// the next Parse on, failing when it builds nothing, and deleted together with the skin UI
// factory.
TEST_F(SkinUITest, CustomKindIsAnElementFromTheNextParseOnAndItsOwnedFactoryIsDeletedOnce) {
  int deletions = 0;
  auto* kind = new CHookFactory(nullptr, &deletions);
  // Lets the factory recognise the pre-pass, so creates holds only the widgets of the parse pass.
  kind->handler = &Handler();
  factory->RegisterCustomWidget("DIAL", kind, 1);
  // Registered after the handler's registration: not an element yet.
  CNamedAttributes none;
  // An unknown element is no error: start and end answer true, and the log gets one line about the
  // skip.
  ASSERT_TRUE(parser.StartElement("DIAL", none));
  ASSERT_TRUE(parser.EndElement("DIAL"));
  EXPECT_EQ(kind->creates, 0);
  EXPECT_EQ(Count("Skipping 'DIAL': unknown tag"), 1);

  EXPECT_TRUE(Parse("<ROW><DIAL/><DIAL/></ROW>"));
  // One for each DIAL of the skin. The skip count checked next is still the 1 from above, because
  // the log was not cleared.
  EXPECT_EQ(kind->creates, 2);
  EXPECT_EQ(Count("Skipping 'DIAL': unknown tag"), 1);
  EXPECT_EQ(StackDepth(), 0);
  // A kind whose factory builds nothing fails its element and leaves the context balanced.
  EXPECT_FALSE(Parse("<ROW><DIAL fail=\"true\"><TEXT/></DIAL></ROW>"));
  // The element failed with a TEXT still inside it, so this shows that nothing was left on the
  // stacks by either.
  EXPECT_EQ(StackDepth(), 0);
  // Done in the body while deletions still exists. Left to the fixture's destructor, the kind
  // would be deleted after this local is gone. That destructor's own reset then finds null and
  // does nothing.
  factory.reset();
  EXPECT_EQ(deletions, 1);
}

// The log's headings tell which passes ran and in which order. Three situations are tried: a plain
// parse, a parse after a pre-pass made by hand, and a file that the pre-pass cannot read.
TEST_F(SkinUITest, PassesReportThemselvesAndAFailedPrePassFailsWithoutASecondRead) {
  ASSERT_TRUE(Parse("<TEXT/>"));
  const int pre = IndexOf("Pre-Parsing the model...");
  const int parse = IndexOf("Parsing the skin...");
  const int linking = IndexOf("Linking objects...");
  const int building = IndexOf("Building widgets...");
  // IndexOf answers -1 for a missing text, which would satisfy the first comparison below. With
  // pre at 0 or more, the chain of comparisons also proves that the other three were found.
  ASSERT_GE(pre, 0);
  EXPECT_LT(pre, parse);
  EXPECT_LT(parse, linking);
  EXPECT_LT(linking, building);
  EXPECT_FALSE(factory->IsPreParsed()) << "cleared after every parse";

  // A pre-pass that already ran is not repeated; the next parse after that runs it again.
  log.Clear();
  // The same file serves all three calls, so the number of pre-passes depends on the factory's
  // state and not on the skin.
  const std::string path = Write("<TEXT/>");
  ASSERT_TRUE(factory->PreParse(path.c_str()));
  ASSERT_TRUE(factory->Parse(path.c_str()));
  EXPECT_EQ(Count("Pre-Parsing the model..."), 1);
  // The parse before has used up the pre-pass, so this one makes its own and the count goes from 1
  // to 2.
  ASSERT_TRUE(factory->Parse(path.c_str()));
  EXPECT_EQ(Count("Pre-Parsing the model..."), 2);

  log.Clear();
  // The ROW is not closed, so the XML is malformed and the pre-pass already fails on it. Written
  // raw because the test brings its own SKIN element.
  EXPECT_FALSE(Parse("<SKIN><ROW></SKIN>", true));
  EXPECT_EQ(Count("Fatal error: skin parsing failed"), 1);
  EXPECT_EQ(Count("Parsing the skin..."), 0) << "the file is not read a second time";
  EXPECT_FALSE(factory->IsPreParsed());
}

// Each OPENER queues a recorder while the skin is being read. The journal must then show the opens
// in element order, with the ones after the failing "2" still run.
TEST_F(SkinUITest, OpenCommandsRunAfterLinkingInElementOrderAndAFailingCreateStopsNothing) {
  // Journal and recorders are declared before the parse and outlive it, because the queued
  // commands work on these objects when the widgets are built.
  std::vector<std::string> journal;
  std::map<std::string, std::unique_ptr<COpenRecorder>> recorders;
  auto* kind = new CHookFactory([&](const IConstNamedAttributes& attributes) {
    // Each OPENER needs an "n": a null here would be undefined for std::string.
    const std::string name = attributes.GetValue("n");
    // Its presence is enough, so the empty value in the skin below also makes the open fail.
    const bool fails = attributes.GetValue("fail_open") != nullptr;
    // The map owns the recorder while the open list gets a plain pointer. Names have to be unique,
    // since a second element of the same name would delete a recorder that is still queued.
    auto& recorder = recorders[name] = std::make_unique<COpenRecorder>(name, &journal, !fails);
    Handler().AddOpenWindowCommand(recorder.get());
    // Puts the moment of queueing into the same log as the pass headings, so the two can be
    // compared by index.
    log.AddMessage(Orvel::Core::kMessageInfo, ("queued " + name).c_str());
  });
  // Without this the hook would run in the pre-pass as well and replace the recorders queued
  // there.
  kind->handler = &Handler();
  factory->RegisterCustomWidget("OPENER", kind, 1);
  // A skin without a light root: the views open in the window itself.
  ASSERT_TRUE(
      Parse("<SKIN light_mode=\"false\"><OPENER n=\"1\"/><ROW><OPENER n=\"2\" fail_open=\"\"/>"
            "<OPENER n=\"3\"/></ROW><OPENER n=\"4\"/></SKIN>",
            true));
  EXPECT_EQ(journal, (std::vector<std::string>{"1:native", "2:native", "3:native", "4:native"}));
  // The last open is queued before linking starts, so all four were waiting when the parse pass
  // ended.
  EXPECT_LT(IndexOf("queued 4"), IndexOf("Linking objects..."));
  EXPECT_EQ(Handler().GetContext().GetOpenCommandCount(), 0);
  for (auto& [name, recorder] : recorders) {
    // The two inside the ROW get the window as parent as well: a row lays out its content but is
    // no native parent.
    EXPECT_EQ(recorder->nativeParent, static_cast<Orvel::GUI::IWidget*>(&window)) << name;
  }
}

// Three counted commands are queued under two keys. The two withdrawn must be deleted without
// running, and the one left must run once and then be deleted.
TEST_F(SkinUITest, WithdrawnCommandIsDeletedOnceAndNeverRunAndRemovalTakesTheFirstOfAKey) {
  CSkinUIElementsHandler& handler = Handler();
  std::vector<std::string> journal;
  // The recorders serve only as keys here. Their Create is not what the queued commands call, so
  // the journal is not checked.
  COpenRecorder a("a", &journal), b("b", &journal);
  int runs[3] = {0, 0, 0}, deletions[3] = {0, 0, 0};
  handler.AddOpenCommand(&a, new CCountedCommand(&runs[0], &deletions[0]));
  handler.AddOpenCommand(&b, new CCountedCommand(&runs[1], &deletions[1]));
  // A second command under the same key, to see which of the two a removal takes.
  handler.AddOpenCommand(&b, new CCountedCommand(&runs[2], &deletions[2]));
  COpenRecorder unknown("x", &journal);
  // Removing a key that was not added changes nothing.
  handler.RemoveOpenCommand(&unknown);
  EXPECT_EQ(handler.GetContext().GetOpenCommandCount(), 3);
  handler.RemoveOpenCommand(&a);
  // Takes one command and not the whole key: the first of b goes, deletions[1] becomes 1, and the
  // second stays, so one of the three is left.
  handler.RemoveOpenCommand(&b);
  EXPECT_EQ(handler.GetContext().GetOpenCommandCount(), 1);
  EXPECT_EQ(deletions[0], 1);
  EXPECT_EQ(deletions[1], 1);
  EXPECT_EQ(deletions[2], 0);
  // Runs what is left in the list and deletes each command once it has run.
  handler.BuildWidgets();
  EXPECT_EQ(runs[0] + runs[1], 0);
  EXPECT_EQ(runs[2], 1);
  EXPECT_EQ(deletions[2], 1);
  // Cleared lists delete without running.
  int lateRuns = 0, lateDeletions = 0;
  handler.AddOpenCommand(&a, new CCountedCommand(&lateRuns, &lateDeletions));
  // Clear is the other way to empty the list: the command is deleted, but its open does not
  // happen.
  handler.Clear();
  EXPECT_EQ(lateRuns, 0);
  EXPECT_EQ(lateDeletions, 1);
}

// The same kind of open is queued three times, with no container, with a native one only, and with
// a native and a light one. The first must not be queued at all, and with both parents present the
// light one wins.
TEST_F(SkinUITest, TooltipOpensInTheLightParentElseTheNativeOneElseNever) {
  CSkinUIElementsHandler& handler = Handler();
  std::vector<std::string> journal;
  Orvel::GUI::CIsolationWidget native;
  CPlainLight light;
  COpenRecorder none("none", &journal), nativeOnly("native", &journal), both("both", &journal);
  handler.AddOpenWindowCommand(&none);
  EXPECT_EQ(handler.GetContext().GetOpenCommandCount(), 0) << "no parent: nothing queued";
  // A container is a pair of native and light parent, and null here means that there is no light
  // one.
  handler.GetContext().PushContainer(&native, nullptr);
  handler.AddOpenWindowCommand(&nativeOnly);
  handler.GetContext().PushContainer(&native, &light);
  handler.AddOpenWindowCommand(&both);
  // Both containers are popped before the build. The opens must still reach the right parents, so
  // the parent is fixed when the open is queued and not looked up when it runs.
  handler.PopContainer();
  handler.PopContainer();
  handler.BuildWidgets();
  EXPECT_EQ(journal, (std::vector<std::string>{"native:native", "both:light"}));
  EXPECT_EQ(nativeOnly.nativeParent, &native);
  EXPECT_EQ(both.lightParent, &light);
  EXPECT_EQ(handler.GetContext().GetPreviousNativeSibling(), &native) << "the last popped container";
}

// Nests elements that use the different stacks, first in a skin whose ends all run, then in one
// that breaks off. In the first the ends alone must empty the stacks; in the second ResetState has
// to.
TEST_F(SkinUITest, StacksAreEmptyAfterAGoodSkinAndClearedAfterAMalformedOne) {
  // LOAD_FONT without "file" is the one failing element.
  EXPECT_FALSE(
      Parse("<PARAM id=\"pt\"/><FORMULA_CURVE id=\"c\" formula=\"x\"/>"
            "<ROW><COLUMN><TEXT><IMAGE/></TEXT><TABLE><TABLE_ROW><CELL><IMAGE_PARAM_KNOB "
            "param_id=\"pt\"/></CELL></TABLE_ROW></TABLE>"
            "</COLUMN><LAYER_STACK><VIEW_3D><GRID_3D x_param_info_id=\"pt.info\" y_param_info_id=\"pt.info\" "
            "z_param_info_id=\"pt.info\"><XY_CURVES_3D x_curve_id=\"c\" y_curve_id=\"c\"/></GRID_3D></VIEW_3D>"
            "</LAYER_STACK>"
            "<POPUP_MENU><MENU_ITEM/></POPUP_MENU><TOOLTIP/><PARAM_TOOLTIP param_id=\"pt\"/><LOAD_FONT/></ROW>"));
  EXPECT_EQ(Count("Cannot load font. \"file\" attribute missing."), 1);
  // Two entries: the missing "file" and the fatal error with which the parse closes. A third would
  // mean that another element failed too.
  EXPECT_EQ(log.GetMessageCount(Orvel::Core::kMessageError), 2) << "and the parse's fatal error";
  EXPECT_EQ(StackDepth(), 0);

  // The parser stops inside open elements: their ends never run.
  EXPECT_FALSE(Parse("<SKIN><ROW><TABLE><VIEW_3D><GRID_3D><TEXT></ROW></SKIN>", true));
  // The five elements left open had no end to pop what their starts pushed, so the reset has to
  // clear it.
  factory->ResetState();
  EXPECT_EQ(StackDepth(), 0);
  EXPECT_EQ(Handler().GetContext().GetOpenCommandCount(), 0);
  // The same factory and parser must take a good skin after the broken one.
  ASSERT_TRUE(Parse("<TEXT/>"));
  EXPECT_EQ(StackDepth(), 0);
}

// Collection items are put in later at the place where the collection stood, so the captured state
// must hold the group and the table and also the cell and the row after which to insert. The test
// moves those marks away and checks that RestoreState brings them back.
TEST_F(SkinUITest, CaptureAndRestoreStateKeepTheGroupAndTableSettings) {
  CSkinUIElementsHandler& handler = Handler();
  using namespace Orvel::Layout;  // NOLINT(google-build-using-namespace): a test body
  CGroupLayoutCell group(0, 0, 0, 0, 0, kRow);
  auto* first = new CGroupLayoutCell(0, 0, 0, 0, 0, kRow);
  auto* second = new CGroupLayoutCell(0, 0, 0, 0, 0, kRow);
  group.AddCell(first, CLayoutOptions(), 1);
  group.AddCell(second, CLayoutOptions(), 1);
  CTableLayoutCell table(0, 0, 0, 0, 0, 0);
  table.AddRow({});
  // The mark stands on the row just added, which is how the test gets a pointer to each row.
  ITableLayoutRow* firstRow = table.GetInsertAfterRow();
  table.AddRow({});
  ITableLayoutRow* secondRow = table.GetInsertAfterRow();
  // Were both the same row, the check after restoring would pass without proving anything.
  ASSERT_NE(firstRow, secondRow);

  // Both marks are moved back from the last entry to the first, so the values to keep are not
  // simply where adding left them.
  group.SetInsertAfter(first);
  table.SetInsertAfterRow(firstRow);
  handler.GetContext().PushLayoutGroup(&group);
  handler.GetContext().PushTable(&table);
  CSkinUIElementsHandler::CHandlerState captured;
  handler.CaptureState(captured);
  EXPECT_EQ(captured.layoutGroup, &group);
  EXPECT_EQ(captured.table, &table);
  EXPECT_EQ(captured.groupSetting, first);
  EXPECT_EQ(captured.tableSetting, table.GetInsertAfterRow());
  // Kept apart from the table, whose own mark is about to change.
  const ITableLayoutRow* capturedRow = captured.tableSetting;

  // Another item moved both on; restoring puts both back.
  group.SetInsertAfter(second);
  table.SetInsertAfterRow(secondRow);
  // Drops the group and the table from the context, so RestoreState has to push them again as well
  // as set their marks.
  handler.Clear();
  handler.RestoreState(captured);
  EXPECT_EQ(group.GetInsertAfter(), first);
  EXPECT_EQ(table.GetInsertAfterRow(), capturedRow);
  EXPECT_EQ(handler.GetContext().GetCurrentLayoutGroup(), &group);

  // SaveState reads the settings as the cells have them now.
  group.SetInsertAfter(second);
  CSkinUIElementsHandler::CHandlerState saved;
  handler.SaveState(saved);
  EXPECT_EQ(saved.groupSetting, second);
  // The handler still points to group and table, which are locals, so it has to let go of them
  // before they are destroyed.
  factory->ResetState();
}

// The pre-pass declarations: what each element requests in the model's exposure registry.
struct CDeclarationCase {
  // The body of a small skin; Write puts the SKIN element around it.
  const char* element;
  const char* requested;     // ";"-separated
  const char* notRequested;  // ";"-separated
};

// Cuts a list at its semicolons: "px;py;pz" gives three ids, and an empty text gives none, so a
// case without expectations just skips its loop.
std::vector<std::string> SplitIds(const char* text) {
  std::vector<std::string> ids;
  std::string current;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == ';') {
      ids.push_back(current);
      current.clear();
    } else {
      current += *p;
    }
  }
  // The last id has no semicolon after it and is added here. A closing semicolon does not produce
  // an empty id.
  if (!current.empty()) ids.push_back(current);
  return ids;
}

// Runs only the pre-pass on each skin and then asks the exposure which ids were requested. The
// last column holds ids from attributes that look alike but do not count for that element, such as
// "param_id" on XY_PARAM_PAD.
TEST_F(SkinUITest, PrePassDeclaresExactlyTheIdsOfEachElement) {
  // The VIEW_3D cases show when a viewpoint is requested: the value must be exactly "true", since
  // "True" and "1" do not count, and the id must not be empty. One view then asks for six ids,
  // three for translation and three for rotation.
  const CDeclarationCase cases[] = {
      {"<TEXT string_id=\"s1\" param_id=\"p0\"/>", "s1", "p0"},
      {"<TOOLTIP string_id=\"s2\"/>", "s2", ""},
      {"<IMAGE_PARAM_KNOB param_id=\"k\"/>", "k", ""},
      {"<IMAGE_PARAM_KNOB/>", "", ""},
      {"<PARAM_TOOLTIP param_id=\"pt\"/>", "pt", ""},
      {"<XY_PARAM_PAD x_param_id=\"px\" y_param_id=\"py\" z_param_id=\"pz\" param_id=\"p1\"/>", "px;py;pz", "p1"},
      {"<XY_ZOOM_SELECT_PAD x_param_id=\"zx\" y_param_id=\"zy\" x_zoom_param_id=\"zzx\" y_zoom_param_id=\"zzy\" "
       "x_offset_param_id=\"zox\" y_offset_param_id=\"zoy\" z_param_id=\"zz\"/>",
       "zx;zy;zzx;zzy;zox;zoy", "zz"},
      {"<RULER param_info_id=\"ri\"/>", "ri", ""},
      {"<GRID x_param_info_id=\"gx\" y_param_info_id=\"gy\" z_param_info_id=\"gz\" param_info_id=\"g\"/>", "gx;gy;gz",
       "g"},
      {"<GRID_3D z_param_info_id=\"g3\"/>", "g3", ""},
      {"<CURVE_GRAPH curve_id=\"c\"/>", "c", ""},
      {"<XY_CURVES_GRAPH curve_id=\"xyc\" x_curve_id=\"xc\" y_curve_id=\"yc\"/>", "xc;yc", "xyc"},
      {"<XY_CURVES_3D curve_id=\"xyc3\" x_curve_id=\"xc3\" y_curve_id=\"yc3\"/>", "xc3;yc3", "xyc3"},
      {"<CURVE_OVER_TIME_COLOR_MAP curve_id=\"cm\"/>", "cm", ""},
      {"<SURFACE_COLORMAP_2DPLOT surface_id=\"sf\"/>", "sf", ""},
      {"<COLOR_SURFACE_3D surface_id=\"sf3\"/>", "sf3", ""},
      {"<IMAGE_ACTION_BUTTON action_id=\"a1\" action=\"a2\"/>", "a1;a2", ""},
      {"<MENU_ITEM action_id=\"m1\" action=\"m2\" checked_param_id=\"m3\"/>", "m1;m2;m3", ""},
      {"<IMAGE param_id=\"img\"/>", "", "img"},
      {"<ROW param_id=\"row\"/>", "", "row"},
      {"<VIEW_3D id=\"v\" persistent_viewpoint=\"true\"/>",
       "v.transform.tx;v.transform.ty;v.transform.tz;v.transform.rx;v.transform.ry;v.transform.rz", ""},
      {"<VIEW_3D id=\"w\" persistent_viewpoint=\"True\"/>", "", "w.transform.tx"},
      {"<VIEW_3D id=\"n\" persistent_viewpoint=\"1\"/>", "", "n.transform.tx"},
      {"<VIEW_3D id=\"\" persistent_viewpoint=\"true\"/>", "", ".transform.tx"},
  };
  for (const CDeclarationCase& item : cases) {
    // Each case gets its own log, parser, window and factory. With a shared exposure, an id
    // requested by one case could hide a failure in the next.
    Orvel::CoreUtilities::CMemMessageLog caseLog;
    Orvel::AppEngine::CSkinParser caseParser(&caseLog);
    CFakeSkinWindow caseWindow(&caseLog);
    // Declared last because it works on the three objects above, and so it is destroyed before
    // them.
    Orvel::AppEngine::CSkinUIFactory caseFactory(&caseLog, &caseParser, &caseWindow, nullptr);
    EXPECT_TRUE(caseFactory.PreParse(Write(item.element).c_str())) << item.element;
    Orvel::AppEngine::ISkinModelExposure& exposure = caseFactory.GetHandler().GetModelFactory().GetExposure();
    for (const std::string& id : SplitIds(item.requested)) EXPECT_TRUE(exposure.IsRequested(id.c_str())) << id;
    // The negative half keeps the declarations exact: a handler that requested each attribute
    // ending in "_id" would pass the line above and fail here.
    for (const std::string& id : SplitIds(item.notRequested)) EXPECT_FALSE(exposure.IsRequested(id.c_str())) << id;
  }
}

}  // namespace
}  // namespace OrvelTest
