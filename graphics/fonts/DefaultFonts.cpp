#include "graphics/fonts/DefaultFonts.h"

#include "graphics/fonts/CFont.h"
#include "graphics/fonts/CSharedFont.h"
#include "graphics/fonts/FontConversion.h"

namespace Orvel::Graphics {

namespace {

struct SystemUIFont {
  SystemUIFont() : font(CreatePlatformFont("Sans", kSystemFontSize, false, false)) {}
  ~SystemUIFont() { ReleasePlatformFont(font); }
  SystemUIFont(const SystemUIFont&) = delete;
  SystemUIFont& operator=(const SystemUIFont&) = delete;
  PlatformFont* font;
};

CSharedFont& MakeDefaultSharedFont() {
  // The manager is built first, so it is destroyed after the default font gives its use back.
  CFontManager& manager = GetFontManager();
  static CSharedFont font(manager, CFont(GetSystemUIFont()));
  font.GetNativeFont();
  return font;
}

}  // namespace

PlatformFont* GetSystemUIFont() {
  static SystemUIFont font;
  return RetainPlatformFont(font.font);
}

IFont& GetDefaultSharedFont() {
  static CSharedFont& font = MakeDefaultSharedFont();
  return font;
}

IFontDescription& GetDefaultFont() {
  return GetDefaultSharedFont();
}

}  // namespace Orvel::Graphics
