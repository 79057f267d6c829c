/*
 * Takes the shared pieces out of the build context once, at construction, so a pointer replaced in
 * the context later is not seen here.
 */
#include "SkinEngine/ui/CSkinElementBuilder.h"

namespace Orvel::AppEngine {

CSkinElementBuilder::CSkinElementBuilder(CSkinBuildContext& context)
    : mContext(context),
      mParser(context.GetParser()),
      mLog(context.GetMessageLog()),
      mResources(context.GetResourcesManager()),
      mSkinUI(context.GetSkinUI()),
      mParentSkinUI(context.GetParentSkinUI()),
      mModelFactory(context.GetModelFactory()) {}

}  // namespace Orvel::AppEngine
