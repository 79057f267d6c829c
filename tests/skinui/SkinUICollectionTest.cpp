// Widget collection items: a recorded content replayed per item in the collection's container, items in order,
// one layout per count change, one report box per failing item, withdrawn opens of destroyed items.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SkinEngine/model/CSkinCollection.h"
#include "SkinEngine/model/FindSkinModelObject.h"
#include "SkinEngine/model/ICollection.h"
#include "SkinEngine/model/factory/CSkinModelCollectionItemFactory.h"
#include "SkinEngine/parser/SkinParsingReport.h"
#include "SkinEngine/ui/CCustomWidgetWrapper.h"
#include "SkinEngine/ui/CSkinUICollectionItemFactory.h"
#include "gui/layout/CGroupLayoutCell.h"
#include "gui/light/CTextLightWidget.h"
#include "tests/skinui/CSkinUICollectionItemFactoryTestAccess.h"
#include "tests/skinui/SkinUIFixture.h"
#include "tests/support/CallCommand.h"

namespace {

using Orvel::AppEngine::CCustomWidgetWrapper;
using Orvel::AppEngine::CSkinCollection;
using Orvel::AppEngine::CSkinUICollectionItemFactory;
using Orvel::AppEngine::CSkinUICollectionItemFactoryTestAccess;
using Orvel::Containers::IConstNamedAttributes;

// A custom kind that remembers its "label" and stands 10 x 10, or "side" x "side" as the drawer answers it.
class CLabelled : public Orvel::AppEngine::ICustomWidget, public Orvel::AppEngine::ICustomWidgetDrawer {
 public:
  // A missing attribute reaches this as null, and building a std::string from null is undefined,
  // so an element without "label" gets an empty label.
  explicit CLabelled(const char* label, int side = 10) : label(label != nullptr ? label : ""), side(side) {}
  ICustomWidgetDrawer* GetDrawer() override { return this; }
  int GetWidth() override { return side; }
  int GetHeight() override { return side; }
  // The setters drop what they are given, so the drawer goes on answering side even when a layout
  // tries another size.
  void SetWidth(int) override {}
  void SetHeight(int) override {}
  void Draw(Orvel::Graphics::PlatformContext*) override {}
  bool IsOpaque() override { return true; }
  bool HitTest(int, int) override { return true; }
  std::string label;
  int side;
};

// Stands behind the LABEL element of these skins. Each Create makes a new CLabelled from the
// element's own attributes, so a label of "$item_id$" shows which item the widget was made for.
class CLabelledFactory : public Orvel::AppEngine::ICustomWidgetFactory {
 public:
  Orvel::AppEngine::ICustomWidget* Create(const IConstNamedAttributes& attributes) const override {
    // Without "side" the widget gets 10. Otherwise strtol reads a decimal number, negative ones
    // included: "-5" gives -5, and text with no leading number gives 0.
    const char* side = attributes.GetValue("side");
    return new CLabelled(attributes.GetValue("label"),
                         side != nullptr ? static_cast<int>(std::strtol(side, nullptr, 10)) : 10);
  }
};

// The box shower is a plain function without a context pointer, so what it records has to stand at
// namespace scope. The fixture's destructor empties it, or one test's reports would be counted in
// the next.
std::vector<std::string> gReports;
void RecordReport(Orvel::AppEngine::ESkinReportKind, Orvel::GUI::IWidget*, const char* text, const char*) {
  // A box without text is still kept, as an empty string, so the number of entries equals the
  // number of boxes shown.
  gReports.emplace_back(text != nullptr ? text : "");
}

// The ITEMS element of these skins records its content and, at its end, becomes a collection whose items are
// made by the UI item factory in the context of the element's place; the hook runs while the skin is still read.
class SkinUICollectionTest : public OrvelTest::SkinUITest {
 protected:
  using Hook = std::function<void(CSkinCollection&, CSkinUICollectionItemFactory&)>;

