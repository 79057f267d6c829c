/*
 * Routes the C function pointers of an AEffect record to virtual methods of the object behind it,
 * and sends the effect's own requests back through one host callback. The constructor puts this
 * into the record's object field, and the thunks that do work recover it from there. Dispatcher
 * requests pass through DispatcherThunk, which enters the GUI section where windows may be
 * involved, then Dispatch, which unpacks the arguments and picks the method; parameter and audio
 * calls bypass both. The object must come from new, because the close request deletes it.
 */
#include "vst/base/CEffectBase.h"

#include <optional>

#include "platform/runloop/CGuiLock.h"
#include "platform/runloop/CRunLoop.h"

namespace Vst {

// mEffect is zeroed by its member initializer, so flags start empty and features such as an editor
// or replacing are announced only once their setters run. The id and channel counts are defaults
// that a derived class can replace.
CEffectBase::CEffectBase(HostCallback host, int32_t numPrograms, int32_t numParams) : mHost(host) {
  mEffect.magic = kEffectMagic;
  mEffect.dispatcher = &CEffectBase::DispatcherThunk;
  mEffect.process = &CEffectBase::ProcessThunk;
  mEffect.setParameter = &CEffectBase::SetParameterThunk;
  mEffect.getParameter = &CEffectBase::GetParameterThunk;
  mEffect.processReplacing = &CEffectBase::ProcessReplacingThunk;
  mEffect.processDoubleReplacing = &CEffectBase::ProcessDoubleThunk;
  mEffect.numPrograms = numPrograms;
  mEffect.numParams = numParams;
  mEffect.numInputs = 1;
  mEffect.numOutputs = 2;
  mEffect.ioRatio = 1.0f;
  mEffect.object = this;
  mEffect.uniqueID = FourCC("NoEf");
  mEffect.version = 1;
}

// An editor still attached is deleted with mEditor, after the derived class's destructor has
// finished but while mHost and mEffect still exist.
CEffectBase::~CEffectBase() = default;

CEffectBase* CEffectBase::FromAEffect(AEffect* effect) {
  // The void pointer was stored from a CEffectBase*, so it must be cast back to exactly that type;
  // a derived type could give a wrong address under multiple inheritance.
  return effect ? static_cast<CEffectBase*>(effect->object) : nullptr;
}

int32_t CEffectBase::getPlugCategory() {
  return (mEffect.flags & effFlagsIsSynth) ? kPlugCategSynth : kPlugCategUnknown;
}

void CEffectBase::setEditor(CEditorBase* editor) {
  // Resetting a unique_ptr to the pointer it already holds would delete the editor and keep a
  // dangling pointer, so the same editor passed again is left alone.
  if (mEditor.get() != editor) mEditor.reset(editor);
  SetFlag(effFlagsHasEditor, editor != nullptr);
}

void CEffectBase::SetFlag(int32_t flag, bool on) {
  if (on)
    mEffect.flags |= flag;
  else
    mEffect.flags &= ~flag;
}

intptr_t CEffectBase::CallHost(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
  // Without a callback the answer is 0, which the wrappers below turn into false, don't know or a
  // null time info.
  return mHost ? mHost(&mEffect, opcode, index, value, ptr, opt) : 0;
}

int32_t CEffectBase::canHostDo(const char* text) {
  return text ? static_cast<int32_t>(CallHost(audioMasterCanDo, 0, 0, const_cast<char*>(text))) : 0;
}

void CEffectBase::setParameterAutomated(int32_t index, float value) {
  // The parameter is set first, so a host that reads it back during the automate call gets the
  // result of this change.
  setParameter(index, value);
  if (!mHostEditsMuted) CallHost(audioMasterAutomate, index, 0, nullptr, value);
}

bool CEffectBase::beginEdit(int32_t index) {
  return !mHostEditsMuted && CallHost(audioMasterBeginEdit, index) != 0;
}
bool CEffectBase::endEdit(int32_t index) {
  return !mHostEditsMuted && CallHost(audioMasterEndEdit, index) != 0;
}
bool CEffectBase::ioChanged() {
  return CallHost(audioMasterIOChanged) != 0;
}
bool CEffectBase::sizeWindow(int32_t width, int32_t height) {
  return CallHost(audioMasterSizeWindow, width, height) != 0;
}
bool CEffectBase::sendVstEventsToHost(VstEvents* events) {
  // Only an answer of exactly 1 counts as accepted, unlike the nonzero test of the other wrappers.
  return events && CallHost(audioMasterProcessEvents, 0, 0, events) == 1;
}
VstTimeInfo* CEffectBase::getTimeInfo(int32_t filter) {
  // The host returns an address as an integer; 0 becomes null, so callers must check before
  // reading.
  return reinterpret_cast<VstTimeInfo*>(CallHost(audioMasterGetTime, 0, filter));
}

intptr_t CEffectBase::Dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
  char* text = static_cast<char*>(ptr);
  // clang-format off
  switch (opcode) {
    case effOpen: open(); return 0;
    // Waiting dialogs end before close() runs, while the effect is still whole.
    case effClose: CancelEditorDialogs(); close(); return 1;
    // With 8 programs, 0 to 7 pass. The check comes before the narrowing: 4294967296 cast first
    // would become 0 and select a program.
    case effSetProgram: if (value >= 0 && value < mEffect.numPrograms) setProgram(static_cast<int32_t>(value)); return 0;
    case effGetProgram: return getProgram();
    // The text cases skip a null buffer because even the default getters write a terminator into
    // it.
    case effSetProgramName: if (text) setProgramName(text); return 0;
    case effGetProgramName: if (text) getProgramName(text); return 0;
    case effGetParamLabel: if (text) getParameterLabel(index, text); return 0;
    case effGetParamDisplay: if (text) getParameterDisplay(index, text); return 0;
    case effGetParamName: if (text) getParameterName(index, text); return 0;
    case effSetSampleRate: setSampleRate(opt); return 0;
    case effSetBlockSize: setBlockSize(static_cast<int32_t>(value)); return 0;
    case effMainsChanged: if (value) resume(); else suspend(); return 0;
    case effEditGetRect: return mEditor && ptr ? mEditor->getRect(static_cast<ERect**>(ptr)) : 0;
    case effEditOpen: return mEditor ? mEditor->open(ptr) : 0;
    case effEditClose: CancelEditorDialogs(); if (mEditor) mEditor->close(); return 0;
    case effEditIdle: if (mEditor) mEditor->idle(); return 0;
    case effGetChunk: return ptr ? getChunk(static_cast<void**>(ptr), index != 0) : 0;
    case effSetChunk: CancelEditorDialogs(); return setChunk(ptr, static_cast<int32_t>(value), index != 0);
    case effProcessEvents: return ptr ? processEvents(static_cast<VstEvents*>(ptr)) : 0;
    case effCanBeAutomated: return canParameterBeAutomated(index) ? 1 : 0;
    case effString2Parameter: return text && string2parameter(index, text) ? 1 : 0;
    // Here the category travels in value and the program index in index.
    case effGetProgramNameIndexed: return text && getProgramNameIndexed(static_cast<int32_t>(value), index, text);
    case effGetInputProperties: return ptr && getInputProperties(index, static_cast<VstPinProperties*>(ptr));
    case effGetOutputProperties: return ptr && getOutputProperties(index, static_cast<VstPinProperties*>(ptr));
    case effGetPlugCategory: return getPlugCategory();
    case effSetSpeakerArrangement:
      // Two pointers are needed, so the input arrangement comes as an integer in value and the
      // output one in ptr.
      return setSpeakerArrangement(reinterpret_cast<VstSpeakerArrangement*>(value),
                                   static_cast<VstSpeakerArrangement*>(ptr));
    case effSetBypass: return setBypass(value != 0) ? 1 : 0;
    case effGetEffectName: return text && getEffectName(text) ? 1 : 0;
    case effGetVendorString: return text && getVendorString(text) ? 1 : 0;
    case effGetProductString: return text && getProductString(text) ? 1 : 0;
    case effGetVendorVersion: return getVendorVersion();
    case effVendorSpecific: return vendorSpecific(index, value, ptr, opt);
    case effCanDo: return canDo(text);
    case effGetTailSize: return getGetTailSize();
    case effGetVstVersion: return getVstVersion();
    case effEditKeyDown: return mEditor ? mEditor->onKeyDown(index, static_cast<int32_t>(value), opt) : 0;
    case effEditKeyUp: return mEditor ? mEditor->onKeyUp(index, static_cast<int32_t>(value), opt) : 0;
    case effStartProcess: return startProcess();
    case effStopProcess: return stopProcess();
    case effGetNumMidiInputChannels: return getNumMidiInputChannels();
    case effGetNumMidiOutputChannels: return getNumMidiOutputChannels();
    default: return 0;
  }
  // clang-format on
}

