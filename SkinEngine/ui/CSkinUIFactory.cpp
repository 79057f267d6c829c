/*
 * Reads a skin file in two passes over one parser, swapping the set of element handlers between
 * them. PreParse installs the pre-parse elements and Parse then installs SKIN with the full
 * vocabulary, each after clearing the handlers left by the other. The outcome of the first pass is
 * kept in mPreParsed, which Parse consumes. Between the SKIN start and end, containers and text
 * styles are stacked on the shared handler, and EndSkin must unwind them before the widgets are
 * built.
 */
#include "SkinEngine/ui/CSkinUIFactory.h"

#include "SkinEngine/parser/CSkinParser.h"
#include "SkinEngine/ui/ISkinUI.h"
#include "SkinEngine/ui/ISkinWindow.h"
#include "core/commands/TCommand.h"

namespace Orvel::AppEngine {

CSkinUIFactory::CSkinUIFactory(Core::IMessageLog* log, CSkinParser* parser, ISkinWindow* window,
                               Graphics::CResourcesManager* resources)
    : mLog(log), mParser(parser), mWindow(window), mHandler(log, parser, &window->GetSkinUI(), resources, nullptr) {
  ResetState();
  RegisterSkinElements();
}

CSkinUIFactory::~CSkinUIFactory() {
  ResetState();
}

void CSkinUIFactory::Log(int type, const char* text) const {
  if (mLog != nullptr) mLog->AddMessage(type, text);
}

void CSkinUIFactory::RegisterSkinElements() {
  if (mParser == nullptr) return;
  using Start = Core::TArgReturnCommand<CSkinUIFactory, bool, const Containers::IConstNamedAttributes&>;
  mParser->AddStartElementHandler("SKIN", new Start(this, &CSkinUIFactory::StartSkin));
  mParser->AddEndElementHandler("SKIN", new Core::TReturnCommand<CSkinUIFactory, bool>(this, &CSkinUIFactory::EndSkin));
  mHandler.RegisterElements();
}

void CSkinUIFactory::ResetState() {
  mHandler.RestoreState(CSkinUIElementsHandler::CHandlerState::MakeDefault());
  mHandler.Clear();
  mExtraRootLevel = false;
}

bool CSkinUIFactory::PreParse(const char* path) {
  mPreParsed = true;
  mParser->ResetElementHandlers();
  mParser->SetRootElementName("SKIN");
  Log(Core::kMessageInfo, "Pre-Parsing the model...");
  mHandler.RegisterPreParseElements();
  mHandler.GetModelFactory().DefinePredefinedVariables();
  mPreParsed = mParser->ParseFile(path);
  return mPreParsed;
}

bool CSkinUIFactory::Parse(const char* path) {
  bool result = mPreParsed || PreParse(path);
  if (result) {
    Log(Core::kMessageInfo, "Parsing the skin...");
    mParser->ResetElementHandlers();
    mParser->SetRootElementName("SKIN");
    RegisterSkinElements();
    mHandler.GetModelFactory().DefinePredefinedVariables();
    result = mParser->ParseFile(path);
  }
  // Cleared on success and failure alike, so the next Parse runs a new pre-pass unless PreParse is
  // called before it.
  mPreParsed = false;
  if (!result) Log(Core::kMessageError, "Fatal error: skin parsing failed");
  return result;
}

bool CSkinUIFactory::RegisterCustomWidget(const char* name, const ICustomWidgetFactory* factory, int ownership) {
  return mHandler.RegisterCustomWidget(name, factory, ownership);
}

bool CSkinUIFactory::EndSkin() {
  mHandler.PopContainer();
  // StartSkin pushes two containers and two text styles when it builds the extra light level,
  // otherwise one of each; the pops here must match those pushes.
  if (mExtraRootLevel) {
    mHandler.PopContainer();
    mHandler.PopElementStyle();
  }
  mHandler.PopElementStyle();
  mExtraRootLevel = false;
  return mHandler.BuildWidgets();
}

}  // namespace Orvel::AppEngine
