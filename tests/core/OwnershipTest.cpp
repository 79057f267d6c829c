/*
 * Checks who deletes an object held by the ownership holders, the destroy adapter and the
 * reference-counted items. Tracked objects add to an int when destroyed, and the tests compare
 * that count after each replacement, move, copy or release. The holders decide by an ownership
 * number given along with the pointer, while the counted items delete themselves on the last
 * Release.
 */
#include <gtest/gtest.h>

#include "core/ownership/IRefCountItem.h"
#include "core/ownership/TOwnership.h"

namespace {

using namespace Orvel::Core;

struct COwnedTracked {
  explicit COwnedTracked(int* deaths, int value = 0) : deaths(deaths), value(value) {}
  virtual ~COwnedTracked() { ++*deaths; }
  // A clone shares the same counter, so deaths covers the original and its clones together.
  virtual COwnedTracked* Clone() const { return new COwnedTracked(deaths, value); }
  int* deaths;
  int value;
};

TEST(Ownership, DestructionTable) {
  struct Case {
    bool withObject;
    int ownership;
    int expectedDeaths;
  };
  // Ownership 1 with an object is the one case that deletes. Ownership 3 leaves the object alone
  // just as 0 does, and an owned null is accepted.
  const Case cases[] = {{true, 1, 1}, {true, 0, 0}, {false, 1, 0}, {true, 3, 0}};
  for (const Case& c : cases) {
    int deaths = 0;
    COwnedTracked* object = c.withObject ? new COwnedTracked(&deaths) : nullptr;
    {
      TOwnership<COwnedTracked> holder(object, c.ownership);
      EXPECT_EQ(holder.Get(), object);
      EXPECT_EQ(holder.GetConst(), object);
    }
    EXPECT_EQ(deaths, c.expectedDeaths);
    // The holder did not delete it, so the test does, once the count has been checked.
    if (c.expectedDeaths == 0) delete object;
  }
}

TEST(Ownership, ReplacingDeletesOnlyAnOwnedDifferentObject) {
  int deaths = 0;
  auto* first = new COwnedTracked(&deaths);
  COwnedTracked shared(&deaths);
  {
    TOwnership<COwnedTracked> holder(first, 1);
    // Setting the held object again must not delete it, or the holder would be left with a
    // dangling pointer.
    holder.Set(first, 1);  // the same object again: kept
    EXPECT_EQ(deaths, 0);
    holder.Set(&shared, 0);  // owned first replaced: deleted
    EXPECT_EQ(deaths, 1);
    holder.Set(new COwnedTracked(&deaths), 1);  // shared replaced: kept
    EXPECT_EQ(deaths, 1);
  }
  EXPECT_EQ(deaths, 2);
}

TEST(Ownership, MovingTransfersTheObject) {
  int deaths = 0;
  TOwnership<COwnedTracked> source(new COwnedTracked(&deaths), 1);
  TOwnership<COwnedTracked> target(std::move(source));
  EXPECT_EQ(source.Get(), nullptr);  // NOLINT(bugprone-use-after-move): the moved-from state is under test
  EXPECT_EQ(deaths, 0);
  // Detach empties the holder without deleting, so the caller has to delete the object. The final
  // count of 1 shows that neither holder did so before.
  COwnedTracked* detached = target.Detach();
  EXPECT_EQ(target.Get(), nullptr);
  delete detached;
  EXPECT_EQ(deaths, 1);
}

TEST(Ownership, WithCloneCopiesOwnCopiesAndNeverDeleteSharedObjects) {
  int deaths = 0;
  COwnedTracked shared(&deaths, 7);
  {
    TOwnershipWithClone<const COwnedTracked> holder(&shared, 0);
    // Copying clones even though the source merely shares its object, so the copy owns something
    // of its own and shared is not tied to it.
    TOwnershipWithClone<const COwnedTracked> copy(holder);
    EXPECT_NE(copy.Get(), &shared);
    EXPECT_EQ(copy.Get()->value, 7);
    EXPECT_TRUE(copy.IsOwned());

    COwnedTracked other(&deaths, 9);
    holder.SetCopy(other);  // the shared object must survive, the clone is owned
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(holder.Get()->value, 9);
    EXPECT_TRUE(holder.IsOwned());
    // The argument is the very object being replaced, so it must be cloned before it is deleted.
    // The one death counted is the old clone.
    holder.SetCopy(*holder.Get());  // a copy of itself
    EXPECT_EQ(holder.Get()->value, 9);
    EXPECT_EQ(deaths, 1);
  }
  // other, two clones in holder (one replaced above), the copy: all gone; shared still alive.
  EXPECT_EQ(deaths, 4);
  EXPECT_EQ(shared.value, 7);
}

TEST(Ownership, DestroyAdapterDeletesThroughIDestroy) {
  int deaths = 0;
  IDestroy* adapter = new Orvel::CoreUtilities::TDestroyAdapter<COwnedTracked>(new COwnedTracked(&deaths));
  // The adapter is deleted through its interface, and that must destroy the wrapped object too.
  delete adapter;
  EXPECT_EQ(deaths, 1);
}

struct CFunctionLike {
  explicit CFunctionLike(int* deaths) : deaths(deaths) {}
  ~CFunctionLike() { ++*deaths; }
  int* deaths;
};

TEST(RefCount, LastReleaseDeletesItemAndValue) {
  int deaths = 0;
  IRefCountItem<const CFunctionLike&>* item =
      new RefCountItem<const CFunctionLike&, OwnedPtr<CFunctionLike>>(new CFunctionLike(&deaths));
  // A new item starts with one reference, which belongs to its creator.
  EXPECT_EQ(item->GetRefCount(), 1);
  item->Retain();
  EXPECT_EQ(item->GetRefCount(), 2);
  EXPECT_EQ(item->Get().deaths, &deaths);
  // The count goes from 2 to 1, so the value must still be alive. The next Release is the last: it
  // deletes item and value, and item must not be used afterwards.
  item->Release();
  EXPECT_EQ(deaths, 0);
  item->Release();
  EXPECT_EQ(deaths, 1);

  IRefCountItem<const char*>* text = new MTRefCountItem<const char*, CCharString>("hello");
  EXPECT_STREQ(text->Get(), "hello");
  text->Release();

  // A null string is stored as an empty one, so Get can be read as text.
  IRefCountItem<const char*>* empty = new MTRefCountItem<const char*, CCharString>(nullptr);
  EXPECT_STREQ(empty->Get(), "");
  empty->Release();
}

}  // namespace
