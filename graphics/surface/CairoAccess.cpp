#include "graphics/surface/CairoAccess.h"

#include "graphics/surface/CairoContext.h"

namespace Orvel::Graphics {

cairo_t* GetCairoContext(PlatformContext* context) {
  return GetCairo(context);
}

}  // namespace Orvel::Graphics
