// A VST 2.4 plug-in written on our own ABI header, for the hosting tests. One source, many
// variants chosen by compile definitions; every call is recorded in the library's probe.
// Functions a variant leaves out of its effect are marked as possibly unused.
// The default: 2 in, 2 out, 3 parameters (0: gain, output = input * 2 * value), 2 programs,
// an editor, parameter state. Instances live in a static pool, so refused ones leak nothing.
// TP_SIZE_FROM_THREAD: the open editor asks the host for sizes, display updates and idle calls from a thread of
// its own, as editors drawn by their own threads do; effEditClose waits for it.
// TP_THREAD_FROM_OPEN: effOpen starts a thread that asks for sizes, automates its parameters and reads the time
// until effClose stops it, as plug-ins with a worker of their own do.
// TP_OWN_MARK: built with its own copy of the hosting mark, as another build of ours is; records at its entry
// whether it is made inside our hosting, and answers that question for the tests.
#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "tests/pluginhost/TestPluginProbe.h"
#ifdef TP_OWN_MARK
#include "pluginhost/OwnHosting.h"
#endif

#ifndef TP_INPUTS
#define TP_INPUTS 2
#endif
#ifndef TP_OUTPUTS
#define TP_OUTPUTS 2
#endif
#ifndef TP_PARAMS
#define TP_PARAMS 3
#endif
#ifndef TP_PROGRAMS
#define TP_PROGRAMS 2
#endif
#ifndef TP_LATENCY
#define TP_LATENCY 0
#endif
#ifndef TP_CATEGORY
#define TP_CATEGORY 1
#endif
#ifndef TP_UNIQUE_ID
// Also tells a shell's own effect from its sub-plug-ins, which carry the id the host asked for.
#define TP_UNIQUE_ID 0x54506C67
#endif
#ifndef TP_LONG_NAMES_LENGTH
// Longer than any name the normal variants write, to test the host's name buffers.
#define TP_LONG_NAMES_LENGTH 300
#endif
#ifndef TP_SHELL_COUNT
#define TP_SHELL_COUNT 3
#endif

// Default visibility keeps the entry points findable by name even when the library is built with
// hidden symbols.
#define TP_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using namespace TestPlugin;  // NOLINT(google-build-using-namespace): one file, one library

// Room for parameters, not the number announced. The chunk is always this whole array, 16 floats
// or 64 bytes, even with three parameters.
constexpr int kMaxParams = 16;
constexpr int kPoolSize = 16;

// One plug-in instance. The host sees just the effect member, whose object pointer leads back
// here. Create zeroes the whole struct, and the rest of the code relies on that.
struct Instance {
  Vst::AEffect effect;
  Vst::HostCallback host;
  bool used;
  float params[kMaxParams];
  int program;
  char programName[64];
  // The copy handed out by effGetChunk. It lives in the instance so that the pointer stays valid
  // after the call, until the next effGetChunk overwrites it.
  float chunk[kMaxParams];
  bool editorOpen;
  // How far effShellGetNextPlugin has got in the list.
  int32_t shellNext;
  pthread_t editorThread;
  // A pthread_t has no portable empty value, so this flag says whether there is a thread to join.
  bool editorThreadRunning;
  pthread_t ownThread;
  bool ownThreadRunning;
  // Written by the thread that closes the plug-in and read by the worker, hence atomic.
  std::atomic<bool> stopOwnThread;
};

// One per loaded library and shared by its instances. The effect pointer in each recorded call
// tells them apart.
Probe gProbe;

// Tests of the load gates name a file here; being loaded at all appends a line to it.
__attribute__((constructor)) void MarkLoaded() {
  const char* marker = std::getenv("ORVEL_TEST_PLUGIN_LOAD_MARKER");
  if (marker == nullptr || marker[0] == '\0') return;
  if (std::FILE* file = std::fopen(marker, "a")) {
    std::fputs("loaded\n", file);
    std::fclose(file);
  }
}
[[maybe_unused]] Instance gPool[kPoolSize];

// The count goes on rising after the array is full, so totals stay right although later calls are
// not kept.
void Record(Vst::AEffect* effect, int32_t opcode, int32_t index, intptr_t value, float opt) {
  const int n = gProbe.callCount++;
  if (n < Probe::kMaxCalls) gProbe.calls[n] = Call{effect, opcode, index, value, opt};
}

