#pragma once
// A font that owns its platform font, made again after every change of the description.
#include "core/commands/TCommand.h"
#include "graphics/fonts/CFontDescription.h"
#include "graphics/fonts/IFont.h"

namespace Orvel::Graphics {

class CFont : public CFontDescription, public virtual IFont {
 public:
  // Takes over the caller's reference to the font; the description is filled from it. With null
  // the description keeps the default values and there is no platform font.
  explicit CFont(PlatformFont* font = nullptr);
  // The default values, then SetDescription(description); the platform font is made on first use.
  explicit CFont(const IFontDescription& description);
  // The description copied; the platform font is made on first use.
  CFont(const CFont& other);
  CFont& operator=(const CFont&) = delete;
  ~CFont() override;

  IFont* Clone() const override;
  PlatformFont* GetNativeFont() override;
  PlatformFont* GetNativeFont() const override;

  // Releases the current platform font and takes over the caller's reference to this one; the
  // description is filled from it (reset to the defaults for null). Not dirty afterwards.
  void SetNativeFont(PlatformFont* font);
  // The platform font, made if needed, handed to the caller with its reference. Later calls of
  // GetNativeFont give null until the description changes.
  PlatformFont* DetachNativeFont();

 private:
  void MarkDirty() { mDirty = true; }

  mutable PlatformFont* mNativeFont = nullptr;
  mutable bool mDirty;
  Core::TCommand<CFont> mDirtyListener{this, &CFont::MarkDirty};
};

}  // namespace Orvel::Graphics
