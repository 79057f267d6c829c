#pragma once
// The items of a skin collection and the factory that makes them: the collection decides how many, the factory
// what each one is (a small model of its own, or a group of widgets).
#include "core/attributes/INamedAttributes.h"
#include "core/containers/IVector.h"
#include "datamodel/links/IDisconnectAndPause.h"

namespace Orvel::AppEngine {

// Disconnect may run more than once: an item is disconnected before it is destroyed, and destroying does it again.
class ISkinCollectionItem : public virtual Core::IDisconnect {};

// GetCount is the number of item places. A count change is bracketed by BeginResize and EndResize, each given the
// new count minus the old one; in between the new places are filled in index order, or the dropped ones emptied.
// Items disconnected ahead of a change (a FOREACH whose source shrinks) are bracketed with 0; brackets may nest.
class ISkinCollectionItemFactory : public virtual Containers::IConstCount {
 public:
  virtual void BeginResize(int delta) = 0;
  virtual void CreateItem(int index, const Containers::IConstNamedAttributes& attributes) = 0;
  // Destroys the item and leaves its place empty.
  virtual void DestroyItem(int index) = 0;
  // Null for an empty place or an index out of range.
  virtual ISkinCollectionItem* GetItem(int index) = 0;
  virtual void EndResize(int delta) = 0;
};

}  // namespace Orvel::AppEngine
