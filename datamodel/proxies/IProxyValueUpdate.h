#pragma once
// What every proxy of a data-model object offers beside the object itself: control over when the values it
// carries from elsewhere are applied.
#include "datamodel/capture/TICaptureObject.h"

namespace Orvel::DataModel {

class IProxyValueUpdate {
 public:
  // Applies what is pending now and notifies when the value changed.
  virtual void UpdateValue() = 0;
  // While disabled, what arrives waits until UpdateValue runs with updates enabled again.
  virtual void SetUpdateEnabled(bool enabled) = 0;
  virtual ~IProxyValueUpdate() = default;
};

// A read-only proxy: the read-only capture object it stands for, and the refresh control.
template <class IConstObject>
class TIConstCaptureObjectProxy : public virtual IConstObject, public virtual IProxyValueUpdate {};

// A writable proxy.
template <class IConstObject, class IObject>
class TICaptureObjectProxy : public virtual TIConstCaptureObjectProxy<IConstObject>, public virtual IObject {};

}  // namespace Orvel::DataModel
