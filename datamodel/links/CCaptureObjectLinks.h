#pragma once
// The plain copying links of curves, strings and custom properties. The destination keeps its own copy of what it
// is given; a curve or a custom property notifies every write, a string only a change.
#include "datamodel/links/TCaptureObjectLink.h"
#include "datamodel/objects/CCaptureCurve.h"
#include "datamodel/objects/CCaptureCustomProperty.h"
#include "datamodel/objects/CCaptureString.h"

namespace Orvel::DataModel::Objects {

class CCaptureCurveLink : public TCaptureObjectLink<IConstCaptureCurve, ICaptureCurve> {
 public:
  CCaptureCurveLink(IConstCaptureCurve* source = nullptr, ICaptureCurve* destination = nullptr)
      : TCaptureObjectLink(source, destination) {}
};

class CCaptureStringLink : public TCaptureObjectLink<IConstCaptureString, ICaptureString> {
 public:
  CCaptureStringLink(IConstCaptureString* source = nullptr, ICaptureString* destination = nullptr)
      : TCaptureObjectLink(source, destination) {}
};

class CCaptureCustomPropertyLink : public TCaptureObjectLink<IConstCaptureCustomProperty, ICaptureCustomProperty> {
 public:
  CCaptureCustomPropertyLink(IConstCaptureCustomProperty* source = nullptr,
                             ICaptureCustomProperty* destination = nullptr)
      : TCaptureObjectLink(source, destination) {}
};

}  // namespace Orvel::DataModel::Objects