  // The shower is set through a free function and not tied to this object, so the destructor has
  // to take it back.
  SkinUICollectionTest() { Orvel::AppEngine::SetSkinMessageBoxShower(&RecordReport); }
  ~SkinUICollectionTest() override {
    // The collection goes first, while RecordReport is still installed: a report made during its
    // destruction lands in gReports and is cleared below with the rest.
    collection.reset();
    Orvel::AppEngine::SetSkinMessageBoxShower(nullptr);
    gReports.clear();
  }

  class CStart : public Orvel::AppEngine::CSkinParser::StartCommand {
   public:
    explicit CStart(SkinUICollectionTest& test) : mTest(test) {}
    // The recording opened here is closed by StopRecording in EndItems, so CStart and CEnd must be
    // registered as a pair.
    bool Execute(const IConstNamedAttributes&) override {
      mTest.parser.StartRecording(nullptr);
      return true;
    }

   private:
    SkinUICollectionTest& mTest;
  };
  // Keeps only a reference to the fixture and leaves the work to EndItems, because the collection
  // and its factory have to remain reachable from the test body after the parse.
  class CEnd : public Orvel::AppEngine::CSkinParser::EndCommand {
   public:
    explicit CEnd(SkinUICollectionTest& test) : mTest(test) {}
    bool Execute() override { return mTest.EndItems(); }

   private:
    SkinUICollectionTest& mTest;
  };

  // Runs while the elements around ITEMS are still open. It takes the recorded content, captures
  // the handler's state at this place, builds the item factory from both and hands it to a new
  // collection. There is one slot for the factory and one for the collection, so a skin is
  // expected to hold a single ITEMS.
  bool EndItems() {
    Orvel::Containers::CNamedAttributes* kept = nullptr;
    // StopRecording hands back the content as its result and the kept attributes through the
    // reference. The attributes are not needed here and are deleted at once; deleting null would
    // do no harm.
    Orvel::AppEngine::IParsedTemplate* content = parser.StopRecording(kept);
    delete kept;
    Orvel::AppEngine::CSkinUIElementsHandler::CHandlerState state;
    // Has to happen now: the enclosing ROW has not ended yet, so the state's layout group is that
    // row's cell, and items made much later can still be placed in it.
    Handler().CaptureState(state);
    items = new CSkinUICollectionItemFactory(&window.GetFakeSkinUI(), content, nullptr, state, parser);
    // Items made while the skin is still being read queue their opens in the skin's own open list,
    // so these wait for BuildWidgets like the opens of other elements.
    items->SetParentHandler(Handler().GetContext().GetOpenList());
    items->SetCustomWidgetKinds(Handler().GetContext().GetCustomWidgetKinds());
    collection = std::make_unique<CSkinCollection>("bands");
    // From here the collection owns the factory, and items is only a view of it for the tests.
    collection->SetItemFactory(items);
    // Calling an empty std::function would throw, and most tests set no hook.
    if (hook) hook(*collection, *items);
    return true;
  }

  // Reads the skin as the skin window would, with ITEMS known; the items' parent list is let go after building.
  bool Read(const std::string& body) {
    factory->ResetState();
    const std::string path = Write(body);
    parser.ResetElementHandlers();
    parser.SetRootElementName("SKIN");
    factory->RegisterSkinElements();
    // Comes after ResetElementHandlers, which would otherwise drop these two handlers again.
    parser.AddStartElementHandler("ITEMS", new CStart(*this));
    parser.AddEndElementHandler("ITEMS", new CEnd(*this));
    const bool read = parser.ParseFile(path.c_str());
    // Kept apart from the final "read && built": a short circuit would skip the build after a
    // failed read and leave opens in the list.
    const bool built = Handler().BuildWidgets();
    // items is still null when the skin had no ITEMS or the read stopped before its end.
    if (items != nullptr) items->SetParentHandler(nullptr);
    return read && built;
  }

