#pragma once
// The native widget that runs one skin file: pre-parse, open (parse, report, start), close (capture the skin's
// persistent state, stop, clear), saving and restoring that state, edit tracking and the opacity of the window
// of ours that contains it. The window is its own events and mouse target. GUI thread only; the refresh
// ticks, the timer serializer and the skin model's queued calls all run on the GUI thread's run loop.
#include <memory>

#include "SkinEngine/model/CSkinModelState.h"
#include "SkinEngine/parser/CSkinParser.h"
#include "SkinEngine/ui/CGUISkinData.h"
#include "SkinEngine/ui/CSkinUIFactory.h"
#include "SkinEngine/ui/ISkinWindow.h"
#include "core/commands/TCommand.h"
#include "core/events/CEventProvider.h"
#include "core/log/CMemMessageLog.h"
#include "core/loop/CThreadInvokerSerializer.h"
#include "core/loop/CThreadedTimer.h"
#include "core/loop/CTimerSerializer.h"
#include "core/serialization/ISerializable.h"
#include "core/string/CCharString.h"
#include "gui/native/CIsolationWidget.h"
#include "gui/targets/CInputTargets.h"
#include "gui/widgets/IWidgetEventsTarget.h"

namespace Orvel::Serialization {
class IHistoryManager;
}

namespace Orvel::AppEngine {

class ISkinModelExposure;

class CGUISkinWindow : public GUI::CCustomWidget,
                       public virtual ISkinWindow,
                       public virtual Serialization::ISerializable,
                       public GUI::CWidgetEventsTarget,
                       public GUI::CMouseTarget {
 public:
  // The period of the skin model's queued calls.
  static constexpr int kCallPeriodMilliseconds = 50;
  // The dictionary id under which skin objects find that period.
  static constexpr const char* kModelThreadId = "model_thread";
  // What a skin that leaves the widget empty gets.
  static constexpr float kEmptySkinSide = 20;
  static constexpr int kStateVersion = 2;

  CGUISkinWindow();
  CGUISkinWindow(const CGUISkinWindow&) = delete;
  CGUISkinWindow& operator=(const CGUISkinWindow&) = delete;
  ~CGUISkinWindow() override;

  // The ids the skin refers to, registered in the model's exposure registry; null after an error (the
  // messages are shown first when reporting is on).
  ISkinModelExposure* PreParseSkin(const char* path);
  // Shows or hides the widget, then makes its view under parent, which parses and starts the skin. A view
  // already made is destroyed first (closing the skin running in it). False when the skin did not open.
  bool OpenSkin(GUI::IWidget* parent, const char* path, bool visible);
  // Sets the model to a state without counting it as an edit. The saved state takes the state's values too (a full
  // state replaces them all), so that a value the skin lacks an object for is saved again.
  void ApplyState(const CSkinModel::CState& state, bool partial);
  // Into the saved state only, as a load while closed does (a partial state merged by name).
  void StoreState(const CSkinModel::CState& state, bool partial);
  // A copy of what a save writes as "state" now.
  void CopyStateTo(CSkinModel::CState& state);
  // Reads the "state" element into state (a partial read starts from what is on screen).
  bool ReadStateFrom(const Serialization::IReadDataStream& reader, CSkinModel::CState& state);
  // "version" 2, then the saved state (captured first while open) as "state".
  bool SerializeTo(Serialization::IWriteDataStream& writer);
  // Into the saved state, then onto the model (when open) without counting it as an edit.
  bool DeSerializeFrom(const Serialization::IReadDataStream& reader);
  bool Serialize(Serialization::IWriteDataStream& writer) const override;
  bool DeSerialize(const Serialization::IReadDataStream& reader) override { return DeSerializeFrom(reader); }

  // ISkinWindow
  void SetAuthor(const char* text) override { mAuthor = Text(text); }
  void SetComment(const char* text) override { mComment = Text(text); }
  void SetName(const char* text) override { mName = Text(text); }
  void SetLanguageVersion(const char* text) override { mLanguageVersion = Text(text); }
  void SetEngineVersion(const char* text) override { mEngineVersion = Text(text); }
  void SetShowInfo(bool show) override { mShowInfo = show; }
  void SetShowWarnings(bool show) override { mShowWarnings = show; }
  ISkinUI& GetSkinUI() override { return mSkinData; }
  const ISkinUI& GetSkinUI() const override { return mSkinData; }
  // 1 and 2 run the skin's timers on the threaded refresh timer, anything else on the widget's run loop.
  void SetRefreshMode(int mode) override;
  bool IsOpen() const override { return mOpen; }
  Core::IEventProvider& GetOpenedEvent() override { return mOpenedEvent; }
  void SetBackgroundGraphics(Graphics::I2DGraphics* graphics) override;
  void SetRightClickAction(const DataModel::Objects::IConstAction* action) override;

  const char* GetAuthor() const { return TextOf(mAuthor); }
  const char* GetComment() const { return TextOf(mComment); }
  const char* GetName() const { return TextOf(mName); }
  const char* GetLanguageVersion() const { return TextOf(mLanguageVersion); }
  const char* GetEngineVersion() const { return TextOf(mEngineVersion); }
  const char* GetSkinFilePath() const { return TextOf(mSkinFilePath); }
  void SetReportMessages(bool report) { mReportMessages = report; }

  // The opacity of the containing window, 0 to 1 (not a number counts as 1): applied to a top-level window
  // of ours, only stored inside anyone else's window. The event fires when the value changed.
  void SetOpacity(float opacity) override;
  // 1 while the containing window is opaque, else the stored value.
  float GetOpacity() const override;
  Core::IEventProvider* GetOpacityEvent() override { return &mOpacityChangedEvent; }
  void ReapplyOpacity() { SetOpacity(static_cast<float>(mOpacity)); }
  // The widget itself is always drawn opaque: the skin's opacity belongs to the window.
  float GetDrawOpacity() const override { return 1.0f; }

  Core::IEventProvider& GetUserEditEvent() { return mUserEditEvent; }
  Core::IEventProvider& GetEditCompletedEvent() { return mEditCompletedEvent; }
  // Not owned; null: none.
  void SetEditHistory(Serialization::IHistoryManager* history) { mEditHistory = history; }
  void SetDefaultRightClickCommand(Core::ICommand* command) { mDefaultRightClick = command; }
  CSkinUIFactory& GetUIElementsHandler() { return mUIHandler; }
  CGUISkinData& GetSkinData() { return mSkinData; }
  const CSkinModel::CState& GetSavedState() const { return mSavedState; }

  // Listeners the plug-in editor also attaches to its own model's change events.
  Core::TCommand<CGUISkinWindow> mUserEditPostCommand{this, &CGUISkinWindow::PostUserEdit};
  Core::TCommand<CGUISkinWindow> mChangeRecordCommand{this, &CGUISkinWindow::RecordChange};

  // CWidget
  GUI::IWidgetGraphics* GetGraphics() override { return mBackground ? &mBackgroundAdapter : nullptr; }
  GUI::IWidgetEventsTarget* GetWidgetEventsTarget() override { return this; }
  GUI::IMouseTarget* GetMouseTarget() override { return static_cast<GUI::CMouseTarget*>(this); }
  void SetSize(const Core::C2DSize& size) override;

  // Events and mouse
  bool OnOpen(const GUI::IWindowCreateEvent& event) override;
  void OnClose(const GUI::IEvent& event) override;
  void OnMovedToWindow(const GUI::IEvent& event) override;
  void OnRightClick(const GUI::IMouseEvent& event) override;
  void OnLeftClick(const GUI::IMouseEvent& event) override;

 private:
  class CBackgroundAdapter final : public GUI::IWidgetGraphics {
   public:
    explicit CBackgroundAdapter(CGUISkinWindow& owner) : mOwner(owner) {}
    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion& clip) override;
    bool HitTest(const Core::C2DPoint& point) override;
    bool IsTransparent() const override;
    void SetSize(const Core::C2DSize& size) override;

   private:
    CGUISkinWindow& mOwner;
  };

