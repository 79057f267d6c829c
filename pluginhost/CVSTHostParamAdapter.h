#pragma once
// Every parameter of a hosted plug-in as a data-model parameter. Changes made by us and by the
// plug-in (its own editor automating) reach listeners through one path: the host callback.
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "core/containers/IVector.h"
#include "core/events/CMTEventProvider.h"
#include "core/string/CCharString.h"
#include "datamodel/objects/CCaptureParam.h"
#include "datamodel/objects/CLinearPositionMapper.h"
#include "vst/abi/VstAbi.h"

namespace Orvel::Audio::VSTHost {

// What a plug-in reports about one of its parameters through the host callback.
enum class EHostedEvent : uint8_t { kValueChanged, kCaptureBegun, kCaptureEnded };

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

  // Notify the event on the calling thread; the capture ones set and clear captured first.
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
  friend class CVSTHostParamsAdapter;
  // Some of its events raised on another thread were lost to a full queue: resynchronised at the next delivery.
  std::atomic<bool> mMissed{false};
  // The capture its listeners were last told of (delivery thread only).
  bool mDeliveredCaptured = false;
  Vst::HostCallback mHost;
  CVSTParamInfoAdapter mInfo;
};

// One adapter per parameter the plug-in had when it was loaded. The plug-in reports from any thread, its audio
// thread included; listeners run on one thread only, the delivery thread (the one that made the adapters, or the
// last to call DeliverRaised), where our GUI lives.
class CVSTHostParamsAdapter : public virtual Containers::IVector<DataModel::Objects::ICaptureParam> {
 public:
  // Events raised on other threads wait here until delivered; beyond it they are merged into a resync.
  static constexpr int kRaisedCapacity = 1024;

  CVSTHostParamsAdapter(Vst::AEffect* effect, Vst::HostCallback host);
  CVSTHostParamsAdapter(const CVSTHostParamsAdapter&) = delete;
  CVSTHostParamsAdapter& operator=(const CVSTHostParamsAdapter&) = delete;
  ~CVSTHostParamsAdapter() override;

  int GetCount() const override { return static_cast<int>(mParams.size()); }
  const DataModel::Objects::ICaptureParam& Get(int index) const override { return *mParams[index]; }
  DataModel::Objects::ICaptureParam& Get(int index) override { return *mParams[index]; }
  CVSTHostParamAdapter& GetAdapter(int index) { return *mParams[static_cast<size_t>(index)]; }

  // For the host callback, from any thread; never blocks nor allocates. On the delivery thread the event is
  // notified at once; from another, captured is set or cleared at once and the event waits for DeliverRaised,
  // after the wake has run (once per delivery) on the raising thread.
  void Raise(int index, EHostedEvent event);
  // On the thread that becomes the delivery thread: notifies the waiting events in the order raised.
  void DeliverRaised();
  // Run on whichever thread raises, so it must return at once without blocking; null: none. Not owned: once
  // replaced, no callback still runs the old one.
  void SetRaisedWake(Core::ICommand* wake);
  Core::ICommand* GetRaisedWake() const { return mWake.load(); }
  bool IsDeliveryThread() const { return std::this_thread::get_id() == mDelivery.load(std::memory_order_relaxed); }

 private:
  struct CRaisedCell {
    std::atomic<size_t> sequence{0};
    int32_t index = 0;
    EHostedEvent event = EHostedEvent::kValueChanged;
  };
  bool Push(int index, EHostedEvent event);
  void Deliver(CVSTHostParamAdapter& param, EHostedEvent event);

  std::vector<std::unique_ptr<CVSTHostParamAdapter>> mParams;
  std::atomic<std::thread::id> mDelivery{std::this_thread::get_id()};
  // A bounded queue of many raising threads and the one delivery thread, made once.
  std::unique_ptr<CRaisedCell[]> mRaised;
  std::atomic<size_t> mRaisedTail{0};
  size_t mRaisedHead = 0;
  std::atomic<bool> mMissed{false};
  std::atomic<bool> mWakePending{false};
  std::atomic<Core::ICommand*> mWake{nullptr};
};

}  // namespace Orvel::Audio::VSTHost
