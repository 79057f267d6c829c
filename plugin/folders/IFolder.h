#pragma once
// A named folder of items with sub-folders, as the presets manager mirrors the folders on disk.
#include "core/containers/IVector.h"

namespace Orvel::Containers {

template <class I>
class IFolder {
 public:
  // Never null; empty for a folder without a name.
  virtual const char* GetName() const = 0;
  virtual IVector<I>& GetItems() = 0;
  virtual const IVector<I>& GetItems() const = 0;
  virtual IVector<IFolder<I>>& GetSubFolders() = 0;
  virtual const IVector<IFolder<I>>& GetSubFolders() const = 0;
  virtual ~IFolder() = default;
};

}  // namespace Orvel::Containers
