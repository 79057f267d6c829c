/*
 * Keeps one editor window in step with the skin's show and position parameters, with changes
 * travelling both ways. A show request goes through ShowEditor to OpenEditorWindow, which makes
 * the window on first use, gives it the plug-in's editor and places it through
 * ApplyEditorPosition. Closing or moving the window comes back as an event and is written to the
 * parameters. Echoes of the code's own changes are held off by mShowEditorSync for the show
 * parameter, and by detached listeners or nulled pointers for the position.
 */
#include "pluginhost/ui/CHostedEditorWindow.h"

#include <cmath>

#include "SkinEngine/ui/CGUISkinWindow.h"
#include "gui/dialogs/CMessageBox.h"
#include "pluginhost/CVSTAudioPluginPropertyValue.h"
#include "pluginhost/ui/CLoadAudioPluginAction.h"
#include "pluginhost/ui/CPluginEditorWindow.h"

namespace Orvel::Audio::PluginHost {

using LoadAudioPluginActionDetail::WriteCaptured;

CHostedEditorWindow::CHostedEditorWindow(CLoadAudioPluginAction& action, LoadPluginSkinObjects& skin,
                                         AppEngine::CGUISkinWindow& skinWindow, AppEngine::ISkinUI& skinData,
                                         const Core::CCharString& displayPrefix)
    : mAction(action), mSkin(skin), mSkinWindow(skinWindow), mSkinData(skinData), mDisplayPrefix(displayPrefix) {}

// Defined here because CPluginEditorWindow is only declared in the header, and unique_ptr needs
// the complete type to delete it.
CHostedEditorWindow::~CHostedEditorWindow() = default;

bool CHostedEditorWindow::IsAlive() const {
  // A skin without "alive" is taken as running.
  return mSkin.alive == nullptr || mSkin.alive->GetValue() != 0;
}

bool CHostedEditorWindow::IsEditorOpen() const {
  // ShowEditor(false) closes the window but keeps the object, so a non-null pointer alone does not
  // mean an open window.
  return mEditorWindow != nullptr && mEditorWindow->IsCreated();
}

bool CHostedEditorWindow::IsEditorShown() const {
  // With a show parameter its value decides, even when no window exists; the window itself is
  // asked only in a skin without one.
  return mSkin.showEditorParam != nullptr ? mSkin.showEditorParam->GetValue() != 0 : IsEditorOpen();
}

// Records the state without acting on it: the cleared flag makes OnShowEditorParamChanged ignore
// this write. With bracket the write sits inside a capture of the skin data.
void CHostedEditorWindow::WriteShowEditor(double value, bool bracket) {
  if (mSkin.showEditorParam == nullptr) return;
  mShowEditorSync = false;
  if (bracket) mSkinData.BeginCapture();
  WriteCaptured(mSkin.showEditorParam, value);
  if (bracket) mSkinData.EndCapture();
  mShowEditorSync = true;
}

void CHostedEditorWindow::DeleteEditorWindow() {
  if (mEditorWindow == nullptr) return;
  // Both listeners go before Close, so taking the window down cannot write to the show or position
  // parameters.
  if (Core::IEventProvider* closed = mEditorWindow->GetUserCloseEvent())
    closed->RemoveAllListener(&mEditorClosedListener);
  if (Core::IEventProvider* moved = mEditorWindow->GetFrameChangedEvent())
    moved->RemoveAllListener(&mEditorMovedListener);
  mEditorWindow->Close();
  mEditorWindow.reset();
}

void CHostedEditorWindow::ShowEditor(bool show, bool writeParam) {
  Plugin::IAudioPlugin* plugin = mAction.GetLoadedPlugin();
  if (plugin != nullptr) {
    if (show) {
      OpenEditorWindow(mSkinWindow.GetOwnerWindow());
    } else if (mEditorWindow != nullptr) {
      mEditorWindow->Close();
    }
  }
  // Asking to show with no plug-in loaded writes 0, so the parameter does not claim an editor that
  // cannot exist.
  if (writeParam && mSkin.showEditorParam != nullptr) {
    mShowEditorSync = false;
    WriteCaptured(mSkin.showEditorParam, show && plugin != nullptr ? 1.0 : 0.0);
    mShowEditorSync = true;
  }
}

void CHostedEditorWindow::OpenEditorWindow(GUI::WindowSystem::WindowHandle parent) {
  Plugin::IAudioPlugin* plugin = mAction.GetLoadedPlugin();
  if (plugin == nullptr) return;
  if (mEditorWindow == nullptr) {
    mEditorWindow = std::make_unique<CPluginEditorWindow>();
    if (Core::IEventProvider* closed = mEditorWindow->GetUserCloseEvent()) closed->AddListener(&mEditorClosedListener);
    if (Core::IEventProvider* moved = mEditorWindow->GetFrameChangedEvent()) moved->AddListener(&mEditorMovedListener);
    mEditorWindow->SetTitlePrefix(mDisplayPrefix.GetText());
  }
  mEditorWindow->Show(false);
  Core::IEventProvider* moved = mEditorWindow->GetFrameChangedEvent();
  // Frame changes caused by fitting the new editor are not the user's moves; with the listener
  // attached they could overwrite the stored position before ApplyEditorPosition reads it.
  if (moved != nullptr) moved->RemoveAllListener(&mEditorMovedListener);
  mEditorWindow->SetEditor(plugin->GetEditor(), &plugin->GetInfo(), parent);
  if (moved != nullptr) moved->AddListener(&mEditorMovedListener);
  ApplyEditorPosition();
  if (mEditorWindow->IsCreated()) mEditorWindow->Show(IsAlive());
}

void CHostedEditorWindow::ApplyEditorPosition() {
  using LoadAudioPluginActionDetail::Truncate;
  if (mEditorWindow == nullptr || !mEditorWindow->IsCreated() || !IsAlive()) return;
  const Core::C2DPoint current = mEditorWindow->GetPosition();
  const int none = static_cast<int>(kNoPosition);
  // An axis without a parameter keeps the window's current coordinate. With the window at (100,
  // 50), a horizontal parameter of 300 and no vertical one, the target is (300, 50).
  int x = static_cast<int>(current.x);
  int y = static_cast<int>(current.y);
  if (mSkin.hPositionParam != nullptr) x = Truncate(mSkin.hPositionParam->GetValue(), none);
  if (mSkin.vPositionParam != nullptr) y = Truncate(mSkin.vPositionParam->GetValue(), none);
  if (x == static_cast<int>(current.x) && y == static_cast<int>(current.y)) return;
  Core::IEventProvider* moved = mEditorWindow->GetFrameChangedEvent();
  if (moved != nullptr) moved->RemoveAllListener(&mEditorMovedListener);
  // One missing coordinate is enough to centre on both axes. The listener is detached, so the
  // parameters keep kNoPosition and a later call centres again.
  if (x == none || y == none) {
    GUI::CenterWindow(*mEditorWindow);
  } else {
    mEditorWindow->SetPosition(Core::C2DPoint(static_cast<float>(x), static_cast<float>(y)));
  }
  if (moved != nullptr) moved->AddListener(&mEditorMovedListener);
}

void CHostedEditorWindow::OnEditorWindowMoved() {
  if (mEditorWindow == nullptr || !mEditorWindow->IsCreated()) return;
  const Core::C2DPoint position = mEditorWindow->GetPosition();
  LoadPluginSkinObjects::Param* h = mSkin.hPositionParam;
  LoadPluginSkinObjects::Param* v = mSkin.vPositionParam;
  // Our own writes must not move the window again.
  mSkin.hPositionParam = nullptr;
  // With both pointers null ApplyEditorPosition finds the target equal to the current position and
  // returns. Otherwise, after a move from (10, 20) to (30, 40), writing x alone would send the
  // window to (30, 20).
  mSkin.vPositionParam = nullptr;
  const double x = std::trunc(position.x);
  const double y = std::trunc(position.y);
  if (h != nullptr && h->GetValue() != x) WriteCaptured(h, x);
  if (v != nullptr && v->GetValue() != y) WriteCaptured(v, y);
  mSkin.hPositionParam = h;
  mSkin.vPositionParam = v;
}

void CHostedEditorWindow::OnEditorWindowClosed() {
  WriteShowEditor(0.0, true);
}

void CHostedEditorWindow::OnShowEditorParamChanged() {
  if (mShowEditorSync && mSkin.showEditorParam != nullptr) ShowEditor(mSkin.showEditorParam->GetValue() != 0, false);
}

void CHostedEditorWindow::OnAliveChanged() {
  if (mEditorWindow == nullptr || mSkin.alive == nullptr || mSkin.alive->GetValue() == 0) return;
  // ApplyEditorPosition does nothing while the skin is not alive, so positions written in that
  // time take effect here.
  ApplyEditorPosition();
  if (mEditorWindow->IsCreated()) mEditorWindow->Show(true);
}

void CHostedEditorWindow::OnSkinViewMovedToWindow() {
  if (!IsEditorOpen()) return;
  GUI::WindowSystem::WindowHandle owner = mSkinWindow.GetOwnerWindow();
  if (owner == nullptr) return;
  mEditorWindow->SetOwnerWindow(owner);
  mEditorWindow->ShowOnTop();
}

void CHostedEditorWindow::ToggleEditor() {
  ShowEditorOrReportError(!IsEditorShown(), true);
}

void CHostedEditorWindow::ShowEditorOrReportError(bool show, bool writeParam) {
  ShowEditor(show, writeParam);
  // ShowEditor returns nothing, so a missing plug-in is the sign of failure. Only a value with the
  // VST interface is reported, and the loader's own refusal, if any, replaces the general advice.
  if (mAction.GetLoadedPlugin() != nullptr) return;
  IAudioPluginPropertyValue* value = mAction.GetPropertyValue();
  if (value == nullptr || value->GetInterface(CVSTAudioPluginPropertyValue::ClassId) == nullptr) return;
  const auto* vst =
      static_cast<const CVSTAudioPluginPropertyValue*>(value->GetInterface(CVSTAudioPluginPropertyValue::ClassId));
  Core::CCharString heading("Error Loading ");
  heading.Append(value->GetName());
  Core::CCharString text("Could not load the following plug-in:\n");
  text.Append(vst->GetPath());
  if (const char* refusal = mAction.mLoader.GetRefusal()) {
    text.Append("\n\n");
    text.Append(refusal);
  } else {
    text.Append("\n\nPlease check that your VST plug-in is properly installed and ");
    text.Append(LoadAudioPluginActionDetail::BitsText());
    text.Append("compatible.\n\nYou may also want to verify your vst plug-ins directory in the preferences.");
  }
  GUI::GUIUtils::ShowAlert(mSkinWindow.GetOwnerWindow(), text.GetText(), heading.GetText(),
                           GUI::EMessageKind::kInformation);
}

void CHostedEditorWindow::CenterEditor() {
  if (!IsEditorOpen()) ShowEditor(true, true);
  if (!IsEditorOpen()) return;
  // The move listener stays attached here, unlike in ApplyEditorPosition, so the centred position
  // can reach the position parameters.
  GUI::CenterWindow(*mEditorWindow);
  mEditorWindow->ShowOnTop();
}

}  // namespace Orvel::Audio::PluginHost
