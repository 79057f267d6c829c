// Skin font files as fontconfig application fonts. Those are the process's, shared with the host and with every
// other build of ours loaded beside this one (each links its own copy of this code), so the count of loads lives in
// fontconfig itself: each load adds the file's faces again, marked with the path and the load, and an unload
// removes the faces of the path's last load. Fonts anyone else added are never touched.
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "graphics/fonts/DefaultFonts.h"

namespace Orvel::Graphics {

namespace {

// Pattern properties fontconfig keeps but never matches on: the path a face was loaded by, and which load added it
// (the address of that load's first pattern, unique while the load's patterns are there). Their names are part of
// what builds of ours share: keep them.
constexpr const char* kLoadedBy = "orvelskinfontfile";
constexpr const char* kLoad = "orvelskinfontload";

std::mutex gFontFilesMutex;

// Checked before fontconfig reads a byte of it.
bool IsFontFileSized(const char* path) {
  struct stat info {};
  return ::stat(path, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 && info.st_size <= kMaxFontFileBytes;
}

FcFontSet* ApplicationFonts(FcConfig* config) {
  return config != nullptr ? FcConfigGetFonts(config, FcSetApplication) : nullptr;
}

int ApplicationFontCount(FcConfig* config) {
  FcFontSet* fonts = ApplicationFonts(config);
  return fonts != nullptr ? fonts->nfont : 0;
}

// The load that added font when it is one of path's, else null.
const FcChar8* LoadOf(FcPattern* font, const char* path) {
  FcChar8* marked = nullptr;
  FcChar8* load = nullptr;
  if (FcPatternGetString(font, kLoadedBy, 0, &marked) != FcResultMatch ||
      std::strcmp(reinterpret_cast<const char*>(marked), path) != 0 ||
      FcPatternGetString(font, kLoad, 0, &load) != FcResultMatch)
    return nullptr;
  return load;
}

// Pango keeps what it matched; the thread's font map forgets it and asks fontconfig again.
void FontsChanged() {
  PangoFontMap* map = pango_cairo_font_map_get_default();
  if (map != nullptr && PANGO_IS_FC_FONT_MAP(map)) pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(map));
}

}  // namespace

bool LoadFontFile(const char* path) {
  if (path == nullptr || *path == '\0' || !IsFontFileSized(path)) return false;
  const std::lock_guard<std::mutex> lock(gFontFilesMutex);
  FcConfig* config = FcConfigGetCurrent();
  if (config == nullptr) return false;
  const int before = ApplicationFontCount(config);
  // A file that scans to no font is no font file, whatever fontconfig answers.
  if (FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path)) != FcTrue ||
      ApplicationFontCount(config) <= before)
    return false;
  // The faces this call appended, marked before anything matches against them.
  FcFontSet* fonts = ApplicationFonts(config);
  char load[32];
  std::snprintf(load, sizeof load, "%p", static_cast<void*>(fonts->fonts[before]));
  for (int i = before; i < fonts->nfont; ++i) {
    FcPatternAddString(fonts->fonts[i], kLoadedBy, reinterpret_cast<const FcChar8*>(path));
    FcPatternAddString(fonts->fonts[i], kLoad, reinterpret_cast<const FcChar8*>(load));
  }
  FontsChanged();
  return true;
}

void UnloadFontFile(const char* path) {
  if (path == nullptr) return;
  const std::lock_guard<std::mutex> lock(gFontFilesMutex);
  FcFontSet* fonts = ApplicationFonts(FcConfigGetCurrent());
  if (fonts == nullptr) return;
  // The last load of the path goes, all its faces; fontconfig has no call that drops fonts, so the set closes up
  // over the patterns taken out (whoever still holds one keeps it alive by its reference).
  std::string last;
  for (int i = fonts->nfont - 1; i >= 0 && last.empty(); --i) {
    if (const FcChar8* load = LoadOf(fonts->fonts[i], path)) last = reinterpret_cast<const char*>(load);
  }
  if (last.empty()) return;
  int kept = 0;
  for (int i = 0; i < fonts->nfont; ++i) {
    const FcChar8* load = LoadOf(fonts->fonts[i], path);
    if (load != nullptr && last == reinterpret_cast<const char*>(load)) {
      FcPatternDestroy(fonts->fonts[i]);
    } else {
      fonts->fonts[kept++] = fonts->fonts[i];
    }
  }
  fonts->nfont = kept;
  FontsChanged();
}

}  // namespace Orvel::Graphics
