/*
 * Answers a VST host's calls for one effect by passing them to the engine, which the constructor
 * makes through the given factory. VST indices cover the input parameters first, with the bypass
 * at index 0, and the output parameters after them; the calls that set, read or describe a
 * parameter split the index that way. The constructor connects the adapters before it initialises
 * the engine, and setSpeakerArrangement later changes the layout under the block lock. State
 * travels as an XML document through getChunk and setChunk.
 */
#include "vst/plug/CVSTPlug.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <mutex>
#include <string>

#include "core/xml/CXmlDataObject.h"
#include "datamodel/objects/IParamValueToText.h"
#include "dsp/info/IIOConfiguration.h"
#include "plugin/engine/CAudioPluginInternals.h"
#include "plugin/engine/ChannelCounts.h"
#include "vst/plug/PlugText.h"
#include "vst/plug/VendorVersion.h"

namespace OrvelExt::VSTPlugin {

namespace {

using Orvel::Audio::DSP::IIOConfiguration;

// Product category of an instrument: the effect then tells the host it is a synth.
constexpr int kProductCategorySynth = 7;
// One variation vector per property kind once the engine runs the filter.
constexpr int kEngineVariationsOrder = 1;

int FilterInputParams(const Orvel::Audio::Plugin::PluginDefinition& d) {
  return d.filter ? d.filter->GetInputParamsInfos().GetCount() : 0;
}
int FilterOutputParams(const Orvel::Audio::Plugin::PluginDefinition& d) {
  return d.filter ? d.filter->GetOutputParamsInfos().GetCount() : 0;
}

// Layouts are compared by their normalised counts, so the room made in the constructor,
// FindIOConfiguration and setSpeakerArrangement must all go through here to agree.
void ConfigurationCounts(const IIOConfiguration& c, int& inputs, int& outputs) {
  inputs = c.GetInputs().GetCount();
  outputs = c.GetOutputs().GetCount();
  Orvel::Audio::Plugin::NormalizeChannelCounts(inputs, outputs);
}

}  // namespace

std::unique_ptr<CVSTPlug::Engine> CVSTPlug::MakeEngine(const PluginDefinition& definition) {
  return std::make_unique<Orvel::Audio::Plugin::CAudioPluginInternals>(definition);
}

// The base needs the parameter total before the engine exists, so it is counted from the
// definition's filter: 5 inputs and 2 outputs give 1 + 5 + 2 = 8, the extra one being the bypass.
CVSTPlug::CVSTPlug(Vst::HostCallback host, const PluginDefinition& definition, EngineFactory factory)
    : CEffectBase(host, 1, 1 + FilterInputParams(definition) + FilterOutputParams(definition)),
      mRefreshCommand(this, &CVSTPlug::RefreshOutputParams) {
  // The host does not know this effect yet: the default state loaded below must not reach it as edits.
  MuteHostEdits(true);
  mEngine = factory(definition);
  auto& controller = mEngine->GetMIDIController();
  // The adapters take their infos and MIDI settings from the engine, so it has to exist first. The
  // outputs start at the inputs' count: with 6 inputs, output 0 is VST index 6.
  mParams.emplace(this, mEngine->GetInputParamsInfos(), &controller.GetInputSettings(), 0);
  mOutputParams.emplace(this, mEngine->GetOutputParamsInfos(), &controller.GetOutputSettings(), mParams->Count());
  // Tells the host to save and restore the state through getChunk and setChunk instead of one
  // parameter at a time.
  programsAreChunks(true);

  mOutgoingStorageCount = std::min(mOutputParams->Count(), kMaxOutgoingEvents);
  if (mOutgoingStorageCount > 0)
    mOutgoingStorage = std::make_unique<Vst::VstMidiEvent[]>(static_cast<size_t>(mOutgoingStorageCount));

  mEngine->GetChannelCounts(mCurrentInputs, mCurrentOutputs);
  setNumInputs(mCurrentInputs);
  setNumOutputs(mCurrentOutputs);
  canProcessReplacing(true);
  if (mEngine->GetProductInfo().GetCategory() == kProductCategorySynth) isSynth(true);

  // Room for the widest layout the filter or the host can ask for, so blocks never allocate.
  int inputs = mCurrentInputs, outputs = mCurrentOutputs;
  const auto& info = Filter().GetProcessInfo();
  inputs = std::max(inputs, info.GetInputs().GetCount());
  outputs = std::max(outputs, info.GetOutputs().GetCount());
  const auto& configurations = info.GetIOConfigurations();
  for (int i = 0; i < configurations.GetCount(); ++i) {
    int in = 0, out = 0;
    ConfigurationCounts(configurations.Get(i), in, out);
    // Both the plain and the normalised count are considered, because normalising may change a
    // count and the room must hold the larger.
    inputs = std::max({inputs, in, configurations.Get(i).GetInputs().GetCount()});
    outputs = std::max({outputs, out, configurations.Get(i).GetOutputs().GetCount()});
  }
  mInputStreams.SetCapacity(inputs);
  mOutputStreams.SetCapacity(outputs);

  mEngine->ConnectAdapters(&*mParams, &*mOutputParams, nullptr, &mRefreshCommand);
  // Host automation, MIDI and the output refresh change parameters on the audio thread; their listeners
  // hear of it at the engine's next delivery (its idle tick, or the open editor's idle call).
  mEngine->AddPendingEvents(&*mParams);
  mEngine->AddPendingEvents(&*mOutputParams);
  Orvel::Audio::DSP::CFilterConfig config;
  config.applyDefaults = true;
  config.variationsOrder = kEngineVariationsOrder;
  mEngine->Init(config, getSampleRate());
  // The engine has a bypass state of its own beside the adapter's value. It is taken over here
  // after Init, with the same 0.5 threshold as in setParameter.
  mEngine->SetBypass(mParams->At(0).GetNormalizedValue() > 0.5f);
  setInitialDelay(Filter().GetLatency());
  MuteHostEdits(false);
}

CVSTPlug::~CVSTPlug() {
  // The editor is detached while the engine is still connected. The engine is then disconnected
  // while the adapters it was given still exist, as members are destroyed only after this body.
  setEditor(nullptr);
  mEngine->Disconnect();
}

void CVSTPlug::open() {
  // Only a clear yes counts: in VST, 0 means the host does not know and -1 means no.
  mHostSendsTimeInfo = canHostDo("sendVstTimeInfo") == 1;
}

void CVSTPlug::getProgramName(char* name) {
  CopyHostText(name, "User Program", kParamTextChars);
}

// There is a single program, so the category and the index are ignored.
bool CVSTPlug::getProgramNameIndexed(int32_t, int32_t, char* text) {
  CopyHostText(text, "User Program", kParamTextChars);
  return true;
}

void CVSTPlug::getParameterLabel(int32_t index, char* label) {
  const char* unit = "";
  const int inputs = InputParamsCount();
  const auto& outInfos = mEngine->GetOutputParamsInfos();
  // The bypass and indices outside both ranges keep the empty unit. With 6 inputs, index 7 reads
  // the unit of output 1.
  if (index > 0 && index < inputs)
    unit = mEngine->GetInputParamsInfos().Get(index).GetUnit();
  else if (index >= inputs && index - inputs < outInfos.GetCount())
    unit = outInfos.Get(index - inputs).GetUnit();
  CopyHostText(label, unit, kParamTextChars);
}

void CVSTPlug::getParameterDisplay(int32_t index, char* text) {
  if (index == 0) {
    CopyHostText(text, mEngine->IsBypassed() ? "On" : "Off", kParamTextChars);
    return;
  }
  const int inputs = InputParamsCount();
  const CVSTParamAdapter* adapter = nullptr;
  const Orvel::DataModel::Objects::IParamValueToText* converter = nullptr;
  if (index > 0 && index < inputs) {
    adapter = &mParams->At(index);
    converter = mEngine->GetInputParamsInfos().Get(index).GetValueToText();
  } else if (index >= inputs && (adapter = mOutputParams->Find(index - inputs)) != nullptr) {
    converter = mEngine->GetOutputParamsInfos().Get(index - inputs).GetValueToText();
  }
  std::string display;
  // A parameter without a converter, like an index outside both ranges, shows an empty text.
  if (adapter && converter) display = Orvel::DataModel::Objects::ValueToString(*converter, adapter->GetValue());
  CopyHostText(text, display.c_str(), kParamTextChars);
}

void CVSTPlug::getParameterName(int32_t index, char* text) {
  const int inputs = InputParamsCount();
  const auto& outInfos = mEngine->GetOutputParamsInfos();
  if (index == 0) {
    CopyHostText(text, "Bypass", kParamTextChars);
  } else if (index > 0 && index < inputs) {
    CopyHostText(text, mEngine->GetInputParamsInfos().Get(index).GetName(), kParamTextChars);
  } else if (index >= inputs && index - inputs < outInfos.GetCount()) {
    char name[kParamTextChars + 1];
    // The prefix takes 4 of the characters the host allows, so the name is cut to the rest before
    // the two are joined.
    CopyHostText(name, outInfos.Get(index - inputs).GetName(), kParamTextChars - 4);
    // Copied without a terminator; the name that follows ends the text.
    std::memcpy(text, "OUT:", 4);
    CopyHostText(text + 4, name, kParamTextChars - 4);
  } else {
    CopyHostText(text, "Unknown", kParamTextChars);
  }
}

void CVSTPlug::setSampleRate(float rate) {
  // A rate the filters cannot work at is ignored; the last good one stays.
  if (std::isfinite(rate) && rate > 0.0f) CEffectBase::setSampleRate(rate);
}

void CVSTPlug::setBlockSize(int32_t size) {
  // Zero is accepted; a negative size is dropped and the last one stays.
  if (size >= 0) CEffectBase::setBlockSize(size);
}

// Reached both by the host and by an adapter's Store, which has already stored its value. In the
// second case SetNormalizedValue finds nothing to change and the round trip ends there.
void CVSTPlug::setParameter(int32_t index, float value) {
  if (index < 0) return;
  const int inputs = InputParamsCount();
  if (index < inputs) {
    // The engine's bypass and the adapter's value must move together, so both are set. NaN is kept
    // from the engine because the adapter ignores it too; exactly 0.5 counts as off.
    if (index == 0 && !std::isnan(value)) mEngine->SetBypass(value > 0.5f);
    mParams->At(index).SetNormalizedValue(value);
  } else if (CVSTParamAdapter* adapter = mOutputParams->Find(index - inputs)) {
    adapter->SetNormalizedValue(value);
  }
}

float CVSTPlug::getParameter(int32_t index) {
  const int inputs = InputParamsCount();
  // A negative index takes the input side, where Find returns null, so it reads as 0 just like an
  // index past the outputs.
  const CVSTParamAdapter* adapter = index < inputs ? mParams->Find(index) : mOutputParams->Find(index - inputs);
  return adapter ? adapter->GetNormalizedValue() : 0.0f;
}

void CVSTPlug::setParameterAutomated(int32_t index, float value) {
  const int output = index - InputParamsCount();
  auto& settings = mEngine->GetMIDIController().GetOutputSettings();
  // An output parameter whose setting has automation off still takes the value, but as a plain set
  // that skips the base class's automation call. With 6 inputs, index 7 asks setting 1.
  if (index >= 0 && output >= 0 && output < settings.GetCount() && !settings.Get(output).IsAutomationEnabled()) {
    setParameter(index, value);
    return;
  }
  CEffectBase::setParameterAutomated(index, value);
}

bool CVSTPlug::setBypass(bool on) {
  // Goes through setParameter so that the engine's bypass and the parameter the host reads stay in
  // step.
  setParameter(0, on ? 1.0f : 0.0f);
  return true;
}

bool CVSTPlug::getEffectName(char* name) {
  CopyHostText(name, mEngine->GetProductInfo().GetShortName(), kEffectNameChars);
  return true;
}

bool CVSTPlug::getVendorString(char* text) {
  CopyHostText(text, mEngine->GetProductInfo().GetVendor(), kVendorTextChars);
  return true;
}

bool CVSTPlug::getProductString(char* text) {
  CopyHostText(text, mEngine->GetProductInfo().GetName(), kVendorTextChars);
  return true;
}

int32_t CVSTPlug::getVendorVersion() {
  static std::once_flag once;
  static int32_t version = 0;
  // The result is static and so shared by all instances in the process; call_once lets one thread
  // parse while others wait.
  std::call_once(once, [this] { version = ParseVendorVersion(mEngine->GetProductInfo().GetVersion()); });
  return version;
}

int32_t CVSTPlug::getPlugCategory() {
  // The VST category for each product category; any other product category is unknown.
  static constexpr int32_t kCategories[] = {
      Vst::kPlugCategAnalysis,  Vst::kPlugCategMastering, Vst::kPlugCategEffect,
      Vst::kPlugCategMastering, Vst::kPlugCategEffect,    Vst::kPlugCategEffect,
      Vst::kPlugCategUnknown,   Vst::kPlugCategSynth,     Vst::kPlugCategGenerator};
  const int category = mEngine->GetProductInfo().GetCategory();
  // The table covers categories 0 to 8. Entry 7 must stay the synth category, since the
  // constructor calls isSynth for that same number.
  return category >= 0 && category < int(std::size(kCategories)) ? kCategories[category] : Vst::kPlugCategUnknown;
}

intptr_t CVSTPlug::canDo(const char* text) {
  if (!text) return 0;
  static const char* const kYes[] = {
      "sizeWindow",       "conformsToWindowRules", "sendVstEvents",      "sendVstMidiEvent",
      "receiveVstEvents", "receiveVstMidiEvent",   "receiveVstTimeInfo", "bypass"};
  for (const char* yes : kYes)
    if (std::strcmp(text, yes) == 0) return 1;
  // This query expects a marker value instead of 1, and gets it only while there is an editor.
  if (std::strcmp(text, "hasCockosViewAsConfig") == 0) return getEditor() ? static_cast<intptr_t>(0xBEEF0000) : 0;
  // In VST, 0 means the effect does not know the text; it is not a refusal, which would be -1.
  return 0;
}

int32_t CVSTPlug::getGetTailSize() {
  const int tail = Filter().GetTailLength();
  // In VST, 0 means no answer and 1 means no tail, so a filter length of 0 becomes 1. A length of
  // 4410 passes unchanged, and a negative one becomes 0.
  if (tail == 0) return 1;
  return tail > 0 ? tail : 0;
}

bool CVSTPlug::SaveState(Orvel::Serialization::IWriteDataStream& writer) const {
  return mEngine->SerializeState(writer);
}

bool CVSTPlug::LoadState(const Orvel::Serialization::IReadDataStream& reader) {
  // With reports off, the adapters pass loaded values to the effect as plain sets and begin no
  // gesture at the host. Reports must come back on after a failed load too, or later edits would
  // not be recorded.
  SetHostReportsEnabled(*mParams, false);
  SetHostReportsEnabled(*mOutputParams, false);
  const bool ok = mEngine->LoadHostState(reader);
  SetHostReportsEnabled(*mParams, true);
  SetHostReportsEnabled(*mOutputParams, true);
  return ok;
}

int32_t CVSTPlug::getChunk(void** data, bool) {
  // The host reads the text after this call returns, so the effect keeps it in mChunk until the
  // next getChunk. Clearing first means a failed save cannot hand out the previous state.
  mChunk.Clear();
  Orvel::Serialization::CXmlDataObject document("Preset", 0);
  char* text = nullptr;
  if (SaveState(document) && document.SaveToString(text)) mChunk.Adopt(text);
  *data = const_cast<char*>(mChunk.GetText());
  // The terminating zero is counted: a text of 300 characters is reported as 301 bytes.
  return mChunk.Length() + 1;
}

int32_t CVSTPlug::setChunk(void* data, int32_t size, bool) {
  if (!data || size <= 0) return 0;
  Orvel::Serialization::CXmlDataObject document("Preset", 0);
  // The chunk is parsed into a document of its own, so one that cannot be read or has another root
  // is refused before the engine's state is touched.
  if (!document.LoadFromBuffer(static_cast<const char*>(data), static_cast<unsigned long>(size))) return 0;
  // Another plug-in's chunk would reset every value to its default and still read as a success.
  const char* root = document.GetRootName();
  if (!root || std::strcmp(root, "Preset") != 0) return 0;
  return LoadState(document) ? 1 : 0;
}

int CVSTPlug::FindIOConfiguration() const {
  const auto& configurations = Filter().GetProcessInfo().GetIOConfigurations();
  for (int i = 0; i < configurations.GetCount(); ++i) {
    int in = 0, out = 0;
    ConfigurationCounts(configurations.Get(i), in, out);
    if (in == mCurrentInputs && out == mCurrentOutputs) return i;
  }
  // No listed configuration has the current counts.
  return -1;
}

// Reads the layout from mCurrentInputs and mCurrentOutputs, so a caller changing the layout must
// set these first.
void CVSTPlug::InitEngine(bool applyDefaults, int ioConfiguration) {
  Orvel::Audio::DSP::CFilterConfig config;
  config.applyDefaults = applyDefaults;
  config.maxBlockSize = getBlockSize();
  config.variationsOrder = kEngineVariationsOrder;
  config.ioConfiguration = ioConfiguration;
  config.inputsCount = mCurrentInputs;
  config.outputsCount = mCurrentOutputs;
  mEngine->Init(config, getSampleRate());
}

bool CVSTPlug::setSpeakerArrangement(Vst::VstSpeakerArrangement* input, Vst::VstSpeakerArrangement* output) {
  if (!input || !output) return false;
  const int in = input->numChannels, out = output->numChannels;
  if (in < 0 || out < 0) return false;
  int chosen = -1;
  const auto& configurations = Filter().GetProcessInfo().GetIOConfigurations();
  // The first match wins: for a request of 2 in and 2 out, configurations counted as 1/1, 2/2 and
  // 2/2 give index 1.
  for (int i = 0; i < configurations.GetCount() && chosen < 0; ++i) {
    int ci = 0, co = 0;
    ConfigurationCounts(configurations.Get(i), ci, co);
    if (ci == in && co == out) chosen = i;
  }
  int di = 0, dout = 0;
  // The counts the engine itself reports are accepted even when no configuration lists them;
  // chosen then stays -1 and goes to InitEngine as such.
  mEngine->GetChannelCounts(di, dout);
  // A refused layout leaves counts and engine as they were: the host keeps the layout it had.
  if (chosen < 0 && !(di == in && dout == out)) return false;
  // The wrappers are not grown here, and Wrap would drop the channels beyond their capacity.
  if (in > mInputStreams.GetCapacity() || out > mOutputStreams.GetCapacity()) return false;
  // Blocks read the counts under the block lock.
  mEngine->LockBlock();
  mInputArrangement = input->type;
  mOutputArrangement = output->type;
  mCurrentInputs = in;
  mCurrentOutputs = out;
  // The host sizes its channel arrays by these, and blocks read as many channels as the layout has.
  setNumInputs(in);
  setNumOutputs(out);
  // Still under the lock, so no block can run with the new counts on an engine set up for the old
  // ones.
  InitEngine(false, chosen);
  mEngine->UnlockBlock();
  return true;
}

bool CVSTPlug::GetPinProperties(bool input, int32_t index, Vst::VstPinProperties* properties) {
  properties->flags = Vst::kVstPinIsActive;
  const auto& io = Filter().GetIOConfiguration();
  const auto& buses = input ? io.GetInputBuses() : io.GetOutputBuses();
  for (int i = 0; i < buses.GetCount(); ++i) {
    const int first = buses.Get(i).GetFirstValue();
    if (first < index) break;
    if (first == index && buses.Get(i).GetSecondValue() == index + 1) {
      properties->flags |= Vst::kVstPinIsStereo;
      break;
    }
  }
  const int arrangement = input ? mInputArrangement : mOutputArrangement;
  // In VST, -1 is the empty arrangement. There is then no speaker layout to report, and a side
  // with more than one channel is just marked stereo.
  if (arrangement != -1) {
    properties->flags |= Vst::kVstPinUseSpeaker;
    properties->arrangementType = arrangement;
  } else if ((input ? mCurrentInputs : mCurrentOutputs) > 1) {
    properties->flags |= Vst::kVstPinIsStereo;
  }
  return true;
}

bool CVSTPlug::getInputProperties(int32_t index, Vst::VstPinProperties* properties) {
  return GetPinProperties(true, index, properties);
}

bool CVSTPlug::getOutputProperties(int32_t index, Vst::VstPinProperties* properties) {
  return GetPinProperties(false, index, properties);
}

}  // namespace OrvelExt::VSTPlugin
