#pragma once
// Capture objects: an observable value with its edit gesture and, for data-model objects, its description.
#include "core/events/TIValue.h"
#include "core/runtime/IConstObjectInfo.h"
#include "datamodel/capture/ICapture.h"

namespace Orvel::DataModel {

template <class T>
class TIConstCaptureValue : public virtual Core::TIConstValue<T>, public virtual Core::IConstCapture {};

template <class T>
class TICaptureValue : public virtual Core::TIValue<T>,
                       public virtual TIConstCaptureValue<T>,
                       public virtual Core::ICapture {};

template <class T, class Info>
class TIConstCaptureObject : public virtual TIConstCaptureValue<T> {
 public:
  // The description seen as a plain object description (name, comment, change event).
  virtual const IConstObjectInfo& GetObjectInfo() const = 0;
  // The same description with its typed operations; it lives as long as the object.
  virtual const Info& GetInfo() const = 0;
};

template <class T, class Info>
class TICaptureObject : public virtual TIConstCaptureObject<T, Info>, public virtual TICaptureValue<T> {};

}  // namespace Orvel::DataModel
