#pragma once
// The drawer of every label: paints the current text of an observable string, repaints when it
// changes, can follow the text's size and shorten a text that is too wide (truncated by whole
// characters, or abbreviated).
#include <memory>

#include "core/commands/TCommand.h"
#include "core/events/TIValue.h"
#include "graphics/bitmaps/CRGBColor.h"
#include "graphics/drawers/C2DGraphicsBase.h"
#include "graphics/fonts/IFont.h"
#include "graphics/surface/CTextFormat.h"

namespace Orvel::Graphics {

class CTextDrawer : public C2DGraphicsBase {
 public:
  enum { kNoAbbreviation = 0, kTruncate = 1, kAbbreviate = 2 };
  using TextSource = Core::TIConstValue<const char*>;

  // The source is not owned and must outlive the drawer.
  explicit CTextDrawer(TextSource& source);
  ~CTextDrawer() override;

  void Draw(IDrawSurface& surface, const ISimple2DRegion* region) override;
  bool HitTest(const Core::C2DPoint& point) override;
  bool IsTransparent() const override { return mTransparent; }

  void SetTextColor(const CRGBColor& color);
  void SetBackgroundColor(const CRGBColor& color);
  void SetTransparent(bool transparent);
  void SetAbbreviationMode(int mode);
  void SetTextAlignment(const CTextFormat& format);
  CTextFormat GetTextAlignment() const { return mFormat; }
  void SetFont(const IFont& font);
  void SetFitToText(bool fitWidth, bool fitHeight);
  void SetFitToText(bool fit);
  void FitToText();
  // With word break on, the text is wrapped at availableWidth (0: never wrapped). A drawer whose width
  // does not follow the text wraps at its width when it draws and when it fits its height.
  Core::C2DSize GetTextExtent(int availableWidth, IDrawSurface* surface) const;

  CRGBColor GetTextColor() const { return mTextColor; }
  CRGBColor GetBackgroundColor() const { return mBackgroundColor; }
  int GetAbbreviationMode() const { return mAbbreviationMode; }

 private:
  void OnTextChanged();
  // The drawer's format wrapping at width (0: never).
  CTextFormat FormatFor(int width) const;

  TextSource& mSource;
  std::unique_ptr<IFont> mFont;
  CTextFormat mFormat;
  CRGBColor mTextColor{0, 0, 0};
  CRGBColor mBackgroundColor{0, 0, 0};
  bool mTransparent = false;
  bool mFitWidth = true;
  bool mFitHeight = true;
  int mAbbreviationMode = kNoAbbreviation;
  Core::TCommand<CTextDrawer> mTextChanged;
};

}  // namespace Orvel::Graphics
