#include "SkinEngine/ui/CGUISkinWindow.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "SkinEngine/model/CDynamicObject.h"
#include "SkinEngine/model/InterfaceIds.h"
#include "SkinEngine/parser/SkinParsingReport.h"
#include "core/undo/IHistoryManager.h"
#include "datamodel/actions/IAction.h"
#include "datamodel/drawers/I2DGraphics.h"
#include "graphics/resources/CResourcesManager.h"
#include "gui/dialogs/CMessageBox.h"
#include "gui/native/CWidgetBase.h"
#include "gui/views/CViewNode.h"
#include "platform/windowing/WindowSystem.h"
#include "platform/windowing/events/KeyCodes.h"

namespace Orvel::AppEngine {

namespace GUISkinWindowDetail {

// Fires the window's user-edit event once; posted owned, so a post the invoker drops is deleted unrun.
class CUserEditPost final : public Core::ICommand {
 public:
  explicit CUserEditPost(Core::CEventProvider& event) : mEvent(event) {}
  void Execute() override { mEvent.Notify(); }

 private:
  Core::CEventProvider& mEvent;
};

// The window's alpha for a skin opacity: the opacity maps onto [35.5/255, 255.5/255]; what lies above 1 (an
// opacity of 1 gives 1.002) would overflow the window property, so it is clamped.
float WindowAlphaFor(double opacity) {
  const float scaled = static_cast<float>(220.0 * opacity + 35.5);
  const float alpha = scaled * (1.0f / 255.0f);
  return alpha > 1.0f ? 1.0f : alpha;
}

// The window of ours that holds the view and whose opacity is ours to set, or null (no view, or inside
// someone else's window).
GUI::WindowSystem::WindowHandle OwnTopLevelWindow(const GUI::CWidget& widget) {
  const GUI::WindowSystem::WindowHandle window = widget.GetOwnerWindow();
  return GUI::WindowSystem::IsOwnTopLevel(window) ? window : nullptr;
}

GUI::EMessageKind MessageKindOf(ESkinReportKind kind) {
  switch (kind) {
    case ESkinReportKind::kError:
      return GUI::EMessageKind::kError;
    case ESkinReportKind::kWarning:
      return GUI::EMessageKind::kWarning;
    default:
      return GUI::EMessageKind::kInformation;
  }
}

void ShowSkinReportBox(ESkinReportKind kind, GUI::IWidget* parent, const char* text, const char* title) {
  GUI::GUIUtils::ShowAlert(parent != nullptr ? parent->GetOwnerWindow() : nullptr, text, title, MessageKindOf(kind));
}

}  // namespace GUISkinWindowDetail

void InstallSkinMessageBoxes() {
  InstallDefaultSkinMessageBoxShower(&GUISkinWindowDetail::ShowSkinReportBox);
}

CGUISkinWindow::CGUISkinWindow()
    : GUI::CWidgetEventsTarget(CWidget::GetWidgetEventsTarget()),
      GUI::CMouseTarget(CWidget::GetMouseTarget()),
      mRefreshTimer(CWidget::GetThreadInvoker(), false),
      mTimerSerializer(CWidget::GetTimerProvider()),
      mCallSerializer(CWidget::GetThreadInvoker(), &mTimerSerializer, kCallPeriodMilliseconds),
      mSkinData(&mTimerSerializer, &mCallSerializer, &mLog),
      mParser(&mLog),
      mUIHandler(&mLog, &mParser, this, nullptr) {
  InstallSkinMessageBoxes();
  mSkinData.GetCaptureBegunEvent().AddListener(&mEditBegunListener);
  mSkinData.GetCaptureEndedEvent().AddListener(&mEditEndedListener);
}

CGUISkinWindow::~CGUISkinWindow() {
  mSkinData.GetCaptureBegunEvent().RemoveAllListener(&mEditBegunListener);
  mSkinData.GetCaptureEndedEvent().RemoveAllListener(&mEditEndedListener);
  StopAndClear();
  // Its base timer lives in the widget's run loop, which outlives this object.
  mTimerSerializer.SetEnabled(false);
  mBackground.reset();
  GUI::CResourcesManager::GetInstance().Release(false);
}

ISkinModelExposure* CGUISkinWindow::PreParseSkin(const char* path) {
  const bool parsed = mUIHandler.PreParse(path);
  const int errors = mLog.GetMessageCount(Core::kMessageError);
  ShowMessages();
  mLog.Clear();
  return parsed && errors == 0 ? &mSkinData.GetModel().GetExposure() : nullptr;
}

bool CGUISkinWindow::OpenSkin(GUI::IWidget* parent, const char* path, bool visible) {
  mSkinFilePath = Text(path);
  Show(visible);
  if (parent == nullptr) return false;
  Create(*parent);
  return IsCreated();
}

void CGUISkinWindow::ShowMessages() {
  if (mReportMessages) ReportSkinParsingMessages(mLog, this, mShowWarnings, mShowInfo);
}

bool CGUISkinWindow::OnOpen(const GUI::IWindowCreateEvent& event) {
  mOpacity = 1.0;
  bool result = false;
  if (CWidgetEventsTarget::OnOpen(event)) {
    SetFocusOnMouseOver(false);
    auto* modelThread = new Runtime::CDynamicObject(1);
    modelThread->AddInterface<Core::IRefreshTime>(&mCallSerializer, InterfaceId::kRefreshTime, 0);
    mSkinData.GetModel().GetObjects().Add(kModelThreadId, modelThread, 1);

    const bool parsed = mUIHandler.Parse(TextOf(mSkinFilePath));
    const int errors = mLog.GetMessageCount(Core::kMessageError);
    ShowMessages();
    const Core::C2DSize size = GetSize();
    if (size.width == 0 || size.height == 0) SetSize(Core::C2DSize(kEmptySkinSide, kEmptySkinSide));
    if (parsed && errors == 0) {
      GUI::CResourcesManager::GetInstance().Release(false);
      CSkinModel& model = mSkinData.GetModel();
      model.SetState(mSavedState, false);
      model.SetEnabled(true);
      AttachChangeCommands();
      mLog.Clear();
      mCallSerializer.Register();
      if (mSkinData.GetRefreshMode() != 0) mRefreshTimer.SetEnabled(true);
      mOpen = true;
      mOpenedEvent.Notify();
      result = true;
    } else {
      mLog.Clear();
    }
  }
  mParser.ResetElementHandlers();
  mParser.ClearFileExistenceCache();
  mUIHandler.ResetState();
  return result;
}

void CGUISkinWindow::OnClose(const GUI::IEvent& event) {
  // A field still being edited ends its edit now, while the model and the engine still take what was typed.
  if (GUI::CViewNode* node = GetNode()) {
    GUI::CViewNode* focused = node->GetFirstResponder();
    GUI::CViewNode* inside = focused;
    while (inside != nullptr && inside != node) inside = inside->GetSuperview();
    if (inside != nullptr && focused != node)
      if (auto* widget = dynamic_cast<GUI::CWidgetBase*>(focused->GetWidget())) widget->SetFocus(false);
  }
  if (mOpen) CaptureState();
  CWidgetEventsTarget::OnClose(event);
  StopAndClear();
  // The pictures only this window's widgets held go with them, not when the window object goes.
  GUI::CResourcesManager::GetInstance().Release(false);
}

void CGUISkinWindow::StopAndClear() {
  mRefreshTimer.SetEnabled(false);
  mCallSerializer.Unregister();
  mCallSerializer.Clear();
  DetachChangeCommands();
  mSkinData.Clear();
  mCallSerializer.Clear();
  if (mOpen) {
    mOpen = false;
    mOpenedEvent.Notify();
  }
}

void CGUISkinWindow::CaptureState() const {
  // A value stored for an object this skin lacks (a hosted plug-in, a param or text of another skin) is saved
  // again until a skin with that object opens.
  const CSkinModel& model = mSkinData.GetModel();
  CSkinModel::CState unclaimed;
  model.MoveUnclaimedEntries(mSavedState, unclaimed);
  mSavedState.Clear();
  model.GetState(mSavedState);
  mSavedState.MergeFrom(unclaimed, true);
}

void CGUISkinWindow::KeepValues(const CSkinModel::CState& state, bool partial) {
  mSavedState.MergeFrom(state, partial);
}

void CGUISkinWindow::StoreState(const CSkinModel::CState& state, bool partial) {
  if (mOpen) CaptureState();
  KeepValues(state, partial);
}

void CGUISkinWindow::CopyStateTo(CSkinModel::CState& state) {
  if (mOpen) CaptureState();
  state.MergeFrom(mSavedState, false);
}

void CGUISkinWindow::AttachChangeCommands() {
  if (mChangeCommandsAttached) return;
  mChangeCommandsAttached = true;
  mSkinData.GetModel().GetPersistentChangedEvent().AddListener(&mUserEditPostCommand);
  mSkinData.GetModel().GetReportedChangedEvent().AddListener(&mChangeRecordCommand);
}

void CGUISkinWindow::DetachChangeCommands() {
  mChangeCommandsAttached = false;
  mSkinData.GetModel().GetPersistentChangedEvent().RemoveAllListener(&mUserEditPostCommand);
  mSkinData.GetModel().GetReportedChangedEvent().RemoveAllListener(&mChangeRecordCommand);
}

void CGUISkinWindow::ApplyState(const CSkinModel::CState& state, bool partial) {
  CSkinModel& model = mSkinData.GetModel();
  const bool attached = mChangeCommandsAttached;
  model.GetReportedChangedEvent().RemoveAllListener(&mChangeRecordCommand);
  model.SetState(state, partial);
  if (attached) model.GetReportedChangedEvent().AddListener(&mChangeRecordCommand);
  if (&state != &mSavedState) KeepValues(state, partial);
}

bool CGUISkinWindow::ReadStateFrom(const Serialization::IReadDataStream& reader, CSkinModel::CState& state) {
  const bool partial = reader.IsPartial();
  if (partial && mOpen) {
    if (&state == &mSavedState) {
      CaptureState();
    } else {
      state.Clear();
      mSkinData.GetModel().GetState(state);
    }
  }
  if (!reader.ReadObject("state", state) && !partial) state.Clear();
  return true;
}

bool CGUISkinWindow::SerializeTo(Serialization::IWriteDataStream& writer) {
  if (mOpen) CaptureState();
  writer.WriteInt("version", kStateVersion);
  writer.WriteObject("state", mSavedState);
  return true;
}

bool CGUISkinWindow::Serialize(Serialization::IWriteDataStream& writer) const {
  return const_cast<CGUISkinWindow*>(this)->SerializeTo(writer);
}

bool CGUISkinWindow::DeSerializeFrom(const Serialization::IReadDataStream& reader) {
  const bool result = ReadStateFrom(reader, mSavedState);
  ApplyState(mSavedState, reader.IsPartial());
  return result;
}

void CGUISkinWindow::SetRefreshMode(int mode) {
  if (mode == mSkinData.GetRefreshMode()) return;
  mSkinData.SetRefreshMode(mode);
  const bool threaded = mode == 1 || mode == 2;
  mTimerSerializer.SetTimerProvider(threaded ? static_cast<System::ITimerProvider*>(&mRefreshTimer)
                                             : CWidget::GetTimerProvider());
  // The refresh timer runs only while a skin is open with a mode other than 0.
  if (mOpen) mRefreshTimer.SetEnabled(mode != 0);
}

void CGUISkinWindow::SetBackgroundGraphics(Graphics::I2DGraphics* graphics) {
  mBackground.reset(graphics);
  if (mBackground) mBackground->SetSize(GetSize());
  Invalidate();
}

void CGUISkinWindow::SetSize(const Core::C2DSize& size) {
  CCustomWidget::SetSize(size);
  if (mBackground) mBackground->SetSize(GetSize());
}

void CGUISkinWindow::SetRightClickAction(const DataModel::Objects::IConstAction* action) {
  // An action is a command; running it is what a right click asks of it.
  mRightClickAction = const_cast<DataModel::Objects::IConstAction*>(action);
}

void CGUISkinWindow::SetOpacity(float opacity) {
  double value = std::isnan(opacity) ? 1.0 : static_cast<double>(opacity);
  value = value < 0.0 ? 0.0 : (value > 1.0 ? 1.0 : value);
  const double previous = mOpacity;
  mOpacity = value;
  const GUI::WindowSystem::WindowHandle window = GUISkinWindowDetail::OwnTopLevelWindow(*this);
  if (window == nullptr) return;
  GUI::WindowSystem::SetOwnWindowAlpha(window, GUISkinWindowDetail::WindowAlphaFor(value));
  if (value != previous) mOpacityChangedEvent.Notify();
}

float CGUISkinWindow::GetOpacity() const {
  const GUI::WindowSystem::WindowHandle window = GUISkinWindowDetail::OwnTopLevelWindow(*this);
  if (window == nullptr && GetOwnerWindow() != nullptr) return 1.0f;
  if (window != nullptr && GUI::WindowSystem::GetOwnWindowAlpha(window) == 1.0f) return 1.0f;
  return static_cast<float>(mOpacity);
}

void CGUISkinWindow::OnMovedToWindow(const GUI::IEvent& event) {
  CWidgetEventsTarget::OnMovedToWindow(event);
  ReapplyOpacity();
}

void CGUISkinWindow::PostUserEdit() {
  if (!IsCreated()) return;
  CWidget::GetThreadInvoker()->InvokeAsync(new GUISkinWindowDetail::CUserEditPost(mUserEditEvent), true);
}

void CGUISkinWindow::OnEditBegun() {
  mEdited = false;
  // What the host or MIDI moved since the last step belongs to no gesture: the step this gesture makes takes
  // back only the gesture.
  if (mEditHistory != nullptr) mEditHistory->UpdateCurrent();
}

void CGUISkinWindow::OnEditEnded() {
  if (!mEdited) return;
  mEdited = false;
  mEditCompletedEvent.Notify();
  if (mEditHistory != nullptr) mEditHistory->Store();
}

void CGUISkinWindow::OnRightClick(const GUI::IMouseEvent& /*event*/) {
  // A skin's action that names nothing (an empty or unknown id) does nothing: the default then, so that a skin
  // which draws nothing still leaves the main menu, and another skin, a right click away.
  const DataModel::Objects::IConstAction* nothing = &mSkinData.GetModel().GetActionNotFound();
  if (mRightClickAction != nullptr && mRightClickAction != nothing)
    mRightClickAction->Execute();
  else if (mDefaultRightClick != nullptr)
    mDefaultRightClick->Execute();
}

void CGUISkinWindow::OnLeftClick(const GUI::IMouseEvent& event) {
  if (event.IsModifierDown(GUI::ModifierIndex::kControl)) {
    OnRightClick(event);
    return;
  }
  CMouseTarget::OnLeftClick(event);
}

void CGUISkinWindow::CBackgroundAdapter::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion& clip) {
  if (mOwner.mBackground) mOwner.mBackground->Draw(surface, &clip);
}

bool CGUISkinWindow::CBackgroundAdapter::HitTest(const Core::C2DPoint& point) {
  return mOwner.mBackground && mOwner.mBackground->HitTest(point);
}

bool CGUISkinWindow::CBackgroundAdapter::IsTransparent() const {
  return !mOwner.mBackground || mOwner.mBackground->IsTransparent();
}

void CGUISkinWindow::CBackgroundAdapter::SetSize(const Core::C2DSize& size) {
  if (mOwner.mBackground) mOwner.mBackground->SetSize(size);
}

}  // namespace Orvel::AppEngine
