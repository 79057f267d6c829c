// A host that loads the plug-in library by a path relative to its working folder and then changes that folder, as
// hosts do between a scan and a session: the plug-in still finds the data folder beside its library, whose default
// skin (a size no other skin has) is the one its editor opens.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "vst/abi/VstAbi.h"

namespace {

namespace fs = std::filesystem;

intptr_t Host(Vst::AEffect* /*effect*/, int32_t opcode, int32_t /*index*/, intptr_t /*value*/, void* /*ptr*/,
              float /*opt*/) {
  return opcode == Vst::audioMasterVersion ? 2400 : 0;
}

// Restores the working folder and removes the scratch folder, however the test ends.
struct CScratch {
  CScratch() : before(fs::current_path()) {
    std::string pattern = (fs::temp_directory_path() / "orvel-relative-XXXXXX").string();
    root = ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
  }
  ~CScratch() {
    std::error_code ignored;
    fs::current_path(before, ignored);
    if (!root.empty()) fs::remove_all(root, ignored);
  }
  fs::path before;
  fs::path root;
};

TEST(PluginLibrary, LoadedByARelativePathFindsItsDataFolderAfterTheHostChangesFolder) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X server";
  CScratch scratch;
  ASSERT_FALSE(scratch.root.empty());
  const fs::path library(ORVEL_STEREO_PLUGIN);
  const std::string name = library.stem().string();
  fs::create_directories(scratch.root / "plug" / (name + " data") / "Skins");
  fs::copy_file(library, scratch.root / "plug" / library.filename());
  {
    std::ofstream skin(scratch.root / "plug" / (name + " data") / "Skins" / "default.xml");
    skin << R"(<?xml version="1.0" encoding="UTF-8"?><SKIN background_color="#3366CC" width="237" height="151"/>)";
  }
  fs::create_directories(scratch.root / "elsewhere");

  fs::current_path(scratch.root);
  void* handle = dlopen(("plug/" + library.filename().string()).c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  fs::current_path(scratch.root / "elsewhere");

  auto entry = reinterpret_cast<Vst::EntryProc>(dlsym(handle, "VSTPluginMain"));
  Vst::AEffect* effect = entry != nullptr ? entry(&Host) : nullptr;
  ASSERT_NE(effect, nullptr);
  effect->dispatcher(effect, Vst::effOpen, 0, 0, nullptr, 0.0f);
  Vst::ERect* rect = nullptr;
  effect->dispatcher(effect, Vst::effEditGetRect, 0, 0, &rect, 0.0f);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->right - rect->left, 237) << "the editor opened another skin than the data folder's";
  EXPECT_EQ(rect->bottom - rect->top, 151);
  effect->dispatcher(effect, Vst::effEditClose, 0, 0, nullptr, 0.0f);
  effect->dispatcher(effect, Vst::effClose, 0, 0, nullptr, 0.0f);
  dlclose(handle);
}

}  // namespace
