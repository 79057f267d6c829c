#include "graphics/surface/CairoAccess.h"

#include "graphics/surface/CairoContext.h"

namespace Orvel::Graphics {

cairo_t* GetCairoContext(PlatformContext* context) {
  // Whoever draws with it may clip it.
  if (context != nullptr) {
    context->unclipped = false;
    context->handedOut = true;
  }
  return GetCairo(context);
}

}  // namespace Orvel::Graphics
