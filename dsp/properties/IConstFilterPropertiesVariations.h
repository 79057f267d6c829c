#pragma once
// Property values of one block: the set at its start, the set at its end and per-sample increments.
#include "dsp/properties/IFilterProperties.h"

namespace Orvel::Audio::DSP {

using IIncrementsList = Containers::IConstVector<Containers::IConstValueVector<double>>;

class IConstFilterPropertiesVariations {
 public:
  virtual const IConstFilterProperties& GetCurrentProperties() const = 0;
  // Flags raised on every item that changed during the block.
  virtual const IConstFilterProperties& GetNextProperties() const = 0;
  // Empty when nothing of the kind changed; otherwise one vector with one increment per item:
  // (next - current) / n for parameters, 1 / n for the other kinds, 0 for unchanged items.
  virtual const IIncrementsList& GetVariations(int kind) const = 0;
  virtual ~IConstFilterPropertiesVariations() = default;
};

}  // namespace Orvel::Audio::DSP
