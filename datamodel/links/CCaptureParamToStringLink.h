#pragma once
#include "datamodel/links/TBaseCaptureObjectLink.h"
#include "datamodel/objects/CCaptureParam.h"
#include "datamodel/objects/CCaptureString.h"
#include "datamodel/objects/CParamDataToText.h"

namespace Orvel::DataModel::Objects {

// Writes the text of a parameter's value into a string: by default the parameter's own text, one space and its
// unit ("{text_value} {unit}"). The string follows the value, the parameter's description and the converter.
class CCaptureParamToStringLink : public TBaseCaptureObjectLink<IConstCaptureParam, ICaptureString> {
 public:
  CCaptureParamToStringLink(IConstCaptureParam* source = nullptr, ICaptureString* destination = nullptr);
  ~CCaptureParamToStringLink() override;

  // The link's own converter, for its owner to configure. Any change of it rewrites the text at once, also while
  // the link is disabled or paused (unless trigger-on-modify): skins configure it after connecting and expect the
  // text to show the new format.
  CParamDataToText& GetConverter() { return mConverter; }

  void Transfer() override;

 protected:
  void OnSourceChanging() override;
  void OnSourceChanged() override;

 private:
  void RefreshConverterInfo();
  void OnConverterChanged();

  CParamDataToText mConverter{"%.1f", false, "{text_value} {unit}"};
  Core::TCommand<CCaptureParamToStringLink> mConverterCommand{this, &CCaptureParamToStringLink::OnConverterChanged};
  Core::TCommand<CCaptureParamToStringLink> mSourceInfoCommand{this, &CCaptureParamToStringLink::RefreshConverterInfo};
};

}  // namespace Orvel::DataModel::Objects
