#pragma once
// A published property as a parameter that its receiver can cut loose from the property's owner.
#include "datamodel/capture/TICaptureObject.h"
#include "datamodel/links/IDisconnectAndPause.h"

namespace Orvel::DataModel {

template <class V, class Info>
class TIConstCaptureObjectWrapper : public virtual Core::IDisconnect, public virtual TIConstCaptureObject<V, Info> {};

template <class V, class Info>
class TICaptureObjectWrapper : public virtual TIConstCaptureObjectWrapper<V, Info>,
                               public virtual TICaptureObject<V, Info> {};

}  // namespace Orvel::DataModel
