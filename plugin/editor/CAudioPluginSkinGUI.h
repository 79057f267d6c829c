#pragma once
// The plug-in's editor: one skin window inside an isolating view made under the host's window. It opens the
// skin once; a later open re-parents the views into the new window. The views belong to the thread that first
// opened them (the host's), whose idle calls run the editor's run loop.
#include "SkinEngine/ui/CGUISkinWindow.h"
#include "core/commands/TCommand.h"
#include "core/events/CEventProvider.h"
#include "core/string/CCharString.h"
#include "core/threads/CCriticalSection.h"
#include "gui/native/CIsolationWidget.h"
#include "plugin/connections/CGUIConnections.h"
#include "plugin/gui/IPluginGUI.h"

namespace Orvel::Audio::Plugin {

class CAudioPluginSkinGUI : public virtual IPluginGUI {
 public:
  CAudioPluginSkinGUI();
  CAudioPluginSkinGUI(const CAudioPluginSkinGUI&) = delete;
  CAudioPluginSkinGUI& operator=(const CAudioPluginSkinGUI&) = delete;
  ~CAudioPluginSkinGUI() override;

  // The editor's own state comes with the preset; until it has any, it writes and reads nothing.
  bool Serialize(Serialization::IWriteDataStream& writer) const override { return true; }
  bool DeSerialize(const Serialization::IReadDataStream& reader) override { return true; }

  void SetConnections(const IPluginGUIConnections* connections) override;
  bool Open(void* parent) override;
  bool OpenHidden() override;
  void Close() override;
  void Show(bool show) override;
  void GetSize(int& width, int& height) const override;
  void* GetNativeView() const override;
  Core::IEventProvider& GetSizeChangedEvent() override { return mSizeChangedEvent; }
  void BeginStateLoad() override {}
  void EndStateLoad() override {}
  void Idle() override;

  // left, top, right, bottom: moves the isolating view to (left, top) and sizes it and the skin window.
  void SetRect(int left, int top, int right, int bottom);
  const char* GetText() const { return ""; }
  // The skin file the next open loads: the global skin when one is set, else the data folder's default skin.
  const char* GetSkinPath() const { return mSkinPath.GetText() != nullptr ? mSkinPath.GetText() : ""; }
  const IPluginGUIConnections& GetConnections() const { return mConnections; }
  AppEngine::CGUISkinWindow& GetSkinWindow() { return mSkinWindow; }
  GUI::CIsolationWidget& GetIsolationView() { return mIsolation; }

 private:
  bool OpenIn(void* parent);
  void LoadSkin();
  void DestroyViews();
  void OnSkinSizeChanged();
  void NotifySizeChanged() { mSizeChangedEvent.Notify(); }

  Core::CCharString mSkinPath;
  Core::TCommand<CAudioPluginSkinGUI> mSizeListener{this, &CAudioPluginSkinGUI::OnSkinSizeChanged};
  Core::TCommand<CAudioPluginSkinGUI> mSizeNotifier{this, &CAudioPluginSkinGUI::NotifySizeChanged};
  Core::CEventProvider mSizeChangedEvent;
  AppEngine::CGUISkinWindow mSkinWindow;
  // Declared after the commands it may still hold posted: its invoker cancels them first when it goes.
  GUI::CIsolationWidget mIsolation;
  CGUIConnections mConnections;
  mutable System::CCriticalSection mLock;
  bool mSizeListening = false;
  bool mUsesRunLoop = false;
};

}  // namespace Orvel::Audio::Plugin
