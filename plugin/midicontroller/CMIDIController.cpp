/*
 * Sizes the controller's input and output setting collections once, taking negative counts as
 * zero.
 */
#include "plugin/midicontroller/CMIDIController.h"

namespace Orvel::Audio::Plugin {

CMIDIController::CMIDIController(int inputsCount, int outputsCount)
    : mInputSettings(inputsCount > 0 ? inputsCount : 0), mOutputSettings(outputsCount > 0 ? outputsCount : 0) {}

}  // namespace Orvel::Audio::Plugin
