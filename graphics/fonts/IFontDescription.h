#pragma once
// A font as the skin describes it. Heights and widths are pixels; the platform font is made at
// 0.75 points per pixel of height (see FontConversion.h).
namespace Orvel::Graphics {

class IFontDescription {
 public:
  // Quality values: 0 default, 1 anti-aliased, 2 "cleartype", 3 no anti-aliasing (the only one
  // that turns anti-aliasing off). Weights: 400 normal, 700 bold.
  enum { kQualityDefault = 0, kQualityAntiAlias = 1, kQualityClearType = 2, kQualityNoAntiAlias = 3 };
  enum { kWeightNormal = 400, kWeightBold = 700 };

  // A null name reads as "".
  virtual void SetFaceName(const char* name) = 0;
  virtual const char* GetFaceName() const = 0;
  // Kept, not used by the platform font.
  virtual void SetWidth(int width) = 0;
  virtual int GetWidth() const = 0;
  virtual void SetHeight(int height) = 0;
  virtual int GetHeight() const = 0;
  virtual void SetQuality(int quality) = 0;
  virtual int GetQuality() const = 0;
  virtual void SetWeight(int weight) = 0;
  virtual int GetWeight() const = 0;
  virtual void SetItalic(bool italic) = 0;
  virtual bool IsItalic() const = 0;
  virtual void SetUnderline(bool underline) = 0;
  virtual bool IsUnderline() const = 0;
  virtual void SetThirdStyleFlag(bool flag) = 0;
  virtual bool GetThirdStyleFlag() const = 0;
  // Degrees; text drawn in a rectangle is rotated by it, counter-clockwise on screen.
  virtual void SetEscapement(float degrees) = 0;
  virtual float GetEscapement() const = 0;
  virtual ~IFontDescription() = default;
};

}  // namespace Orvel::Graphics
