#pragma once
// A folder node that owns its sub-folders and its item list. Copies are deep: a copied tree shares
// nothing with its source.
#include "core/containers/TDynamicCollection.h"
#include "core/string/CCharString.h"
#include "plugin/folders/IFolder.h"

namespace Orvel::Containers {

template <class C, class I>
class Folder : public virtual IFolder<I> {
 public:
  // Doubling: a folder of thousands of presets is filled one item at a time.
  using SubFolders = CoreUtilities::TDynamicCollection<
      Folder, IFolder<I>, IVector<IFolder<I>>,
      Core::TDynamicVector<Folder, Core::CDoublingGrowthStrategy, Core::TEqualOperatorCopier>>;
  using Items = CoreUtilities::TDynamicCollection<
      C, I, IVector<I>, Core::TDynamicVector<C, Core::CDoublingGrowthStrategy, Core::TEqualOperatorCopier>>;

  explicit Folder(const char* name = "") : mName(name) {}
  Folder(const Folder& other) = default;
  Folder& operator=(const Folder& other) {
    if (this == &other) return *this;
    // Through a copy: the source may live inside this folder's own sub-tree.
    Folder copy(other);
    mName = copy.mName;
    mSubFolders = copy.mSubFolders;
    mItems = copy.mItems;
    return *this;
  }
  ~Folder() override = default;

  const char* GetName() const override { return mName.GetText(); }
  void SetName(const char* name) { mName = name; }

  IVector<I>& GetItems() override { return mItems; }
  const IVector<I>& GetItems() const override { return mItems; }
  IVector<IFolder<I>>& GetSubFolders() override { return mSubFolders; }
  const IVector<IFolder<I>>& GetSubFolders() const override { return mSubFolders; }

  // Direct access for the code that fills the tree (growing and clearing the collections).
  SubFolders& SubFolderCollection() { return mSubFolders; }
  Items& ItemCollection() { return mItems; }

  // Appends a sub-folder of the given name and answers it (valid until the next append).
  Folder& AddSubFolder(const char* name) {
    const int count = mSubFolders.GetCount();
    mSubFolders.SetSize(count + 1, false);
    Folder& added = mSubFolders.GetVector()[count];
    added = Folder(name);
    return added;
  }
  // Empties the sub-folders and the items; the name stays.
  void Clear() {
    mSubFolders.SetSize(0, true);
    mItems.SetSize(0, true);
  }
  void AddItem(C item) {
    const int count = mItems.GetCount();
    mItems.SetSize(count + 1, false);
    mItems.GetVector()[count] = item;
  }

 private:
  Core::CCharString mName;
  SubFolders mSubFolders;
  Items mItems;
};

}  // namespace Orvel::Containers
