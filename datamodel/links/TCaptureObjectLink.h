#pragma once
#include "datamodel/links/TBaseCaptureObjectLink.h"

namespace Orvel::DataModel {

// The plain copying link: the destination receives the source's value unchanged.
template <class S, class D>
class TCaptureObjectLink : public TBaseCaptureObjectLink<S, D> {
 public:
  TCaptureObjectLink(S* source, D* destination) : TBaseCaptureObjectLink<S, D>(source, destination) {}

  void Transfer() override {
    if (this->mSource != nullptr && this->mDestination != nullptr)
      this->mDestination->SetValue(this->mSource->GetValue());
  }
};

}  // namespace Orvel::DataModel
