#pragma once
// Every parameter of a hosted plug-in as a data-model parameter. Changes made by us and by the
// plug-in (its own editor automating) reach listeners through one path: the host callback.
#include <atomic>
#include <memory>
#include <vector>

#include "core/containers/IVector.h"
#include "core/events/CMTEventProvider.h"
#include "core/string/CCharString.h"
#include "datamodel/objects/CCaptureParam.h"
#include "datamodel/objects/CLinearPositionMapper.h"
#include "vst/abi/VstAbi.h"

namespace Orvel::Audio::VSTHost {

class CVSTHostParamAdapter : public virtual DataModel::Objects::ICaptureParam {
 public:
  // Name, unit, range [0, 1] and text conversion through the plug-in's display.
  class CVSTParamInfoAdapter : public virtual DataModel::Objects::IConstParamInfo,
                               public virtual DataModel::Objects::IParamValueToText {
   public:
    explicit CVSTParamInfoAdapter(CVSTHostParamAdapter& owner);
    CVSTParamInfoAdapter(const CVSTParamInfoAdapter& other);
    CVSTParamInfoAdapter& operator=(const CVSTParamInfoAdapter&) = delete;

    const char* GetName() const override { return mName.GetText(); }
    const char* GetDescription() const override { return ""; }
    Core::IEventProvider& GetChangedEvent() const override { return mChangedEvent; }
    int GetType() const override { return 2; }
    const char* GetUnit() const override { return mUnit.GetText(); }
    const DataModel::Objects::IParamValueToText* GetValueToText() const override { return this; }
    const DataModel::Objects::IParamPositionMapper* GetPositionMapper() const override { return &mMapper; }
    double GetMin() const override { return 0.0; }
    double GetDefault() const override { return 0.0; }
    double GetMax() const override { return 1.0; }
    void ToText(char*& text, double value) const override;
    bool FromText(const char* text, double& value) const override;
    DataModel::Objects::IParamValueToText* Clone() const override;

   private:
    friend class CVSTHostParamAdapter;
    CVSTHostParamAdapter& mOwner;
    Core::CCharString mName;
    Core::CCharString mUnit;
    mutable Core::CEventProvider mChangedEvent;
    DataModel::Objects::CLinearPositionMapper mMapper;
  };

  CVSTHostParamAdapter(Vst::AEffect* effect, Vst::HostCallback host, int index);
  CVSTHostParamAdapter(const CVSTHostParamAdapter&) = delete;
  CVSTHostParamAdapter& operator=(const CVSTHostParamAdapter&) = delete;
  ~CVSTHostParamAdapter() override = default;

  Core::IEventProvider& GetValueChangedEvent() const override { return mValueChangedEvent; }
  // The plug-in's value (0 when it has no getParameter or answers no finite number).
  double GetValue() const override;
  const DataModel::Objects::IConstParamInfo& GetInfo() const override { return mInfo; }
  const DataModel::IConstObjectInfo& GetObjectInfo() const override { return mInfo; }
  // Passes v to the plug-in unless it already has it (NaN and infinities are ignored), then
  // reports it as automation.
  void SetValue(double v) override;
  void BeginCapture() override;
  void EndCapture() override;
  bool IsCaptured() const override { return mCaptured.load(); }
  Core::IEventProvider& GetCaptureBegunEvent() const override { return mCaptureBegunEvent; }
  Core::IEventProvider& GetCaptureEndedEvent() const override { return mCaptureEndedEvent; }

  // The plug-in's display text for a value; null without an effect. The plug-in's value is moved
  // only when it differs, and what the plug-in reports meanwhile notifies nothing.
  char* ToText(double value);

  // For the host callback.
  void NotifyValueChanged();
  void NotifyCaptureBegun();
  void NotifyCaptureEnded();
  // True while ToText moves the value: reports about this parameter are then ignored.
  bool IsQuiet() const { return mQuiet.load() > 0; }
  int GetIndex() const { return mIndex; }

 private:
  int mIndex;
  Vst::AEffect* mEffect;
  mutable System::CMTEventProvider mValueChangedEvent;
  mutable System::CMTEventProvider mCaptureBegunEvent;
  mutable System::CMTEventProvider mCaptureEndedEvent;
  std::atomic<bool> mCaptured{false};
  std::atomic<int> mQuiet{0};
  Vst::HostCallback mHost;
  CVSTParamInfoAdapter mInfo;
};

// One adapter per parameter the plug-in had when it was loaded.
class CVSTHostParamsAdapter : public virtual Containers::IVector<DataModel::Objects::ICaptureParam> {
 public:
  CVSTHostParamsAdapter(Vst::AEffect* effect, Vst::HostCallback host);

  int GetCount() const override { return static_cast<int>(mParams.size()); }
  const DataModel::Objects::ICaptureParam& Get(int index) const override { return *mParams[index]; }
  DataModel::Objects::ICaptureParam& Get(int index) override { return *mParams[index]; }
  CVSTHostParamAdapter& GetAdapter(int index) { return *mParams[static_cast<size_t>(index)]; }

 private:
  std::vector<std::unique_ptr<CVSTHostParamAdapter>> mParams;
};

}  // namespace Orvel::Audio::VSTHost
