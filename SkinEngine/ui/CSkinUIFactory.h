#pragma once
// What a skin window uses to read a skin: the UI elements handler with the root element "SKIN" and the two
// passes. The pre-pass only declares the ids the skin refers to; the parse pass builds. A successful pre-pass is
// remembered, so the parse that follows reads the file once more only for itself. GUI thread only.
#include "SkinEngine/ui/CSkinUIElementsHandler.h"

namespace Orvel::AppEngine {

class ISkinWindow;

class CSkinUIFactory {
 public:
  // Nothing given is owned; the window's skin UI data receives what the skin builds.
  CSkinUIFactory(Core::IMessageLog* log, CSkinParser* parser, ISkinWindow* window,
                 Graphics::CResourcesManager* resources);
  CSkinUIFactory(const CSkinUIFactory&) = delete;
  CSkinUIFactory& operator=(const CSkinUIFactory&) = delete;
  ~CSkinUIFactory();

  // "SKIN" first, then the handler's vocabulary.
  void RegisterSkinElements();
  // A default state (siblings and settings included) and an emptied handler.
  void ResetState();
  bool PreParse(const char* path);
  // Runs the pre-pass first unless one succeeded since the last parse; a failed pre-pass fails the parse without
  // reading the file again.
  bool Parse(const char* path);
  bool RegisterCustomWidget(const char* name, const ICustomWidgetFactory* factory, int ownership);

  bool StartSkin(const Containers::IConstNamedAttributes& attributes);
  bool EndSkin();

  CSkinUIElementsHandler& GetHandler() { return mHandler; }
  // The variables every pass starts with; they stay until replaced.
  Containers::CNamedAttributes& GetSkinDefines() { return mHandler.GetModelFactory().GetPredefinedVariables(); }
  bool IsPreParsed() const { return mPreParsed; }

 private:
  void Log(int type, const char* text) const;
  // The skin root's parts (CSkinUIFactoryRoot.cpp).
  struct CRootBackground;
  CRootBackground MakeRootBackground(const Containers::IConstNamedAttributes& attributes);
  void ApplyRightClickAction(const Containers::IConstNamedAttributes& attributes);
  int ReadRootSide(const Containers::IConstNamedAttributes& attributes, const char* name);
  bool PublishRootProperties(const Containers::IConstNamedAttributes& attributes);

  Core::IMessageLog* mLog;
  CSkinParser* mParser;
  bool mPreParsed = false;
  ISkinWindow* mWindow;
  bool mExtraRootLevel = false;
  CSkinUIElementsHandler mHandler;
};

}  // namespace Orvel::AppEngine
