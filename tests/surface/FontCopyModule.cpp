// A small library for the font-file test: loaded from two files it stands for two builds of ours in one host,
// each with its own copy of the font-file code.
#include "graphics/fonts/DefaultFonts.h"

#define COPY_EXPORT extern "C" __attribute__((visibility("default")))

COPY_EXPORT bool CopyLoadFontFile(const char* path) {
  return Orvel::Graphics::LoadFontFile(path);
}

COPY_EXPORT void CopyUnloadFontFile(const char* path) {
  Orvel::Graphics::UnloadFontFile(path);
}
