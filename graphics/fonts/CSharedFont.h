#pragma once
// A font whose platform font comes from a font manager's cache.
#include "core/commands/TCommand.h"
#include "graphics/fonts/CFontDescription.h"
#include "graphics/fonts/CFontManager.h"
#include "graphics/fonts/IFont.h"

namespace Orvel::Graphics {

class CSharedFont : public CFontDescription, public virtual IFont {
 public:
  // The manager must outlive the font. Every form starts without a platform font; it is acquired
  // on first use.
  explicit CSharedFont(CFontManager& manager);
  CSharedFont(CFontManager& manager, const IFontDescription& description);
  CSharedFont(const CSharedFont& other);
  CSharedFont& operator=(const CSharedFont&) = delete;
  // Gives back the use it holds.
  ~CSharedFont() override;

  IFont* Clone() const override;
  // After a change of the description: the use of the old key is given back and the current key
  // acquired.
  PlatformFont* GetNativeFont() override;
  PlatformFont* GetNativeFont() const override;

 private:
  void MarkDirty() { mDirty = true; }

  CFontManager& mManager;
  mutable PlatformFont* mNativeFont = nullptr;
  mutable bool mHoldsFont = false;
  mutable bool mDirty = true;
  // The description under which the held font was acquired.
  mutable CFontDescription mAcquired;
  Core::TCommand<CSharedFont> mDirtyListener{this, &CSharedFont::MarkDirty};
};

}  // namespace Orvel::Graphics
