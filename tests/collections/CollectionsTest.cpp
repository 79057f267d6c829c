// Collections over an item factory that journals what it is asked: the order of events and item changes, FOREACH
// following its sources, item attributes and the count range.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SkinEngine/model/CForEachSkinCollection.h"
#include "SkinEngine/model/CSkinCollection.h"
#include "core/commands/TCommand.h"

namespace {

using namespace Orvel;
using AppEngine::CForEachSkinCollection;
using AppEngine::CSkinCollection;
using AppEngine::kMaxCollectionCount;
using Journal = std::vector<std::string>;

// Writes to the journal even from its destructor, so the journal must outlive the items; the tests
// declare it before any collection for that reason.
class JournalItem : public AppEngine::ISkinCollectionItem {
 public:
  JournalItem(Journal& journal, std::string name) : mJournal(journal), mName(std::move(name)) {}
  ~JournalItem() override { mJournal.push_back("destroy " + mName); }
  void Disconnect() override { mJournal.push_back("disconnect " + mName); }

 private:
  Journal& mJournal;
  std::string mName;
};

// Items are named "<prefix><index>"; created items journal their attributes in name order.
class JournalFactory : public AppEngine::ISkinCollectionItemFactory {
 public:
  JournalFactory(Journal& journal, std::string prefix, bool attributes = false)
      : mJournal(journal), mPrefix(std::move(prefix)), mAttributes(attributes) {}
  // Counts slots, including those that are empty between BeginResize and CreateItem or between
  // DestroyItem and EndResize.
  int GetCount() const override { return static_cast<int>(mItems.size()); }
  // Growing happens before any item is made, so CreateItem finds its slot; shrinking waits for
  // EndResize.
  void BeginResize(int delta) override {
    if (delta > 0) mItems.resize(mItems.size() + static_cast<std::size_t>(delta));
  }
  void CreateItem(int index, const Containers::IConstNamedAttributes& attributes) override {
    std::string text = "create " + mPrefix + std::to_string(index);
    if (mAttributes) {
      // The map sorts the names, which keeps the journal text independent of the order in which
      // the iterator delivers them.
      std::map<std::string, std::string> sorted;
      std::unique_ptr<Containers::IConstValueIterator<const char*>> names(attributes.GetNamesIterator());
      for (names->First(); !names->IsDone(); names->Next())
        sorted[names->Current()] = attributes.GetValue(names->Current());
      for (const auto& [name, value] : sorted) text += " " + name + "=" + value;
    }
    mJournal.push_back(text);
    mItems[static_cast<std::size_t>(index)] = std::make_unique<JournalItem>(mJournal, mPrefix + std::to_string(index));
  }
  // Frees the item but keeps its slot, so the remaining indices stay valid while several items go
  // one after another.
  void DestroyItem(int index) override { mItems[static_cast<std::size_t>(index)].reset(); }
  // The factory keeps ownership; the result is null for an empty slot.
  AppEngine::ISkinCollectionItem* GetItem(int index) override { return mItems[static_cast<std::size_t>(index)].get(); }
  void EndResize(int delta) override {
    // Cuts slots off the end: with delta -2, a list of 3 keeps index 0. Items must have left those
    // slots through DestroyItem before this.
    if (delta < 0) mItems.resize(mItems.size() - static_cast<std::size_t>(-delta));
  }

 private:
  Journal& mJournal;
  std::string mPrefix;
  bool mAttributes;
  std::vector<std::unique_ptr<AppEngine::ISkinCollectionItem>> mItems;
};

// Journals both events of a collection as "<name> count n" and "<name> items".
class EventJournal {
 public:
  // Must be created after the collection and go before it, as its destructor still reaches into
  // the collection's events. Subscribing late also places its lines behind those of earlier
  // subscribers.
  EventJournal(Journal& journal, std::string name, DataModel::IConstCollection& collection)
      : mJournal(journal), mName(std::move(name)), mCollection(collection) {
    collection.GetCountChangedEvent().Subscribe(&mCount);
    collection.GetItemsChangedEvent().AddListener(&mItems);
  }
  // Takes both commands back out, since a collection raises its events again when it is destroyed
  // and would otherwise call into a dead object.
  ~EventJournal() {
    mCollection.GetCountChangedEvent().Unsubscribe(&mCount);
    mCollection.GetItemsChangedEvent().RemoveAllListener(&mItems);
  }
  // The commands hold a pointer to this object, so a copy would carry commands that call the
  // original.
  EventJournal(const EventJournal&) = delete;
  EventJournal& operator=(const EventJournal&) = delete;

 private:
  void OnCount(int count) { mJournal.push_back(mName + " count " + std::to_string(count)); }
  void OnItems() { mJournal.push_back(mName + " items"); }

