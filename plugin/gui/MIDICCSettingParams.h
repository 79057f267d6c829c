#pragma once
// The fields of a parameter's MIDI control-change assignment as parameters for the editor's native widgets: the
// automation and MIDI switches, channel, controller number, response curve, and the minimum and maximum. The same
// makers serve the per-control dialog (with the assignment's change event as source) and the settings pane's rows
// (without a source: each write announces itself).
#include <memory>
#include <string>
#include <vector>

#include "core/events/IEventProvider.h"
#include "datamodel/objects/IConstParamInfo.h"
#include "datamodel/wrappers/TICaptureObjectWrapper.h"
#include "plugin/midi/IMIDICCSetting.h"

namespace Orvel::Audio::Plugin {

using MIDIParamWrapper = DataModel::TICaptureObjectWrapper<double, DataModel::Objects::IConstParamInfo>;

enum class EMIDICCField { kAutomationEnabled, kMIDIEnabled, kChannel, kNumber, kCurve };

// A new wrapper over one field, owned by the caller. Channels of outputs start at 1, of inputs at 0 (any channel).
// The source may be null.
MIDIParamWrapper* CreateMIDICCFieldParam(IMIDICCSetting& setting, EMIDICCField field, bool output,
                                         Core::IEventProvider* source);
// The minimum (max false) or maximum, described as the parameter itself with its own bound as default.
MIDIParamWrapper* CreateMIDICCLimitParam(IMIDICCSetting& setting, const DataModel::Objects::IConstParamInfo& param,
                                         bool max, Core::IEventProvider* source);

// The response curves' names for the list entry of each value 0 to 12; an output's list runs the other way. Null
// outside the list.
const char* GetMIDICurveText(int curve, bool output);

// The pane's column headings, two lines each, in column order ("Autom." only for outputs).
struct MIDICCColumnHeading {
  const char* top;
  const char* bottom;
};
std::vector<MIDICCColumnHeading> GetMIDICCColumnHeadings(bool output);

// One row of the MIDI settings pane: its own wrappers over one assignment, without sources, registered nowhere.
class CMIDICCRowParams {
 public:
  CMIDICCRowParams(IMIDICCSetting& setting, const DataModel::Objects::IConstParamInfo& param, bool output);
  CMIDICCRowParams(const CMIDICCRowParams&) = delete;
  CMIDICCRowParams& operator=(const CMIDICCRowParams&) = delete;

  // Null for automation in an input row.
  MIDIParamWrapper* Get(EMIDICCField field) const;
  MIDIParamWrapper& GetMin() const { return *mMin; }
  MIDIParamWrapper& GetMax() const { return *mMax; }

 private:
  std::unique_ptr<MIDIParamWrapper> mFields[5];
  std::unique_ptr<MIDIParamWrapper> mMin;
  std::unique_ptr<MIDIParamWrapper> mMax;
};

}  // namespace Orvel::Audio::Plugin
