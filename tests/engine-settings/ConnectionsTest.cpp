/*
 * Tests the record of pointers and flags that connects a plugin to its GUI. One helper defines
 * what an empty record looks like, and the test uses it on a new record and again after copying
 * from null. In between, a partly filled record is copied and compared by pointer identity.
 */
#include <gtest/gtest.h>

#include "plugin/connections/CGUIConnections.h"
#include "plugin/paths/CPackageInfo.h"

namespace {

using namespace Orvel::Audio::Plugin;

// Empty does not mean that every flag is off: option1 and stateSavingEnabled must be on and the
// other three off. A new flag or pointer in the record needs a line here, or leftovers in it go
// unnoticed.
bool IsEmpty(const IPluginGUIConnections& record) {
  const CPluginFlags flags = record.GetFlags();
  return record.GetProductInfo() == nullptr && record.GetPackageInfo() == nullptr &&
         record.GetProcessInfo() == nullptr && record.GetInputParams() == nullptr &&
         record.GetOutputParams() == nullptr && record.GetGUIOutputParams() == nullptr &&
         record.GetPluginModel() == nullptr && record.GetInputsCount() == nullptr &&
         record.GetOutputsCount() == nullptr && record.GetMIDIInputDefault() == nullptr &&
         record.GetMIDIOutputDefault() == nullptr && record.GetSampleRate() == nullptr &&
         record.GetMaxBlockSize() == nullptr && record.GetInputStrings() == nullptr &&
         record.GetInputCurves() == nullptr && record.GetInputSurfaces() == nullptr &&
         record.GetInputCustomProperties() == nullptr && record.GetOutputStrings() == nullptr &&
         record.GetOutputCurves() == nullptr && record.GetOutputSurfaces() == nullptr &&
         record.GetOutputCustomProperties() == nullptr && record.GetSerializable() == nullptr &&
         record.GetHistoryManager() == nullptr && record.GetMIDIController() == nullptr &&
         record.GetDefaultSettings() == nullptr && record.GetPresetsManager() == nullptr &&
         record.GetDataPath() == nullptr && !flags.option0 && flags.option1 && flags.stateSavingEnabled &&
         !flags.option3 && !flags.option4;
}

TEST(GUIConnections, CopyTakesEverythingAndNullEmpties) {
  CGUIConnections filled;
  EXPECT_TRUE(IsEmpty(filled));
  CPackageInfo package("c", "p", "f");
  // Lends its address to the casts below as a non-null pointer. The test only compares these
  // pointers and never uses them as objects.
  int anything = 0;
  filled.packageInfo = &package;
  filled.productInfo = reinterpret_cast<const Orvel::Audio::DSP::IConstFilterProductInfo*>(&anything);
  filled.midiController = reinterpret_cast<IMIDIController*>(&anything);
  // Both flags are set opposite to their empty state, so a copy that left the flags at their
  // defaults would fail.
  filled.flags.stateSavingEnabled = false;
  filled.flags.option4 = true;

  CGUIConnections copy;
  copy.CopyFrom(&filled);
  EXPECT_EQ(copy.GetPackageInfo(), &package);
  EXPECT_EQ(copy.GetProductInfo(), filled.GetProductInfo());
  EXPECT_EQ(copy.GetMIDIController(), filled.GetMIDIController());
  EXPECT_FALSE(copy.GetFlags().stateSavingEnabled);
  EXPECT_TRUE(copy.GetFlags().option4);

  filled.packageInfo = nullptr;  // a copy does not follow its source
  EXPECT_EQ(copy.GetPackageInfo(), &package);

  // The copy holds pointers and changed flags at this point, so null has to reset both.
  copy.CopyFrom(nullptr);
  EXPECT_TRUE(IsEmpty(copy));
}

}  // namespace
