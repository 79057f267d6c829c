#pragma once
// The effect a VST 2.4 host talks to: it holds the plug-in engine and turns every host request into engine,
// filter or parameter-adapter calls. Parameter 0 is the engine's "Bypass", then come the filter's input
// parameters, then its output parameters.
#include <atomic>
#include <memory>
#include <optional>

#include "core/commands/TCommand.h"
#include "core/serialization/ISerializable.h"
#include "core/string/CCharString.h"
#include "plugin/engine/CAudioPluginInternalsBase.h"
#include "plugin/engine/PluginDefinition.h"
#include "plugin/midi/CMIDICCMessage.h"
#include "plugin/midi/CMIDIEvent.h"
#include "vst/base/CEffectBase.h"
#include "vst/params/CVSTParamsAdapter.h"
#include "vst/plug/CBlockStreams.h"
#include "vst/plug/CMIDIEventQueue.h"

namespace OrvelExt::VSTPlugin {

class CVSTPlug : public Vst::CEffectBase, public virtual Orvel::Serialization::ISerializable {
 public:
  using Engine = Orvel::Audio::Plugin::CAudioPluginInternalsBase;
  using PluginDefinition = Orvel::Audio::Plugin::PluginDefinition;
  // Builds the engine over the definition (taking its filter and editor).
  using EngineFactory = std::unique_ptr<Engine> (*)(const PluginDefinition& definition);

  // Most outgoing MIDI events one output refresh sends.
  static constexpr int kMaxOutgoingEvents = 1024;

  // The plug-in engine with its presets and state over the library's configuration.
  static std::unique_ptr<Engine> MakeEngine(const PluginDefinition& definition);

  // The definition must carry a filter. Host edit calls stay muted while the effect is built.
  CVSTPlug(Vst::HostCallback host, const PluginDefinition& definition, EngineFactory factory = &MakeEngine);
  ~CVSTPlug() override;

  Engine& GetEngine() { return *mEngine; }
  CVSTParamsAdapter& GetParamsAdapter() { return *mParams; }
  CConstVSTParamsAdapter& GetOutputParamsAdapter() { return *mOutputParams; }
  bool IsBypassed() const { return mEngine->IsBypassed(); }
  int GetCurrentInputs() const { return mCurrentInputs; }
  int GetCurrentOutputs() const { return mCurrentOutputs; }

  // Host requests.
  void open() override;
  void setProgram(int32_t) override {}
  void setProgramName(const char*) override {}
  void getProgramName(char* name) override;
  void getParameterLabel(int32_t index, char* label) override;
  void getParameterDisplay(int32_t index, char* text) override;
  void getParameterName(int32_t index, char* text) override;
  void setSampleRate(float rate) override;
  void setBlockSize(int32_t size) override;
  void suspend() override;
  void resume() override;
  int32_t getChunk(void** data, bool isPreset) override;
  int32_t setChunk(void* data, int32_t size, bool isPreset) override;
  int32_t processEvents(Vst::VstEvents* events) override;
  bool canParameterBeAutomated(int32_t) override { return true; }
  bool getProgramNameIndexed(int32_t category, int32_t index, char* text) override;
  bool getInputProperties(int32_t index, Vst::VstPinProperties* properties) override;
  bool getOutputProperties(int32_t index, Vst::VstPinProperties* properties) override;
  int32_t getPlugCategory() override;
  bool setSpeakerArrangement(Vst::VstSpeakerArrangement* input, Vst::VstSpeakerArrangement* output) override;
  bool setBypass(bool on) override;
  bool getEffectName(char* name) override;
  bool getVendorString(char* text) override;
  bool getProductString(char* text) override;
  int32_t getVendorVersion() override;
  intptr_t canDo(const char* text) override;
  int32_t getGetTailSize() override;
  int32_t getNumMidiInputChannels() override { return 16; }
  int32_t getNumMidiOutputChannels() override { return 16; }

  void setParameter(int32_t index, float value) override;
  float getParameter(int32_t index) override;
  void setParameterAutomated(int32_t index, float value) override;
  void processReplacing(float** inputs, float** outputs, int32_t frames) override;

  // The engine state as a document ("Preset"); loading never reports automation to the host.
  virtual bool SaveState(Orvel::Serialization::IWriteDataStream& writer) const;
  virtual bool LoadState(const Orvel::Serialization::IReadDataStream& reader);
  bool Serialize(Orvel::Serialization::IWriteDataStream& writer) const override { return SaveState(writer); }
  bool DeSerialize(const Orvel::Serialization::IReadDataStream& reader) override { return LoadState(reader); }

  // The filter I/O configuration matching the current channel counts, or -1.
  int FindIOConfiguration() const;
  // Where the current configuration has no outputs: output j gets input min(j, inputs - 1).
  virtual void CopyInputsToOutputs(float** inputs, float** outputs, int32_t frames);
  // The engine's idle output refresh: output values reach the adapters without automation or MIDI.
  void RefreshOutputParams();

 private:
  struct OutgoingEvents {
    int32_t numEvents = 0;
    intptr_t reserved = 0;
    Vst::VstEvent* events[kMaxOutgoingEvents] = {};
  };

  // Turns the engine's output refresh into output parameter values and the host's MIDI event list.
  class COutputPacker : public Orvel::Audio::Plugin::IOutputChangesReceiver {
   public:
    explicit COutputPacker(CVSTPlug& plug) : mPlug(plug) {}
    void OnOutputValue(int index, double value, bool automate) override;
    bool HasRoomForEvent() const override { return mKept < mPlug.mOutgoingStorageCount; }
    void OnOutputEvent(const Orvel::Audio::MIDI::IConstMIDIEvent& event) override;
    void OnOutputChangesEnd() override;

   private:
    CVSTPlug& mPlug;
    int mKept = 0;
  };

  Orvel::Audio::DSP::IFilter& Filter() const { return *mEngine->GetFilter(); }
  int InputParamsCount() const { return mParams->Count(); }
  void SendMIDIOutput();
  void InitEngine(bool applyDefaults, int ioConfiguration);
  bool GetPinProperties(bool input, int32_t index, Vst::VstPinProperties* properties);

  std::unique_ptr<Engine> mEngine;
  CBlockStreams mInputStreams;
  CBlockStreams mOutputStreams;
  // Inside the plug-in, which a block touches anyway; made once the engine is.
  std::optional<CVSTParamsAdapter> mParams;
  std::optional<CConstVSTParamsAdapter> mOutputParams;
  int mCurrentInputs = 0;
  int mCurrentOutputs = 0;
  int mInputArrangement = -1;
  int mOutputArrangement = -1;
  std::atomic<bool> mLatencyChanged{false};
  std::unique_ptr<Vst::VstMidiEvent[]> mOutgoingStorage;
  int mOutgoingStorageCount = 0;
  Orvel::Audio::MIDI::CMIDIEvent mIncomingScratch;
  COutputPacker mOutputPacker{*this};
  // What the block's control changes last said, handed to the controller after each event list.
  Orvel::Audio::Plugin::CMIDICCMessage mIncomingMessage;
  Orvel::Core::CCharString mChunk;
  Orvel::Core::TCommand<CVSTPlug> mRefreshCommand;
  bool mHostSendsTimeInfo = false;
  // The two event rooms last: a block reads only their counts, so the rest of the effect shares its pages with
  // the queue's count rather than with the unused room.
  CMIDIEventQueue mIncomingEvents;
  OutgoingEvents mOutgoingEvents;
};

}  // namespace OrvelExt::VSTPlugin
