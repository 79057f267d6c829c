#pragma once
// The base of the element families' builders. Each is given the build context (CSkinBuildContext: the stacks,
// the open list, the shared pieces of the skin being built and the families whose helpers the others use) and
// keeps only what its own family needs between elements. The shared pieces are copied here for the bodies.
//
// GUI thread only; a builder lives exactly as long as its context.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "SkinEngine/model/factory/CSkinModelFactory.h"
#include "SkinEngine/ui/CSkinBuildContext.h"
#include "SkinEngine/ui/SkinWidgetDeclarations.h"
#include "core/attributes/INamedAttributes.h"
#include "core/geometry/C2DSize.h"
#include "core/log/IMessageLog.h"

namespace Orvel::Graphics {
class CResourcesManager;
}

namespace Orvel::AppEngine {

class CSkinParser;
class CSkinUICollectionItemFactory;
class ISkinUI;

class CSkinElementBuilder {
 public:
  using Attributes = Containers::IConstNamedAttributes;

  explicit CSkinElementBuilder(CSkinBuildContext& context);
  CSkinElementBuilder(const CSkinElementBuilder&) = delete;
  CSkinElementBuilder& operator=(const CSkinElementBuilder&) = delete;

 protected:
  ~CSkinElementBuilder() = default;

  CSkinBuildContext& mContext;
  CSkinParser* mParser;
  Core::IMessageLog* mLog;
  Graphics::CResourcesManager* mResources;
  ISkinUI* mSkinUI;
  ISkinUI* mParentSkinUI;
  CSkinModelFactory& mModelFactory;
};

}  // namespace Orvel::AppEngine
