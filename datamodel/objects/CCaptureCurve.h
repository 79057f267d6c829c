#pragma once
#include "datamodel/capture/TCaptureHeldObject.h"
#include "datamodel/objects/CCurveInfo.h"
#include "datamodel/objects/CSurfaceInfo.h"

namespace Orvel::DataModel::Objects {

using IConstCaptureCurve = TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>;
using ICaptureCurve = TICaptureObject<const Math::IFunction&, IConstCurveInfo>;
using IConstCaptureSurface = TIConstCaptureObject<const Math::IBinaryFunction&, IConstSurfaceInfo>;
using ICaptureSurface = TICaptureObject<const Math::IBinaryFunction&, IConstSurfaceInfo>;

// A read-only curve. Without a function it holds its own clone of the identity function.
class CConstCaptureCurve : public TConstCaptureHeldObject<Math::IFunction, IConstCurveInfo, CCurveInfo> {
 public:
  // ownership 1 hands the function over, 0 borrows it (it must outlive the object).
  CConstCaptureCurve(const Math::IFunction* function, int ownership);
};

// A writable curve: every SetValue keeps a clone of the given function and notifies once.
class CCaptureCurve : public TCaptureHeldObject<CConstCaptureCurve, Math::IFunction, IConstCurveInfo> {};

// A read-only surface. Without a function it holds its own clone of the average function (x + y) / 2.
class CConstCaptureSurface : public TConstCaptureHeldObject<Math::IBinaryFunction, IConstSurfaceInfo, CSurfaceInfo> {
 public:
  CConstCaptureSurface(const Math::IBinaryFunction* function, int ownership);
};

// A writable surface: every SetValue keeps a clone of the given function and notifies once.
class CCaptureSurface : public TCaptureHeldObject<CConstCaptureSurface, Math::IBinaryFunction, IConstSurfaceInfo> {};

}  // namespace Orvel::DataModel::Objects
