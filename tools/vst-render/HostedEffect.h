#pragma once
// A VST 2.4 plug-in loaded the way a host loads it: dlopen, the exported entry point, the dispatcher.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "vst/abi/VstAbi.h"

namespace VstRender {

class HostedEffect {
 public:
  HostedEffect() = default;
  ~HostedEffect();
  HostedEffect(const HostedEffect&) = delete;
  HostedEffect& operator=(const HostedEffect&) = delete;

  // Loads the library and creates the effect through the named entry point (empty: the usual names in
  // turn). On failure returns false and Error() says why.
  bool Load(const std::string& path, int32_t hostVersion = 2400, const std::string& entryName = {});
  const std::string& Error() const { return mError; }

  Vst::AEffect* Effect() const { return mEffect; }
  bool IsLoaded() const { return mEffect != nullptr; }

  intptr_t Dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f);

  // Opens the effect and sets the sample rate and the maximum block size.
  void Open(double sampleRate, int32_t blockSize);
  void Resume();
  void Suspend();
  void Process(float** in, float** out, int32_t frames);

  std::string EffectName();
  std::string VendorString();
  std::string ProductString();
  std::string ParamName(int32_t index);
  std::string ParamLabel(int32_t index);
  std::string ParamDisplay(int32_t index);
  // Index of the parameter with this exact name, or -1.
  int32_t FindParam(const std::string& name);

  std::vector<char> GetChunk();
  bool SetChunk(const std::vector<char>& data);
  // Suspends, closes the effect (effClose) and unloads the library; Dispatch then answers 0.
  void Unload();

  // Host side state the plug-in can change or ask for.
  double sampleRate = 44100.0;
  int32_t blockSize = 512;
  int32_t hostVersion = 2400;
  Vst::VstTimeInfo timeInfo{};
  int automateCalls = 0;
  int beginEditCalls = 0;
  int endEditCalls = 0;
  int ioChangedCalls = 0;

  // Begin-edit, automate and end-edit calls with their parameter index, in the order they came, from any thread.
  struct EditCall {
    int32_t opcode;
    int32_t index;
  };
  std::vector<EditCall> TakeEditCalls();

 private:
  static intptr_t HostCallback(Vst::AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                               float opt);
  intptr_t OnHostCall(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
  std::string StringRequest(int32_t opcode, int32_t index, size_t room);
  void LogEdit(int32_t opcode, int32_t index);

  void* mLibrary = nullptr;
  Vst::AEffect* mEffect = nullptr;
  bool mOpen = false;
  bool mResumed = false;
  std::string mError;
  std::mutex mEditLock;
  std::vector<EditCall> mEditCalls;
};

}  // namespace VstRender