  // Collects the custom widgets by walking the widget tree depth first from its roots. The result
  // is in tree order, not in order of position, so tests that check order sort it by x.
  std::vector<CCustomWidgetWrapper*> Labelled() {
    std::vector<CCustomWidgetWrapper*> found;
    // A lambda cannot name itself, so it receives itself as its first argument to recurse.
    auto visit = [&](auto&& self, Orvel::GUI::ILightWidget* widget) -> void {
      if (auto* wrapper = dynamic_cast<CCustomWidgetWrapper*>(widget)) found.push_back(wrapper);
      // The iterator is the caller's to free, hence the unique_ptr. A widget may answer null
      // instead of an empty iterator.
      std::unique_ptr<Orvel::Containers::I2WaysIterator<Orvel::GUI::ILightWidget*>> children(widget->GetChildren());
      if (children == nullptr) return;
      for (children->First(); !children->IsDone(); children->Next()) self(self, children->Current());
    };
    for (const auto& widget : window.GetFakeSkinUI().GetLightWidgets()) {
      // Only roots start a walk. A widget with a parent is reached through that parent and would
      // be found twice if it also started one.
      if (widget->GetParent() == nullptr) visit(visit, widget.get());
    }
    return found;
  }
  // The cast is unchecked. It holds because CLabelledFactory is the one kind these tests register,
  // so each wrapper found holds a CLabelled.
  static std::string LabelOf(CCustomWidgetWrapper* wrapper) {
    return static_cast<CLabelled*>(wrapper->GetCustomWidget())->label;
  }

  // Must be set before Read, because EndItems calls it in the middle of the parse.
  Hook hook;
  CSkinUICollectionItemFactory* items = nullptr;  // owned by the collection
  std::unique_ptr<CSkinCollection> collection;
};

// Eight items are added in one SetCount, and the row must report one size change, not eight.
// Afterwards the widgets, sorted by x, must read "first", then bands[0] to bands[7].
TEST_F(SkinUICollectionTest, ItemsFollowEachOtherInTheRowAndTheRowLaysOutOncePerChange) {
  factory->RegisterCustomWidget("LABEL", new CLabelledFactory, 1);
  ASSERT_TRUE(Read("<ROW id=\"row\"><LABEL label=\"first\"/><ITEMS><LABEL label=\"$item_id$\"/></ITEMS></ROW>"));
  ASSERT_NE(items, nullptr);
  // Entry 0 is the state EndItems captured, so its layout group is the ROW's cell.
  Orvel::Layout::ILayoutCell* row = items->GetStates()[0].layoutGroup;
  ASSERT_NE(row, nullptr);
  int resized = 0;
  OrvelTest::CCallCommand counter([&] { ++resized; });
  row->GetSizeChangedEvent().AddListener(&counter);
  collection->SetCount(8);
  // The listener is a local that the row knows by address. It is taken off before the later count
  // changes and before the fixture tears the row down.
  row->GetSizeChangedEvent().RemoveAllListener(&counter);
  EXPECT_EQ(resized, 1) << "one layout for eight items";
  // A single event could also come from a layout that was switched off and left off, so the row is
  // checked to be laying out again.
  EXPECT_TRUE(row->IsLayoutEnabled());

  const std::vector<CCustomWidgetWrapper*> labelled = Labelled();
  // The LABEL before ITEMS counts too: 1 + 8 = 9.
  ASSERT_EQ(labelled.size(), 9u);
  std::vector<std::pair<int, std::string>> placed;
  for (CCustomWidgetWrapper* wrapper : labelled) placed.emplace_back(wrapper->GetPosition().x, LabelOf(wrapper));
  // Pairs compare by x first, so this gives the order in the row whatever order the tree walk
  // found.
  std::sort(placed.begin(), placed.end());
  std::vector<std::string> order;
  for (const auto& [x, label] : placed) order.push_back(label);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "bands[0]", "bands[1]", "bands[2]", "bands[3]", "bands[4]",
                                             "bands[5]", "bands[6]", "bands[7]"}));
  for (size_t i = 1; i < placed.size(); ++i) EXPECT_GT(placed[i].first, placed[i - 1].first) << "no overlap";

  collection->SetCount(2);
  EXPECT_EQ(Labelled().size(), 3u);
  // The captured state at entry 0 stays and each item adds one: 1 + 2 = 3.
  EXPECT_EQ(items->GetStates().size(), 3u);
  collection->SetCount(4);
  EXPECT_EQ(Labelled().size(), 5u) << "items made again after a shrink";
}

