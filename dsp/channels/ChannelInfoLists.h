#pragma once
// The info list types of filters made of two channel filters, one per kind.
#include "datamodel/objects/CCurveInfo.h"
#include "datamodel/objects/CParamInfo.h"
#include "datamodel/objects/CStringInfo.h"
#include "datamodel/objects/CSurfaceInfo.h"
#include "dsp/channels/TMonoToStereoInfo.h"
#include "dsp/channels/TStereoToMidSideInfo.h"
#include "dsp/filter/IFilter.h"

namespace Orvel::Audio::DSP {

using CStereoParamInfos = TMonoToStereoInfo<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo>;
using CStereoStringInfos = TMonoToStereoInfo<DataModel::Objects::CStringInfo, DataModel::Objects::IConstStringInfo>;
using CStereoCurveInfos = TMonoToStereoInfo<DataModel::Objects::CCurveInfo, DataModel::Objects::IConstCurveInfo>;
using CStereoSurfaceInfos = TMonoToStereoInfo<DataModel::Objects::CSurfaceInfo, DataModel::Objects::IConstSurfaceInfo>;
using CStereoCustomPropertyInfos =
    TMonoToStereoInfo<DataModel::Objects::CCustomPropertyInfo, DataModel::Objects::IConstCustomPropertyInfo>;

using CMidSideParamInfos = TStereoToMidSideInfo<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo>;
using CMidSideStringInfos = TStereoToMidSideInfo<DataModel::Objects::CStringInfo, DataModel::Objects::IConstStringInfo>;
using CMidSideCurveInfos = TStereoToMidSideInfo<DataModel::Objects::CCurveInfo, DataModel::Objects::IConstCurveInfo>;
using CMidSideSurfaceInfos =
    TStereoToMidSideInfo<DataModel::Objects::CSurfaceInfo, DataModel::Objects::IConstSurfaceInfo>;
using CMidSideCustomPropertyInfos =
    TStereoToMidSideInfo<DataModel::Objects::CCustomPropertyInfo, DataModel::Objects::IConstCustomPropertyInfo>;

}  // namespace Orvel::Audio::DSP
