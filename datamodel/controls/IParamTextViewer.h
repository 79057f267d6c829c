#pragma once
#include "datamodel/capture/TICaptureObject.h"
#include "datamodel/objects/CCaptureParam.h"

namespace Orvel::DataModel::Controls {

// A parameter's value as text, observable like any other text; the capture part repeats the parameter's gesture.
class IParamTextViewer : public virtual TIConstCaptureValue<const char*> {
 public:
  virtual const Objects::IConstCaptureParam& GetParam() const = 0;
};

// Typed text becomes the parameter's value; text that cannot be read snaps back to the value's text.
class IParamTextControl : public virtual IParamTextViewer, public virtual TICaptureValue<const char*> {};

}  // namespace Orvel::DataModel::Controls
