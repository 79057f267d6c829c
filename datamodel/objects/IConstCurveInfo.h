#pragma once
#include "core/runtime/IConstObjectInfo.h"
#include "datamodel/objects/IConstParamInfo.h"
#include "math/functions/IBinaryFunction.h"
#include "math/functions/IFunction.h"

namespace Orvel::DataModel::Objects {

// A curve y = f(x): the description of both axes and the curve used by default.
class IConstCurveInfo : public virtual IConstObjectInfo {
 public:
  virtual const IConstParamInfo& GetXInfo() const = 0;
  virtual const IConstParamInfo& GetYInfo() const = 0;
  // Owned by the info; valid until the info changes or dies.
  virtual const Math::IFunction& GetDefaultCurve() const = 0;
};

// A surface z = f(x, y): the description of the three axes and the surface used by default.
class IConstSurfaceInfo : public virtual IConstObjectInfo {
 public:
  virtual const IConstParamInfo& GetXInfo() const = 0;
  virtual const IConstParamInfo& GetYInfo() const = 0;
  virtual const IConstParamInfo& GetZInfo() const = 0;
  // Owned by the info; valid until the info changes or dies.
  virtual const Math::IBinaryFunction& GetDefaultSurface() const = 0;
};

}  // namespace Orvel::DataModel::Objects
