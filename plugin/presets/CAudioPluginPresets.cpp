/*
 * Steps through, loads and saves the presets of one plug-in instance. Factory and user presets
 * share one numbering, factory first, so InitFactoryPresets has to run before RefreshPresets
 * numbers the user's. Loading a preset file runs from its entry back into LoadPresetAt, which
 * checks the document, selects the index and gives the document to the host. Saving asks the host
 * for a document, puts it in place with WriteBeside and refreshes the lists. mDefaultPreset points
 * into those lists and is cleared before they are rebuilt; failed file work leaves its reason in
 * mLastFileProblem.
 */
#include "plugin/presets/CAudioPluginPresets.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/files/CFilePath.h"
#include "core/xml/CXmlDataObject.h"
#include "dsp/info/CLegacyPresets.h"
#include "plugin/legacy/CAudioPluginLegacyPresets.h"

namespace Orvel::Audio::Plugin {

namespace {

using Core::CAutoLock;

std::string Problem(const char* path, const std::string& why) {
  return std::string(path != nullptr ? path : "") + ": " + why;
}

// Writes the document to a new file beside path and only then puts it in path's place, so that a full disk or a
// folder that takes no files leaves the file that was there whole. False with why set.
bool WriteBeside(const Serialization::CXmlDataObject& document, const char* path, std::string& why) {
  // Shared by all instances in the process; together with the process id it keeps simultaneous
  // saves on different names.
  static std::atomic<unsigned> sCounter{0};
  char* folderText = System::CFilePath(path).GetFolder();
  char* nameText = System::CFilePath(path).GetFileName();
  const std::string folder = folderText != nullptr ? folderText : "";
  const std::string name = nameText != nullptr ? nameText : "";
  delete[] folderText;
  delete[] nameText;
  // Hidden and without the preset extension: a scan meanwhile does not list it.
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    // No separator is added here, so the folder text has to bring its own trailing slash. Saving
    // "Bass.preset" in process 4711 gives a name such as ".Bass.preset.4711-0.new".
    temporary = folder + "." + name + "." + std::to_string(getpid()) + "-" + std::to_string(sCounter++) + ".new";
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Only a name already taken is worth another try with the next counter value; another error
    // ends the loop and is reported below.
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  close(fd);
  // Takes the error as a value because unlink may change errno before the caller could use it.
  const auto fail = [&](int error) {
    why = error != 0 ? std::strerror(error) : "the file could not be written";
    unlink(temporary.c_str());
    return false;
  };
  // SaveToFile may fail without setting errno; a zero left here selects the general text instead
  // of a stale error.
  errno = 0;
  if (!document.SaveToFile(temporary.c_str())) return fail(errno);
  // The data is flushed to disk before the rename, so the preset's name does not pass to a file
  // whose contents are still unwritten.
  fd = open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 || fsync(fd) != 0) {
    const int error = errno;
    if (fd >= 0) close(fd);
    return fail(error);
  }
  close(fd);
  // A replaced file keeps who may read it.
  struct stat old {};
  if (stat(path, &old) == 0 && S_ISREG(old.st_mode)) chmod(temporary.c_str(), old.st_mode & 07777);
  // The temporary file lies in the same folder, so rename swaps it in as one step and a reader
  // sees the old preset or the new one.
  if (rename(temporary.c_str(), path) != 0) return fail(errno);
  return true;
}

// The first preset named "Default" among the items of the tree's top level.
IPreset* FindDefault(CPresetFolder& tree, Containers::IVector<IPreset>& list) {
  Containers::IVector<int>& items = tree.GetItems();
  for (int i = 0; i < items.GetCount(); ++i) {
    const int position = items.Get(i);
    // Items are used as positions in this list alone, starting at 0, not as the shared numbering
    // of mCurrentPreset. One outside the list is skipped.
    if (position < 0 || position >= list.GetCount()) continue;
    IPreset& preset = list.Get(position);
    if (std::strcmp(preset.GetName(), CAudioPluginPresets::kDefaultPresetName) == 0) return &preset;
  }
  return nullptr;
}

}  // namespace

// An empty factory list is in place from the start, so mFactoryPresets can be dereferenced before
// InitFactoryPresets has run.
CAudioPluginPresets::CAudioPluginPresets(IPresetsHost& host)
    : mHost(host),
      mProgramName("Default Settings"),
      mFactoryPresets(std::make_unique<CXMLPresetFiles>()),
      mFactoryTree("Factory Presets"),
      mUserTree("User Presets") {}

CAudioPluginPresets::~CAudioPluginPresets() = default;

