#pragma once
// For drawers of other programs that paint with cairo themselves: the cairo context behind a drawing context.
// Whoever changes its state restores it before returning.
using cairo_t = struct _cairo;

namespace Orvel::Graphics {

struct PlatformContext;

// Null for null and for a context that was detached.
cairo_t* GetCairoContext(PlatformContext* context);

}  // namespace Orvel::Graphics
