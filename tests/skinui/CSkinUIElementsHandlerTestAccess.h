#pragma once
// What the tests read of a skin UI handler mid-build: how deep its stacks are, the states its collections captured.
#include <vector>

#include "SkinEngine/ui/CSkinBuildContext.h"
#include "SkinEngine/ui/CSkinCollectionBuilder.h"
#include "SkinEngine/ui/CSkinUIElementsHandler.h"

namespace Orvel::AppEngine {

struct CSkinBuildContextTestAccess {
  // Entries on all the context's stacks together: 0 once every start has met its end.
  static int GetStackDepth(const CSkinBuildContext& context) {
    return static_cast<int>(context.mLayoutGroups.size() + context.mTables.size() + context.mParents3D.size() +
                            context.mContainers.size() + context.mFonts.size() + context.mColors.size());
  }
};

struct CSkinCollectionBuilderTestAccess {
  static const std::vector<CSkinBuildContext::CState>& GetCollectionStates(const CSkinCollectionBuilder& builder) {
    return builder.mCollectionStates;
  }
};

struct CSkinUIElementsHandlerTestAccess {
  static int GetStackDepth(const CSkinUIElementsHandler& handler) {
    return CSkinBuildContextTestAccess::GetStackDepth(handler.mContext);
  }
  // The skin's budgets (what it has used stays until the next parse).
  static CSkinBuildContext& GetContext(CSkinUIElementsHandler& handler) { return handler.mContext; }
  // The states captured at the collections' places, for their item factories.
  static const std::vector<CSkinUIElementsHandler::CHandlerState>& GetCollectionStates(
      const CSkinUIElementsHandler& handler) {
    return CSkinCollectionBuilderTestAccess::GetCollectionStates(*handler.mCollections);
  }
};

}  // namespace Orvel::AppEngine
