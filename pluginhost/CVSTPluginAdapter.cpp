/*
 * Wraps one opened effect as a plug-in object and moves its state to and from named values.
 * Construction opens the effect, reads its description, builds the processor, editor and presets,
 * and last stores the adapter's address in the effect, where OfEffect finds it for host callbacks.
 * Destruction clears that link first, waits for callbacks still using it, and then takes down the
 * editor, the effect and the bundle. Serialize and DeSerialize branch on the same program-chunk
 * flag, so a state holds either one opaque chunk or one value per parameter.
 */
#include "pluginhost/CVSTPluginAdapter.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/serialization/IDataStream.h"
#include "pluginhost/CallbackGate.h"
#include "pluginhost/OwnHosting.h"
#include "pluginhost/VSTHost.h"

namespace Orvel::Audio::VSTHost {

namespace {

// An answer outside the listed ones becomes 10, while an explicit kPlugCategUnknown gives 9, the
// value mInfo also starts with.
int CategoryOfPlugCategory(intptr_t answer) {
  switch (answer) {
    case Vst::kPlugCategUnknown:
      return 9;
    case Vst::kPlugCategEffect:
      return 2;
    case Vst::kPlugCategSynth:
      return 7;
    case Vst::kPlugCategAnalysis:
      return 0;
    case Vst::kPlugCategMastering:
      return 1;
    case Vst::kPlugCategGenerator:
      return 8;
    default:
      return 10;
  }
}

// Index 12 gives "p12". Sixteen bytes hold the letter, the longest int with its sign (11
// characters) and the terminator, so no key is cut.
void ParamKey(char (&key)[16], int index) {
  std::snprintf(key, sizeof(key), "p%d", index);
}

// The plug-in's threads read the link while we write it.
std::atomic_ref<intptr_t> LinkOf(Vst::AEffect* effect) {
  // The field sits in a structure the plug-in allocates, so this side cannot raise its alignment;
  // the build stops where atomic access would need more.
  static_assert(std::atomic_ref<intptr_t>::required_alignment == alignof(intptr_t));
  return std::atomic_ref<intptr_t>(effect->reserved1);
}

}  // namespace

// The text is stored in mName so that the returned pointer outlives the call; the next GetName on
// this preset replaces it.
const char* CVSTPreset::GetName() const {
  mName = mEffect != nullptr ? AskPluginText(mEffect, Vst::effGetProgramNameIndexed, mIndex) : Core::CCharString();
  return mName.GetText();
}

bool CVSTPreset::Load() {
  const COwnHostingScope hosting;
  // The count is read again because the plug-in owns the field. With 8 programs, 0 to 7 pass; a
  // negative count clamps to 0 and refuses every index.
  if (mEffect == nullptr || mIndex < 0 || mIndex >= ClampPluginCount(mEffect->numPrograms, kMaxPrograms)) return false;
  mEffect->dispatcher(mEffect, Vst::effSetProgram, 0, mIndex, nullptr, 0.0f);
  return true;
}

// Opens no COwnHostingScope itself: LoadVSTPlugin holds one around the whole construction. The
// effect must have passed IsAcceptableEffect, as its dispatcher is called unchecked.
CVSTPluginAdapter::CVSTPluginAdapter(Vst::AEffect* effect, System::ModuleUtils::CBundle* bundle,
                                     const char* fallbackName)
    : mInfo(nullptr, nullptr, nullptr, nullptr, nullptr, 9), mBundle(bundle), mEffect(effect) {
  // Linked only once whole (below): a thread the plug-in starts in effOpen is answered as for an unknown effect
  // until then, and never sees a part being made.
  LinkOf(mEffect).store(0);
  mEffect->reserved2 = 0;
  mEffect->dispatcher(mEffect, Vst::effOpen, 0, 0, nullptr, 0.0f);
  mProcessor = std::make_unique<CVSTAudioProcessor>(mEffect, &VSTHostCallback);

  mInfo.SetName(AskPluginText(mEffect, Vst::effGetEffectName));
  if (mInfo.GetName()[0] == '\0') mInfo.SetName(fallbackName);
  const Core::CCharString vendor = AskPluginText(mEffect, Vst::effGetVendorString);
  mInfo.SetVendor(vendor);
  mInfo.SetCopyright(vendor);
  mInfo.SetDescription(AskPluginText(mEffect, Vst::effGetProductString));
  mInfo.SetCategory(CategoryOfPlugCategory(mEffect->dispatcher(mEffect, Vst::effGetPlugCategory, 0, 0, nullptr, 0.0f)));
  // The synth flag outranks the category answered above: kPlugCategEffect with the flag set ends
  // as 7, not 2.
  if ((mEffect->flags & Vst::effFlagsIsSynth) != 0) mInfo.SetCategory(7);

  if ((mEffect->flags & Vst::effFlagsHasEditor) != 0) mEditor = std::make_unique<CVSTEditorAdapter>(mEffect);
  const int programs = ClampPluginCount(mEffect->numPrograms, kMaxPrograms);
  mPresets.SetSize(programs);
  for (int i = 0; i < programs; ++i) mPresets.GetVector()[i] = CVSTPreset(mEffect, i);
  LinkOf(mEffect).store(reinterpret_cast<intptr_t>(this));
}

// The load, the store in the destructor and the gate's turn checks rely on the default
// sequentially consistent order: a callback either is counted before the turn flips, and waited
// for, or reads 0 here.
CVSTPluginAdapter* CVSTPluginAdapter::OfEffect(Vst::AEffect* effect) {
  return reinterpret_cast<CVSTPluginAdapter*>(LinkOf(effect).load());
}

CVSTPluginAdapter::~CVSTPluginAdapter() {
  const COwnHostingScope hosting;
  LinkOf(mEffect).store(0);
  // A callback that read the link before it was cleared may still use the editor or the parameters.
  WaitForCallbacksInside();
  mEditor.reset();
  mEffect->dispatcher(mEffect, Vst::effClose, 0, 0, nullptr, 0.0f);
  // Comes last: effClose runs code inside the library, which this release may unload.
  System::ModuleUtils::ReleaseBundle(mBundle);
}

bool CVSTPluginAdapter::Serialize(Serialization::IWriteDataStream& writer) const {
  // New states carry format 2 whatever was loaded before; mVersion only remembers what was read.
  // Below, each write stands left of "&& ok", so one failure sticks without skipping the later
  // values.
  bool ok = writer.WriteInt("version", 2);
  ok = writer.WriteBool("bypassed", mProcessor->IsBypassed()) && ok;
  ok = writer.WriteInt("uniqueID", mEffect->uniqueID) && ok;
  if ((mEffect->flags & Vst::effFlagsProgramChunks) != 0) {
    void* data = nullptr;
    const intptr_t size = mEffect->dispatcher(mEffect, Vst::effGetChunk, 0, 0, &data, 0.0f);
    if (data != nullptr && size > 0 && size <= kMaxChunkSize) {
      // Copied before anything else is asked: the plug-in owns that memory only until its next call.
      const auto* bytes = static_cast<const unsigned char*>(data);
      const std::vector<unsigned char> chunk(bytes, bytes + size);
      ok = writer.WriteData("chunk", chunk.data(), static_cast<int>(chunk.size())) && ok;
    }
  } else {
    CVSTHostParamsAdapter& params = mProcessor->GetParamAdapters();
    for (int i = 0; i < params.GetCount(); ++i) {
      char key[16];
      ParamKey(key, i);
      ok = writer.WriteDouble(key, params.GetAdapter(i).GetValue()) && ok;
    }
  }
  const intptr_t program = mEffect->dispatcher(mEffect, Vst::effGetProgram, 0, 0, nullptr, 0.0f);
  // Clamped, not cut: 4294967297 cut to 32 bits would pass for program 1, while 2147483647 lies
  // beyond any count DeSerialize accepts.
  ok = writer.WriteInt("programNumber", static_cast<int>(std::clamp<intptr_t>(program, INT32_MIN, INT32_MAX))) && ok;
  ok = writer.WriteString("programName", AskPluginText(mEffect, Vst::effGetProgramName)) && ok;
  return ok;
}

bool CVSTPluginAdapter::DeSerialize(const Serialization::IReadDataStream& reader) {
  // A host in between may load the plug-ins its state names.
  const COwnHostingScope hosting;
  int version = mVersion;
  // A complete state without "version" counts as format 1; a partial one goes on with mVersion.
  if (!reader.ReadInt("version", version) && !reader.IsPartial()) version = 1;
  // The identifier comes first: another plug-in's state changes nothing here.
  int id = 0;
  const bool hasId = reader.ReadInt("uniqueID", id);
  if (hasId && id != mEffect->uniqueID) return false;
  mVersion = version;

  bool bypassed = mProcessor->IsBypassed();
  const bool bypassRead = reader.ReadBool("bypassed", bypassed);
  if (bypassRead) mProcessor->SetBypass(bypassed);
  // The result also needs the chunk or all parameters below, but not the program entries. Values
  // that were found stay applied even when it ends false.
  bool result = hasId && bypassRead;

  if ((mEffect->flags & Vst::effFlagsProgramChunks) != 0) {
    unsigned char* bytes = nullptr;
    int size = 0;
    const bool read = reader.ReadData("chunk", bytes, size);
    // The index says what the chunk covers: 0 is the whole bank, as Serialize asks for it, and 1 a
    // single program, as format 1 states are handed over.
    if (read && bytes != nullptr && size > 0)
      mEffect->dispatcher(mEffect, Vst::effSetChunk, version <= 1 ? 1 : 0, size, bytes, 0.0f);
    delete[] bytes;
    result = result && read;
  } else {
    CVSTHostParamsAdapter& params = mProcessor->GetParamAdapters();
    for (int i = 0; i < params.GetCount(); ++i) {
      char key[16];
      ParamKey(key, i);
      double value = 0.0;
      const bool read = reader.ReadDouble(key, value);
      if (read) params.GetAdapter(i).SetValue(std::clamp(value, 0.0, 1.0));
      result = result && read;
    }
  }

  // Format 1 states end here. The range check covers a program number the plug-in does not have.
  if (version > 1) {
    int program = 0;
    if (reader.ReadInt("programNumber", program) && program >= 0 &&
        program < ClampPluginCount(mEffect->numPrograms, kMaxPrograms))
      mEffect->dispatcher(mEffect, Vst::effSetProgram, 0, program, nullptr, 0.0f);
    char* name = nullptr;
    if (reader.ReadString("programName", name) && name != nullptr)
      mEffect->dispatcher(mEffect, Vst::effSetProgramName, 0, 0, name, 0.0f);
    delete[] name;
  }
  return result || reader.IsPartial();
}

}  // namespace Orvel::Audio::VSTHost
