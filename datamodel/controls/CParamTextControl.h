#pragma once
#include "datamodel/controls/CBaseParamTextViewer.h"

namespace Orvel::DataModel::Controls {

// The editable form (text fields). Its gesture is the parameter's.
class CParamTextControl : public CBaseParamTextViewer,
                          public virtual IParamTextControl,
                          public virtual Core::TIConnect<Objects::ICaptureParam> {
 public:
  explicit CParamTextControl(Objects::ICaptureParam& param);

  // Rebinds to another parameter; a gesture this control holds open is ended on the previous one and goes on
  // on the new one.
  void Connect(Objects::ICaptureParam& param) override;
  // One gesture at a time: a second begin is ignored, an end without a begin does nothing.
  void BeginCapture() override;
  void EndCapture() override;
  // Reads the text (the parameter's converter first, then its type) and sets the value limited to the range.
  // Text that cannot be read, or reads as NaN or infinity, leaves the parameter as it is and is replaced by the
  // value's text.
  void SetValue(const char* text) override;
  Objects::ICaptureParam& GetControlledParam() const { return *mControlledParam; }

 private:
  Objects::ICaptureParam* mControlledParam;
  bool mHolding = false;
};

}  // namespace Orvel::DataModel::Controls
