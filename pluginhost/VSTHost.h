#pragma once
// Hosting VST 2.4 plug-ins: listing what one library offers, loading one effect, and the host
// callback every loaded effect talks to. A hosted plug-in is an untrusted peer: what it announces
// is checked before anything else is asked of it, and every text, count and chunk it hands back
// is bounded before use. Code inside the plug-in is not guarded; a fault there ends the process.
#include <cstdint>
#include <vector>

#include "core/string/CCharString.h"
#include "vst/abi/VstAbi.h"

namespace Orvel::Audio::Plugin {
class IAudioPlugin;
}

namespace Orvel::Audio::VSTHost {

struct VSTPluginListEntry {
  // The sub-plug-in's identifier inside a shell; 0 for an ordinary plug-in.
  int32_t id = 0;
  Core::CCharString name;
};
using VSTPluginList = std::vector<VSTPluginListEntry>;

// What a plug-in may announce. An effect beyond these is refused before any call.
constexpr int kMaxChannels = 64;
constexpr int kMaxParams = 8192;
constexpr int kMaxPrograms = 16384;
// A shell that keeps answering is cut off here.
constexpr int kMaxShellPlugins = 1024;
// Latency beyond this is taken as this (it sizes the host's delay lines).
constexpr int kMaxLatency = 1 << 20;
// Larger chunks are not stored.
constexpr int kMaxChunkSize = 64 << 20;
// Every text buffer handed to a plug-in: zero-filled, far larger than the ABI's limits, and
// NUL-ended after the call.
constexpr int kTextBufferSize = 1024;
// What a parameter's name and unit keep of the plug-in's answer: every parameter stores them.
constexpr int kMaxParamTextLength = 255;

// The plug-ins one library offers: one entry {0, file name without extension} for an ordinary
// plug-in, or the sub-plug-ins of a shell in the order it gives them. Empty when nothing loads.
VSTPluginList ListVSTPlugins(const char* path);
// A new adapter for the effect (the shell's sub-plug-in `shellId`, 0 for an ordinary plug-in),
// owned by the caller; null when the library does not give an acceptable effect.
Plugin::IAudioPlugin* LoadVSTPlugin(const char* path, int32_t shellId);
// The host side of every effect loaded here.
intptr_t VSTHostCallback(Vst::AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);

// What the host callback answers for its vendor and product.
inline constexpr const char* kHostVendorString = "Corvane Audio";
inline constexpr const char* kHostProductString = "Corvane's VST Host";
// The host behind the callback names itself as ours (any build's): an instance it makes is hosted by one of ours.
bool IsOwnHost(Vst::HostCallback host);
// An instance made now for this host is hosted by one of ours, directly or through other hosts in between: its
// host names itself as ours, or this thread runs inside hosting of one of our builds (OwnHosting.h), which no
// renamed copy and no host in between can hide.
bool IsHostedByOwn(Vst::HostCallback host);

// "~/.vst", the user's folder.
Core::CCharString GetDefaultVSTPluginsFolder();
// "so", without the dot.
const char* GetVSTPluginExtension();
// The folders plug-ins are looked for in: the absolute entries of $VST_PATH, then ~/.vst and
// /usr/lib/vst; existing folders only, as real paths, each once.
std::vector<Core::CCharString> GetVSTPluginsFolders();

// The effect's unique identifier; the plug-in must come from LoadVSTPlugin.
int32_t GetUniqueID(Plugin::IAudioPlugin& plugin);

// A count the plug-in announces, read as 0 when negative and cut to max.
int ClampPluginCount(int32_t value, int max);
// The effect has the magic, a dispatcher, and counts within the limits.
bool IsAcceptableEffect(const Vst::AEffect* effect);
// The answer to a text request, asked into a zero-filled buffer of kTextBufferSize bytes and cut to maxLength.
Core::CCharString AskPluginText(Vst::AEffect* effect, int32_t opcode, int32_t index = 0, intptr_t value = 0,
                                int maxLength = kTextBufferSize - 1);

}  // namespace Orvel::Audio::VSTHost
