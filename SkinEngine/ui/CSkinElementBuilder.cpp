#include "SkinEngine/ui/CSkinElementBuilder.h"

#include "SkinEngine/ui/CSkinUIElementsHandler.h"

namespace Orvel::AppEngine {

CSkinElementBuilder::CSkinElementBuilder(CSkinUIElementsHandler& handler)
    : mHandler(handler),
      mParser(handler.GetParser()),
      mLog(handler.GetMessageLog()),
      mResources(handler.GetResourcesManager()),
      mSkinUI(handler.GetSkinUI()),
      mParentSkinUI(handler.GetParentSkinUI()),
      mModelFactory(handler.GetModelFactory()) {}

}  // namespace Orvel::AppEngine
