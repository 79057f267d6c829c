/*
 * Generates the member code of the input and output templates here, once for each of the four
 * value kinds, so that files including the header can link to it. Each definition pairs with an
 * extern declaration in the header and must carry the same template arguments.
 */
#include "plugin/mtobjects/MTObjects.h"

namespace Orvel::Audio::Plugin {

// Explicit instantiation compiles every ordinary member, even one nobody calls, so a value kind
// that lacks an operation fails here. Member templates such as VisitCurrentValue are still
// generated where they are called.
template class TMTRefCountCaptureObjectFactory<const char*, DataModel::Objects::IConstStringInfo,
                                               DataModel::Objects::CStringInfo>;
template class TMTRefCountCaptureObjectFactory<const Math::IFunction&, DataModel::Objects::IConstCurveInfo,
                                               DataModel::Objects::CCurveInfo>;
template class TMTRefCountCaptureObjectFactory<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo,
                                               DataModel::Objects::CSurfaceInfo>;
template class TMTRefCountCaptureObjectFactory<const DataModel::Objects::IDynamicPropertyValue&,
                                               DataModel::Objects::IConstCustomPropertyInfo,
                                               DataModel::Objects::CCustomPropertyInfo>;
// The output objects follow, with the same value and info types as the inputs.
template class TMTCaptureObjectFactory<const char*, DataModel::Objects::IConstStringInfo,
                                       DataModel::Objects::CStringInfo>;
template class TMTCaptureObjectFactory<const Math::IFunction&, DataModel::Objects::IConstCurveInfo,
                                       DataModel::Objects::CCurveInfo>;
template class TMTCaptureObjectFactory<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo,
                                       DataModel::Objects::CSurfaceInfo>;
template class TMTCaptureObjectFactory<const DataModel::Objects::IDynamicPropertyValue&,
                                       DataModel::Objects::IConstCustomPropertyInfo,
                                       DataModel::Objects::CCustomPropertyInfo>;

}  // namespace Orvel::Audio::Plugin
