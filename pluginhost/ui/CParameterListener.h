#pragma once
// One hosted parameter followed from any thread, its events replayed on the GUI thread.
#include "core/loop/TAsyncCommand.h"
#include "datamodel/objects/CCaptureCustomProperty.h"
#include "datamodel/objects/CCaptureParam.h"

// Listens to one hosted parameter from any thread; its operations run later on the GUI thread.
class CParameterListener {
 public:
  // Neither is owned; the parameter must stay until Disconnect.
  CParameterListener(Orvel::DataModel::Objects::ICaptureParam* param, Orvel::System::IThreadInvoker* invoker);
  CParameterListener(const CParameterListener&) = delete;
  CParameterListener& operator=(const CParameterListener&) = delete;
  // Stops listening; posts already made still reach this object, so delete it through the same invoker.
  virtual void Disconnect();
  virtual ~CParameterListener();

 protected:
  virtual void OnCaptureBegun() {}
  virtual void OnValueChanged() {}
  virtual void OnCaptureEnded() {}
  Orvel::DataModel::Objects::ICaptureParam* GetParam() const { return mParam; }

 private:
  void RunCaptureBegun() { OnCaptureBegun(); }
  void RunValueChanged() { OnValueChanged(); }
  void RunCaptureEnded() { OnCaptureEnded(); }

  Orvel::DataModel::Objects::ICaptureParam* mParam;
  Orvel::System::TAsyncCommand<CParameterListener> mCaptureBegun;
  Orvel::System::TAsyncCommand<CParameterListener> mValueChanged;
  Orvel::System::TAsyncCommand<CParameterListener> mCaptureEnded;
};
