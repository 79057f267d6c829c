#include "tools/vst-render/HostedEffect.h"

#include <dlfcn.h>

#include <cstring>

namespace VstRender {

namespace {
// The plug-in calls back before the entry point returns, when AEffect::user is not yet set.
thread_local HostedEffect* tLoading = nullptr;
}  // namespace

HostedEffect::~HostedEffect() {
  Unload();
}

bool HostedEffect::Load(const std::string& path, int32_t version, const std::string& entryName) {
  Unload();
  hostVersion = version;
  mLibrary = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!mLibrary) {
    const char* why = dlerror();
    mError = std::string("cannot load library: ") + (why ? why : path);
    return false;
  }
  Vst::EntryProc entry = nullptr;
  if (!entryName.empty()) {
    entry = reinterpret_cast<Vst::EntryProc>(dlsym(mLibrary, entryName.c_str()));
  } else {
    entry = reinterpret_cast<Vst::EntryProc>(dlsym(mLibrary, "VSTPluginMain"));
    if (!entry) entry = reinterpret_cast<Vst::EntryProc>(dlsym(mLibrary, "main_macho"));
    if (!entry) entry = reinterpret_cast<Vst::EntryProc>(dlsym(mLibrary, "main"));
  }
  if (!entry) {
    mError = "the library exports no VST 2.4 entry point";
    Unload();
    return false;
  }
  tLoading = this;
  Vst::AEffect* effect = entry(&HostedEffect::HostCallback);
  tLoading = nullptr;
  if (!effect) {
    mError = "the plug-in created no effect";
    Unload();
    return false;
  }
  if (effect->magic != Vst::kEffectMagic) {
    mError = "the plug-in returned a structure without the VST magic number";
    Unload();
    return false;
  }
  effect->user = this;
  mEffect = effect;
  return true;
}

void HostedEffect::Unload() {
  if (mEffect) {
    if (mResumed) Suspend();
    mEffect->dispatcher(mEffect, Vst::effClose, 0, 0, nullptr, 0.0f);
    mEffect = nullptr;
  }
  mOpen = false;
  if (mLibrary) {
    dlclose(mLibrary);
    mLibrary = nullptr;
  }
}

intptr_t HostedEffect::Dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
  return mEffect ? mEffect->dispatcher(mEffect, opcode, index, value, ptr, opt) : 0;
}

void HostedEffect::Open(double rate, int32_t block) {
  sampleRate = rate;
  blockSize = block;
  timeInfo = {};
  timeInfo.sampleRate = rate;
  timeInfo.tempo = 120.0;
  timeInfo.timeSigNumerator = 4;
  timeInfo.timeSigDenominator = 4;
  timeInfo.flags = Vst::kVstTempoValid | Vst::kVstTimeSigValid | Vst::kVstPpqPosValid;
  if (!mOpen) {
    Dispatch(Vst::effOpen);
    mOpen = true;
  }
  Dispatch(Vst::effSetSampleRate, 0, 0, nullptr, static_cast<float>(rate));
  Dispatch(Vst::effSetBlockSize, 0, block);
}

void HostedEffect::Resume() {
  Dispatch(Vst::effMainsChanged, 0, 1);
  Dispatch(Vst::effStartProcess);
  mResumed = true;
}

void HostedEffect::Suspend() {
  Dispatch(Vst::effStopProcess);
  Dispatch(Vst::effMainsChanged, 0, 0);
  mResumed = false;
}

void HostedEffect::Process(float** in, float** out, int32_t frames) {
  mEffect->processReplacing(mEffect, in, out, frames);
  timeInfo.samplePos += frames;
  timeInfo.ppqPos = timeInfo.samplePos / sampleRate * timeInfo.tempo / 60.0;
}

std::string HostedEffect::StringRequest(int32_t opcode, int32_t index, size_t room) {
  // Generous buffer: plug-ins often write past the documented sizes.
  char buffer[512];
  std::memset(buffer, 0, sizeof buffer);
  Dispatch(opcode, index, 0, buffer);
  buffer[sizeof buffer - 1] = 0;
  std::string text(buffer);
  if (text.size() >= room) text.resize(room - 1);
  return text;
}