Instance& InstanceOf(Vst::AEffect* effect) {
  return *static_cast<Instance*>(effect->object);
}

void WriteName(void* ptr, const char* text) {
#ifdef TP_LONG_NAMES
  (void)text;
  // No terminating zero is written, so the host must limit the length itself.
  std::memset(ptr, 'x', TP_LONG_NAMES_LENGTH);
#else
  std::strcpy(static_cast<char*>(ptr), text);
#endif
}

#ifdef TP_SIZE_FROM_THREAD
// Body of the editor's thread. The sizes vary so that requests keep differing: request 8 asks for
// 310 by 230. The last one asks for a fixed size, which lets a test know what the window must end
// up with.
void* AskSizesFromOwnThread(void* argument) {
  auto* self = static_cast<Instance*>(argument);
  constexpr int kRequests = 300;
  for (int i = 0; i < kRequests; ++i) {
    const bool last = i == kRequests - 1;
    const int32_t width = last ? kThreadLastWidth : 300 + (i % 7) * 10;
    const intptr_t height = last ? kThreadLastHeight : 200 + (i % 5) * 10;
    self->host(&self->effect, Vst::audioMasterSizeWindow, width, height, nullptr, 0.0f);
    self->host(&self->effect, Vst::audioMasterUpdateDisplay, 0, 0, nullptr, 0.0f);
    self->host(&self->effect, Vst::audioMasterIdle, 0, 0, nullptr, 0.0f);
    // Spread over several of the host's idle ticks.
    if (i % 10 == 0) {
      const timespec pause{0, 1000000};
      nanosleep(&pause, nullptr);
    }
  }
  // Set after the last host call, so whoever sees true knows that the requests have all been made.
  gProbe.sizeThreadDone.store(true);
  return nullptr;
}
#endif

#ifdef TP_THREAD_FROM_OPEN
// Runs until effClose sets the stop flag. The flag is read between rounds, so a round already
// begun still makes its host calls, and effClose waits for them.
void* CallBackFromOwnThread(void* argument) {
  auto* self = static_cast<Instance*>(argument);
  for (int i = 0; !self->stopOwnThread.load(); ++i) {
    const int32_t index = i % TP_PARAMS;
    self->host(&self->effect, Vst::audioMasterSizeWindow, 300 + i % 50, 200 + i % 30, nullptr, 0.0f);
    if (i % 8 == 0) self->host(&self->effect, Vst::audioMasterBeginEdit, index, 0, nullptr, 0.0f);
    self->host(&self->effect, Vst::audioMasterAutomate, index, 0, nullptr, 0.5f);
    if (i % 8 == 7) self->host(&self->effect, Vst::audioMasterEndEdit, index, 0, nullptr, 0.0f);
    // A zero answer means the host gave no time, and is not counted.
    if (self->host(&self->effect, Vst::audioMasterGetTime, 0, 0, nullptr, 0.0f) != 0)
      gProbe.ownThreadTimes.fetch_add(1);
    gProbe.ownThreadRounds.fetch_add(1);
    // A short pause every 16 rounds keeps the loop from occupying a processor completely.
    if (i % 16 == 0) {
      const timespec pause{0, 100000};
      nanosleep(&pause, nullptr);
    }
  }
  return nullptr;
}
#endif

