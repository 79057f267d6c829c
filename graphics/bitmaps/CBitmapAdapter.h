#pragma once
// A bitmap object over a bitmap context that somebody else owns (a drawing surface exposing its
// context as a bitmap). The adapter holds a reference of its own, so detaching before destruction
// is tidy but never required for correct counts.
#include "graphics/bitmaps/CBitmap.h"

namespace Orvel::Graphics {

class CBitmapAdapter : public CBitmap {
 public:
  explicit CBitmapAdapter(PlatformBitmap* context) : CBitmap(RetainBitmapContext(context)) {}

  // Leaves the adapter without pixels and returns the context, which stays alive through its
  // owner's reference.
  PlatformBitmap* DetachPlatformBitmap();
};

}  // namespace Orvel::Graphics
