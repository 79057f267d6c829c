#pragma once
// What the tests read of model collection items: how many live under a model, what they replayed and keep, and
// how deep items nested.
#include "SkinEngine/model/factory/CSkinModelCollectionItemFactory.h"

namespace Orvel::AppEngine {

struct CSkinModelCollectionItemFactoryTestAccess {
  // The deepest nesting of items reached on this thread.
  static int GetDeepestNesting() { return CSkinModelCollectionItemFactory::sDeepestNesting; }
  static int GetItemCount(const ISkinModel* parent) { return CSkinModelCollectionItemFactory::TallyOf(parent).items; }
  static long long GetElementCount(const ISkinModel* parent) {
    return CSkinModelCollectionItemFactory::TallyOf(parent).elements;
  }
  static long long GetRetainedBytes(const ISkinModel* parent) {
    return CSkinModelCollectionItemFactory::TallyOf(parent).retained;
  }
};

}  // namespace Orvel::AppEngine
