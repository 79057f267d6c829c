#pragma once
#include "datamodel/controls/CBaseParamViewer.h"

namespace Orvel::DataModel::Controls {

// A read-only parameter seen as a position (meters, read-only knobs).
class CParamViewer : public CBaseParamViewer, public virtual Core::TIConnect<const Objects::IConstCaptureParam> {
 public:
  explicit CParamViewer(const Objects::IConstCaptureParam& param) : CBaseParamViewer(param) {}

  void Connect(const Objects::IConstCaptureParam& param) override { SetParam(param); }
};

}  // namespace Orvel::DataModel::Controls
