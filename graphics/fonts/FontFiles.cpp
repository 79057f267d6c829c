// Skin font files as fontconfig application fonts. Those are the process's, shared with the host and with every
// other build of ours loaded beside this one (each links its own copy of this code), so the count of users lives in
// fontconfig itself: a file's faces are added once, marked with the path, the load and the count of its users, each
// further load of the path counts one more user, and the unload of the last user removes the faces. Fonts anyone
// else added are never touched.
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_set>

#include "graphics/fonts/DefaultFonts.h"

namespace Orvel::Graphics {

namespace {

// Pattern properties fontconfig keeps but never matches on: the path a face was loaded by, and which load added it
// (the address of that load's first pattern, unique while the load's patterns are there). Their names are part of
// what builds of ours share: keep them.
constexpr const char* kLoadedBy = "orvelskinfontfile";
constexpr const char* kLoad = "orvelskinfontload";
constexpr const char* kUsers = "orvelskinfontusers";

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

// The counted load of path: its id (empty when there is none) and its count of users.
std::string CountedLoadOf(FcFontSet* fonts, const char* path, int& users) {
  users = 0;
  for (int i = 0; i < fonts->nfont; ++i) {
    const FcChar8* load = LoadOf(fonts->fonts[i], path);
    if (load != nullptr && FcPatternGetInteger(fonts->fonts[i], kUsers, 0, &users) == FcResultMatch)
      return reinterpret_cast<const char*>(load);
  }
  return {};
}

// Sets the count of users on every face of the load, or removes the faces at 0 (the set closes up over the
// patterns taken out; fontconfig has no call that drops fonts, and whoever still holds one keeps it alive). Each
// call walks the set once.
void SetUsers(FcFontSet* fonts, const char* path, const std::string& load, int users) {
  int kept = 0;
  for (int i = 0; i < fonts->nfont; ++i) {
    const FcChar8* of = LoadOf(fonts->fonts[i], path);
    if (of == nullptr || load != reinterpret_cast<const char*>(of)) {
      fonts->fonts[kept++] = fonts->fonts[i];
    } else if (users <= 0) {
      FcPatternDestroy(fonts->fonts[i]);
    } else {
      // A face someone may hold is never changed under them: the set takes a changed copy.
      FcPattern* copy = FcPatternDuplicate(fonts->fonts[i]);
      if (copy != nullptr) {
        FcPatternDel(copy, kUsers);
        FcPatternAddInteger(copy, kUsers, users);
        FcPatternDestroy(fonts->fonts[i]);
        fonts->fonts[i] = copy;
      }
      fonts->fonts[kept++] = fonts->fonts[i];
    }
  }
  fonts->nfont = kept;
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
  FcFontSet* fonts = ApplicationFonts(config);
  int users = 0;
  if (fonts != nullptr) {
    const std::string counted = CountedLoadOf(fonts, path, users);
    if (!counted.empty()) {
      SetUsers(fonts, path, counted, users + 1);
      return true;
    }
  }
  const int before = ApplicationFontCount(config);
  // A file that scans to no font is no font file, whatever fontconfig answers.
  if (FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path)) != FcTrue ||
      ApplicationFontCount(config) <= before)
    return false;
  // The faces this call appended, marked before anything matches against them.
  fonts = ApplicationFonts(config);
  char load[32];
  std::snprintf(load, sizeof load, "%p", static_cast<void*>(fonts->fonts[before]));
  for (int i = before; i < fonts->nfont; ++i) {
    FcPatternAddString(fonts->fonts[i], kLoadedBy, reinterpret_cast<const FcChar8*>(path));
    FcPatternAddString(fonts->fonts[i], kLoad, reinterpret_cast<const FcChar8*>(load));
    FcPatternAddInteger(fonts->fonts[i], kUsers, 1);
  }
  FontsChanged();
  return true;
}

void UnloadFontFile(const char* path) {
  if (path == nullptr) return;
  const std::lock_guard<std::mutex> lock(gFontFilesMutex);
  FcFontSet* fonts = ApplicationFonts(FcConfigGetCurrent());
  if (fonts == nullptr) return;
  int users = 0;
  const std::string counted = CountedLoadOf(fonts, path, users);
  if (counted.empty()) return;
  SetUsers(fonts, path, counted, users - 1);
  if (users <= 1) FontsChanged();
}

bool HasRoomForFontFile(const char* path, int limit) {
  if (path == nullptr) return false;
  const std::lock_guard<std::mutex> lock(gFontFilesMutex);
  FcFontSet* fonts = ApplicationFonts(FcConfigGetCurrent());
  if (fonts == nullptr) return true;
  std::unordered_set<std::string> files;
  for (int i = 0; i < fonts->nfont; ++i) {
    FcChar8* marked = nullptr;
    int users = 0;
    if (FcPatternGetString(fonts->fonts[i], kLoadedBy, 0, &marked) != FcResultMatch ||
        FcPatternGetInteger(fonts->fonts[i], kUsers, 0, &users) != FcResultMatch)
      continue;
    if (std::strcmp(reinterpret_cast<const char*>(marked), path) == 0) return true;
    files.insert(reinterpret_cast<const char*>(marked));
  }
  return files.size() < static_cast<std::size_t>(limit > 0 ? limit : kMaxLoadedFontFiles);
}

int GetFontFileUsers(const char* path) {
  if (path == nullptr) return 0;
  const std::lock_guard<std::mutex> lock(gFontFilesMutex);
  FcFontSet* fonts = ApplicationFonts(FcConfigGetCurrent());
  int users = 0;
  if (fonts != nullptr) CountedLoadOf(fonts, path, users);
  return users;
}

int GetFontFileFaces(const char* path) {
  if (path == nullptr) return 0;
  const std::lock_guard<std::mutex> lock(gFontFilesMutex);
  FcFontSet* fonts = ApplicationFonts(FcConfigGetCurrent());
  int faces = 0;
  for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i)
    if (LoadOf(fonts->fonts[i], path) != nullptr) ++faces;
  return faces;
}

}  // namespace Orvel::Graphics
