#pragma once
// Model objects that follow other objects: a capture object that can be cut loose from what it follows, and must
// be before those objects go.
#include "datamodel/capture/TICaptureObject.h"
#include "datamodel/links/IDisconnectAndPause.h"

namespace Orvel::DataModel {

template <class T, class Info>
class TIConstCaptureObjectWrapper : public virtual Core::IDisconnect, public virtual TIConstCaptureObject<T, Info> {};

template <class T, class Info>
class TICaptureObjectWrapper : public virtual TIConstCaptureObjectWrapper<T, Info>,
                               public virtual TICaptureObject<T, Info> {};

}  // namespace Orvel::DataModel