// Records before it looks at the opcode, so calls this plug-in does not handle are logged too and
// answered with 0.
[[maybe_unused]] intptr_t Dispatch(Vst::AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                   float opt) {
  Record(effect, opcode, index, value, opt);
  Instance& self = InstanceOf(effect);
  switch (opcode) {
    case Vst::effOpen:
#ifdef TP_CRASH_IN_OPEN
      // The message goes out first, because the trap ends the process inside the call.
      std::fputs("test plug-in crashing inside effOpen\n", stderr);
      std::fflush(stderr);
      __builtin_trap();
#endif
#ifdef TP_THREAD_FROM_OPEN
      // Cleared before the thread starts, since the thread reads it at once.
      self.stopOwnThread.store(false);
      self.ownThreadRunning = pthread_create(&self.ownThread, nullptr, &CallBackFromOwnThread, &self) == 0;
#endif
      return 0;
    case Vst::effClose:
      // The thread must be gone before the slot is released below. Otherwise Create could zero and
      // reuse the instance while the thread still calls the host through it.
      if (self.ownThreadRunning) {
        self.stopOwnThread.store(true);
        pthread_join(self.ownThread, nullptr);
        self.ownThreadRunning = false;
      }
      self.used = false;
      return 0;
    case Vst::effSetProgram:
      // Stored without a range check, so effGetProgram shows exactly what the host sent.
      self.program = static_cast<int>(value);
      return 0;
    case Vst::effGetProgram:
      return self.program;
    case Vst::effSetProgramName:
      // Copies at most 63 characters. The last byte stays zero from Create, so the name is always
      // terminated.
      std::strncpy(self.programName, static_cast<const char*>(ptr), sizeof(self.programName) - 1);
      return 0;
    case Vst::effGetProgramName:
      WriteName(ptr, self.programName);
      return 0;
    case Vst::effGetProgramNameIndexed: {
      char name[32];
      std::snprintf(name, sizeof(name), "Program %d", index);
      WriteName(ptr, name);
      return 1;
    }
    case Vst::effGetParamName: {
      char name[32];
      std::snprintf(name, sizeof(name), "Param%d", index);
      WriteName(ptr, name);
      return 0;
    }
    case Vst::effGetParamLabel:
      WriteName(ptr, "dB");
      return 0;
    case Vst::effGetParamDisplay: {
      char text[32];
      std::snprintf(text, sizeof(text), "%.3f", static_cast<double>(self.params[index]));
      WriteName(ptr, text);
      return 0;
    }
    case Vst::effGetEffectName:
      WriteName(ptr, "Test Plugin");
      return 1;
    case Vst::effGetVendorString:
      WriteName(ptr, "Test Vendor");
      return 1;
    case Vst::effGetProductString:
      WriteName(ptr, "Test Product");
      return 1;
    case Vst::effGetPlugCategory:
#ifdef TP_IS_SHELL
      // Just the effect with the library's own id is the shell. A sub-plug-in, say 101, reports
      // the ordinary category.
      if (effect->uniqueID == TP_UNIQUE_ID) return Vst::kPlugCategShell;
#endif
      return TP_CATEGORY;
    case Vst::effShellGetNextPlugin: {
#ifdef TP_ENDLESS_SHELL
      // Never answers 0, which is what ends a listing, so the host has to stop by itself.
      const int32_t id = ++self.shellNext;
#else
      // Gives 101, 102 and 103 by default, then 0 for the end. The position is not rewound, so one
      // instance can be listed once.
      if (self.shellNext >= TP_SHELL_COUNT) return 0;
      const int32_t id = 101 + self.shellNext++;
#endif
      char name[32];
      std::snprintf(name, sizeof(name), "Sub %d", id);
      WriteName(ptr, name);
      return id;
    }
    case Vst::effEditGetRect:
      // Two rectangles, because a plug-in may know its real size only once the editor is open.
      // They lie in the probe, where tests can set them.
      if (ptr != nullptr) *static_cast<Vst::ERect**>(ptr) = self.editorOpen ? &gProbe.rectAfter : &gProbe.rectBefore;
      return 1;
    case Vst::effEditOpen:
      self.editorOpen = true;
#ifdef TP_SIZE_FROM_THREAD
      // Reset before the thread starts, so a true left from an earlier opening is not taken for
      // this one.
      gProbe.sizeThreadDone.store(false);
      self.editorThreadRunning = pthread_create(&self.editorThread, nullptr, &AskSizesFromOwnThread, &self) == 0;
#endif
      return 1;
    case Vst::effEditClose:
      // Waits until the thread has made its remaining requests, as it has no stop flag. The host
      // must therefore keep answering calls from that thread during effEditClose.
      if (self.editorThreadRunning) pthread_join(self.editorThread, nullptr);
      self.editorThreadRunning = false;
      self.editorOpen = false;
      return 0;
    case Vst::effGetChunk: {
#ifdef TP_CHUNK_NULL
      *static_cast<void**>(ptr) = nullptr;
      // Claims four bytes while giving a null pointer.
      return 4;
#else
      std::memcpy(self.chunk, self.params, sizeof(self.chunk));
      *static_cast<void**>(ptr) = self.chunk;
#ifdef TP_CHUNK_ANSWER
      // The pointer is real but the size is whatever the variant defines, for testing how the host
      // treats impossible sizes.
      return static_cast<intptr_t>(TP_CHUNK_ANSWER);
#else
      return static_cast<intptr_t>(sizeof(self.chunk));
#endif
#endif
    }
    case Vst::effSetChunk:
      // Takes a chunk of exactly 64 bytes and ignores other sizes. The index, bank or program,
      // makes no difference here; tests read it from the recorded call.
      if (ptr != nullptr && value == static_cast<intptr_t>(sizeof(self.params)))
        std::memcpy(self.params, ptr, sizeof(self.params));
      return 0;
    case Vst::effProcessEvents: {
      const auto* events = static_cast<Vst::VstEvents*>(ptr);
      Vst::VstEvent* const* list = events->events;
      gProbe.midiEvents = events->numEvents;
      // With no events the first and last fields keep the values of an earlier call, so check
      // midiEvents before reading them.
      if (events->numEvents > 0) {
        const auto* first = reinterpret_cast<const Vst::VstMidiEvent*>(list[0]);
        const auto* last = reinterpret_cast<const Vst::VstMidiEvent*>(list[events->numEvents - 1]);
        gProbe.midiFirstDelta = first->deltaFrames;
        gProbe.midiLastDelta = last->deltaFrames;
        std::memcpy(gProbe.midiFirstBytes, first->midiData, 4);
      }
      return 1;
    }
    case Vst::effCanDo: {
      const char* text = static_cast<const char*>(ptr);
#ifdef TP_CAN_BYPASS
      if (std::strcmp(text, "bypass") == 0) return 1;
#endif
      (void)text;
      return 0;
    }
    case Vst::effGetTailSize:
      return 1;
    case Vst::effSetSpeakerArrangement:
      // The input arrangement arrives as an integer in value, the output arrangement through ptr.
      gProbe.arrangedInputs = reinterpret_cast<const Vst::VstSpeakerArrangement*>(value)->numChannels;
      gProbe.arrangedOutputs = static_cast<const Vst::VstSpeakerArrangement*>(ptr)->numChannels;
      return 1;
    default:
      return 0;
  }
}

