/*
 * Reads the state key by key into plain members and writes the same keys back in a fixed order.
 * Each single value carries a flag telling whether its key was found, so an absent key stays
 * absent on the next save instead of turning into a zero. Parameters need no flag, as their number
 * is the length of the list.
 */
#include "pluginhost/CKeptPluginState.h"

#include <cstdio>
#include <memory>

#include "core/serialization/IDataStream.h"
#include "pluginhost/VSTHost.h"

namespace Orvel::Audio::PluginHost {

namespace KeptPluginStateDetail {

// Index 12 gives "p12"; 16 bytes hold the letter, any 32-bit index and the terminator.
void ParamKeyOf(char (&key)[16], int index) {
  std::snprintf(key, sizeof(key), "p%d", index);
}

}  // namespace KeptPluginStateDetail

bool CKeptPluginState::Serialize(Serialization::IWriteDataStream& writer) const {
  bool ok = true;
  // The write stands left of &&, so one failed key does not keep the later ones from being
  // written.
  if (mVersion.present) ok = writer.WriteInt("version", mVersion.value) && ok;
  if (mHasBypassed) ok = writer.WriteBool("bypassed", mBypassed) && ok;
  if (mUniqueId.present) ok = writer.WriteInt("uniqueID", mUniqueId.value) && ok;
  if (mHasChunk) ok = writer.WriteData("chunk", mChunk.data(), static_cast<int>(mChunk.size())) && ok;
  for (size_t i = 0; i < mParams.size(); ++i) {
    char key[16];
    KeptPluginStateDetail::ParamKeyOf(key, static_cast<int>(i));
    ok = writer.WriteDouble(key, mParams[i]) && ok;
  }
  if (mProgramNumber.present) ok = writer.WriteInt("programNumber", mProgramNumber.value) && ok;
  if (mHasProgramName) ok = writer.WriteString("programName", mProgramName.c_str()) && ok;
  return ok;
}

bool CKeptPluginState::DeSerialize(const Serialization::IReadDataStream& reader) {
  *this = CKeptPluginState();
  mVersion.present = reader.ReadInt("version", mVersion.value);
  mHasBypassed = reader.ReadBool("bypassed", mBypassed);
  mUniqueId.present = reader.ReadInt("uniqueID", mUniqueId.value);
  unsigned char* bytes = nullptr;
  int size = 0;
  mHasChunk = reader.ReadData("chunk", bytes, size);
  // Owned before the size is checked, so a refused buffer is freed as well.
  const std::unique_ptr<unsigned char[]> owned(bytes);
  if (mHasChunk && owned != nullptr && size > 0 && size <= VSTHost::kMaxChunkSize)
    mChunk.assign(owned.get(), owned.get() + size);
  for (int i = 0; i < VSTHost::kMaxParams; ++i) {
    char key[16];
    KeptPluginStateDetail::ParamKeyOf(key, i);
    double value = 0.0;
    // The first missing key ends the list: with p0, p1 and p3 stored, two values are read.
    if (!reader.ReadDouble(key, value)) break;
    mParams.push_back(value);
  }
  mProgramNumber.present = reader.ReadInt("programNumber", mProgramNumber.value);
  char* name = nullptr;
  mHasProgramName = reader.ReadString("programName", name);
  const std::unique_ptr<char[]> ownedName(name);
  if (ownedName != nullptr) mProgramName = ownedName.get();
  return mVersion.present || mHasBypassed || mUniqueId.present || mHasChunk || !mParams.empty() ||
         mProgramNumber.present || mHasProgramName;
}

}  // namespace Orvel::Audio::PluginHost
