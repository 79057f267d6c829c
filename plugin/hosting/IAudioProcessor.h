#pragma once
// The audio side of a hosted plug-in: configured like a filter, fed blocks like a filter.
#include "core/containers/IVector.h"
#include "datamodel/objects/CCaptureParam.h"
#include "dsp/filter/CFilterConfig.h"
#include "dsp/filter/CProcessContext.h"
#include "dsp/info/IIOConfiguration.h"

namespace Orvel::Audio::Plugin {

class IAudioProcessor {
 public:
  virtual const DSP::IProcessInfo& GetProcessInfo() const = 0;
  // -1 when unknown, 0 for none.
  virtual int GetTailSize() = 0;
  virtual int GetLatency() const = 0;
  // Stops, reconfigures and starts again.
  virtual void Init(const DSP::CFilterConfig& config, double sampleRate) = 0;
  virtual void Start() = 0;
  virtual void Process(const DSP::CProcessContext& block) = 0;
  virtual void Reset() = 0;
  virtual void Stop() = 0;
  virtual void SetBypass(bool bypass) = 0;
  virtual bool IsBypassed() const = 0;
  virtual Containers::IVector<DataModel::Objects::ICaptureParam>& GetParams() = 0;
  virtual const Containers::IConstVector<DataModel::Objects::ICaptureParam>& GetConstParams() const = 0;
  virtual void SetParameter(int index, float value) = 0;
  virtual ~IAudioProcessor() = default;
};

}  // namespace Orvel::Audio::Plugin