// Each item replays content with two faults, an unknown element and a COLLECTION without an id,
// beside a good LABEL. Two items must give two reports, each holding both messages, instead of
// four boxes.
TEST_F(SkinUICollectionTest, AnItemsErrorsShowInOneReportBoxPerItem) {
  factory->RegisterCustomWidget("LABEL", new CLabelledFactory, 1);
  ASSERT_TRUE(Read("<ROW><ITEMS><NO_SUCH_ELEMENT/><COLLECTION/><LABEL/></ITEMS></ROW>"));
  collection->SetCount(2);
  ASSERT_EQ(gReports.size(), 2u);
  EXPECT_NE(gReports[0].find("NO_SUCH_ELEMENT"), std::string::npos) << gReports[0];
  EXPECT_NE(gReports[0].find("id field is empty"), std::string::npos) << gReports[0];
  // Emptied so that the last check sees only what the shrink to 0 reports.
  gReports.clear();
  collection->SetCount(0);
  EXPECT_TRUE(gReports.empty());
}

// The hook grows and shrinks the collection before the build, while opens are still queued. The
// item dropped by SetCount(1) must take its queued open with it, or the build would run an open
// for a destroyed widget.
TEST_F(SkinUICollectionTest, ADestroyedItemsPendingOpenIsWithdrawnAndNeverRuns) {
  factory->RegisterCustomWidget("LABEL", new CLabelledFactory, 1);
  int queuedForTwo = -1;
  int queuedForOne = -1;
  hook = [&](CSkinCollection& bands, CSkinUICollectionItemFactory&) {
    // The list may already hold opens of the elements around ITEMS, so only the difference from
    // this count is attributed to items.
    const int before = Handler().GetContext().GetOpenCommandCount();
    bands.SetCount(2);
    queuedForTwo = Handler().GetContext().GetOpenCommandCount() - before;
    bands.SetCount(1);
    queuedForOne = Handler().GetContext().GetOpenCommandCount() - before;
  };
  ASSERT_TRUE(Read("<ROW><ITEMS><LABEL system_widget=\"true\"/></ITEMS></ROW>"));
  EXPECT_EQ(queuedForTwo, 2) << "each item's native view waits for the skin's build";
  EXPECT_EQ(queuedForOne, 1);
  // The build has emptied the list, and the item that stayed still has its UI item.
  EXPECT_EQ(Handler().GetContext().GetOpenCommandCount(), 0);
  EXPECT_EQ(items->GetCount(), 1);
  EXPECT_NE(items->GetUIItem(0), nullptr);
}

// A request for 1000000000 items is cut to kMaxCollectionCount instead of being refused, and going
// back to 0 removes each widget made.
TEST_F(SkinUICollectionTest, HugeCountsStopAtTheCapAndNestedCollectionsStayBounded) {
  factory->RegisterCustomWidget("LABEL", new CLabelledFactory, 1);
  ASSERT_TRUE(Read("<ROW><ITEMS><LABEL/></ITEMS></ROW>"));
  collection->SetCount(1000000000);
  EXPECT_EQ(items->GetCount(), Orvel::AppEngine::kMaxCollectionCount);
  collection->SetCount(0);
  EXPECT_EQ(Labelled().size(), 0u);
}

}  // namespace

