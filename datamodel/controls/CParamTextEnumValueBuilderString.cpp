/*
 * Turns each stored list of names into the text converter of a parameter info.
 */
#include "datamodel/controls/CParamTextEnumValueBuilderString.h"

#include <cmath>

#include "datamodel/controls/SaturatingInt.h"

namespace Orvel::DataModel::Objects {

CParamTextEnumValueBuilderString::CParamTextEnumValueBuilderString(IParamInfo& info)
    : mEnumToText(nullptr, 0), mInfo(&info) {}

CParamTextEnumValueBuilderString::~CParamTextEnumValueBuilderString() {
  // A converter that someone else has set on the info since is left alone.
  if (mInfo->GetValueToText() == &mEnumToText) mInfo->SetValueToText(mEnumToText.Clone(), true);
}

void CParamTextEnumValueBuilderString::StoreValue(const char* text) {
  CCaptureString::StoreValue(text);
  // The minimum is rounded with halves going up: 0.6 gives 1, -0.5 gives 0.
  mEnumToText = CEnumToText(GetValue(), Controls::SaturatingInt(std::floor(mInfo->GetMin() + 0.5)));
  mInfo->SetValueToText(&mEnumToText, false);
}

}  // namespace Orvel::DataModel::Objects
