/*
 * Constructs the read-only curve and surface, replacing a null function by a clone of a shared
 * default.
 */
#include "datamodel/objects/CCaptureCurve.h"

#include "math/library/TFunction.h"

namespace Orvel::DataModel::Objects {

// The clone has no other owner, so the caller's ownership is overridden with 1.
CConstCaptureCurve::CConstCaptureCurve(const Math::IFunction* function, int ownership)
    : TConstCaptureHeldObject(function ? function : Math::CIdentityFunction::GetInstance()->Clone(),
                              function ? ownership : 1) {}

CConstCaptureSurface::CConstCaptureSurface(const Math::IBinaryFunction* function, int ownership)
    : TConstCaptureHeldObject(function ? function : Math::CAverageFunction::GetInstance()->Clone(),
                              function ? ownership : 1) {}

}  // namespace Orvel::DataModel::Objects