  static Core::CCharString Text(const char* text) { return Core::CCharString(text != nullptr ? text : ""); }
  static const char* TextOf(const Core::CCharString& text) { return text.GetText() != nullptr ? text.GetText() : ""; }
  void PostUserEdit();
  void RecordChange() { mEdited = true; }
  void OnEditBegun();
  void OnEditEnded();
  void FireUserEdit() { mUserEditEvent.Notify(); }
  void AttachChangeCommands();
  void DetachChangeCommands();
  // Everything of close after the state capture: timers, queued calls, listeners, the skin's objects.
  void StopAndClear();
  void ShowMessages();
  // The open model's values, with the saved custom property values that it has no object for.
  void CaptureState() const;
  void KeepValues(const CSkinModel::CState& state, bool partial);

  CoreUtilities::CMemMessageLog mLog;
  std::unique_ptr<Graphics::I2DGraphics> mBackground;
  CBackgroundAdapter mBackgroundAdapter{*this};
  Core::TCommand<CGUISkinWindow> mEditBegunListener{this, &CGUISkinWindow::OnEditBegun};
  Core::TCommand<CGUISkinWindow> mEditEndedListener{this, &CGUISkinWindow::OnEditEnded};
  bool mEdited = false;
  Core::CCharString mAuthor;
  Core::CCharString mName;
  Core::CCharString mComment;
  Core::CCharString mLanguageVersion;
  Core::CCharString mEngineVersion;
  Core::CCharString mSkinFilePath;
  bool mShowWarnings = true;
  bool mShowInfo = false;
  bool mReportMessages = true;
  bool mOpen = false;
  bool mChangeCommandsAttached = false;
  Core::CEventProvider mOpenedEvent;
  Core::CEventProvider mUserEditEvent;
  Core::CEventProvider mOpacityChangedEvent;
  System::CThreadedTimer mRefreshTimer;
  System::CTimerSerializer mTimerSerializer;
  System::CThreadInvokerSerializer mCallSerializer;
  CGUISkinData mSkinData;
  CSkinParser mParser;
  CSkinUIFactory mUIHandler;
  double mOpacity = 1.0;
  Serialization::IHistoryManager* mEditHistory = nullptr;
  Core::CEventProvider mEditCompletedEvent;
  Core::ICommand* mRightClickAction = nullptr;
  Core::ICommand* mDefaultRightClick = nullptr;
  mutable CSkinModel::CState mSavedState;
};

// Shows the skin's parse reports in the toolkit's message boxes (installed by every skin window unless a shower
// is installed already).
void InstallSkinMessageBoxes();

}  // namespace Orvel::AppEngine