std::string HostedEffect::EffectName() {
  return StringRequest(Vst::effGetEffectName, 0, Vst::kVstMaxEffectNameLen);
}
std::string HostedEffect::VendorString() {
  return StringRequest(Vst::effGetVendorString, 0, Vst::kVstMaxVendorStrLen);
}
std::string HostedEffect::ProductString() {
  return StringRequest(Vst::effGetProductString, 0, Vst::kVstMaxProductStrLen);
}
std::string HostedEffect::ParamName(int32_t i) {
  return StringRequest(Vst::effGetParamName, i, 64);
}
std::string HostedEffect::ParamLabel(int32_t i) {
  return StringRequest(Vst::effGetParamLabel, i, 64);
}
std::string HostedEffect::ParamDisplay(int32_t i) {
  return StringRequest(Vst::effGetParamDisplay, i, 64);
}

int32_t HostedEffect::FindParam(const std::string& name) {
  for (int32_t i = 0; mEffect && i < mEffect->numParams; ++i)
    if (ParamName(i) == name) return i;
  return -1;
}

std::vector<char> HostedEffect::GetChunk() {
  void* data = nullptr;
  intptr_t size = Dispatch(Vst::effGetChunk, 0, 0, &data);
  if (size <= 0 || !data) return {};
  const char* bytes = static_cast<const char*>(data);
  return std::vector<char>(bytes, bytes + size);
}

bool HostedEffect::SetChunk(const std::vector<char>& data) {
  std::vector<char> copy(data);  // the plug-in may keep reading it only during the call
  return Dispatch(Vst::effSetChunk, 0, static_cast<intptr_t>(copy.size()), copy.data()) != 0;
}

void HostedEffect::LogEdit(int32_t opcode, int32_t index) {
  std::lock_guard<std::mutex> lock(mEditLock);
  mEditCalls.push_back({opcode, index});
}

std::vector<HostedEffect::EditCall> HostedEffect::TakeEditCalls() {
  std::lock_guard<std::mutex> lock(mEditLock);
  std::vector<EditCall> calls;
  calls.swap(mEditCalls);
  return calls;
}

intptr_t HostedEffect::HostCallback(Vst::AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                    float opt) {
  HostedEffect* self = effect && effect->user ? static_cast<HostedEffect*>(effect->user) : tLoading;
  if (!self) return opcode == Vst::audioMasterVersion ? 2400 : 0;
  return self->OnHostCall(opcode, index, value, ptr, opt);
}

intptr_t HostedEffect::OnHostCall(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
  switch (opcode) {
    case Vst::audioMasterVersion:
      return hostVersion;
    case Vst::audioMasterAutomate:
      ++automateCalls;
      LogEdit(opcode, index);
      return 0;
    case Vst::audioMasterBeginEdit:
      ++beginEditCalls;
      LogEdit(opcode, index);
      return 1;
    case Vst::audioMasterEndEdit:
      ++endEditCalls;
      LogEdit(opcode, index);
      return 1;
    case Vst::audioMasterIOChanged:
      ++ioChangedCalls;
      return 1;
    case Vst::audioMasterGetTime:
      return reinterpret_cast<intptr_t>(&timeInfo);
    case Vst::audioMasterGetSampleRate:
      return static_cast<intptr_t>(sampleRate);
    case Vst::audioMasterGetBlockSize:
      return blockSize;
    case Vst::audioMasterGetCurrentProcessLevel:
      return 4;  // offline rendering
    case Vst::audioMasterGetVendorString:
      if (ptr) std::strcpy(static_cast<char*>(ptr), "Corvane Audio");
      return ptr ? 1 : 0;
    case Vst::audioMasterGetProductString:
      if (ptr) std::strcpy(static_cast<char*>(ptr), "vst-render");
      return ptr ? 1 : 0;
    case Vst::audioMasterGetVendorVersion:
      return 1000;
    case Vst::audioMasterCanDo: {
      const char* text = static_cast<const char*>(ptr);
      if (!text) return 0;
      static const char* const kYes[] = {"sendVstEvents", "sendVstMidiEvent", "sendVstTimeInfo", "receiveVstEvents",
                                         "receiveVstMidiEvent"};
      for (const char* yes : kYes)
        if (std::strcmp(text, yes) == 0) return 1;
      return 0;
    }
    default:
      return 0;
  }
}

}  // namespace VstRender
