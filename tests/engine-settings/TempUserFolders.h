/*
 * Swaps three environment variables on construction and restores them on destruction before
 * deleting the tree. The environment belongs to the whole process, so two such objects may nest
 * but must not overlap otherwise.
 */
#pragma once
// Points the user's configuration and documents folders (and HOME) at a fresh temporary folder
// for the lifetime of the object.
#include <cstdlib>
#include <filesystem>
#include <string>

class TempUserFolders {
 public:
  TempUserFolders() {
    // A writable array is needed because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/orvel-settings-XXXXXX";
    root = mkdtemp(pattern);
    // These two are only named, not created, so code under test has to create them.
    config = root + "/config";
    documents = root + "/docs";
    Save("HOME", mHome);
    Save("XDG_CONFIG_HOME", mConfig);
    Save("XDG_DOCUMENTS_DIR", mDocuments);
    setenv("HOME", root.c_str(), 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
  }
  ~TempUserFolders() {
    Restore("HOME", mHome);
    Restore("XDG_CONFIG_HOME", mConfig);
    Restore("XDG_DOCUMENTS_DIR", mDocuments);
    // The error_code overload does not throw on a failed removal; an exception leaving a
    // destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  TempUserFolders(const TempUserFolders&) = delete;
  TempUserFolders& operator=(const TempUserFolders&) = delete;

  std::string root, config, documents;

 private:
  struct Saved {
    // Tells an unset variable from one set to an empty text.
    bool present = false;
    std::string value;
  };
  static void Save(const char* name, Saved& saved) {
    const char* value = std::getenv(name);
    saved.present = value != nullptr;
    if (value != nullptr) saved.value = value;
  }
  static void Restore(const char* name, const Saved& saved) {
    if (saved.present)
      setenv(name, saved.value.c_str(), 1);
    else
      unsetenv(name);
  }
  Saved mHome, mConfig, mDocuments;
};