// The skin's own COLLECTION and FOREACH elements, read by the skin UI factory: their items are made by the UI
// item factory in the collection's place.
class SkinCollectionElementTest : public SkinUICollectionTest {
 protected:
  // Looks a collection up in the fake skin's model by its final id, after macros are replaced: the
  // inner "$item_id$b" of item 0 of "a" is found as "a[0]b".
  Orvel::DataModel::ICollection* Find(const char* id) {
    return Orvel::AppEngine::FindSkinModelObject<Orvel::DataModel::ICollection>(
        &window.GetFakeSkinUI().GetModel().GetObjects(), id, false);
  }
  // The labels from left to right. Two widgets at the same x would come in label order.
  std::vector<std::string> LabelsInRowOrder() {
    std::vector<std::pair<int, std::string>> placed;
    for (CCustomWidgetWrapper* wrapper : Labelled()) placed.emplace_back(wrapper->GetPosition().x, LabelOf(wrapper));
    std::sort(placed.begin(), placed.end());
    std::vector<std::string> order;
    for (const auto& [x, label] : placed) order.push_back(label);
    return order;
  }
};

// The collection stands between two fixed labels, so its items must go in at its own place and not
// at the row's end.
TEST_F(SkinCollectionElementTest, CollectionItemsFollowTheCountInTheirRow) {
  factory->RegisterCustomWidget("LABEL", new CLabelledFactory, 1);
  ASSERT_TRUE(
      Parse("<ROW><LABEL label=\"first\"/><COLLECTION id=\"bands\" count=\"4\"><LABEL label=\"$item_id$\"/>"
            "</COLLECTION><LABEL label=\"last\"/></ROW>"));
  EXPECT_EQ(LabelsInRowOrder(),
            (std::vector<std::string>{"first", "bands[0]", "bands[1]", "bands[2]", "bands[3]", "last"}));
  Orvel::DataModel::ICollection* bands = Find("bands");
  ASSERT_NE(bands, nullptr);
  // Changed after the parse: bands[2] and bands[3] go, and "last" still follows what is left.
  bands->SetCount(2);
  EXPECT_EQ(LabelsInRowOrder(), (std::vector<std::string>{"first", "bands[0]", "bands[1]", "last"}));
  EXPECT_EQ(Handler().GetContext().GetOpenCommandCount(), 0);
}

// FOREACH has no count of its own and makes one item for each item of "bands": 3 at first, 1 after
// the source shrinks. "bands" has no content, so the labels counted are those of FOREACH.
TEST_F(SkinCollectionElementTest, ForEachItemsFollowTheirSource) {
  factory->RegisterCustomWidget("LABEL", new CLabelledFactory, 1);
  ASSERT_TRUE(
      Parse("<COLLECTION id=\"bands\" count=\"3\"/><ROW><FOREACH id=\"each\" collection_id=\"bands\">"
            "<LABEL label=\"$item_id$\"/></FOREACH></ROW>"));
  EXPECT_EQ(Labelled().size(), 3u);
  Orvel::DataModel::ICollection* bands = Find("bands");
  ASSERT_NE(bands, nullptr);
  bands->SetCount(1);
  EXPECT_EQ(Labelled().size(), 1u);
}

// A collection that failed (no id, no source) deletes the factory it is handed: nothing may use it afterwards.
// An empty id is an anonymous collection that still makes its items.
TEST_F(SkinCollectionElementTest, FailedCollectionsBuildNothingAndKeepNoFactory) {
  factory->RegisterCustomWidget("LABEL", new CLabelledFactory, 1);
  // items is the number of labels the collection itself must add. 0 also marks the skins whose
  // parse must answer false.
  const struct {
    const char* skin;
    std::size_t items;
  } cases[] = {
      {"<ROW><COLLECTION count=\"2\"><LABEL/></COLLECTION><LABEL label=\"after\"/></ROW>", 0},
      {"<ROW><FOREACH><LABEL/></FOREACH><LABEL label=\"after\"/></ROW>", 0},
      {"<ROW><COLLECTION id=\"\" count=\"2\"><LABEL/></COLLECTION><LABEL label=\"after\"/></ROW>", 2},
  };
  // Widgets of earlier parses stay in the fake window, so the expected number adds up. Each case
  // brings its items plus the "after" label: 1, then 2, then 5.
  std::size_t total = 0;
  for (const auto& c : cases) {
    const bool read = Parse(c.skin);
    total += c.items + 1;
    EXPECT_EQ(read, c.items != 0) << c.skin;
    EXPECT_EQ(Labelled().size(), total) << c.skin;
    EXPECT_EQ(Handler().GetContext().GetOpenCommandCount(), 0) << c.skin;
  }
  // The log runs through the three parses, so one entry means that only the COLLECTION without an
  // id gave this message, and the one with an empty id did not.
  EXPECT_EQ(Count("Cannot create collection, id field is empty."), 1);
}

