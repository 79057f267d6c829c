#pragma once
// The effect side of the VST 2.4 ABI as a C++ base class: it owns the AEffect record, turns every dispatcher
// request into a virtual call with the usual default answer, and wraps the host callback.
#include <cstdint>
#include <memory>

#include "vst/abi/VstAbi.h"

namespace Vst {

class CEditorBase;

class CEffectBase {
 public:
  CEffectBase(HostCallback host, int32_t numPrograms, int32_t numParams);
  virtual ~CEffectBase();
  CEffectBase(const CEffectBase&) = delete;
  CEffectBase& operator=(const CEffectBase&) = delete;

  AEffect* GetAEffect() { return &mEffect; }
  static CEffectBase* FromAEffect(AEffect* effect);

  // Requests from the host, with their default answers.
  virtual void open() {}
  virtual void close() {}
  virtual void setProgram(int32_t program) { mCurProgram = program; }
  virtual int32_t getProgram() { return mCurProgram; }
  virtual void setProgramName(const char* name) {}
  virtual void getProgramName(char* name) { name[0] = 0; }
  virtual void getParameterLabel(int32_t index, char* label) { label[0] = 0; }
  virtual void getParameterDisplay(int32_t index, char* text) { text[0] = 0; }
  virtual void getParameterName(int32_t index, char* text) { text[0] = 0; }
  virtual void setSampleRate(float rate) { mSampleRate = rate; }
  virtual void setBlockSize(int32_t size) { mBlockSize = size; }
  virtual void suspend() {}
  virtual void resume() {}
  virtual int32_t getChunk(void** data, bool isPreset) { return 0; }
  virtual int32_t setChunk(void* data, int32_t size, bool isPreset) { return 0; }
  virtual int32_t processEvents(VstEvents* events) { return 0; }
  virtual bool canParameterBeAutomated(int32_t index) { return true; }
  virtual bool string2parameter(int32_t index, char* text) { return false; }
  virtual bool getProgramNameIndexed(int32_t category, int32_t index, char* text) { return false; }
  virtual bool getInputProperties(int32_t index, VstPinProperties* properties) { return false; }
  virtual bool getOutputProperties(int32_t index, VstPinProperties* properties) { return false; }
  virtual int32_t getPlugCategory();
  virtual bool setSpeakerArrangement(VstSpeakerArrangement* input, VstSpeakerArrangement* output) { return false; }
  virtual bool setBypass(bool on) { return false; }
  virtual bool getEffectName(char* name) { return false; }
  virtual bool getVendorString(char* text) { return false; }
  virtual bool getProductString(char* text) { return false; }
  virtual int32_t getVendorVersion() { return 0; }
  virtual intptr_t vendorSpecific(int32_t index, intptr_t value, void* ptr, float opt) { return 0; }
  virtual intptr_t canDo(const char* text) { return 0; }
  virtual int32_t getGetTailSize() { return 0; }
  virtual int32_t getVstVersion() { return 2400; }
  virtual int32_t getNumMidiInputChannels() { return 0; }
  virtual int32_t getNumMidiOutputChannels() { return 0; }
  virtual int32_t startProcess() { return 0; }
  virtual int32_t stopProcess() { return 0; }

  // Direct calls of the effect record.
  virtual void setParameter(int32_t index, float value) {}
  virtual float getParameter(int32_t index) { return 0.0f; }
  virtual void processReplacing(float** inputs, float** outputs, int32_t frames) {}

  // Settings of the effect record.
  void setUniqueID(int32_t id) { mEffect.uniqueID = id; }
  void setNumInputs(int32_t n) { mEffect.numInputs = n; }
  void setNumOutputs(int32_t n) { mEffect.numOutputs = n; }
  void setInitialDelay(int32_t samples) { mEffect.initialDelay = samples; }
  void canProcessReplacing(bool on) { SetFlag(effFlagsCanReplacing, on); }
  void programsAreChunks(bool on) { SetFlag(effFlagsProgramChunks, on); }
  void isSynth(bool on) { SetFlag(effFlagsIsSynth, on); }
  // Takes ownership of the editor; null detaches (and deletes) the current one.
  void setEditor(CEditorBase* editor);
  CEditorBase* getEditor() const { return mEditor.get(); }
  float getSampleRate() const { return mSampleRate; }
  int32_t getBlockSize() const { return mBlockSize; }

  // Calls to the host.
  intptr_t CallHost(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f);
  // 1 yes, -1 no, 0 don't know.
  int32_t canHostDo(const char* text);
  // setParameter, then the host's automate call.
  virtual void setParameterAutomated(int32_t index, float value);
  bool beginEdit(int32_t index);
  bool endEdit(int32_t index);
  bool ioChanged();
  bool sizeWindow(int32_t width, int32_t height);
  bool sendVstEventsToHost(VstEvents* events);
  VstTimeInfo* getTimeInfo(int32_t filter);
  // While muted, begin-edit, end-edit and the automate call do not reach the host (setParameterAutomated still
  // sets the parameter): used while the effect is built, before the host knows it.
  void MuteHostEdits(bool muted) { mHostEditsMuted = muted; }

  intptr_t Dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);

 private:
  static intptr_t DispatcherThunk(AEffect* e, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
  static void ProcessThunk(AEffect* e, float** in, float** out, int32_t frames);
  static void ProcessReplacingThunk(AEffect* e, float** in, float** out, int32_t frames);
  static void ProcessDoubleThunk(AEffect* e, double** in, double** out, int32_t frames);
  static void SetParameterThunk(AEffect* e, int32_t index, float value);
  static float GetParameterThunk(AEffect* e, int32_t index);
  void SetFlag(int32_t flag, bool on);
  void CancelEditorDialogs();

  AEffect mEffect{};
  HostCallback mHost;
  std::unique_ptr<CEditorBase> mEditor;
  float mSampleRate = 44100.0f;
  int32_t mBlockSize = 1024;
  int32_t mCurProgram = 0;
  bool mHostEditsMuted = false;
};

// The editor side: the host asks for its rectangle, opens it in a window of its own, idles and closes it.
class CEditorBase {
 public:
  explicit CEditorBase(CEffectBase* effect) : mEffect(effect) {}
  virtual ~CEditorBase() = default;
  virtual bool getRect(ERect** rect) {
    *rect = nullptr;
    return false;
  }
  // On Linux the parent is an X11 window id.
  virtual bool open(void* parent) {
    mSystemWindow = parent;
    return false;
  }
  virtual void close() { mSystemWindow = nullptr; }
  virtual void idle() {}
  // A menu or dialog still waiting inside the editor ends unanswered: the editor closes, the effect ends or a
  // state loads.
  virtual void cancelPendingDialogs() {}
  virtual bool onKeyDown(int32_t character, int32_t virtualKey, float modifiers) { return false; }
  virtual bool onKeyUp(int32_t character, int32_t virtualKey, float modifiers) { return false; }

 protected:
  CEffectBase* mEffect;
  void* mSystemWindow = nullptr;
};

}  // namespace Vst
