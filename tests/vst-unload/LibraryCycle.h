#pragma once
// The Stereo plug-in's library loaded with an instance made, and unloaded again, as a host's scan or a session
// reload does it.
#include <dlfcn.h>

#include <cstdint>

#include "vst/abi/VstAbi.h"

namespace {

intptr_t Host(Vst::AEffect* /*effect*/, int32_t opcode, int32_t /*index*/, intptr_t /*value*/, void* /*ptr*/,
              float /*opt*/) {
  return opcode == Vst::audioMasterVersion ? 2400 : 0;
}

// Whether the last library unloaded was still mapped after its dlclose.
bool gStillLoaded = false;

// The library (the Stereo plug-in where it was built, or a copy of it) loaded and an instance of it made, opened;
// null (the library closed again) when either could not be had.
Vst::AEffect* LoadAndOpen(void*& library, const char* path = ORVEL_STEREO_PLUGIN) {
  library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return nullptr;
  auto entry = reinterpret_cast<Vst::EntryProc>(dlsym(library, "VSTPluginMain"));
  Vst::AEffect* effect = entry != nullptr ? entry(&Host) : nullptr;
  if (effect == nullptr) {
    dlclose(library);
    return nullptr;
  }
  effect->dispatcher(effect, Vst::effOpen, 0, 0, nullptr, 0.0f);
  return effect;
}

// The instance closed and the library unloaded; false when dlclose failed, else gStillLoaded says whether it stayed
// mapped.
bool CloseAndUnload(Vst::AEffect* effect, void* library, const char* path = ORVEL_STEREO_PLUGIN) {
  effect->dispatcher(effect, Vst::effClose, 0, 0, nullptr, 0.0f);
  if (dlclose(library) != 0) return false;
  void* again = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
  gStillLoaded = again != nullptr;
  if (again != nullptr) dlclose(again);
  return true;
}

}  // namespace