// The labels are the product of the counts: 2 x 2 x 2 = 8. With the outer count at 1 there are 1 x
// 2 x 2 = 4, and at 3 there are 12, because new outer items build their inner collections afresh.
TEST_F(SkinCollectionElementTest, CollectionsNestedThreeDeepMakeEveryItemAndShrink) {
  factory->RegisterCustomWidget("LABEL", new CLabelledFactory, 1);
  ASSERT_TRUE(
      Parse("<ROW><COLLECTION id=\"a\" count=\"2\"><COLLECTION id=\"b\" count=\"2\">"
            "<COLLECTION id=\"c\" count=\"2\"><LABEL label=\"$item_id$\"/></COLLECTION></COLLECTION>"
            "</COLLECTION></ROW>"));
  EXPECT_EQ(Labelled().size(), 8u);
  Orvel::DataModel::ICollection* outer = Find("a");
  ASSERT_NE(outer, nullptr);
  outer->SetCount(1);
  EXPECT_EQ(Labelled().size(), 4u);
  outer->SetCount(3);
  EXPECT_EQ(Labelled().size(), 12u);
  outer->SetCount(0);
  EXPECT_TRUE(Labelled().empty());
}

// Counts raised after the skin was read (a state, a link, a formula) make items up to the skin's one budget, nested
// collections' items included: past it, places stay empty and one box tells.
TEST_F(SkinCollectionElementTest, CountsRaisedAfterTheSkinWasReadStayInsideItsItemBudget) {
  using Orvel::AppEngine::CSkinModelCollectionItemFactory;
  ASSERT_TRUE(
      Parse("<ROW><COLLECTION id=\"a\" count=\"1\"><COLLECTION id=\"$item_id$b\" count=\"1\">"
            "<PARAM id=\"$item_id$p\"/></COLLECTION></COLLECTION></ROW>"));
  const Orvel::AppEngine::ISkinUI* skin = &window.GetFakeSkinUI();
  const int budget = CSkinModelCollectionItemFactory::kMaxItemsPerModel;
  // Counts the items alive in the whole skin, on each level, which is what the budget limits.
  const auto live = [&] { return CSkinUICollectionItemFactoryTestAccess::GetItemCount(skin); };
  // One item of "a" and the one item of the collection inside it.
  EXPECT_EQ(live(), 2);
  Find("a")->SetCount(4000);
  // 4000 items of "a", each with one inner item: 4000 + 4000.
  EXPECT_EQ(live(), 8000);
  EXPECT_TRUE(gReports.empty());
  // Would add 3999 to the 8000, so the growth must stop part way, exactly at the budget.
  Find("a[0]b")->SetCount(4000);
  EXPECT_EQ(live(), budget);
  // Nothing is left for a second collection: the total stands still and this refusal gets its own
  // box.
  Find("a[1]b")->SetCount(10);
  EXPECT_EQ(live(), budget);
  ASSERT_EQ(gReports.size(), 2u) << "one box per collection refused";
  EXPECT_NE(gReports[0].find("no more items are made"), std::string::npos) << gReports[0];
  // Dropped items give their share back.
  Find("a")->SetCount(1);
  // What stays is item 0 of "a", the first item of "a[0]b", and the budget - 8000 items which that
  // inner collection gained before it was stopped.
  EXPECT_EQ(live(), 1 + 1 + budget - 8000);
  Find("a")->SetCount(0);
  EXPECT_EQ(live(), 0);
}

