#pragma once
// Built-in presets given as arrays of parameter values, read by the engine's legacy preset support.
#include "datamodel/objects/CParamsValues.h"

namespace Orvel::Audio::DSP {

class ILegacyPreset {
 public:
  // How the engine applies the values; 0 is a plain preset.
  virtual int GetKind() const = 0;
  virtual const char* GetName() const = 0;
  virtual const char* GetExtraText() const = 0;
  virtual const CParamsValues& GetValues() const = 0;
  virtual ~ILegacyPreset() = default;
};

class ILegacyPresets {
 public:
  virtual int GetCount() const = 0;
  // Presets of kind 0.
  virtual int GetPlainCount() const = 0;
  virtual const ILegacyPreset& GetPreset(int index) const = 0;
  virtual ~ILegacyPresets() = default;
};

class CLegacyPreset : public ILegacyPreset {
 public:
  CLegacyPreset(int kind, const char* name, const char* extraText, const CParamsValues& values);
  explicit CLegacyPreset(const ILegacyPreset& source);
  CLegacyPreset(const CLegacyPreset& source) : CLegacyPreset(static_cast<const ILegacyPreset&>(source)) {}
  CLegacyPreset& operator=(const CLegacyPreset&) = delete;
  ~CLegacyPreset() override;

  int GetKind() const override { return mKind; }
  const char* GetName() const override { return mName ? mName : ""; }
  const char* GetExtraText() const override { return mExtraText ? mExtraText : ""; }
  const CParamsValues& GetValues() const override { return mValues; }

 private:
  int mKind;
  char* mName;
  char* mExtraText;
  CParamsValues mValues;
};

class CLegacyPresets : public ILegacyPresets {
 public:
  // Copies of the given presets; count 0 or no array gives an empty list.
  CLegacyPresets(int count, const CLegacyPreset* presets);
  CLegacyPresets(const CLegacyPresets&) = delete;
  CLegacyPresets& operator=(const CLegacyPresets&) = delete;
  ~CLegacyPresets() override;

  int GetCount() const override { return mCount; }
  int GetPlainCount() const override { return mPlainCount; }
  const ILegacyPreset& GetPreset(int index) const override { return *mPresets[index]; }

 private:
  CLegacyPreset** mPresets = nullptr;
  int mCount = 0;
  int mPlainCount = 0;
};

}  // namespace Orvel::Audio::DSP
