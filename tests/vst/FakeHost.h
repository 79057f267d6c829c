#pragma once
// An in-process host callback that records what the effect asks of it.
#include <cstdint>
#include <string>
#include <vector>

#include "vst/abi/VstAbi.h"

namespace VstTest {

struct HostCall {
  int32_t opcode;
  int32_t index;
  intptr_t value;
  float opt;
};

struct FakeHostState {
  std::vector<HostCall> calls;
  intptr_t version = 2400;
  intptr_t sendTimeInfo = 1;
  Vst::VstTimeInfo* timeInfo = nullptr;
  int timeQueries = 0;
  int32_t lastTimeMask = 0;
  // MIDI the effect sent, copied out of its event lists.
  std::vector<Vst::VstMidiEvent> midiOut;

  void Clear() {
    calls.clear();
    midiOut.clear();
    timeQueries = 0;
  }
  int Count(int32_t opcode) const {
    int n = 0;
    for (const auto& c : calls) n += c.opcode == opcode;
    return n;
  }
  // The opcodes of edit traffic (begin, automate, end) in order, with their indices.
  std::vector<std::pair<int32_t, int32_t>> Edits() const {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const auto& c : calls)
      if (c.opcode == Vst::audioMasterBeginEdit || c.opcode == Vst::audioMasterEndEdit ||
          c.opcode == Vst::audioMasterAutomate)
        out.emplace_back(c.opcode, c.index);
    return out;
  }
};

// One state for the process; tests reset it in SetUp.
FakeHostState& Host();
intptr_t FakeHostCallback(Vst::AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);

}  // namespace VstTest