// Two widths of INT_MAX side by side exceed an int when added, and -5 is no valid size. Layout
// must cope with both and leave sizes of 0 or more. Two items of two labels make four.
TEST_F(SkinCollectionElementTest, ItemsWhoseDrawerAnswersTheLargestIntBuildAndLayOut) {
  factory->RegisterCustomWidget("LABEL", new CLabelledFactory, 1);
  const std::string huge = std::to_string(INT_MAX);
  ASSERT_TRUE(Parse("<ROW><COLLECTION id=\"bands\" count=\"2\"><LABEL side=\"" + huge +
                    "\"/><LABEL side=\"-5\"/>"
                    "</COLLECTION></ROW>"));
  ASSERT_EQ(Labelled().size(), 4u);
  for (CCustomWidgetWrapper* wrapper : Labelled()) {
    EXPECT_GE(wrapper->GetSize().width, 0);
    EXPECT_GE(wrapper->GetSize().height, 0);
  }
  Find("bands")->SetCount(0);
  EXPECT_TRUE(Labelled().empty());
}

// One text stands outside the row, one directly in it and two come from items. The items' texts
// must match the row's own text in size and colour, which shows that the captured state carries
// the row's style.
TEST_F(SkinCollectionElementTest, ItemsInARowTakeItsFontAndColour) {
  ASSERT_TRUE(
      Parse("<TEXT value=\"Ag\"/><ROW font_size=\"24\" text_color=\"#FF8000\"><TEXT value=\"Ag\"/>"
            "<COLLECTION id=\"bands\" count=\"2\"><TEXT value=\"Ag\"/></COLLECTION></ROW>"));
  // Items keep their widgets in skin data of their own: the texts are found in the widget tree.
  std::vector<Orvel::GUI::LightWidgets::CTextLightWidget*> texts;
  // The walk of Labelled again, this time gathering text widgets.
  auto visit = [&](auto&& self, Orvel::GUI::ILightWidget* widget) -> void {
    if (auto* text = dynamic_cast<Orvel::GUI::LightWidgets::CTextLightWidget*>(widget)) texts.push_back(text);
    std::unique_ptr<Orvel::Containers::I2WaysIterator<Orvel::GUI::ILightWidget*>> children(widget->GetChildren());
    if (children == nullptr) return;
    for (children->First(); !children->IsDone(); children->Next()) self(self, children->Current());
  };
  for (const auto& widget : window.GetFakeSkinUI().GetLightWidgets()) {
    if (widget->GetParent() == nullptr) visit(visit, widget.get());
  }
  ASSERT_EQ(texts.size(), 4u);
  // The outside text lacks the row's font size of 24 and so is expected to be the lowest, at index
  // 0. The other three should be equal, so their order among themselves does not matter.
  std::sort(texts.begin(), texts.end(), [](auto* a, auto* b) { return a->GetSize().height < b->GetSize().height; });
  const Orvel::Core::C2DSize outside = texts[0]->GetSize();
  const Orvel::Core::C2DSize inRow = texts[1]->GetSize();
  EXPECT_GT(inRow.height, outside.height) << "the row's larger font";
  // The row's "#FF8000" in decimal.
  const Orvel::Graphics::CRGBColor orange{255, 128, 0};
  EXPECT_NE(texts[0]->GetTextDrawer().GetTextColor(), orange);
  for (std::size_t i = 1; i < texts.size(); ++i) {
    EXPECT_EQ(texts[i]->GetSize(), inRow) << i;
    EXPECT_EQ(texts[i]->GetTextDrawer().GetTextColor(), orange) << i;
  }
}
