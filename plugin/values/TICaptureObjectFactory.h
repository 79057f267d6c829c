#pragma once
// Capture-object factories: value factories with the object's description and edit gesture. They are
// the copying counterparts of the data model's capture objects, for values shared across threads.
#include "core/runtime/IConstObjectInfo.h"
#include "datamodel/capture/ICapture.h"
#include "plugin/values/TIValueFactory.h"

namespace Orvel::DataModel {

template <class T>
class TIConstCaptureValueFactory : public virtual Core::TIConstValueFactory<T>, public virtual Core::IConstCapture {};

template <class T>
class TICaptureValueFactory : public virtual Core::TIValueFactory<T>,
                              public virtual TIConstCaptureValueFactory<T>,
                              public virtual Core::ICapture {};

template <class T, class Info>
class TIConstCaptureObjectFactory : public virtual TIConstCaptureValueFactory<T> {
 public:
  virtual const IConstObjectInfo& GetObjectInfo() const = 0;
  // The description with its default value and axes; it lives as long as the object.
  virtual const Info& GetInfo() const = 0;
};

template <class T, class Info>
class TICaptureObjectFactory : public virtual TIConstCaptureObjectFactory<T, Info>,
                               public virtual TICaptureValueFactory<T> {};

}  // namespace Orvel::DataModel
