#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SkinEngine/model/CDynamicObject.h"
#include "SkinEngine/model/CDynamicObjectsDictionary.h"
#include "core/commands/ICommand.h"
#include "core/log/CMemMessageLog.h"

namespace Orvel::AppEngine {
namespace {

// A dynamic object that records its own end.
class Tracked : public Runtime::CDynamicObject {
 public:
  Tracked(std::vector<std::string>& ends, std::string name) : mEnds(ends), mName(std::move(name)) {}
  ~Tracked() override { mEnds.push_back(mName); }

 private:
  std::vector<std::string>& mEnds;
  std::string mName;
};

// The walk order written out independently: signed-byte hash, chains as lists with the newest in front, the
// bucket list of the table and its rehash (old buckets in order, each chain from its head, onto new heads).
std::vector<std::string> ReferenceOrder(const std::vector<std::string>& ids, std::size_t* bucketsOut = nullptr) {
  const std::uint64_t primes[] = {53, 97, 193, 389, 769, 1543};
  auto hash = [](const std::string& s) {
    std::uint64_t h = 0;
    for (char c : s) h = h * 5 + static_cast<std::uint64_t>(static_cast<int>(static_cast<signed char>(c)));
    return h;
  };
  std::vector<std::list<std::string>> buckets(193);
  std::size_t count = 0;
  for (const std::string& id : ids) {
    if (count + 1 > buckets.size()) {
      std::size_t size = 0;
      for (std::uint64_t p : primes) {
        if (p >= count + 1) {
          size = p;
          break;
        }
      }
      std::vector<std::list<std::string>> grown(size);
      for (auto& chain : buckets)
        for (const std::string& moved : chain) grown[hash(moved) % size].push_front(moved);
      buckets.swap(grown);
    }
    buckets[hash(id) % buckets.size()].push_front(id);
    ++count;
  }
  if (bucketsOut != nullptr) *bucketsOut = buckets.size();
  std::vector<std::string> order;
  for (auto& chain : buckets)
    for (const std::string& id : chain) order.push_back(id);
  return order;
}

std::vector<std::string> Walk(const CDynamicObjectsDictionary& dictionary) {
  std::vector<std::string> ids;
  std::unique_ptr<Containers::IConstValueIterator<const char*>> walk(dictionary.GetIdIterator());
  EXPECT_TRUE(walk->IsDone()) << "a new walk has no current entry";
  for (walk->First(); !walk->IsDone(); walk->Next()) ids.emplace_back(walk->Current());
  return ids;
}

TEST(SkinDictionary, WalksInTableOrderAndGrowsAtThe194thEntry) {
  // Names that collide in small tables, bytes above 127 (signed in the hash), and a count that forces growth.
  std::vector<std::string> ids = {"a", "b", "\xC3\xA9t\xC3\xA9", "gain", "gain.info", "Gain", "ab", "ba", "\xFF"};
  for (int i = 0; ids.size() < 194; ++i) ids.push_back("knob" + std::to_string(i * 7919));
  CDynamicObjectsDictionary dictionary;
  CDynamicObjectsDictionary twin;
  std::vector<std::string> ends;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i == 193) {
      EXPECT_EQ(dictionary.GetBucketCount(), 193);
      EXPECT_EQ(Walk(dictionary), ReferenceOrder({ids.begin(), ids.begin() + 193}));
    }
    ASSERT_TRUE(dictionary.Add(ids[i].c_str(), new Tracked(ends, ids[i]), 1));
    ASSERT_TRUE(twin.Add(ids[i].c_str(), new Runtime::CDynamicObject(), 1));
  }
  std::size_t buckets = 0;
  const std::vector<std::string> reference = ReferenceOrder(ids, &buckets);
  EXPECT_EQ(buckets, 389u);
  EXPECT_EQ(dictionary.GetBucketCount(), 389);
  EXPECT_EQ(Walk(dictionary), reference);
  EXPECT_EQ(Walk(twin), reference);
  // A refused id still grows the table as its insertion would have.
  CDynamicObjectsDictionary full;
  for (std::size_t n = 0; n < 193; ++n) ASSERT_TRUE(full.Add(ids[n].c_str(), new Runtime::CDynamicObject(), 1));
  EXPECT_FALSE(full.Add(ids[0].c_str(), new Runtime::CDynamicObject(), 1));
  EXPECT_EQ(full.GetBucketCount(), 389);

  // The object walk visits the same entries in the same order.
  std::unique_ptr<Containers::IConstValueIterator<Runtime::IDynamicObject*>> objects(dictionary.GetIterator());
  std::size_t i = 0;
  for (objects->First(); !objects->IsDone(); objects->Next(), ++i) {
    ASSERT_LT(i, reference.size());
    EXPECT_EQ(objects->Current(), dictionary.Find(reference[i].c_str()));
  }
  EXPECT_EQ(i, reference.size());
  objects->First();
  objects->Close();
  EXPECT_TRUE(objects->IsDone());

  dictionary.Clear();
  EXPECT_EQ(ends.size(), ids.size()) << "owned objects go with Clear";
  EXPECT_EQ(dictionary.Find("gain"), nullptr);
  EXPECT_TRUE(Walk(dictionary).empty());
}

