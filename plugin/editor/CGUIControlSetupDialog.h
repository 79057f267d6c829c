#pragma once
// The small floating window in which the MIDI control-change assignment and the automation switch of one
// parameter are edited live: MIDI on, channel, controller number with "Learn", response, minimum and maximum.
// A closable utility panel owned by the editor's window, closing on Escape; it survives its closing and shows
// the current values when opened again. Each edit gesture in it is bracketed on the skin UI and announced by its
// change event. GUI thread only.
#include <list>
#include <memory>
#include <vector>

#include "core/commands/TCommand.h"
#include "core/events/CEventProvider.h"
#include "datamodel/capture/ICapture.h"
#include "gui/native/CIsolationWidget.h"
#include "gui/native/CLightWidgetAdapter.h"
#include "gui/widgets/IWidgetEventsTarget.h"
#include "gui/window/CWindow.h"
#include "platform/runloop/CRunLoopThreadInvoker.h"
#include "plugin/gui/CControlSetupDialogParams.h"
#include "plugin/midi/CMIDILearner.h"

namespace Orvel::Audio::Plugin {

class CGUIControlSetupDialog : public GUI::CWindow, private GUI::CWidgetEventsTarget {
 public:
  // Nothing is owned; all must outlive the dialog. ccSource may be null (no learning), skinUI too.
  CGUIControlSetupDialog(IMIDICCSetting& setting, IConstMIDICCMessage* ccSource,
                         const DataModel::Objects::IConstParamInfo& param, Core::ICapture* skinUI, bool output);
  CGUIControlSetupDialog(const CGUIControlSetupDialog&) = delete;
  CGUIControlSetupDialog& operator=(const CGUIControlSetupDialog&) = delete;
  ~CGUIControlSetupDialog() override;

  // A titled, closable utility panel without minimise and zoom, owned by the parent's window.
  bool CreateNativeWindow(GUI::WindowSystem::WindowHandle parent) { return CreateClosablePanel(parent); }
  GUI::IWidgetEventsTarget* GetWidgetEventsTarget() override { return this; }
  bool OnOpen(const GUI::IWindowCreateEvent& event) override;
  void OnClose(const GUI::IEvent& event) override;

  // Notified as each edit begins in one of the dialog's controls.
  Core::IEventProvider& GetChangeEvent() { return mChangeEvent; }
  AppEngine::CSkinModel& GetModel() { return mParams->GetModel(); }
  CMIDILearner& GetLearner() { return mLearner; }
  bool IsOutput() const { return mOutput; }
  GUI::CLightWidgetAdapter& GetBackground() { return mBackground; }

 protected:
  // The content is built once the window exists, so its controls start in a complete window.
  bool DoCreate(GUI::WindowSystem::WindowHandle parent) override;

 private:
  friend struct CGUIControlSetupDialogTestAccess;
  bool BuildContent();
  void AttachControl(Core::IConstCapture& control);
  void ClearContent();
  DataModel::Objects::ICaptureParam* FindParam(const char* id);

  const DataModel::Objects::IConstParamInfo& mParamInfo;
  Core::ICapture* mSkinUI;
  bool mOutput;
  // Passes changes made on other threads to this one.
  GUI::CRunLoopThreadInvoker mInvoker;
  CMIDILearner mLearner;
  std::unique_ptr<CControlSetupDialogParams> mParams;
  GUI::CCustomWidget mContentWidget;
  GUI::CLightWidgetAdapter mBackground;
  std::vector<std::unique_ptr<GUI::CWidget>> mWidgets;
  Core::TCommand<CGUIControlSetupDialog> mBeginCommand{this, &CGUIControlSetupDialog::BeginSkinCapture};
  Core::TCommand<CGUIControlSetupDialog> mEndCommand{this, &CGUIControlSetupDialog::EndSkinCapture};
  std::list<Core::IConstCapture*> mAttached;
  Core::CEventProvider mChangeEvent;
  Core::TCommand<Core::CEventProvider> mChangeNotifier{&mChangeEvent, &Core::CEventProvider::Notify};

  void BeginSkinCapture() {
    if (mSkinUI != nullptr) mSkinUI->BeginCapture();
  }
  void EndSkinCapture() {
    if (mSkinUI != nullptr) mSkinUI->EndCapture();
  }
};

}  // namespace Orvel::Audio::Plugin
