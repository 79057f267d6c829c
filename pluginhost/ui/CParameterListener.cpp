/*
 * Three asynchronous commands are subscribed to a parameter's capture and value events, each
 * leading through the invoker to its matching On hook, until Disconnect removes them.
 */
#include "pluginhost/ui/CParameterListener.h"

CParameterListener::CParameterListener(Orvel::DataModel::Objects::ICaptureParam* param,
                                       Orvel::System::IThreadInvoker* invoker)
    : mParam(param),
      mCaptureBegun(invoker, this, &CParameterListener::RunCaptureBegun),
      mValueChanged(invoker, this, &CParameterListener::RunValueChanged),
      mCaptureEnded(invoker, this, &CParameterListener::RunCaptureEnded) {
  if (mParam == nullptr) return;
  mParam->GetCaptureBegunEvent().AddListener(&mCaptureBegun);
  mParam->GetValueChangedEvent().AddListener(&mValueChanged);
  mParam->GetCaptureEndedEvent().AddListener(&mCaptureEnded);
}

CParameterListener::~CParameterListener() {
  // Derived parts are gone by now, so an override of Disconnect cannot run from here.
  CParameterListener::Disconnect();
}

void CParameterListener::Disconnect() {
  if (mParam == nullptr) return;
  mParam->GetCaptureBegunEvent().RemoveAllListener(&mCaptureBegun);
  mParam->GetValueChangedEvent().RemoveAllListener(&mValueChanged);
  mParam->GetCaptureEndedEvent().RemoveAllListener(&mCaptureEnded);
  // Null makes a later call, such as the destructor's after an explicit Disconnect, return at
  // once.
  mParam = nullptr;
}
