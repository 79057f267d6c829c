#pragma once
// A filter's input/output layouts: the default one ("Main") and a list of alternatives.
#include "dsp/info/CIOInfos.h"

namespace Orvel::Audio::DSP {

class CIOConfiguration : public DataModel::CObjectInfo, public virtual IIOConfiguration {
 public:
  // inputs "In" and outputs "Out" (or copies of the given descriptions, one per channel), no buses.
  explicit CIOConfiguration(int inputs = 0, int outputs = 0, const char* name = nullptr,
                            const CInputInfo* inputInfos = nullptr, const COutputInfo* outputInfos = nullptr);
  CIOConfiguration(const CIOConfiguration& other) = default;
  // Every description and bus, then one notification.
  CIOConfiguration& operator=(const CIOConfiguration& other);

  const Containers::IVector<IInputInfo>& GetInputs() const override { return mInputs; }
  Containers::IVector<IInputInfo>& GetInputs() override { return mInputs; }
  const Containers::IVector<IOutputInfo>& GetOutputs() const override { return mOutputs; }
  Containers::IVector<IOutputInfo>& GetOutputs() override { return mOutputs; }
  const Containers::IVector<IBusInfo>& GetInputBuses() const override { return mInputBuses; }
  const Containers::IVector<IBusInfo>& GetOutputBuses() const override { return mOutputBuses; }

  CInputInfos& Inputs() { return mInputs; }
  COutputInfos& Outputs() { return mOutputs; }
  CBusInfos& InputBuses() { return mInputBuses; }
  CBusInfos& OutputBuses() { return mOutputBuses; }

 private:
  CInputInfos mInputs;
  COutputInfos mOutputs;
  CBusInfos mInputBuses;
  CBusInfos mOutputBuses;
};

using CIOConfigurations =
    CoreUtilities::TDynamicCollection<CIOConfiguration, IIOConfiguration, Containers::IConstVector<IIOConfiguration>>;

class CProcessInfo : public CIOConfiguration, public virtual IProcessInfo {
 public:
  CProcessInfo(int inputs, int outputs, const CInputInfo* inputInfos = nullptr,
               const COutputInfo* outputInfos = nullptr);
  CProcessInfo(const CProcessInfo& other) = default;
  CProcessInfo& operator=(const CProcessInfo&) = delete;

  const Containers::IConstVector<IIOConfiguration>& GetIOConfigurations() const override { return mConfigurations; }
  int GetLatency() const override { return mLatency; }
  void SetLatency(int latency) { mLatency = latency; }
  // The alternatives, filled by the filter that owns the info.
  CIOConfigurations& IOConfigurations() { return mConfigurations; }

 private:
  CIOConfigurations mConfigurations;
  int mLatency = -1;
};

}  // namespace Orvel::Audio::DSP
