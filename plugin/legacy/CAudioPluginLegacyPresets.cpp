/*
 * Turns the filter's legacy preset list into plug-in presets and applies one on request. The
 * collection is sized once from the list and gives each element the shared presets object and an
 * index. An element looks the list up again for every name or load, so a missing list or an index
 * past its end yields an empty name or a failed load.
 */
#include "plugin/legacy/CAudioPluginLegacyPresets.h"

#include <cmath>
#include <random>

#include "dsp/info/CLegacyPresets.h"
#include "plugin/presets/CAudioPluginPresets.h"

namespace Orvel::Audio::Plugin {

namespace {

constexpr int kPlainKind = 0;
constexpr int kRandomKind = 1;

void SetInGesture(DataModel::Objects::ICaptureParam& param, double value) {
  param.BeginCapture();
  param.SetValue(value);
  param.EndCapture();
}

}  // namespace

const char* CAudioPluginLegacyPreset::GetName() const {
  if (mPresets == nullptr) return "";
  const DSP::ILegacyPresets* list = mPresets->GetLegacyPresets();
  if (list == nullptr || mIndex < 0 || mIndex >= list->GetCount()) return "";
  return list->GetPreset(mIndex).GetName();
}

bool CAudioPluginLegacyPreset::Load() {
  if (mPresets == nullptr) return false;
  const DSP::ILegacyPresets* list = mPresets->GetLegacyPresets();
  if (list == nullptr || mIndex < 0 || mIndex >= list->GetCount()) return false;
  // Selection comes first, so a host without input parameters still gets true with only the
  // current preset changed.
  mPresets->SetCurrentPreset(mIndex);

  Containers::IVector<DataModel::Objects::ICaptureParam>* params = mPresets->GetHost().GetInputParams();
  if (params == nullptr || params->GetCount() < 1) return true;
  const DSP::ILegacyPreset& entry = list->GetPreset(mIndex);
  const DSP::CParamsValues& values = entry.GetValues();
  // Parameter 0 is the bypass switch and has no value in the entry, so parameter i takes value i -
  // 1: parameter 1 reads value 0.
  params->Get(0).SetValue(0);

  const int count = params->GetCount();
  if (entry.GetKind() == kPlainKind) {
    for (int i = 1; i < count; ++i) SetInGesture(params->Get(i), values.Get(i - 1));
  } else if (entry.GetKind() == kRandomKind) {
    std::mt19937_64 generator{std::random_device{}()};
    for (int i = 1; i < count; ++i) {
      const double mark = values.Get(i - 1);
      // The mark only decides whether to randomise; 0 or NaN leaves the parameter as it is.
      if (mark == 0 || std::isnan(mark)) continue;
      DataModel::Objects::ICaptureParam& param = params->Get(i);
      const double min = param.GetInfo().GetMin();
      const double max = param.GetInfo().GetMax();
      // uniform_real_distribution requires min not above max, and infinite bounds give no usable
      // range, so such parameters are skipped.
      if (!std::isfinite(min) || !std::isfinite(max) || max < min) continue;
      SetInGesture(param, std::uniform_real_distribution<double>(min, max)(generator));
    }
  }
  return true;
}

CAudioPluginLegacyPresets::CAudioPluginLegacyPresets(CAudioPluginPresets* presets) {
  const DSP::ILegacyPresets* list = presets != nullptr ? presets->GetLegacyPresets() : nullptr;
  const int count = list != nullptr ? list->GetCount() : 0;
  SetSize(count, true);
  for (int i = 0; i < count; ++i) mVector[i] = CAudioPluginLegacyPreset(presets, i);
}

}  // namespace Orvel::Audio::Plugin