void CEffectBase::CancelEditorDialogs() {
  if (mEditor) mEditor->cancelPendingDialogs();
}

namespace {

// The calls that may make, draw or destroy windows: the editor's own, the effect's close (which takes the editor
// along), and state and program loads on a thread that runs an editor (applied there at once). Loads and saves on
// other threads never wait for the GUI.
bool MayTouchWindows(int32_t opcode) {
  switch (opcode) {
    case effEditGetRect:
    case effEditOpen:
    case effEditClose:
    case effEditIdle:
    case effEditKeyDown:
    case effEditKeyUp:
    case effClose:
      return true;
    case effSetChunk:
    case effSetProgram:
      return Orvel::GUI::CRunLoop::GetCurrent() != nullptr;
    default:
      return false;
  }
}

}  // namespace

intptr_t CEffectBase::DispatcherThunk(AEffect* e, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
  CEffectBase* self = FromAEffect(e);
  if (!self) return 0;
  // Held on the host's stack: a menu or box opened inside the call parks and the call returns, letting it go.
  std::optional<Orvel::GUI::CGuiSection> gui;
  // Emplaced into a variable of the outer scope, the section lasts through Dispatch and the delete
  // below, which may take the editor along.
  if (MayTouchWindows(opcode)) gui.emplace();
  intptr_t result = self->Dispatch(opcode, index, value, ptr, opt);
  // The host's close request ends the effect's life.
  if (opcode == effClose) delete self;
  // The result is a local copy, so it outlives the effect; nothing may use self after a close.
  return result;
}

void CEffectBase::ProcessThunk(AEffect*, float**, float**, int32_t) {}

void CEffectBase::ProcessDoubleThunk(AEffect*, double**, double**, int32_t) {}

// Enters no GUI section, so audio does not wait here for window work.
void CEffectBase::ProcessReplacingThunk(AEffect* e, float** in, float** out, int32_t frames) {
  if (CEffectBase* self = FromAEffect(e)) self->processReplacing(in, out, frames);
}

void CEffectBase::SetParameterThunk(AEffect* e, int32_t index, float value) {
  // Calls setParameter rather than setParameterAutomated, so a change coming from the host is not
  // reported back to it.
  if (CEffectBase* self = FromAEffect(e)) self->setParameter(index, value);
}

float CEffectBase::GetParameterThunk(AEffect* e, int32_t index) {
  CEffectBase* self = FromAEffect(e);
  return self ? self->getParameter(index) : 0.0f;
}

}  // namespace Vst
