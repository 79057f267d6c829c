#pragma once
// What a filter is told when it is (re)initialised.

namespace Orvel::Audio::DSP {

struct CFilterConfig {
  // Apply the default value of every input during Init.
  bool applyDefaults = false;
  // Largest block Process will be given; -1 when unknown.
  int maxBlockSize = -1;
  // Increment vectors per property kind to reserve.
  int variationsOrder = 1;
  // Index into the process info's I/O configurations; -1 for the default one.
  int ioConfiguration = -1;
  // Channel counts the host will pass; -1 when not given.
  int inputsCount = -1;
  int outputsCount = -1;
};

}  // namespace Orvel::Audio::DSP
