// The adopted-objects list: duplicates, removal during DestroyAll, order, and use from several threads.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "gui/widgets/CLockedList.h"

namespace {

using namespace Orvel::GUI;

// Tests a CLockedList of adapter pointers through a shared text log: an adapter records its Detach
// and its destruction there, so order and number of calls can be compared as strings. An adapter
// built with a list also takes itself, or another adapter, out of that list inside Detach, so
// DestroyAll has to cope with a list that changes while it runs. The log is held by reference and
// must outlive the adapters. In the threaded test nothing is written to it until the threads are
// joined, so it needs no lock.
class CAdapter final : public IObjectAdapter {
 public:
  CAdapter(std::string name, std::vector<std::string>& log, CLockedList* removeFrom = nullptr,
           IObjectAdapter* removeOther = nullptr)
      : mName(std::move(name)), mLog(log), mList(removeFrom), mOther(removeOther) {}
  ~CAdapter() override { mLog.push_back("delete " + mName); }
  void Detach() override {
    mLog.push_back("detach " + mName);
    // Re-enters the list on the thread that is running DestroyAll, so Remove has to work from
    // inside Detach.
    if (mList) mList->Remove(mOther ? mOther : this);
  }

 private:
  std::string mName;
  std::vector<std::string>& mLog;
  CLockedList* mList;
  IObjectAdapter* mOther;
};

TEST(LockedList, RemoveTakesEveryEntryOfThePointerAndNothingElse) {
  std::vector<std::string> log;
  CLockedList list;
  CAdapter a("a", log);
  CAdapter b("b", log);
  list.Add(&a);
  list.Add(&b);
  list.Add(&a);
  EXPECT_EQ(list.GetCount(), 3);
  list.Remove(&a);
  EXPECT_EQ(list.GetCount(), 1);
  CAdapter stranger("s", log);
  list.Remove(&stranger);
  EXPECT_EQ(list.GetCount(), 1);
  list.Remove(&b);
  EXPECT_TRUE(log.empty()) << "removing never touches the objects";
}

TEST(LockedList, DestroyAllDetachesThenDeletesInOrderOnceEach) {
  std::vector<std::string> log;
  CLockedList list;
  auto* a = new CAdapter("a", log);
  auto* b = new CAdapter("b", log, &list);  // removes itself on detach: not deleted here
  auto* c = new CAdapter("c", log);
  list.Add(a);
  list.Add(b);
  list.Add(c);
  list.Add(a);  // listed twice, deleted once
  list.DestroyAll();
  // The four entries a, b, c, a give five lines: a is handled at its first entry and not again at
  // its last.
  const std::vector<std::string> expected = {"detach a", "delete a", "detach b", "detach c", "delete c"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(list.GetCount(), 0);
  // Its Detach took it off the list, so ownership stayed with the test.
  delete b;
}

TEST(LockedList, AnObjectRemovedByAnotherDetachIsNotDeleted) {
  std::vector<std::string> log;
  CLockedList list;
  auto* later = new CAdapter("later", log);
  auto* first = new CAdapter("first", log, &list, later);
  list.Add(first);
  list.Add(later);
  list.DestroyAll();
  // The adapter "later" left the list before its turn, so it is neither detached nor deleted and
  // the test still owns it.
  const std::vector<std::string> expected = {"detach first", "delete first"};
  EXPECT_EQ(log, expected);
  delete later;
}

TEST(LockedList, ThreadsAddAndRemoveWhileOthersCount) {
  CLockedList list;
  std::vector<std::string> log;
  std::vector<std::unique_ptr<CAdapter>> adapters;
  for (int i = 0; i < 4; ++i) adapters.push_back(std::make_unique<CAdapter>(std::to_string(i), log));
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 500; ++i) {
        // Remove takes every entry of a pointer, so each thread uses its own adapter to leave the
        // entries of the others alone.
        list.Add(adapters[t].get());
        (void)list.GetCount();
        list.Remove(adapters[t].get());
      }
      // Leaves one entry per thread, which makes the count after the joins exactly 4.
      list.Add(adapters[t].get());
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(list.GetCount(), 4);
  for (auto& adapter : adapters) list.Remove(adapter.get());
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_TRUE(log.empty());
}

}  // namespace
