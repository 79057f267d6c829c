/*
 * Checks folder creation and tests, loading of shared libraries, lookup of the module that owns an
 * address, and the system folder getters. The library test follows the full life of a bundle: load
 * it, fetch a function, locate the image from that function's address, and release it last. The
 * other tests use a temporary folder or set environment variables, so their expected results do
 * not depend on the user's own setup.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/files/CModuleInfo.h"
#include "core/files/FileSystem.h"
#include "core/files/ModuleUtils.h"
#include "core/files/SystemUtils.h"
#include "tests/serialization/TempFolder.h"

using namespace Orvel::System;
using OrvelTest::CTempFolder;

namespace {

// The same file can be reached through different texts, and "/proc/self/exe" is itself a symbolic
// link, so both sides of a comparison are resolved first.
std::string RealPath(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) != nullptr ? resolved : "";
}

// Frees the array that a folder getter returns once its text is copied, and keeps null apart from
// an empty path.
std::string Owned(char* text) {
  const std::unique_ptr<char[]> holder(text);
  return text != nullptr ? text : "<null>";
}

TEST(Folders, CreateTestAndExist) {
  CTempFolder temp;
  ASSERT_FALSE(temp.Path().empty());
  const std::string folder = temp / "made";
  EXPECT_TRUE(CreateFolder(folder.c_str()));
  EXPECT_TRUE(CreateFolder(folder.c_str()));  // already there
  struct stat st;
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  // The mask drops the file type bits. What remains must give access to the owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // Only the last part of a path is created, so a missing parent is a failure.
  EXPECT_FALSE(CreateFolder((temp / "missing/child").c_str()));
  ASSERT_TRUE(CTempFolder::Write(temp / "file", "x"));
  EXPECT_FALSE(CreateFolder((temp / "file").c_str()));  // a file is in the way

  // FileExists is true for folders as well as files; IsFolder is what tells the two apart.
  struct Case {
    std::string path;
    bool folder, exists;
  } cases[] = {{folder, true, true}, {temp / "file", false, true}, {temp / "none", false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(IsFolder(c.path.c_str()), c.folder) << c.path;
    EXPECT_EQ(FileExists(c.path.c_str()), c.exists) << c.path;
  }
  EXPECT_FALSE(IsFolder(nullptr));
  EXPECT_FALSE(FileExists(nullptr));
  EXPECT_FALSE(CreateFolder(nullptr));
}

using AnswerFunction = int (*)();

TEST(Modules, BundleLoadsAndLocatesItsOwnImage) {
  const std::string library = ORVEL_TEST_MODULE_PATH;
  ModuleUtils::CBundle* bundle = ModuleUtils::LoadBundle(library.c_str());
  ASSERT_NE(bundle, nullptr);
  // The lookup knows nothing of the function's signature, so AnswerFunction has to match the
  // library's definition or the call below is undefined.
  auto answer = reinterpret_cast<AnswerFunction>(ModuleUtils::GetBundleFunction(bundle, "OrvelTestModuleAnswer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  EXPECT_EQ(ModuleUtils::GetBundleFunction(bundle, "NoSuchFunction"), nullptr);
  EXPECT_EQ(ModuleUtils::GetBundleFunction(bundle, nullptr), nullptr);

  // An address inside the library is enough to identify it, and the function just fetched supplies
  // one.
  const auto module = CModuleInfo::LocateModule(reinterpret_cast<const void*>(answer));
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(RealPath(module->GetPath()), RealPath(library));
  EXPECT_STREQ(module->GetFileName(), "liborvel_test_module.so");
  const auto* base = static_cast<const unsigned char*>(module->GetBaseAddress());
  // The base is where the image begins in memory, so no function of the library can lie below it.
  EXPECT_LE(static_cast<const void*>(base), reinterpret_cast<const void*>(answer));
  // A loaded library starts with the four ELF marker bytes. The literal is split because "E" is a
  // hexadecimal digit and would otherwise be read as part of the escape.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(base), 4),
            "\x7f"
            "ELF");
  // Released last, since both the function and the base address point into the library, which may
  // be unmapped here.
  ModuleUtils::ReleaseBundle(bundle);
}

TEST(Modules, OwnCodeBelongsToTheExecutable) {
  const auto module = CModuleInfo::LocateModule();
  // The test code is linked into the executable, so a lookup without an argument has to find that
  // file.
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(RealPath(module->GetPath()), RealPath("/proc/self/exe"));

  // An address the loader does not know keeps itself as base and names the executable.
  const void* unknown = reinterpret_cast<const void*>(0x10);
  EXPECT_EQ(CModuleInfo::LocateModule(unknown), nullptr);
  const CModuleInfo info(unknown);
  EXPECT_EQ(info.GetBaseAddress(), unknown);
  EXPECT_EQ(RealPath(info.GetPath()), RealPath("/proc/self/exe"));
}

TEST(Modules, LoadBundleRefusesWhatIsNotAnAbsoluteLibraryFile) {
  CTempFolder temp;
  ASSERT_TRUE(CTempFolder::Write(temp / "fake.so", "not a library"));
  // The bare file name is refused because the loader would look for it in its own search path
  // instead of at a known place. The rest are empty, a folder, a file that is no library, and a
  // missing file.
  const std::string refused[] = {"", "liborvel_test_module.so", temp.Path(), temp / "fake.so", temp / "none.so"};
  for (const std::string& path : refused) EXPECT_EQ(ModuleUtils::LoadBundle(path.c_str()), nullptr) << path;
  EXPECT_EQ(ModuleUtils::LoadBundle(nullptr), nullptr);
  // Releasing null is allowed, so a caller need not check whether loading worked.
  ModuleUtils::ReleaseBundle(nullptr);
}

TEST(SystemFolders, FollowXdgVariablesElseHome) {
  // This home folder is never created by the test; the getters are checked only for the text they
  // build.
  setenv("HOME", "/home/tester", 1);
  unsetenv("XDG_DOCUMENTS_DIR");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(Owned(SystemUtils::GetDocumentsFolder()), "/home/tester/Documents");
  EXPECT_EQ(Owned(SystemUtils::GetPreferencesFolder()), "/home/tester/.config");

  setenv("XDG_DOCUMENTS_DIR", "/data/docs", 1);
  setenv("XDG_CONFIG_HOME", "relative/config", 1);  // not absolute: ignored
  EXPECT_EQ(Owned(SystemUtils::GetDocumentsFolder()), "/data/docs");
  EXPECT_EQ(Owned(SystemUtils::GetPreferencesFolder()), "/home/tester/.config");

  // All three getters have to agree, whichever processor type is asked for.
  EXPECT_EQ(Owned(SystemUtils::GetApplicationsFolder()), Owned(SystemUtils::GetApplicationsFolderX64()));
  EXPECT_EQ(Owned(SystemUtils::GetApplicationsFolder()), Owned(SystemUtils::GetApplicationsFolderX86()));
}

}  // namespace
