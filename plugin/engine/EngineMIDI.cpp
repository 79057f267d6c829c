// Control changes in (parameters move inside edit gestures) and out (output parameters as CCs).
#include <cmath>

#include "plugin/engine/CAudioPluginInternalsBase.h"
#include "plugin/midi/MIDIEventUtils.h"
#include "plugin/midi/ParamNormalization.h"

namespace Orvel::Audio::Plugin {

namespace {

constexpr double kInverse127 = 0.007874015748031496;

}  // namespace

// Returns true for a control change even when no setting matches it; message is filled in either
// way. On false, message is left untouched.
bool CAudioPluginInternalsBase::HandleMIDIEvent(const MIDI::IConstMIDIEvent& event, CMIDICCMessage& message) {
  if (mInputParams == nullptr || MIDI::GetMIDIMessageType(event) != MIDI::kMIDIControlChange) return false;
  const int channel = MIDI::GetMIDIChannel(event) + 1;
  const int controller = MIDI::GetMIDIData1(event);
  const int value = MIDI::GetMIDIData2(event);
  message.SetQuietly(channel, controller, value);

  const Containers::IConstVector<IMIDICCSetting>& settings = mMIDIController.GetInputSettings();
  // One index serves settings, parameters and descriptions, so the shortest list sets the limit.
  int n = settings.GetCount();
  if (n > mInputParams->GetCount()) n = mInputParams->GetCount();
  if (n > mInputParamsInfos.GetCount()) n = mInputParamsInfos.GetCount();
  for (int i = 0; i < n; ++i) {
    const IMIDICCSetting& setting = settings.Get(i);
    if (!setting.IsMIDIEnabled() || setting.GetType() != kMIDICCTypeCC) continue;
    const int wanted = setting.GetChannel();
    // Channels count from 1 here, and a setting on 0 accepts them all. The loop runs on after a
    // match, so one controller can move several parameters.
    if ((wanted != 0 && wanted != channel) || setting.GetNumber() != controller) continue;
    const double x = NormalizedToParamValue(mInputParamsInfos.Get(i), &setting, value * kInverse127);
    DataModel::Objects::ICaptureParam& param = mInputParams->Get(i);
    // A gesture the user has open (a knob being dragged) stays open.
    const bool captured = param.IsCaptured();
    param.BeginCapture();
    param.SetValue(x);
    if (!captured) param.EndCapture();
  }
  return true;
}

// Call this only when the event can be delivered: a true return has already recorded the value as
// sent.
bool CAudioPluginInternalsBase::MakeMIDIOutputEvent(int index, MIDI::CMIDIEvent& event) {
  const Containers::IConstVector<IMIDICCSetting>& settings = mMIDIController.GetOutputSettings();
  if (mFilter == nullptr || index < 0 || index >= settings.GetCount() || index >= mLastSentCCCount) return false;
  const ParamInfos& infos = mFilter->GetOutputParamsInfos();
  const DSP::IConstDoubleValues& values = mFilter->GetOutputParamsValues();
  if (index >= infos.GetCount() || index >= values.GetCount()) return false;
  const IMIDICCSetting& setting = settings.Get(index);
  if (!setting.IsMIDIEnabled()) return false;

  const double normalized = ParamValueToNormalized(infos.Get(index), &setting, values.Get(index));
  double c = normalized * 127.0;
  // The negated tests also catch NaN, which fails the first one and becomes 127. A normalized 0.5
  // gives 63.5, which rounds to 64 below.
  if (!(c <= 127.0)) c = 127.0;
  if (!(c >= 0.0)) c = 0.0;
  const int value = static_cast<int>(c + 0.5);
  // Moves too small to change the rounded value send nothing. ResetLastSentCC stores -1, which no
  // value equals, so the first one after it goes out.
  if (mLastSentCC[index].exchange(value) == value) return false;

  // A setting on "any channel" (0) sends on the first; assignments beyond 16 stay on the last.
  int channel = setting.GetChannel();
  channel = channel < 1 ? 1 : (channel > 16 ? 16 : channel);
  int number = setting.GetNumber();
  number = number < 0 ? 0 : (number > 127 ? 127 : number);
  event.SetSize(3);
  event.SetTime(0.0);
  unsigned char* data = event.GetData();
  // The status byte holds the channel counted from 0: channel 10 gives 0xB9.
  data[0] = static_cast<unsigned char>(0xB0 | (channel - 1));
  data[1] = static_cast<unsigned char>(number);
  data[2] = static_cast<unsigned char>(value);
  return true;
}

}  // namespace Orvel::Audio::Plugin
