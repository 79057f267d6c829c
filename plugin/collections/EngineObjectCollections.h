#pragma once
// The eight collections of thread-safe objects the engine keeps, one per value kind and direction.
#include "plugin/collections/TConstMTCaptureObjectFactories.h"
#include "plugin/collections/TMTRefCountCaptureObjectFactories.h"
#include "plugin/mtobjects/MTObjects.h"

namespace Orvel::Audio::Plugin {

using CMTInputStrings = TMTRefCountCaptureObjectFactories<const char*, DataModel::Objects::IConstStringInfo,
                                                          DataModel::Objects::CStringInfo>;
using CMTInputCurves = TMTRefCountCaptureObjectFactories<const Math::IFunction&, DataModel::Objects::IConstCurveInfo,
                                                         DataModel::Objects::CCurveInfo>;
using CMTInputSurfaces =
    TMTRefCountCaptureObjectFactories<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo,
                                      DataModel::Objects::CSurfaceInfo>;
using CMTInputCustomProperties = TMTRefCountCaptureObjectFactories<const DataModel::Objects::IDynamicPropertyValue&,
                                                                   DataModel::Objects::IConstCustomPropertyInfo,
                                                                   DataModel::Objects::CCustomPropertyInfo>;

using CMTOutputStrings =
    TConstMTCaptureObjectFactories<const char*, DataModel::Objects::IConstStringInfo, DataModel::Objects::CStringInfo>;
using CMTOutputCurves = TConstMTCaptureObjectFactories<const Math::IFunction&, DataModel::Objects::IConstCurveInfo,
                                                       DataModel::Objects::CCurveInfo>;
using CMTOutputSurfaces =
    TConstMTCaptureObjectFactories<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo,
                                   DataModel::Objects::CSurfaceInfo>;
using CMTOutputCustomProperties = TConstMTCaptureObjectFactories<const DataModel::Objects::IDynamicPropertyValue&,
                                                                 DataModel::Objects::IConstCustomPropertyInfo,
                                                                 DataModel::Objects::CCustomPropertyInfo>;

}  // namespace Orvel::Audio::Plugin
