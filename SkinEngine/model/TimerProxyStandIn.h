#pragma once
// The timer-proxy interfaces the model registers (a proxy refreshed on timer ticks, with its period). They come
// from the data model's timed objects; until those are in the tree, the same definitions stand here.
#if __has_include("datamodel/timed/TimerProxyInterfaces.h")
#include "datamodel/timed/TimerProxyInterfaces.h"
#else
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
#endif
