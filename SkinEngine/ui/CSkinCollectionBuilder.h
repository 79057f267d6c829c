#pragma once
// Collections and for-each lists: the model records their content, this builder makes the UI item factory that
// builds their items from the context at the collection's place.
#include <vector>

#include "SkinEngine/ui/CSkinElementBuilder.h"

namespace Orvel::AppEngine {

class CSkinCollectionBuilder final : public CSkinElementBuilder {
 public:
  using CSkinElementBuilder::CSkinElementBuilder;

  bool StartCollection(const Attributes& attributes);
  bool EndCollection();
  bool StartForEach(const Attributes& attributes);
  bool EndForEach();
  // The UI item factory for the collection that just ended, from its recorded content; null (the recording left
  // to the model factory) when no collection of that kind waits for one or there is no skin UI to build into.
  CSkinUICollectionItemFactory* MakeItemFactory(bool forEach);
  // Lets the factories made during this build go: later items open their own views.
  void ReleaseItemFactories();
  void ClearStates() { mCollectionStates.clear(); }

 private:
  friend struct CSkinCollectionBuilderTestAccess;
  // The states captured at the collections' places, for their item factories.
  std::vector<CSkinBuildContext::CState> mCollectionStates;
  // Made during this build and owned by their collections; each takes itself off this list when deleted first.
  std::vector<CSkinUICollectionItemFactory*> mItemFactories;
};

}  // namespace Orvel::AppEngine
