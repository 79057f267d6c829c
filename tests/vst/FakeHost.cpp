/*
 * Plays the host's side of the callback for tests: each call is logged in the one process-wide
 * state, and a few opcodes are answered from fields that a test sets beforehand. Other opcodes get
 * 0.
 */
#include "tests/vst/FakeHost.h"

#include <cstring>
#include <mutex>

namespace VstTest {

FakeHostState& Host() {
  static FakeHostState state;
  return state;
}

intptr_t FakeHostCallback(Vst::AEffect*, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
  // Effects may call from several threads at once; the lock keeps the log whole. Tests that read
  // Host() directly do not take it.
  static std::mutex lock;
  std::lock_guard<std::mutex> guard(lock);
  FakeHostState& h = Host();
  h.calls.push_back({opcode, index, value, opt});
  switch (opcode) {
    case Vst::audioMasterVersion:
      return h.version;
    case Vst::audioMasterCanDo:
      return ptr && std::strcmp(static_cast<const char*>(ptr), "sendVstTimeInfo") == 0 ? h.sendTimeInfo : 0;
    case Vst::audioMasterGetTime:
      ++h.timeQueries;
      h.lastTimeMask = static_cast<int32_t>(value);
      return reinterpret_cast<intptr_t>(h.timeInfo);
    case Vst::audioMasterProcessEvents: {
      const auto* events = static_cast<const Vst::VstEvents*>(ptr);
      for (int32_t i = 0; events && i < events->numEvents; ++i) {
        Vst::VstMidiEvent e;
        // Copied by value, so midiOut does not depend on the sender's list after the call returns.
        std::memcpy(&e, events->events[i], sizeof e);
        h.midiOut.push_back(e);
      }
      return 1;
    }
    default:
      return 0;
  }
}

}  // namespace VstTest
