#pragma once
// What the test plug-in records, shared with the tests that load it. Each variant library has its
// own probe; a test finds it through the exported TestPluginGetProbe.
#include <atomic>
#include <cstdint>

#include "vst/abi/VstAbi.h"

namespace TestPlugin {

// Pseudo-opcodes for calls that are not the dispatcher's.
constexpr int32_t kCallEntry = 1000;
constexpr int32_t kCallProcess = 1001;
constexpr int32_t kCallSetParameter = 1002;

struct Call {
  Vst::AEffect* effect;
  int32_t opcode;
  int32_t index;
  intptr_t value;  // frames for kCallProcess
  float opt;       // the value for kCallSetParameter
};

struct ProcessCall {
  int32_t frames;
  float* inputs[2];
  float* outputs[2];
};

struct Probe {
  static constexpr int kMaxCalls = 8192;
  static constexpr int kMaxProcessCalls = 64;

  int callCount;
  Call calls[kMaxCalls];
  int processCount;
  ProcessCall process[kMaxProcessCalls];
  // audioMasterCurrentId asked inside the entry point.
  int32_t entryShellId;
  // The last time information the host gave, and how often it was asked for.
  int timeCalls;
  Vst::VstTimeInfo lastTime;
  // The last effProcessEvents.
  int midiEvents;
  int32_t midiFirstDelta;
  int32_t midiLastDelta;
  unsigned char midiFirstBytes[4];
  // The editor's rectangle before and after effEditOpen.
  Vst::ERect rectBefore;
  Vst::ERect rectAfter;
  // setParameter reports itself as automation, as plug-ins with their own editors do.
  bool automateOnSet;
  // Channel counts of the last effSetSpeakerArrangement (input, output).
  int32_t arrangedInputs;
  int32_t arrangedOutputs;
  // TP_SIZE_FROM_THREAD: the editor's own thread has made all its requests, the last
  // one for kThreadLastWidth x kThreadLastHeight.
  std::atomic<bool> sizeThreadDone;
  // TP_THREAD_FROM_OPEN: the rounds of callbacks its own thread made, and the time answers it got.
  std::atomic<int> ownThreadRounds;
  std::atomic<int> ownThreadTimes;
  // TP_OWN_MARK: its entry ran inside hosting of ours.
  bool entryInsideOwnHosting;
};

// What the editor's own thread of TP_SIZE_FROM_THREAD asks for last (width, height).
constexpr int32_t kThreadLastWidth = 640;
constexpr int32_t kThreadLastHeight = 480;

using GetProbeProc = Probe* (*)();

}  // namespace TestPlugin