  Journal& mJournal;
  std::string mName;
  DataModel::IConstCollection& mCollection;
  Core::TArgCommand<EventJournal, int> mCount{this, &EventJournal::OnCount};
  Core::TCommand<EventJournal> mItems{this, &EventJournal::OnItems};
};

TEST(Collections, GrowingAnnouncesTheCountThenMakesItemsInOrderThenAnnouncesTheItems) {
  Journal journal;
  CSkinCollection bands("bands");
  bands.SetItemFactory(new JournalFactory(journal, "b"));
  EventJournal events(journal, "bands", bands);
  bands.SetCount(3);
  EXPECT_EQ(journal, (Journal{"bands count 3", "create b0", "create b1", "create b2", "bands items"}));

  journal.clear();
  bands.SetCount(3);
  EXPECT_TRUE(journal.empty()) << "the same count changes nothing";

  // All leaving items are disconnected before the first is destroyed, so none is still connected
  // to a neighbour that has already gone. The count event comes ahead of both.
  bands.SetCount(1);
  EXPECT_EQ(journal,
            (Journal{"bands count 1", "disconnect b1", "disconnect b2", "destroy b1", "destroy b2", "bands items"}));
}

TEST(Collections, AFactoryGivenLaterMakesTheItemsOfTheCurrentCount) {
  Journal journal;
  CSkinCollection bands("bands");
  // Without a factory the count is kept but there is nothing to make items with; setting the
  // factory catches up with items 0 and 1.
  bands.SetCount(2);
  EXPECT_EQ(bands.GetCount(), 2);
  bands.SetItemFactory(new JournalFactory(journal, "b"));
  EXPECT_EQ(journal, (Journal{"create b0", "create b1"}));
}

TEST(Collections, DestroyingACollectionWithItemsEmptiesItWithBothEvents) {
  Journal journal;
  auto bands = std::make_unique<CSkinCollection>("bands");
  bands->SetItemFactory(new JournalFactory(journal, "b"));
  bands->SetCount(2);
  journal.clear();
  // EventJournal would not do here: its destructor unsubscribes from the collection, which this
  // test destroys first. These commands simply outlive the collection.
  struct Listener {
    Journal& journal;
    void Count(int n) { journal.push_back("count " + std::to_string(n)); }
    void Items() { journal.push_back("items"); }
  } listener{journal};
  Core::TArgCommand<Listener, int> count(&listener, &Listener::Count);
  Core::TCommand<Listener> items(&listener, &Listener::Items);
  bands->GetCountChangedEvent().Subscribe(&count);
  bands->GetItemsChangedEvent().AddListener(&items);
  // Destruction must run the same sequence as setting the count to 0, so listeners can release
  // what they hold on the items.
  bands.reset();
  EXPECT_EQ(journal, (Journal{"count 0", "disconnect b0", "disconnect b1", "destroy b0", "destroy b1", "items"}));
}

// The declared range only describes the count: a count set is taken as set, within the item cap.
TEST(Collections, CountsAreTakenAsSetWithinTheItemCapWhateverTheRange) {
  // A range of 2 to 3 neither lowers 5 nor raises 0, and a reversed range of 4 to 3 does no harm.
  // Only 0 and the item cap limit a count, so -5 becomes 0 and 5000 becomes the cap.
  const struct {
    int min, max, asked, expected;
  } cases[] = {
      {0, kMaxCollectionCount, -5, 0},
      {0, kMaxCollectionCount, 2000000000, kMaxCollectionCount},
      {2, 3, 5, 5},
      {2, 3, 0, 0},
      {4, 3, 1, 1},
      {-7, 2000000000, 5000, kMaxCollectionCount},
  };
  for (const auto& c : cases) {
    CSkinCollection collection("c");
    collection.SetCountRange(c.min, c.max);
    collection.SetCount(c.asked);
    EXPECT_EQ(collection.GetCount(), c.expected) << c.min << ".." << c.max << " asked " << c.asked;
  }
}

TEST(Collections, ItemsAreToldTheirIds) {
  Journal journal;
  CSkinCollection bands("bands");
  bands.SetItemFactory(new JournalFactory(journal, "b", true));
  bands.SetCount(4);
  EXPECT_EQ(journal.back(), "create b3 item_id=bands[3]");

  CSkinCollection a("a");
  CSkinCollection b("b");
  // The sources need no factory: ids are built from a collection's name and an index, not from its
  // items.
  a.SetCount(2);
  b.SetCount(2);
  CForEachSkinCollection rows("rows");
  rows.AddSourceCollection("a", a);
  rows.AddSourceCollection("b", b);
  journal.clear();
  rows.SetItemFactory(new JournalFactory(journal, "r", true));
  // An item of a FOREACH learns its own id and, under the source's name as prefix, the id of the
  // item at the same index in each source.
  EXPECT_EQ(journal[0], "create r0 a_item_id=a[0] b_item_id=b[0] item_id=rows[0]");

  CForEachSkinCollection named("rows");
  // Replaces "item_id" in both places: the item's own attribute becomes band_id and the source's
  // becomes a_band_id.
  named.SetItemName("band_id");
  named.AddSourceCollection("a", a);
  journal.clear();
  named.SetItemFactory(new JournalFactory(journal, "n", true));
  EXPECT_EQ(journal[1], "create n1 a_band_id=a[1] band_id=rows[1]");
}

TEST(Collections, ForEachFollowsItsSmallestSourceAndLetsGoBeforeASourceDropsItems) {
  Journal journal;
  CSkinCollection a("a");
  CSkinCollection b("b");
  a.SetItemFactory(new JournalFactory(journal, "a"));
  a.SetCount(3);
  // Collection b has no factory, so the journal holds lines from a and rows alone.
  b.SetCount(5);
  CForEachSkinCollection rows("rows");
  EXPECT_EQ(rows.GetCount(), 0) << "no source";
  rows.SetItemFactory(new JournalFactory(journal, "r"));
  rows.AddSourceCollection("a", a);
  rows.AddSourceCollection("b", b);
  EXPECT_EQ(rows.GetCount(), 3);

  journal.clear();
  EventJournal aEvents(journal, "a", a);
  EventJournal rowsEvents(journal, "rows", rows);
  // At a's count event, rows disconnects r1 and r2 while a1 and a2 still exist. It resizes only at
  // a's items event, disconnecting the same items once more, so Disconnect has to bear being
  // called twice.
  a.SetCount(1);
  // The FOREACH subscribed to a before the journal did: its reactions come first within each event.
  EXPECT_EQ(journal, (Journal{"disconnect r1", "disconnect r2", "a count 1", "disconnect a1", "disconnect a2",
                              "destroy a1", "destroy a2", "rows count 1", "disconnect r1", "disconnect r2",
                              "destroy r1", "destroy r2", "rows items", "a items"}));
  EXPECT_EQ(rows.GetCount(), 1);

  // Stopping following: the source changes no more, the items stay.
  rows.Disconnect();
  a.SetCount(0);
  EXPECT_EQ(rows.GetCount(), 1);
}

TEST(Collections, ForEachStopsFollowingASourceThatGoes) {
  Journal journal;
  CSkinCollection b("b");
  b.SetItemFactory(new JournalFactory(journal, "b"));
  b.SetCount(5);
  // Held by pointer so that it can go while rows still follows it.
  auto a = std::make_unique<CSkinCollection>("a");
  a->SetItemFactory(new JournalFactory(journal, "a"));
  a->SetCount(2);
  CForEachSkinCollection rows("rows");
  rows.SetItemFactory(new JournalFactory(journal, "r"));
  rows.AddSourceCollection("a", *a);
  rows.AddSourceCollection("b", b);
  EXPECT_EQ(rows.GetCount(), 2);
  // Rows must drop the dead source and recount: the smallest of 2 and 5 was 2, and with a gone 5
  // remains.
  a.reset();
  EXPECT_EQ(rows.GetCount(), 5) << "the remaining source is followed";
  b.SetCount(4);
  EXPECT_EQ(rows.GetCount(), 4);
}

TEST(Collections, ForEachOverAnEmptySourceHasNoItems) {
  Journal journal;
  CSkinCollection empty("e");
  CForEachSkinCollection rows("rows");
  rows.SetItemFactory(new JournalFactory(journal, "r"));
  rows.AddSourceCollection("e", empty);
  // The smallest count is 0, so no item is made even though a factory is set.
  EXPECT_EQ(rows.GetCount(), 0);
  EXPECT_TRUE(journal.empty());
}

// A listener that sets another count while the items change: the second count follows once the first is done.
TEST(Collections, ACountSetDuringAnUpdateIsAppliedAfterIt) {
  Journal journal;
  CSkinCollection bands("bands");
  bands.SetItemFactory(new JournalFactory(journal, "b"));
  struct Resetter {
    CSkinCollection& collection;
    void Run(int count) {
      // Acts on 3 alone: the nested SetCount(1) raises the count event again, and that call must
      // do nothing.
      if (count == 3) collection.SetCount(1);
    }
  } resetter{bands};
  Core::TArgCommand<Resetter, int> command(&resetter, &Resetter::Run);
  bands.GetCountChangedEvent().Subscribe(&command);
  // Returns once both counts are through. The journal shows all three items made before two are
  // dropped, so the nested request did not cut into the running update.
  bands.SetCount(3);
  // Needed before the test ends: command is destroyed ahead of bands, and emptying bands raises
  // the count event once more.
  bands.GetCountChangedEvent().Unsubscribe(&command);
  EXPECT_EQ(bands.GetCount(), 1);
  EXPECT_EQ(journal, (Journal{"create b0", "create b1", "create b2", "disconnect b1", "disconnect b2", "destroy b1",
                              "destroy b2"}));
}

}  // namespace
