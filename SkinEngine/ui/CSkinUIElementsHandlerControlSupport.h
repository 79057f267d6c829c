#pragma once
// The handler's state image loader over any catalog-like target: the attribute builder's.
#include "SkinEngine/ui/CSkinUIElementsHandler.h"
#include "SkinEngine/ui/SkinControlSupport.h"

namespace Orvel::AppEngine {

template <class Target>
bool CSkinUIElementsHandler::LoadStateImage(Target& target, const Attributes& attributes,
                                            std::initializer_list<const char*> parts, int state) {
  return mAttributes->LoadStateImage(target, attributes, parts, state);
}

}  // namespace Orvel::AppEngine
