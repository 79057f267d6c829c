#pragma once
#include "datamodel/controls/CBaseParamTextViewer.h"

namespace Orvel::DataModel::Controls {

// The editable form (text fields). Its gesture is the parameter's.
class CParamTextControl : public CBaseParamTextViewer,
                          public virtual IParamTextControl,
                          public virtual Core::TIConnect<Objects::ICaptureParam> {
 public:
  explicit CParamTextControl(Objects::ICaptureParam& param);

  void Connect(Objects::ICaptureParam& param) override;
  void BeginCapture() override { mControlledParam->BeginCapture(); }
  void EndCapture() override { mControlledParam->EndCapture(); }
  // Reads the text (the parameter's converter first, then its type) and sets the value limited to the range.
  // Text that cannot be read, or reads as NaN or infinity, leaves the parameter as it is and is replaced by the
  // value's text.
  void SetValue(const char* text) override;
  Objects::ICaptureParam& GetControlledParam() const { return *mControlledParam; }

 private:
  Objects::ICaptureParam* mControlledParam;
};

}  // namespace Orvel::DataModel::Controls
