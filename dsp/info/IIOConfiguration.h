#pragma once
// Descriptions of a filter's audio inputs, outputs and buses, and of its input/output layouts.
#include "core/containers/IVector.h"
#include "core/runtime/IConstObjectInfo.h"

namespace Orvel::Audio::DSP {

class IInputInfo : public virtual DataModel::IObjectInfo {};
class IOutputInfo : public virtual DataModel::IObjectInfo {};

// A bus carries two integers that the DSP framework stores and copies but never interprets.
class IBusInfo : public virtual DataModel::IObjectInfo {
 public:
  virtual int GetFirstValue() const = 0;
  virtual int GetSecondValue() const = 0;
};

// One input/output layout of a filter; its channel counts are the counts of its input and output infos.
class IIOConfiguration : public virtual DataModel::IConstObjectInfo {
 public:
  virtual const Containers::IVector<IInputInfo>& GetInputs() const = 0;
  virtual Containers::IVector<IInputInfo>& GetInputs() = 0;
  virtual const Containers::IVector<IOutputInfo>& GetOutputs() const = 0;
  virtual Containers::IVector<IOutputInfo>& GetOutputs() = 0;
  virtual const Containers::IVector<IBusInfo>& GetInputBuses() const = 0;
  virtual const Containers::IVector<IBusInfo>& GetOutputBuses() const = 0;
};

// A filter's process information: itself the default layout, plus a list of alternatives.
class IProcessInfo : public virtual IIOConfiguration {
 public:
  virtual const Containers::IConstVector<IIOConfiguration>& GetIOConfigurations() const = 0;
  // Samples; -1 while not set.
  virtual int GetLatency() const = 0;
};

}  // namespace Orvel::Audio::DSP
