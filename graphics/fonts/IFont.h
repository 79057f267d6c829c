#pragma once
// A font description that can give the platform font for it.
#include "graphics/fonts/IFontDescription.h"
#include "graphics/fonts/PlatformFont.h"

namespace Orvel::Graphics {

class IFont : public virtual IFontDescription {
 public:
  // A new font of the same class and description, owned by the caller.
  virtual IFont* Clone() const = 0;
  // The platform font for the current description, made on demand and owned by the font; null
  // when it cannot be made.
  virtual PlatformFont* GetNativeFont() = 0;
  virtual PlatformFont* GetNativeFont() const = 0;
};

}  // namespace Orvel::Graphics