void CAudioPluginPresets::InitFactoryPresets(const DSP::ILegacyPresets* legacy, const char* factoryFolder) {
  CAutoLock lock(mLock);
  mFactoryTree.Clear();
  mDefaultPreset = nullptr;
  if (legacy != nullptr && legacy->GetCount() > 0) {
    // Set before the list is built: the list receives only this object and can reach the built-in
    // presets through GetLegacyPresets.
    mLegacy = legacy;
    auto presets = std::make_unique<CAudioPluginLegacyPresets>(this);
    for (int i = 0; i < presets->GetCount(); ++i) mFactoryTree.AddItem(i);
    mFactoryPresets = std::move(presets);
  } else {
    mLegacy = nullptr;
    auto files = std::make_unique<CXMLPresetFiles>();
    ScanSharedPresetFolder(factoryFolder, mFactoryTree, *files, this, 0);
    mFactoryPresets = std::move(files);
  }
  // The user presets are numbered after the factory ones.
  mUserStamps.clear();
}

void CAudioPluginPresets::SetUserPresetsFolder(const char* folder) {
  CAutoLock lock(mLock);
  mUserFolder = folder;
}

Containers::IVector<IPreset>& CAudioPluginPresets::GetFactoryPresets() {
  return *mFactoryPresets;
}
Containers::IFolder<int>& CAudioPluginPresets::GetFactoryPresetsTree() {
  return mFactoryTree;
}
Containers::IFolder<int>& CAudioPluginPresets::GetUserPresetsTree() {
  return mUserTree;
}

void CAudioPluginPresets::RefreshPresets() {
  CAutoLock lock(mLock);
  // A folder of thousands of presets is read again only when one of its folders changed.
  if (mUserScans > 0 && mScannedUserFolder == mUserFolder && PresetFoldersUnchanged(mUserStamps)) return;
  mDefaultPreset = nullptr;
  mUserPresets.SetSize(0, true);
  mUserTree.Clear();
  // User indexes start at the factory count. With 10 factory presets the first user preset gets
  // index 10, and Step subtracts 10 again to find it in mUserPresets.
  ScanSharedPresetFolder(mUserFolder.GetText(), mUserTree, mUserPresets, this, mFactoryPresets->GetCount(),
                         &mUserStamps);
  mScannedUserFolder = mUserFolder;
  ++mUserScans;
  // The user's own "Default" wins over a factory one.
  mDefaultPreset = FindDefault(mUserTree, mUserPresets);
  if (mDefaultPreset == nullptr) mDefaultPreset = FindDefault(mFactoryTree, *mFactoryPresets);
}

char* CAudioPluginPresets::GetProgramName() const {
  CAutoLock lock(mLock);
  return mProgramName.Duplicate();
}

void CAudioPluginPresets::Step(int delta) {
  CAutoLock lock(mLock);
  const int factoryCount = mFactoryPresets->GetCount();
  const int total = factoryCount + mUserPresets.GetCount();
  mLastFileProblem.clear();
  // With no presets at all there is nothing to select.
  if (total == 0) return;
  // Wraps at both ends. With 3 factory and 2 user presets, 4 + 1 = 5 becomes 0 and 0 - 1 becomes
  // 4. From the initial -1, next gives 0 and previous gives -2, hence 4. An index left beyond a
  // list that has shrunk also returns to 0.
  int index = mCurrentPreset + delta;
  if (index >= total) {
    index = 0;
  } else if (index < 0) {
    index = total - 1;
  }
  // Moved before loading, so a preset that fails to load is stepped over next time.
  mCurrentPreset = index;
  IPreset& preset = index < factoryCount ? mFactoryPresets->Get(index) : mUserPresets.Get(index - factoryCount);
  // A preset file's Load enters LoadPresetAt, which takes mLock again on this thread, so the lock
  // has to be recursive.
  preset.Load();
}

// An index outside both lists is stored too, but leaves the program name as it was. The inner
// block releases this method's lock before listeners are notified; a caller such as Step still
// holds its own.
void CAudioPluginPresets::SetCurrentPreset(int index) {
  {
    CAutoLock lock(mLock);
    mCurrentPreset = index;
    const int factoryCount = mFactoryPresets->GetCount();
    if (index >= 0 && index < factoryCount) {
      mProgramName = mFactoryPresets->Get(index).GetName();
    } else if (index >= factoryCount && index - factoryCount < mUserPresets.GetCount()) {
      mProgramName = mUserPresets.Get(index - factoryCount).GetName();
    }
  }
  mProgramChanged.Notify();
}

void CAudioPluginPresets::SetProgramName(const char* name) {
  CAutoLock lock(mLock);
  mProgramName = name;
}

std::string CAudioPluginPresets::GetLastFileProblem() const {
  CAutoLock lock(mLock);
  return mLastFileProblem;
}

void CAudioPluginPresets::SetLastFileProblem(std::string problem) {
  CAutoLock lock(mLock);
  mLastFileProblem = std::move(problem);
}

