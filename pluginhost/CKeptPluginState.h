#pragma once
// The saved state of a hosted VST plug-in that is missing here, kept as read so that saving again
// writes it back unchanged: the keys the host writes for a plug-in, in their order.
#include <string>
#include <vector>

#include "core/serialization/ISerializable.h"

namespace Orvel::Audio::PluginHost {

class CKeptPluginState : public virtual Serialization::ISerializable {
 public:
  CKeptPluginState() = default;
  CKeptPluginState(const CKeptPluginState&) = default;
  CKeptPluginState& operator=(const CKeptPluginState&) = default;
  ~CKeptPluginState() override = default;

  // Writes back the keys that were read.
  bool Serialize(Serialization::IWriteDataStream& writer) const override;
  // True when any key of a plug-in state was read.
  bool DeSerialize(const Serialization::IReadDataStream& reader) override;

 private:
  struct Int {
    bool present = false;
    int value = 0;
  };
  Int mVersion;
  Int mUniqueId;
  Int mProgramNumber;
  bool mHasBypassed = false;
  bool mBypassed = false;
  bool mHasChunk = false;
  std::vector<unsigned char> mChunk;
  std::vector<double> mParams;
  bool mHasProgramName = false;
  std::string mProgramName;
};

}  // namespace Orvel::Audio::PluginHost
