#pragma once
// The base of the element families' builders. The handler keeps the context every element builds in (its stacks,
// the open list, the states of the collections); a builder reaches it through mHandler and keeps only what its
// own family needs between elements. The shared pieces of the skin being built are copied here for the bodies.
//
// GUI thread only; a builder lives exactly as long as its handler.
#include "SkinEngine/model/factory/CSkinModelFactory.h"
#include "core/attributes/INamedAttributes.h"
#include "core/log/IMessageLog.h"

namespace Orvel::Graphics {
class CResourcesManager;
}

namespace Orvel::AppEngine {

class CSkinParser;
class CSkinUIElementsHandler;
class ISkinUI;

class CSkinElementBuilder {
 public:
  using Attributes = Containers::IConstNamedAttributes;

  explicit CSkinElementBuilder(CSkinUIElementsHandler& handler);
  CSkinElementBuilder(const CSkinElementBuilder&) = delete;
  CSkinElementBuilder& operator=(const CSkinElementBuilder&) = delete;

 protected:
  ~CSkinElementBuilder() = default;

  CSkinUIElementsHandler& mHandler;
  CSkinParser* mParser;
  Core::IMessageLog* mLog;
  Graphics::CResourcesManager* mResources;
  ISkinUI* mSkinUI;
  ISkinUI* mParentSkinUI;
  CSkinModelFactory& mModelFactory;
};

}  // namespace Orvel::AppEngine
