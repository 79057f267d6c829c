#include "pluginhost/CVSTHostParamAdapter.h"

#include <cmath>
#include <cstring>

#include "datamodel/objects/ParseParamText.h"
#include "pluginhost/VSTHost.h"

namespace Orvel::Audio::VSTHost {

CVSTHostParamAdapter::CVSTParamInfoAdapter::CVSTParamInfoAdapter(CVSTHostParamAdapter& owner)
    : mOwner(owner), mMapper(2, 0.0, 1.0) {}

CVSTHostParamAdapter::CVSTParamInfoAdapter::CVSTParamInfoAdapter(const CVSTParamInfoAdapter& other)
    : mOwner(other.mOwner), mName(other.mName), mUnit(other.mUnit), mMapper(2, 0.0, 1.0) {}

void CVSTHostParamAdapter::CVSTParamInfoAdapter::ToText(char*& text, double value) const {
  text = mOwner.ToText(value);
}

bool CVSTHostParamAdapter::CVSTParamInfoAdapter::FromText(const char* text, double& value) const {
  return DataModel::Objects::ParseParamText(text, value, 2);
}

DataModel::Objects::IParamValueToText* CVSTHostParamAdapter::CVSTParamInfoAdapter::Clone() const {
  return new CVSTParamInfoAdapter(*this);
}

CVSTHostParamAdapter::CVSTHostParamAdapter(Vst::AEffect* effect, Vst::HostCallback host, int index)
    : mIndex(index), mEffect(effect), mHost(host), mInfo(*this) {
  if (mEffect != nullptr) {
    mInfo.mName = AskPluginText(mEffect, Vst::effGetParamName, index, 0, kMaxParamTextLength);
    mInfo.mUnit = AskPluginText(mEffect, Vst::effGetParamLabel, index, 0, kMaxParamTextLength);
  }
}

double CVSTHostParamAdapter::GetValue() const {
  if (mEffect == nullptr || mEffect->getParameter == nullptr) return 0.0;
  const double value = mEffect->getParameter(mEffect, mIndex);
  return std::isfinite(value) ? value : 0.0;
}

void CVSTHostParamAdapter::SetValue(double v) {
  if (!std::isfinite(v) || mEffect == nullptr || mEffect->setParameter == nullptr) return;
  if (v == GetValue()) return;
  mEffect->setParameter(mEffect, mIndex, static_cast<float>(v));
  if (mHost != nullptr) mHost(mEffect, Vst::audioMasterAutomate, mIndex, 0, nullptr, static_cast<float>(v));
}

void CVSTHostParamAdapter::BeginCapture() {
  if (mCaptured.exchange(true)) return;
  if (mHost != nullptr) mHost(mEffect, Vst::audioMasterBeginEdit, mIndex, 0, nullptr, 0.0f);
}

void CVSTHostParamAdapter::EndCapture() {
  if (!mCaptured.exchange(false)) return;
  if (mHost != nullptr) mHost(mEffect, Vst::audioMasterEndEdit, mIndex, 0, nullptr, 0.0f);
}

char* CVSTHostParamAdapter::ToText(double value) {
  if (mEffect == nullptr) return nullptr;
  const double current = GetValue();
  const bool move = std::isfinite(value) && value != current && mEffect->setParameter != nullptr;
  if (move) {
    mQuiet.fetch_add(1);
    mEffect->setParameter(mEffect, mIndex, static_cast<float>(value));
  }
  const Core::CCharString display = AskPluginText(mEffect, Vst::effGetParamDisplay, mIndex);
  if (move) {
    mEffect->setParameter(mEffect, mIndex, static_cast<float>(current));
    mQuiet.fetch_sub(1);
  }
  return display.Duplicate();
}

void CVSTHostParamAdapter::NotifyValueChanged() {
  mValueChangedEvent.Notify();
}

void CVSTHostParamAdapter::NotifyCaptureBegun() {
  mCaptured.store(true);
  mCaptureBegunEvent.Notify();
}

void CVSTHostParamAdapter::NotifyCaptureEnded() {
  mCaptured.store(false);
  mCaptureEndedEvent.Notify();
}

CVSTHostParamsAdapter::CVSTHostParamsAdapter(Vst::AEffect* effect, Vst::HostCallback host) {
  const int count = effect != nullptr ? ClampPluginCount(effect->numParams, kMaxParams) : 0;
  mParams.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) mParams.push_back(std::make_unique<CVSTHostParamAdapter>(effect, host, i));
}

}  // namespace Orvel::Audio::VSTHost