[[maybe_unused]] void SetParameter(Vst::AEffect* effect, int32_t index, float value) {
  Record(effect, kCallSetParameter, index, 0, value);
  Instance& self = InstanceOf(effect);
  // An index outside the array is recorded but not stored.
  if (index >= 0 && index < kMaxParams) self.params[index] = value;
  // Calls back into the host while its own setParameter call is still running, as some plug-ins
  // do. The value is stored first, so the host reads the new one if it asks.
  if (gProbe.automateOnSet) self.host(effect, Vst::audioMasterAutomate, index, 0, nullptr, value);
}

// Not recorded, so reading a parameter does not disturb the call counts.
[[maybe_unused]] float GetParameter(Vst::AEffect* effect, int32_t index) {
  return index >= 0 && index < kMaxParams ? InstanceOf(effect).params[index] : 0.0f;
}

[[maybe_unused]] void ProcessReplacing(Vst::AEffect* effect, float** inputs, float** outputs, int32_t frames) {
  Record(effect, kCallProcess, 0, frames, 0.0f);
  Instance& self = InstanceOf(effect);
  if (gProbe.processCount < Probe::kMaxProcessCalls) {
    ProcessCall& call = gProbe.process[gProbe.processCount];
    call.frames = frames;
    for (int c = 0; c < 2; ++c) {
      // Keeps the buffer addresses, not the samples, for up to two channels. A channel the effect
      // lacks is null.
      call.inputs[c] = c < effect->numInputs ? inputs[c] : nullptr;
      call.outputs[c] = c < effect->numOutputs ? outputs[c] : nullptr;
    }
  }
  ++gProbe.processCount;
  const intptr_t time = self.host(effect, Vst::audioMasterGetTime, 0, 0, nullptr, 0.0f);
  if (time != 0) {
    // Copied, so that tests can still read it after the host has changed its own structure.
    gProbe.lastTime = *reinterpret_cast<const Vst::VstTimeInfo*>(time);
    ++gProbe.timeCalls;
  }
  // Read once per block. The starting value 0.5 gives 2 * 0.5 = 1, so a new instance passes sound
  // through unchanged.
  const float gain = 2.0f * self.params[0];
  const int nIn = effect->numInputs;
  for (int i = 0; i < frames; ++i) {
    // With fewer inputs than outputs the inputs repeat: one input feeds both outputs. Without
    // inputs the output is silence.
    for (int j = 0; j < effect->numOutputs; ++j) outputs[j][i] = nIn > 0 ? inputs[j % nIn][i] * gain : 0.0f;
  }
}

