#include "SkinEngine/ui/CSkinUIFactory.h"

#include "SkinEngine/parser/CSkinParser.h"
#include "SkinEngine/ui/ISkinUI.h"
#include "SkinEngine/ui/ISkinWindow.h"
#include "core/commands/TCommand.h"
#include "graphics/drawers/SimpleDrawers.h"

namespace Orvel::AppEngine {

namespace SkinUIFactoryDetail {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#" and six hexadecimal digits, two per channel in RGB order; false for anything else.
bool ParseRootColor(const char* text, Graphics::CRGBColor& color) {
  if (text == nullptr || text[0] != '#') return false;
  int channels[3];
  for (int i = 0; i < 3; ++i) {
    const int high = HexDigit(text[1 + 2 * i]);
    const int low = high < 0 ? -1 : HexDigit(text[2 + 2 * i]);
    if (high < 0 || low < 0) return false;
    channels[i] = high * 16 + low;
  }
  if (text[7] != '\0') return false;
  color = Graphics::CRGBColor{static_cast<std::uint8_t>(channels[0]), static_cast<std::uint8_t>(channels[1]),
                              static_cast<std::uint8_t>(channels[2])};
  return true;
}

// A decimal size of the root; -1 (absent) for anything else.
int ParseRootSide(const char* text) {
  if (text == nullptr || text[0] == '\0') return -1;
  long value = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return -1;
    value = value * 10 + (*p - '0');
    if (value > 32767) return -1;
  }
  return static_cast<int>(value);
}

}  // namespace SkinUIFactoryDetail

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
  mPreParsed = false;
  if (!result) Log(Core::kMessageError, "Fatal error: skin parsing failed");
  return result;
}

bool CSkinUIFactory::RegisterCustomWidget(const char* name, const ICustomWidgetFactory* factory, int ownership) {
  return mHandler.RegisterCustomWidget(name, factory, ownership);
}

// The root: the model's start, the inherited style, and the window as the container of the whole skin. The
// window's own settings, background and published properties are applied here once the root is built in full.
bool CSkinUIFactory::StartSkin(const Containers::IConstNamedAttributes& attributes) {
  bool result = mHandler.StartCollectionItem(attributes);
  mHandler.PushTextStyle(attributes);
  mExtraRootLevel = false;
  ApplyRootBackground(attributes);
  CSkinUIElementsHandler::CHandlerState state = CSkinUIElementsHandler::CHandlerState::MakeDefault();
  state.nativeParent = mWindow;
  mHandler.RestoreState(state);
  mHandler.PushContainer(mWindow, nullptr);
  return result;
}

// The root's plain colour and fixed size; until the root's full form is built, only when the skin gives them.
void CSkinUIFactory::ApplyRootBackground(const Containers::IConstNamedAttributes& attributes) {
  if (mWindow == nullptr) return;
  Graphics::CRGBColor color{};
  if (SkinUIFactoryDetail::ParseRootColor(attributes.GetValue("background_color"), color))
    mWindow->SetBackgroundGraphics(new Graphics::CColorDrawer(color, true));
  const int width = SkinUIFactoryDetail::ParseRootSide(attributes.GetValue("width"));
  const int height = SkinUIFactoryDetail::ParseRootSide(attributes.GetValue("height"));
  if (width < 0 && height < 0) return;
  const Core::C2DSize current = mWindow->GetSize();
  mWindow->SetSize(Core::C2DSize(width >= 0 ? width : current.width, height >= 0 ? height : current.height));
}

bool CSkinUIFactory::EndSkin() {
  mHandler.PopContainer();
  if (mExtraRootLevel) {
    mHandler.PopContainer();
    mHandler.PopElementStyle();
  }
  mHandler.PopElementStyle();
  mExtraRootLevel = false;
  return mHandler.BuildWidgets();
}

}  // namespace Orvel::AppEngine
