#pragma once
// Proxies refreshed on the ticks of a timer provider: the thread-proxy interfaces plus the tick period.
#include "core/loop/IRefreshTime.h"
#include "datamodel/proxies/IProxyValueUpdate.h"

namespace Orvel::DataModel {

template <class IConstObject>
class TIConstCaptureObjectTimerProxy : public virtual TIConstCaptureObjectProxy<IConstObject>,
                                       public virtual Core::IRefreshTime {};

template <class IConstObject, class IObject>
class TICaptureObjectTimerProxy : public virtual TIConstCaptureObjectTimerProxy<IConstObject>,
                                  public virtual TICaptureObjectProxy<IConstObject, IObject> {};

}  // namespace Orvel::DataModel
