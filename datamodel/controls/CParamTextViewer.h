/*
 * Shows a parameter's text without a way to edit it, and lets the owner switch to another
 * parameter through Connect.
 */
#pragma once
#include "datamodel/controls/CBaseParamTextViewer.h"

namespace Orvel::DataModel::Controls {

// The read-only form (labels, tooltips).
class CParamTextViewer : public CBaseParamTextViewer,
                         public virtual Core::TIConnect<const Objects::IConstCaptureParam> {
 public:
  explicit CParamTextViewer(const Objects::IConstCaptureParam& param) : CBaseParamTextViewer(param) {}

  void Connect(const Objects::IConstCaptureParam& param) override { SetParam(param); }
};

}  // namespace Orvel::DataModel::Controls