// Builds an effect in a free pool slot, or returns null when all 16 are in use. Callbacks and
// flags depend on the variant; what a variant leaves out stays null from the memset.
Vst::AEffect* Create(Vst::HostCallback host) {
  Record(nullptr, kCallEntry, 0, 0, 0.0f);
#ifdef TP_OWN_MARK
  gProbe.entryInsideOwnHosting = Orvel::Audio::VSTHost::IsInsideOwnHosting();
#endif
  // Asked with a null effect because none exists yet. A nonzero answer is the sub-plug-in wanted
  // from a shell and becomes the effect's uniqueID below.
  const int32_t shellId = static_cast<int32_t>(host(nullptr, Vst::audioMasterCurrentId, 0, 0, nullptr, 0.0f));
  gProbe.entryShellId = shellId;
#ifdef TP_NO_EFFECT
  return nullptr;
#else
  Instance* self = nullptr;
  for (Instance& candidate : gPool) {
    if (!candidate.used) {
      self = &candidate;
      break;
    }
  }
  if (self == nullptr) return nullptr;
  // Clears the used mark too, so that is set afterwards. The cast to void* is there because the
  // atomic member makes the struct non-trivial, which compilers warn about.
  std::memset(static_cast<void*>(self), 0, sizeof(*self));
  self->used = true;
  self->host = host;
  self->params[0] = 0.5f;
  std::strcpy(self->programName, "Init");
  Vst::AEffect& e = self->effect;
#ifdef TP_BAD_MAGIC
  e.magic = Vst::FourCC("VstQ");
#else
  e.magic = Vst::kEffectMagic;
#endif
#ifndef TP_NO_DISPATCHER
  e.dispatcher = &Dispatch;
#endif
#ifndef TP_NO_PROCESS
  e.processReplacing = &ProcessReplacing;
  e.setParameter = &SetParameter;
  e.getParameter = &GetParameter;
#endif
  e.numPrograms = TP_PROGRAMS;
  e.numParams = TP_PARAMS;
  e.numInputs = TP_INPUTS;
  e.numOutputs = TP_OUTPUTS;
  e.flags = Vst::effFlagsCanReplacing | Vst::effFlagsHasEditor;
#if defined(TP_CHUNKS) || defined(TP_CHUNK_ANSWER) || defined(TP_CHUNK_NULL)
  e.flags |= Vst::effFlagsProgramChunks;
#endif
#ifdef TP_SYNTH
  e.flags |= Vst::effFlagsIsSynth;
#endif
  e.initialDelay = TP_LATENCY;
  // InstanceOf depends on this in each callback.
  e.object = self;
  e.uniqueID = shellId != 0 ? shellId : TP_UNIQUE_ID;
  e.version = 1;
  return &e;
#endif
}

}  // namespace

// Points into the library's own data, so it is valid only while the library stays loaded.
TP_EXPORT Probe* TestPluginGetProbe() {
  return &gProbe;
}

#ifdef TP_OWN_MARK
// Answers for the moment of the call, whereas entryInsideOwnHosting in the probe keeps the answer
// from when the effect was created.
TP_EXPORT bool TestPluginInsideOwnHosting() {
  return Orvel::Audio::VSTHost::IsInsideOwnHosting();
}
#endif

#ifdef TP_MAIN_ONLY
// Older libraries export only "main"; the compiler will not name a function so, the assembler will.
TP_EXPORT Vst::AEffect* TestPluginMain(Vst::HostCallback host) __asm__("main");
TP_EXPORT Vst::AEffect* TestPluginMain(Vst::HostCallback host) {
  return Create(host);
}
#else
// The entry point that VST 2.4 hosts look up first.
TP_EXPORT Vst::AEffect* VSTPluginMain(Vst::HostCallback host) {
  return Create(host);
}
#endif
