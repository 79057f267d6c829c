/*
 * Overloads that differ only in the description type let TMTRefCountCaptureObjectFactories call
 * one name for each kind of input; the compiler picks the getter.
 */
#pragma once
// The value a description starts its object with, per kind.
#include "datamodel/objects/CStringInfo.h"
#include "datamodel/objects/IConstCurveInfo.h"

namespace Orvel::Audio::Plugin {

inline const char* DefaultValueOf(const DataModel::Objects::IConstStringInfo& info) {
  return info.GetDefaultText();
}
// Returns a reference, so this step copies no curve.
inline const Math::IFunction& DefaultValueOf(const DataModel::Objects::IConstCurveInfo& info) {
  return info.GetDefaultCurve();
}
inline const Math::IBinaryFunction& DefaultValueOf(const DataModel::Objects::IConstSurfaceInfo& info) {
  return info.GetDefaultSurface();
}
inline const DataModel::Objects::IDynamicPropertyValue& DefaultValueOf(
    const DataModel::Objects::IConstCustomPropertyInfo& info) {
  return info.GetDefaultValue();
}

}  // namespace Orvel::Audio::Plugin
