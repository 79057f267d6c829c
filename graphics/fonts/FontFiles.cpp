// Skin font files as fontconfig application fonts. fontconfig cannot drop one file, so an unload
// clears the application fonts and adds back the files still loaded.
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <sys/stat.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "graphics/fonts/DefaultFonts.h"

namespace Orvel::Graphics {

namespace {

std::mutex gFontFilesMutex;
// One entry per load, so a file two skins load stays until both unload it.
std::vector<std::string> gLoadedFontFiles;

// Checked before fontconfig reads a byte of it.
bool IsFontFileSized(const char* path) {
  struct stat info {};
  return ::stat(path, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 && info.st_size <= kMaxFontFileBytes;
}

int ApplicationFontCount(FcConfig* config) {
  FcFontSet* fonts = FcConfigGetFonts(config, FcSetApplication);
  return fonts != nullptr ? fonts->nfont : 0;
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
  gLoadedFontFiles.emplace_back(path);
  FontsChanged();
  return true;
}

void UnloadFontFile(const char* path) {
  if (path == nullptr) return;
  const std::lock_guard<std::mutex> lock(gFontFilesMutex);
  const auto found = std::find(gLoadedFontFiles.begin(), gLoadedFontFiles.end(), path);
  if (found == gLoadedFontFiles.end()) return;
  gLoadedFontFiles.erase(found);
  FcConfig* config = FcConfigGetCurrent();
  if (config == nullptr) return;
  FcConfigAppFontClear(config);
  std::vector<std::string> kept;
  for (const std::string& file : gLoadedFontFiles) {
    if (std::find(kept.begin(), kept.end(), file) != kept.end()) continue;
    // A file changed since it was loaded is read again under the same limits.
    if (IsFontFileSized(file.c_str())) FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.c_str()));
    kept.push_back(file);
  }
  FontsChanged();
}

}  // namespace Orvel::Graphics