// A preset document is read whole before anything changes, and only a "Preset" root is taken.
bool CAudioPluginPresets::ReadDocument(const char* path, Serialization::CXmlDataObject& document) {
  // Cleared first, so a problem from an earlier file does not outlive a successful read.
  SetLastFileProblem(std::string());
  if (path == nullptr || path[0] == 0) {
    SetLastFileProblem("no file was named");
    return false;
  }
  // The checks run from the plainest cause to the most specific, so each gets its own text before
  // the XML reader could only report a failed load.
  struct stat info {};
  if (stat(path, &info) != 0) {
    SetLastFileProblem(Problem(path, std::strerror(errno)));
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    SetLastFileProblem(Problem(path, "it is not a file"));
    return false;
  }
  if (info.st_size == 0) {
    SetLastFileProblem(Problem(path, "the file is empty"));
    return false;
  }
  if (access(path, R_OK) != 0) {
    SetLastFileProblem(Problem(path, std::strerror(errno)));
    return false;
  }
  if (!document.LoadFromFile(path)) {
    SetLastFileProblem(Problem(path, "it is not a whole XML document (cut short or not XML)"));
    return false;
  }
  if (std::strcmp(document.GetRootName(), kPresetRoot) != 0) {
    SetLastFileProblem(
        Problem(path, std::string("it holds a \"") + document.GetRootName() + "\" document, not a preset"));
    return false;
  }
  return true;
}

bool CAudioPluginPresets::LoadPresetAt(int index, const char* path) {
  Serialization::CXmlDataObject document(kPresetRoot, 0);
  if (!ReadDocument(path, document)) return false;
  SetCurrentPreset(index);
  // The index and name are already set by now, so a document the host rejects still leaves this
  // preset selected.
  if (mHost.DeSerializeState(document)) return true;
  SetLastFileProblem(Problem(path, "its settings could not be read"));
  return false;
}

bool CAudioPluginPresets::LoadPresetFile(const char* path) {
  Serialization::CXmlDataObject document(kPresetRoot, 0);
  if (!ReadDocument(path, document)) return false;
  if (mHost.DeSerializeState(document)) return true;
  SetLastFileProblem(Problem(path, "its settings could not be read"));
  return false;
}

bool CAudioPluginPresets::SavePresetFile(const char* path) {
  SetLastFileProblem(std::string());
  if (path == nullptr || path[0] == 0) {
    SetLastFileProblem("no file was named");
    return false;
  }
  char* nameText = System::CFilePath(path).GetFileNameWithoutExtension();
  const Core::CCharString name(nameText);
  delete[] nameText;
  Core::CCharString previous;
  {
    // The file holds the name it is saved under; the program keeps it only once the file is there.
    CAutoLock lock(mLock);
    previous = mProgramName.GetText();
    mProgramName = name.GetText();
  }
  Serialization::CXmlDataObject document(kPresetRoot, 0);
  std::string why;
  // The lock is not held while the host serialises and the disk is written, so other threads may
  // change the program name meanwhile.
  bool saved = mHost.SerializeState(document);
  if (!saved) why = "the settings could not be written out";
  if (saved) saved = WriteBeside(document, path, why);
  if (!saved) {
    CAutoLock lock(mLock);
    // The old name returns only if the name is still the one set above; a name set by another
    // thread during the save is kept.
    if (!(mProgramName != name.GetText())) mProgramName = previous.GetText();
    mLastFileProblem = Problem(path, why);
  }
  // Refresh and notification also follow a failed save, since the name was changed and put back.
  RefreshPresets();
  mProgramChanged.Notify();
  return saved;
}

bool CAudioPluginPresets::DefaultPresetPath(Core::CCharString& path) const {
  CAutoLock lock(mLock);
  // Without a user folder the name alone would land in whatever the host's working folder is.
  if (mUserFolder.Length() == 0) return false;
  System::CFilePath file(mUserFolder.GetText());
  file.Append(kDefaultPresetFile);
  path = file.GetText();
  return true;
}

bool CAudioPluginPresets::SaveDefaultPreset() {
  Core::CCharString path;
  if (DefaultPresetPath(path)) return SavePresetFile(path.GetText());
  SetLastFileProblem("no user presets folder is known");
  return false;
}

void CAudioPluginPresets::DeleteDefaultPreset() {
  Core::CCharString path;
  // The result is not looked at: the refresh runs whether or not there was a file to remove.
  if (DefaultPresetPath(path)) std::remove(path.GetText());
  RefreshPresets();
}

bool CAudioPluginPresets::LoadDefaultPreset() {
  CAutoLock lock(mLock);
  // Held across Load because a refresh on another thread would empty the list this pointer leads
  // into. With no default preset, resetting the inputs counts as success.
  if (mDefaultPreset != nullptr) return mDefaultPreset->Load();
  mHost.ResetInputs();
  return true;
}

}  // namespace Orvel::Audio::Plugin
