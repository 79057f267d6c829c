/*
 * Builds preset lists that own deep copies of their texts and preset objects, so the caller's
 * array may go away afterwards.
 */
#include "dsp/info/CLegacyPresets.h"

#include <cstring>

namespace Orvel::Audio::DSP {

namespace {
// Null stays null, which the getters turn into an empty text; the extra byte holds the terminator.
char* CopyText(const char* text) {
  if (!text) return nullptr;
  const size_t n = std::strlen(text) + 1;
  char* copy = new char[n];
  std::memcpy(copy, text, n);
  return copy;
}
}  // namespace

CLegacyPreset::CLegacyPreset(int kind, const char* name, const char* extraText, const CParamsValues& values)
    : mKind(kind), mName(CopyText(name)), mExtraText(CopyText(extraText)), mValues(values) {}

CLegacyPreset::CLegacyPreset(const ILegacyPreset& source)
    : mKind(source.GetKind()),
      mName(CopyText(source.GetName())),
      mExtraText(CopyText(source.GetExtraText())),
      mValues(source.GetValues()) {}

CLegacyPreset::~CLegacyPreset() {
  delete[] mName;
  delete[] mExtraText;
}

CLegacyPresets::CLegacyPresets(int count, const CLegacyPreset* presets) {
  // Leaves the array null and both counts 0, which the destructor handles without a special case.
  if (count <= 0 || !presets) return;
  mPresets = new CLegacyPreset*[count];
  for (int i = 0; i < count; ++i) {
    mPresets[i] = new CLegacyPreset(presets[i]);
    // Kinds 0, 2, 0 give a plain count of 2.
    if (presets[i].GetKind() == 0) ++mPlainCount;
  }
  mCount = count;
}

CLegacyPresets::~CLegacyPresets() {
  for (int i = 0; i < mCount; ++i) delete mPresets[i];
  delete[] mPresets;
}

}  // namespace Orvel::Audio::DSP
