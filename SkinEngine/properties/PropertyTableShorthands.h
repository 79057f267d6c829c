#pragma once

#include "SkinEngine/properties/PropertyPublisher.h"

// Short names for the columns the property tables repeat on every row.
namespace Orvel::AppEngine::Properties {

inline constexpr ERegistration kWritable = ERegistration::kWritable;
inline constexpr ERegistration kReadOnly = ERegistration::kReadOnly;
inline constexpr EFailurePolicy kGoOn = EFailurePolicy::kGoOn;
inline constexpr EFailurePolicy kStop = EFailurePolicy::kStop;
inline constexpr ENameForm kIdWord = ENameForm::kIdWord;
inline constexpr ENameForm kIdDotWord = ENameForm::kIdDotWord;
// The largest value of a property declared integer.
inline constexpr double kIntMax = 2147483647;

}  // namespace Orvel::AppEngine::Properties
