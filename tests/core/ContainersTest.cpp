/*
 * Checks the containers that own their elements and the views that merely map indices onto other
 * vectors. Collections are filled, resized and copied, then read back to see that elements survive
 * and that copies are independent. Muxes and adapters hold pointers to their sources, so the tests
 * change a source after the view is set up and expect the view to follow. The ValueVector tests
 * follow reference counts and destructions to show which holders keep an item alive.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/containers/CDirty.h"
#include "core/containers/TDynamicCollection.h"
#include "core/containers/TInlineOrHeapArray.h"
#include "core/containers/TVectorAdapter.h"
#include "core/containers/TVectorMux.h"
#include "core/containers/ValueVector.h"

namespace {

using namespace Orvel::Containers;
using Orvel::Core::CDirty;
using Orvel::Core::IDirty;
using Orvel::CoreUtilities::TCollection;
using Orvel::CoreUtilities::TDynamicCollection;

using DirtyCollection = TDynamicCollection<CDirty, IDirty, IVector<IDirty>>;

class INamed {
 public:
  virtual ~INamed() = default;
  virtual const std::string& Name() const = 0;
};

class CNamed : public INamed {
 public:
  CNamed() = default;
  // Builds an element from the interface alone by copying the name, so the new element shares
  // nothing with the one it came from.
  explicit CNamed(const INamed& other) : mName(other.Name()) {}
  explicit CNamed(std::string name) : mName(std::move(name)) {}
  const std::string& Name() const override { return mName; }
  void SetName(std::string name) { mName = std::move(name); }

 private:
  std::string mName;
};

using NamedCollection = TDynamicCollection<CNamed, INamed, IConstVector<INamed>>;

TEST(Dirty, FlagAndCopy) {
  CDirty flag;
  EXPECT_FALSE(flag.IsDirty());
  flag.SetDirty();
  EXPECT_TRUE(flag.IsDirty());
  CDirty copy(flag);
  EXPECT_TRUE(copy.IsDirty());
  flag.Clear();
  EXPECT_FALSE(flag.IsDirty());
  // Assignment must carry a clear flag over a dirty one, not just add dirtiness.
  copy = flag;
  EXPECT_FALSE(copy.IsDirty());
}

TEST(Collections, CopyFromAndCopyConstruction) {
  NamedCollection source(3);
  source.GetVector()[0].SetName("a");
  source.GetVector()[1].SetName("b");
  source.GetVector()[2].SetName("c");

  NamedCollection target(1);
  // Copying replaces size and content: the target goes from one element to three here, and to none
  // when the empty collection is copied below.
  target.CopyFrom(source);
  ASSERT_EQ(target.GetCount(), 3);
  EXPECT_EQ(target.Get(2).Name(), "c");

  NamedCollection empty;
  target.CopyFrom(empty);
  EXPECT_EQ(target.GetCount(), 0);

  NamedCollection copy(source);
  // Changing the source after the copy shows that the copy holds its own elements.
  source.GetVector()[0].SetName("changed");
  EXPECT_EQ(copy.Get(0).Name(), "a");
  EXPECT_EQ(copy.GetCount(), 3);

  DirtyCollection flags(2);
  // The interface must reach the elements themselves, since the flag set through it is read back
  // from the collection.
  IVector<IDirty>& writable = flags;
  writable.Get(1).SetDirty();
  EXPECT_TRUE(flags.Get(1).IsDirty());
  flags.SetSize(4);  // existing elements kept, new ones default
  EXPECT_TRUE(flags.Get(1).IsDirty());
  EXPECT_FALSE(flags.Get(3).IsDirty());
}

// Flags kept inside the collection up to two, on the heap beyond: sizes across that edge keep the leading flags,
// new ones are clear, and a copy is its own.
TEST(Collections, InsideFlagsResizeAcrossTheEdge) {
  using InsideFlags = TDynamicCollection<CDirty, IDirty, IVector<IDirty>, Orvel::Core::TInlineOrHeapArray<CDirty, 2>>;
  InsideFlags flags(2);
  flags.Get(1).SetDirty();
  flags.SetSize(5);
  EXPECT_TRUE(flags.Get(1).IsDirty());
  EXPECT_FALSE(flags.Get(4).IsDirty());
  flags.Get(4).SetDirty();
  // Taken while five flags exist, so it must keep all five whatever happens to the original
  // afterwards.
  const InsideFlags copy(flags);
  // Index 1 was dirty before this cut. Growing back to three must give a fresh flag there, not the
  // old value left in its slot.
  flags.SetSize(1);
  flags.SetSize(3);
  EXPECT_FALSE(flags.Get(1).IsDirty());
  EXPECT_EQ(copy.GetCount(), 5);
  EXPECT_TRUE(copy.Get(1).IsDirty());
  EXPECT_TRUE(copy.Get(4).IsDirty());
}

TEST(Collections, FixedCollectionOwnsCopies) {
  CNamed sources[2] = {CNamed(std::string("x")), CNamed(std::string("y"))};
  TCollection<CNamed, INamed> collection(2, sources);
  EXPECT_EQ(collection.GetCount(), 2);
  EXPECT_EQ(collection.Get(1).Name(), "y");
  // The argument is a temporary that dies with this statement, so the later read works because the
  // collection keeps a copy.
  collection.Set(0, CNamed(std::string("z")));
  EXPECT_EQ(collection.Get(0).Name(), "z");
  TCollection<CNamed, INamed> defaults(2);
  EXPECT_EQ(defaults.Get(0).Name(), "");
}

TEST(Mux, IndexMappingFollowsTheVectorsAndSwap) {
  DirtyCollection first(0), second(2);
  second.Get(0).SetDirty();
  TVectorMux<IDirty> mux(&first, &second);
  EXPECT_EQ(mux.GetCount(), 2);
  EXPECT_TRUE(mux.Get(0).IsDirty());  // empty first vector: indices go to the second unchanged

  first.SetSize(1);
  // Counts are read from the vectors at each call, so resizing first shows up without touching the
  // mux. Index 0 is now first[0], and index 1 becomes second[1 - 1], the dirty flag.
  EXPECT_EQ(mux.GetCount(), 3);
  EXPECT_FALSE(mux.Get(0).IsDirty());
  EXPECT_TRUE(mux.Get(1).IsDirty());

  // After the swap the two-element vector leads: index 0 is second[0], and index 2 maps to first[2
  // - 2].
  mux.Swap();
  EXPECT_TRUE(mux.Get(0).IsDirty());
  mux.Get(2).SetDirty();  // writable face reaches the former first vector
  EXPECT_TRUE(first.Get(0).IsDirty());

  DirtyCollection none1, none2;
  TConstVectorMux<IDirty, IVector<IDirty>> emptyMux(&none1, &none2);
  EXPECT_EQ(emptyMux.GetCount(), 0);
}

class CDoubles : public IConstValueVector<double> {
 public:
  int GetCount() const override { return static_cast<int>(values.size()); }
  double Get(int index) const override { return values[static_cast<size_t>(index)]; }
  std::vector<double> values;
};

TEST(Adapter, WindowAndWholeSource) {
  CDoubles source;
  source.values = {1, 2, 3, 4, 5};
  TConstValueVectorAdapter<double> defaultWindow;
  EXPECT_EQ(defaultWindow.GetCount(), 0);

  TConstValueVectorAdapter<double> window;
  // The window starts at source index 1 and has three elements, so window index 0 reads values[1]
  // = 2 and index 2 reads values[3] = 4.
  window.SetWindow(&source, 1, 3);
  EXPECT_EQ(window.GetCount(), 3);
  EXPECT_EQ(window.Get(0), 2.0);
  EXPECT_EQ(window.Get(2), 4.0);

  TConstValueVectorAdapter<double> whole;
  // Without a start and count the adapter follows the source's current size, so the push_back
  // below raises it from 5 to 6 while the fixed window stays at 3.
  whole.SetWindow(&source);
  EXPECT_EQ(whole.GetCount(), 5);
  source.values.push_back(6);
  EXPECT_EQ(whole.GetCount(), 6);
  EXPECT_EQ(window.GetCount(), 3);

  TConstValueVectorMux<double> mux(&window, &whole);
  // The window gives 3 and the whole source 6, making 9. Index 3 is the first one past the window,
  // so it reads whole index 0, which is 1.0.
  EXPECT_EQ(mux.GetCount(), 9);
  EXPECT_EQ(mux.Get(3), 1.0);

  DirtyCollection flags(3);
  flags.Get(2).SetDirty();
  TConstVectorAdapter<IDirty> dirtyWindow;
  // A window of one element starting at index 2, so its index 0 is the dirty flag.
  dirtyWindow.SetWindow(&flags, 2, 1);
  EXPECT_TRUE(dirtyWindow.Get(0).IsDirty());
}

struct CValue {
  explicit CValue(int* deaths) : deaths(deaths) {}
  ~CValue() { ++*deaths; }
  int* deaths;
};

using Item = Orvel::Core::IRefCountItem<const CValue&>;
using ItemImpl = Orvel::Core::RefCountItem<const CValue&, Orvel::Core::OwnedPtr<CValue>>;

TEST(ValueVector, RefCountedItemsStayAliveWhileHeld) {
  int deaths = 0;
  Item* item = new ItemImpl(new CValue(&deaths));
  {
    ValueVector<Item&, Orvel::Core::RefCountItemPtr<const CValue&>> vector;
    vector.SetCount(3);
    vector.Set(0, *item);
    vector.Set(2, *item);
    // One reference belongs to the creator and one to each of the two filled slots; the empty slot
    // 1 adds none.
    EXPECT_EQ(item->GetRefCount(), 3);
    // The slot gives up one reference and takes another on the same item, so the count ends where
    // it was.
    vector.Set(0, *item);  // the same item again
    EXPECT_EQ(item->GetRefCount(), 3);
    EXPECT_EQ(&vector.Get(2), item);

    vector.SetCount(10);  // the array moves: copies retain, old holders release
    EXPECT_EQ(item->GetRefCount(), 3);
    vector.SetCount(2);  // a holder cut off releases its item
    EXPECT_EQ(item->GetRefCount(), 2);
    // Slot 0 now holds the last reference. The vector's destruction at the end of the block drops
    // it and deletes the item with its CValue, so item must not be used after that.
    item->Release();  // the creator's reference
  }
  EXPECT_EQ(deaths, 1);
}

TEST(ValueVector, WrappedPointersAreNotOwned) {
  int deaths = 0;
  CValue value(&deaths);
  {
    ValueVector<const CValue&, Orvel::Core::WrappedPtr<const CValue>> vector;
    vector.SetCount(1);
    vector.Set(0, value);
    EXPECT_EQ(&vector.Get(0), &value);
  }
  // The value is still in scope here, so any count would have come from the vector deleting it.
  EXPECT_EQ(deaths, 0);
}

}  // namespace
