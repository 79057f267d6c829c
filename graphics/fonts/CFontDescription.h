#pragma once
// The font description object. Every setter fires the change event only when the value really
// changes.
#include "core/events/CEventProvider.h"
#include "core/string/CCharString.h"
#include "graphics/fonts/IFontDescription.h"

namespace Orvel::Graphics {

// Same face name (byte-wise), height, weight, italic flag and escapement: the descriptions give
// the same platform font. Width, quality, underline and the third flag do not count. Escapements
// are equal when neither is less than the other, except that a NaN only equals a NaN, so the
// relation stays an equivalence (the font cache's map needs one).
bool IsSameFontKey(const IFontDescription& a, const IFontDescription& b);
// h = 5 h + c over the face name's bytes as signed values, in unsigned 64-bit arithmetic.
unsigned long long HashFontDescription(const IFontDescription& description);

class CFontDescription : public virtual IFontDescription {
 public:
  // Face "", width 0, height 0, quality 1, weight 400, no italic, underline or third flag,
  // escapement 0.
  CFontDescription() = default;
  // Every field copied; no event.
  CFontDescription(const CFontDescription& other);
  // The default values, then SetDescription(source).
  explicit CFontDescription(const IFontDescription& source);
  CFontDescription& operator=(const CFontDescription&) = delete;
  ~CFontDescription() override = default;

  void SetFaceName(const char* name) override;
  const char* GetFaceName() const override { return mFaceName.GetText(); }
  void SetWidth(int width) override;
  int GetWidth() const override { return mWidth; }
  void SetHeight(int height) override;
  int GetHeight() const override { return mHeight; }
  void SetQuality(int quality) override;
  int GetQuality() const override { return mQuality; }
  void SetWeight(int weight) override;
  int GetWeight() const override { return mWeight; }
  void SetItalic(bool italic) override;
  bool IsItalic() const override { return mItalic; }
  void SetUnderline(bool underline) override;
  bool IsUnderline() const override { return mUnderline; }
  void SetThirdStyleFlag(bool flag) override;
  bool GetThirdStyleFlag() const override { return mThirdStyleFlag; }
  // A NaN is never a change.
  void SetEscapement(float degrees) override;
  float GetEscapement() const override { return mEscapement; }

  // Nothing when the source is the same font key (even if width, quality, underline or the third
  // flag differ); otherwise all nine fields are copied and the change event fires once.
  void SetDescription(const IFontDescription& source);
  void SetDescription(const CFontDescription& source);

  Core::IEventProvider& GetChangeEvent() { return mChanged; }

 protected:
  void NotifyChanged() { mChanged.Notify(); }

 private:
  Core::CCharString mFaceName;
  int mWidth = 0;
  int mHeight = 0;
  int mQuality = kQualityAntiAlias;
  int mWeight = kWeightNormal;
  bool mItalic = false;
  bool mUnderline = false;
  bool mThirdStyleFlag = false;
  float mEscapement = 0.0f;
  Core::CEventProvider mChanged;
};

}  // namespace Orvel::Graphics
