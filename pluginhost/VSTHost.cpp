/*
 * Loads VST 2.4 libraries, answers the calls they make to their host, and tells whether this
 * library itself runs under a host of its own kind. Listing and loading start alike: load the
 * bundle, find and call the entry point, check the effect it returns. Listing then closes the
 * effect again, while loading hands effect and bundle to a CVSTPluginAdapter. VSTHostCallback
 * finds that adapter through the effect and falls back to fixed answers while there is none.
 */
#include "pluginhost/VSTHost.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include <sys/stat.h>

#include "core/files/CFilePath.h"
#include "core/files/ModuleUtils.h"
#include "core/files/SystemUtils.h"
#include "pluginhost/CVSTPluginAdapter.h"
#include "pluginhost/CallbackGate.h"
#include "pluginhost/OwnHosting.h"

namespace Orvel::Audio::VSTHost {

namespace {

// The sub-plug-in a shell's entry point is asked for; 0 outside LoadVSTPlugin's entry call.
std::atomic<int32_t> gCurrentShellId{0};

// One entry call at a time in the whole library, so that a shell reads the identifier meant for it.
std::recursive_mutex& EntryCallLock() {
  // Recursive, because an entry function that leads back to CallEntryPoint on the same thread
  // would lock itself out of a plain mutex.
  static std::recursive_mutex lock;
  return lock;
}

// VSTPluginMain is the VST 2.4 name; older plug-ins export "main", so that is tried second. Null
// when the library has neither.
Vst::EntryProc FindEntryPoint(const System::ModuleUtils::CBundle* bundle) {
  void* entry = System::ModuleUtils::GetBundleFunction(bundle, "VSTPluginMain");
  if (entry == nullptr) entry = System::ModuleUtils::GetBundleFunction(bundle, "main");
  return reinterpret_cast<Vst::EntryProc>(entry);
}

Vst::AEffect* CallEntryPoint(Vst::EntryProc entry, int32_t shellId) {
  const std::lock_guard<std::recursive_mutex> guard(EntryCallLock());
  // The earlier value is put back, not 0, for nested entry calls: if 7 is being loaded and its
  // entry loads 9, the outer shell reads 7 again afterwards.
  const int32_t previous = gCurrentShellId.exchange(shellId);
  Vst::AEffect* effect = entry(&VSTHostCallback);
  gCurrentShellId.store(previous);
  return effect;
}

Core::CCharString FileNameWithoutExtension(const char* path) {
  const System::CFilePath file(path);
  return Core::CCharString(file.GetFileNameWithoutExtension(), true);
}

// The prefix of `text` matches `word` and its terminator: reads at most strlen(word) + 1 bytes of text.
bool IsCanDoText(const char* text, const char* word) {
  return std::strncmp(text, word, std::strlen(word) + 1) == 0;
}

// The target must hold kVstMaxVendorStrLen bytes, as all of them are written. Copying at most one
// less keeps the last zero as terminator; longer text is cut.
void WriteHostText(void* ptr, const char* text) {
  if (ptr == nullptr) return;
  char* target = static_cast<char*>(ptr);
  std::memset(target, 0, Vst::kVstMaxVendorStrLen);
  std::strncpy(target, text, Vst::kVstMaxVendorStrLen - 1);
}

// A report about a valid parameter that ToText is not moving, handed to the parameters' delivery thread.
void RaiseParamEvent(CVSTAudioProcessor* processor, int32_t index, EHostedEvent event) {
  if (processor == nullptr) return;
  CVSTHostParamsAdapter& params = processor->GetParamAdapters();
  if (index < 0 || index >= params.GetCount() || params.GetAdapter(index).IsQuiet()) return;
  params.Raise(index, event);
}

// A path that is relative, does not resolve or is no directory is skipped without a report.
// Resolved paths are compared, so two links to one folder give one entry, at the first one's
// place.
void AddRealFolder(std::vector<Core::CCharString>& folders, const char* path) {
  if (path == nullptr || path[0] != '/') return;
  char resolved[PATH_MAX];
  if (realpath(path, resolved) == nullptr) return;
  struct stat st {};
  if (stat(resolved, &st) != 0 || !S_ISDIR(st.st_mode)) return;
  for (const Core::CCharString& folder : folders) {
    if (folder == resolved) return;
  }
  folders.emplace_back(resolved);
}

}  // namespace

int ClampPluginCount(int32_t value, int max) {
  return value < 0 ? 0 : (value > max ? max : value);
}

// The magic is tested ahead of the other fields, which mean nothing without it. Only upper limits
// are checked; ClampPluginCount turns a negative program count into 0 where it is used.
bool IsAcceptableEffect(const Vst::AEffect* effect) {
  return effect != nullptr && effect->magic == Vst::kEffectMagic && effect->dispatcher != nullptr &&
         effect->numInputs <= kMaxChannels && effect->numOutputs <= kMaxChannels && effect->numParams <= kMaxParams &&
         effect->numPrograms <= kMaxPrograms;
}

// The zeroed buffer gives empty text when the plug-in ignores the opcode. The terminator goes in
// at maxLength, held within the buffer: 10 keeps at most 10 characters, and 0 or less keeps none.
Core::CCharString AskPluginText(Vst::AEffect* effect, int32_t opcode, int32_t index, intptr_t value, int maxLength) {
  char buffer[kTextBufferSize] = {};
  effect->dispatcher(effect, opcode, index, value, buffer, 0.0f);
  buffer[std::clamp(maxLength, 0, kTextBufferSize - 1)] = '\0';
  return Core::CCharString(buffer);
}

// Empty when the library cannot be loaded or its effect is refused. An ordinary plug-in gives one
// entry with identifier 0 and the file's name; a shell gives one for each sub-plug-in it names.
VSTPluginList ListVSTPlugins(const char* path) {
  const COwnHostingScope hosting;
  VSTPluginList list;
  System::ModuleUtils::CBundle* bundle = System::ModuleUtils::LoadBundle(path);
  if (bundle == nullptr) return list;
  const Vst::EntryProc entry = FindEntryPoint(bundle);
  Vst::AEffect* effect = entry != nullptr ? CallEntryPoint(entry, 0) : nullptr;
  if (!IsAcceptableEffect(effect)) {
    System::ModuleUtils::ReleaseBundle(bundle);
    return list;
  }
  if (effect->dispatcher(effect, Vst::effGetPlugCategory, 0, 0, nullptr, 0.0f) == Vst::kPlugCategShell) {
    // Each call yields the next sub-plug-in and 0 ends the list; the limit stops a shell that
    // never answers 0.
    for (int n = 0; n < kMaxShellPlugins; ++n) {
      char name[kTextBufferSize] = {};
      const intptr_t id = effect->dispatcher(effect, Vst::effShellGetNextPlugin, 0, 0, name, 0.0f);
      name[kTextBufferSize - 1] = '\0';
      if (id == 0) break;
      list.push_back({static_cast<int32_t>(id), Core::CCharString(name)});
    }
  } else {
    effect->dispatcher(effect, Vst::effOpen, 0, 0, nullptr, 0.0f);
    list.push_back({0, FileNameWithoutExtension(path)});
  }
  effect->dispatcher(effect, Vst::effClose, 0, 0, nullptr, 0.0f);
  System::ModuleUtils::ReleaseBundle(bundle);
  return list;
}

// The caller owns the returned adapter, whose destructor closes the effect and releases the
// bundle. Null means no library, no entry point or a refused effect. The identifier reaches the
// plug-in only if it asks with audioMasterCurrentId during the entry call.
Plugin::IAudioPlugin* LoadVSTPlugin(const char* path, int32_t shellId) {
  // Instances of ours made inside, directly or by a host in between, host nothing.
  const COwnHostingScope hosting;
  System::ModuleUtils::CBundle* bundle = System::ModuleUtils::LoadBundle(path);
  if (bundle == nullptr) return nullptr;
  const Vst::EntryProc entry = FindEntryPoint(bundle);
  Vst::AEffect* effect = entry != nullptr ? CallEntryPoint(entry, shellId) : nullptr;
  if (!IsAcceptableEffect(effect)) {
    // A refused effect is left alone: not even effClose goes to a structure we do not trust.
    System::ModuleUtils::ReleaseBundle(bundle);
    return nullptr;
  }
  return new CVSTPluginAdapter(effect, bundle, FileNameWithoutExtension(path));
}

// Also called during the entry call and effOpen, before an adapter is linked. Processor and editor
// are then null, so each case must cope without them, as the sample rate does with 44100 and the
// block size with 512.
intptr_t VSTHostCallback(Vst::AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
  // Held while the adapter is used: its teardown waits for us.
  const CCallbackGuard inside;
  CVSTPluginAdapter* adapter = effect != nullptr ? CVSTPluginAdapter::OfEffect(effect) : nullptr;
  CVSTAudioProcessor* processor = adapter != nullptr ? adapter->GetVSTProcessor() : nullptr;
  CVSTEditorAdapter* editor = adapter != nullptr ? adapter->GetVSTEditor() : nullptr;
  switch (opcode) {
    case Vst::audioMasterAutomate:
      RaiseParamEvent(processor, index, EHostedEvent::kValueChanged);
      return 0;
    case Vst::audioMasterVersion:
      return 2400;
    case Vst::audioMasterCurrentId:
      return gCurrentShellId.load();
    case Vst::audioMasterGetTime:
      if (processor == nullptr) return 0;
      processor->SetReceiveTimeInfo();
      return reinterpret_cast<intptr_t>(processor->GetTimeInfo());
    case Vst::audioMasterSizeWindow:
      // Any thread: the editor applies it on its own. Display updates and idle requests touch nothing here.
      if (editor != nullptr) {
        editor->StopSizePolling();
        // The index carries the width and the value the height; the value is pointer-wide, so it
        // is clamped before it becomes an int.
        editor->RequestSize(Core::C2DSize(index, static_cast<int>(std::clamp<intptr_t>(value, INT_MIN, INT_MAX))));
      }
      return 1;
    case Vst::audioMasterGetSampleRate: {
      if (processor == nullptr) return 44100;
      const float rate = static_cast<float>(processor->GetSampleRate());
      // Converting a float outside int's range is undefined. The bound rounds to 2147483648 as a
      // float, so whatever lies below it fits; NaN, infinity, zero and negative rates give 0, and
      // 48000.5 gives 48000.
      return rate > 0.0f && rate < 2147483647.0f ? static_cast<intptr_t>(static_cast<int>(rate)) : 0;
    }
    case Vst::audioMasterGetBlockSize:
      return processor != nullptr ? processor->GetAnnouncedBlockSize() : 512;
    case Vst::audioMasterGetVendorString:
      WriteHostText(ptr, kHostVendorString);
      return 0;
    case Vst::audioMasterGetProductString:
      WriteHostText(ptr, kHostProductString);
      return 0;
    case Vst::audioMasterGetVendorVersion:
      return 1000;
    case Vst::audioMasterCanDo: {
      if (ptr == nullptr) return 0;
      const char* text = static_cast<const char*>(ptr);
      if (IsCanDoText(text, "sizeWindow")) {
        // Asking about sizeWindow has the same effect on polling as using it: the plug-in is taken
        // to report its sizes itself.
        if (editor != nullptr) editor->StopSizePolling();
        return 1;
      }
      for (const char* word : {"sendVstEvents", "sendVstMidiEvent", "shellCategory", "sendVstTimeInfo"}) {
        if (IsCanDoText(text, word)) return 1;
      }
      return 0;
    }
    case Vst::audioMasterGetLanguage:
      return Vst::kVstLangEnglish;
    case Vst::audioMasterBeginEdit:
      RaiseParamEvent(processor, index, EHostedEvent::kCaptureBegun);
      return 0;
    case Vst::audioMasterEndEdit:
      RaiseParamEvent(processor, index, EHostedEvent::kCaptureEnded);
      return 0;
    default:
      return 0;
  }
}

// Asks with a null effect, so it works before any effect exists. Both host strings must stay
// shorter than kVstMaxVendorStrLen: WriteHostText would cut a longer one and the comparison would
// fail.
bool IsOwnHost(Vst::HostCallback host) {
  if (host == nullptr) return false;
  const auto answers = [host](int32_t opcode, const char* expected) {
    // Far larger than the ABI's 64 bytes, for hosts that write past them; always NUL-ended here.
    char text[kTextBufferSize] = {};
    host(nullptr, opcode, 0, 0, text, 0.0f);
    text[kTextBufferSize - 1] = '\0';
    return std::strcmp(text, expected) == 0;
  };
  return answers(Vst::audioMasterGetProductString, kHostProductString) &&
         answers(Vst::audioMasterGetVendorString, kHostVendorString);
}

// The thread's mark reaches through other hosts in between; the callback's strings recognise a
// direct host of ours when no scope is open on this thread.
bool IsHostedByOwn(Vst::HostCallback host) {
  return IsInsideOwnHosting() || IsOwnHost(host);
}

// Home "/home/u" gives "/home/u/.vst", and a slash already at the end is not doubled. An unknown
// home gives empty text, which AddRealFolder skips.
Core::CCharString GetDefaultVSTPluginsFolder() {
  Core::CCharString folder(System::SystemUtils::GetHomeFolder(), true);
  if (folder.Length() == 0) return folder;
  if (folder.GetText()[folder.Length() - 1] != '/') folder.Append("/");
  folder.Append(".vst");
  return folder;
}

const char* GetVSTPluginExtension() {
  return "so";
}

std::vector<Core::CCharString> GetVSTPluginsFolders() {
  std::vector<Core::CCharString> folders;
  if (const char* paths = std::getenv("VST_PATH")) {
    const std::string list(paths);
    size_t start = 0;
    while (start <= list.size()) {
      // The last piece has no colon, so the end becomes the list's size and the next start, one
      // beyond it, ends the loop. "/a::/b" yields an empty middle piece, which AddRealFolder
      // drops.
      const size_t end = std::min(list.find(':', start), list.size());
      AddRealFolder(folders, list.substr(start, end - start).c_str());
      start = end + 1;
    }
  }
  AddRealFolder(folders, GetDefaultVSTPluginsFolder());
  AddRealFolder(folders, "/usr/lib/vst");
  return folders;
}

// Gives 0 for a plug-in that is not a CVSTPluginAdapter. The cast must be dynamic because
// IAudioPlugin is a virtual base.
int32_t GetUniqueID(Plugin::IAudioPlugin& plugin) {
  auto* adapter = dynamic_cast<CVSTPluginAdapter*>(&plugin);
  return adapter != nullptr ? adapter->GetEffect()->uniqueID : 0;
}

}  // namespace Orvel::Audio::VSTHost