// Counts the dictionary's announcements and checks what a listener sees.
struct Listener : Core::TIArgCommand<ISkinDynamicObjectsDictionary::Entry&> {
  explicit Listener(CDynamicObjectsDictionary& d) : dictionary(d) {}
  void Execute(ISkinDynamicObjectsDictionary::Entry& entry) override {
    seen.emplace_back(entry.id);
    foundDuringCall = dictionary.Find(entry.id) == entry.object;
  }
  CDynamicObjectsDictionary& dictionary;
  std::vector<std::string> seen;
  bool foundDuringCall = false;
};

TEST(SkinDictionary, DuplicatesRemovalDetachAndEvents) {
  CoreUtilities::CMemMessageLog log;
  CDynamicObjectsDictionary dictionary(&log);
  Listener added(dictionary);
  Listener removed(dictionary);
  dictionary.GetAddedEvent().Subscribe(&added);
  dictionary.GetRemovedEvent().Subscribe(&removed);
  std::vector<std::string> ends;

  auto* first = new Tracked(ends, "first");
  EXPECT_TRUE(dictionary.Add("a", first, 1));
  EXPECT_TRUE(added.foundDuringCall);
  EXPECT_FALSE(dictionary.Add("a", new Tracked(ends, "second"), 1));
  EXPECT_EQ(ends, std::vector<std::string>{"second"}) << "a refused owned object is deleted at once";
  ASSERT_EQ(log.GetEntryCount(), 1);
  EXPECT_STREQ(log.GetEntry(0).text.GetText(), "'a' : this object identifier already exists, use another identifier.");
  EXPECT_EQ(log.GetEntry(0).type, Core::kMessageError);
  EXPECT_EQ(dictionary.Find("a"), first);
  EXPECT_EQ(added.seen, std::vector<std::string>{"a"});

  // An id is text, never a format.
  EXPECT_TRUE(dictionary.Add("%s%n", new Runtime::CDynamicObject(), 1));
  EXPECT_FALSE(dictionary.Add("%s%n", new Runtime::CDynamicObject(), 1));
  ASSERT_EQ(log.GetEntryCount(), 2);
  EXPECT_STREQ(log.GetEntry(1).text.GetText(),
               "'%s%n' : this object identifier already exists, use another identifier.");
  dictionary.Remove("%s%n");

  // Without a log: no message; a refused borrowed object survives.
  EXPECT_EQ(dictionary.SetMessageLog(nullptr), &log);
  Tracked borrowed(ends, "borrowed");
  EXPECT_FALSE(dictionary.Add("a", &borrowed, 0));
  EXPECT_EQ(log.GetEntryCount(), 2);
  EXPECT_EQ(ends.size(), 1u);

  // Detach hands an owned object back alive; Remove deletes it after the listener saw it still in place.
  int owned = -1;
  EXPECT_EQ(dictionary.Detach("a", owned), first);
  EXPECT_EQ(owned, 1);
  EXPECT_TRUE(removed.foundDuringCall);
  EXPECT_EQ(dictionary.Find("a"), nullptr);
  EXPECT_TRUE(dictionary.Add("a", first, 1));
  removed.foundDuringCall = false;
  dictionary.Remove("a");
  EXPECT_TRUE(removed.foundDuringCall);
  EXPECT_EQ(ends, (std::vector<std::string>{"second", "first"}));
  EXPECT_EQ(removed.seen, (std::vector<std::string>{"%s%n", "a", "a"}));

  // Null and absent ids: nothing happens, nothing is announced.
  owned = -1;
  EXPECT_EQ(dictionary.Detach(nullptr, owned), nullptr);
  EXPECT_EQ(dictionary.Detach("gone", owned), nullptr);
  EXPECT_EQ(owned, -1);
  dictionary.Remove(nullptr);
  dictionary.Remove("gone");
  EXPECT_EQ(dictionary.Find(nullptr), nullptr);
  EXPECT_FALSE(dictionary.Add(nullptr, new Tracked(ends, "nameless"), 1));
  EXPECT_EQ(ends.back(), "nameless");
  EXPECT_EQ(removed.seen.size(), 3u);

  // Clear and the destructor announce nothing.
  EXPECT_TRUE(dictionary.Add("b", new Tracked(ends, "b"), 1));
  dictionary.Clear();
  EXPECT_EQ(removed.seen.size(), 3u);
  EXPECT_EQ(ends.back(), "b");
  dictionary.GetAddedEvent().Unsubscribe(&added);
  dictionary.GetRemovedEvent().Unsubscribe(&removed);
}

TEST(SkinDictionary, DynamicObjectIdsAreExactTexts) {
  Runtime::CDynamicObject object;
  int marker = 0;
  EXPECT_TRUE(object.AddInterface(&marker, "{27D125AE-F5BF-49a3-BFC1-50C5E94910B9}"));
  EXPECT_EQ(object.GetInterface("{27D125AE-F5BF-49a3-BFC1-50C5E94910B9}"), &marker);
  EXPECT_EQ(object.GetInterface("{27D125AE-F5BF-49A3-BFC1-50C5E94910B9}"), nullptr) << "letter case counts";
  EXPECT_EQ(object.GetInterface("27D125AE-F5BF-49a3-BFC1-50C5E94910B9"), nullptr) << "braces count";
  // Many interfaces on one object grow its table and stay findable.
  std::vector<std::string> ids;
  for (int i = 0; i < 120; ++i) ids.push_back("id" + std::to_string(i));
  for (const std::string& id : ids) EXPECT_TRUE(object.AddInterface(&marker, id.c_str()));
  for (const std::string& id : ids) EXPECT_EQ(object.GetInterface(id.c_str()), &marker);
}

}  // namespace
}  // namespace Orvel::AppEngine
