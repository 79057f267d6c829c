/*
 * Names eight concrete types, an input and an output object for texts, curves, surfaces and custom
 * property values, and keeps their code from being generated in every file that includes them. An
 * input takes values through SetValue and hands its current item on through TakeChangedItem. An
 * output is pointed at a filter's object by SetValueReference, announces it through
 * NotifyIfChanged and gives readers copies through CreateValue. Both kinds rely on a lock set with
 * SetLock before the object is shared; without one their Lock and Unlock do nothing.
 */
#pragma once
// The four kinds of thread-safe input and output objects the engine keeps.
#include "datamodel/objects/CCurveInfo.h"
#include "datamodel/objects/CStringInfo.h"
#include "datamodel/objects/CSurfaceInfo.h"
#include "plugin/mtobjects/TMTCaptureObjectFactory.h"
#include "plugin/mtobjects/TMTRefCountCaptureObjectFactory.h"

namespace Orvel::Audio::Plugin {

using CMTInputString =
    TMTRefCountCaptureObjectFactory<const char*, DataModel::Objects::IConstStringInfo, DataModel::Objects::CStringInfo>;
using CMTInputCurve = TMTRefCountCaptureObjectFactory<const Math::IFunction&, DataModel::Objects::IConstCurveInfo,
                                                      DataModel::Objects::CCurveInfo>;
using CMTInputSurface =
    TMTRefCountCaptureObjectFactory<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo,
                                    DataModel::Objects::CSurfaceInfo>;
using CMTInputCustomProperty = TMTRefCountCaptureObjectFactory<const DataModel::Objects::IDynamicPropertyValue&,
                                                               DataModel::Objects::IConstCustomPropertyInfo,
                                                               DataModel::Objects::CCustomPropertyInfo>;

using CMTOutputString =
    TMTCaptureObjectFactory<const char*, DataModel::Objects::IConstStringInfo, DataModel::Objects::CStringInfo>;
using CMTOutputCurve = TMTCaptureObjectFactory<const Math::IFunction&, DataModel::Objects::IConstCurveInfo,
                                               DataModel::Objects::CCurveInfo>;
using CMTOutputSurface = TMTCaptureObjectFactory<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo,
                                                 DataModel::Objects::CSurfaceInfo>;
using CMTOutputCustomProperty =
    TMTCaptureObjectFactory<const DataModel::Objects::IDynamicPropertyValue&,
                            DataModel::Objects::IConstCustomPropertyInfo, DataModel::Objects::CCustomPropertyInfo>;

// The extern declarations stop implicit generation of the members that are not inlined, and
// MTObjects.cpp supplies them. A new value kind needs an alias, a declaration here and a
// definition there: without the definition linking can fail, without the declaration each
// including file generates its own code.
extern template class TMTRefCountCaptureObjectFactory<const char*, DataModel::Objects::IConstStringInfo,
                                                      DataModel::Objects::CStringInfo>;
// For curves and surfaces an input compares addresses, so writing a separate but equal function
// still replaces the item and notifies.
extern template class TMTRefCountCaptureObjectFactory<const Math::IFunction&, DataModel::Objects::IConstCurveInfo,
                                                      DataModel::Objects::CCurveInfo>;
extern template class TMTRefCountCaptureObjectFactory<
    const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo, DataModel::Objects::CSurfaceInfo>;
// Custom property values are compared with IsEqual instead, so writing an equal one keeps the
// current item and stays silent.
extern template class TMTRefCountCaptureObjectFactory<const DataModel::Objects::IDynamicPropertyValue&,
                                                      DataModel::Objects::IConstCustomPropertyInfo,
                                                      DataModel::Objects::CCustomPropertyInfo>;
// Outputs do not use TInputItemKind: their SetValue notifies on every write, even of an equal
// value.
extern template class TMTCaptureObjectFactory<const char*, DataModel::Objects::IConstStringInfo,
                                              DataModel::Objects::CStringInfo>;
extern template class TMTCaptureObjectFactory<const Math::IFunction&, DataModel::Objects::IConstCurveInfo,
                                              DataModel::Objects::CCurveInfo>;
extern template class TMTCaptureObjectFactory<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo,
                                              DataModel::Objects::CSurfaceInfo>;
extern template class TMTCaptureObjectFactory<const DataModel::Objects::IDynamicPropertyValue&,
                                              DataModel::Objects::IConstCustomPropertyInfo,
                                              DataModel::Objects::CCustomPropertyInfo>;

}  // namespace Orvel::Audio::Plugin
