// The skin's root element: the window's texts, flags, background, size, right-click action and opacity, and the
// root cell and container every other element of the skin builds in.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "SkinEngine/model/ISkinModel.h"
#include "SkinEngine/model/TConnectCommand.h"
#include "SkinEngine/parser/CSkinParser.h"
#include "SkinEngine/properties/WindowWidgetProperties.h"
#include "SkinEngine/ui/CSkinAttributeBuilder.h"
#include "SkinEngine/ui/CSkinBuildContext.h"
#include "SkinEngine/ui/CSkinLayoutBuilder.h"
#include "SkinEngine/ui/CSkinUIFactory.h"
#include "SkinEngine/ui/ISkinUI.h"
#include "SkinEngine/ui/ISkinWindow.h"
#include "SkinEngine/ui/SkinWindowOwnerAdapter.h"
#include "core/attributes/CNamedAttributes.h"
#include "core/attributes/NamedAttributesUtils.h"
#include "core/commands/TCommand.h"
#include "core/ownership/TOwnership.h"
#include "datamodel/actions/IAction.h"
#include "graphics/drawers/CImageGraphics.h"
#include "graphics/drawers/SimpleDrawers.h"
#include "graphics/images/IImage.h"
#include "gui/layout/CWidgetLayoutCell.h"
#include "gui/light/CLightWidgets.h"
#include "gui/native/CLightWidgetAdapter.h"
#include "gui/native/CWidget.h"

namespace Orvel::AppEngine {

namespace SkinRoot {

using Containers::NamedAttributesUtils::IsEqual;

// The engine version every skin window reports.
constexpr const char* kEngineVersion = "1.9.2";
constexpr int kMaxSide = 32767;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#" and six hexadecimal digits, two per channel in RGB order; black for anything else.
Graphics::CRGBColor ReadRootColor(const char* text) {
  if (text == nullptr || text[0] != '#' || std::strlen(text) != 7) return Graphics::CRGBColor{0, 0, 0};
  int channels[3];
  for (int i = 0; i < 3; ++i) {
    const int high = HexDigit(text[1 + 2 * i]);
    const int low = HexDigit(text[2 + 2 * i]);
    if (high < 0 || low < 0) return Graphics::CRGBColor{0, 0, 0};
    channels[i] = high * 16 + low;
  }
  return Graphics::CRGBColor{static_cast<std::uint8_t>(channels[0]), static_cast<std::uint8_t>(channels[1]),
                             static_cast<std::uint8_t>(channels[2])};
}

class CClearRightClick final : public Core::ICommand {
 public:
  explicit CClearRightClick(ISkinWindow* window) : mWindow(window) {}
  void Execute() override { mWindow->SetRightClickAction(nullptr); }

 private:
  ISkinWindow* mWindow;
};

}  // namespace SkinRoot

struct CSkinUIFactory::CRootBackground {
  std::unique_ptr<Graphics::I2DGraphics> graphics;
  Core::C2DSize size{0, 0};
  // A plain colour or a tiled image fills any size.
  bool fillsAnySize = true;
};

// A decimal side; -1 when absent or not a number. Past the toolkit's limit it is brought back with a warning.
int CSkinUIFactory::ReadRootSide(const Containers::IConstNamedAttributes& attributes, const char* name) {
  const char* text = attributes.GetValue(name);
  if (text == nullptr || *text == '\0') return -1;
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  if (end == text || *end != '\0' || !std::isfinite(value) || value < 0) return -1;
  if (value > SkinRoot::kMaxSide) {
    const std::string warning = std::string("SKIN, '") + name + "' is larger than 32767: 32767 is used.";
    Log(Core::kMessageWarning, warning.c_str());
    return SkinRoot::kMaxSide;
  }
  return static_cast<int>(value);
}

CSkinUIFactory::CRootBackground CSkinUIFactory::MakeRootBackground(
    const Containers::IConstNamedAttributes& attributes) {
  CRootBackground background;
  if (attributes.GetValue("background_image") != nullptr) {
    std::unique_ptr<Graphics::ISharedImage> image;
    std::unique_ptr<Graphics::ISharedBitmap> mask;
    const bool alpha =
        mHandler.GetContext().Attributes().LoadImageAttribute(attributes, "background_image", image, mask);
    if (image != nullptr) {
      auto graphics = std::make_unique<Graphics::CImageGraphics>();
      if (alpha) {
        graphics->SetAlphaImage(image.get(), mask.get(), 255);
      } else {
        graphics->SetImage(image.get(), mask.get());
      }
      const bool repeat = SkinRoot::IsEqual(attributes, "repeat", "true");
      const bool stretch = SkinRoot::IsEqual(attributes, "stretch", "true");
      if (repeat) graphics->SetDrawMode(Graphics::CImageGraphics::kTiled);
      if (stretch) graphics->SetDrawMode(Graphics::CImageGraphics::kStretched);
      // Stretching wins over tiling; an image drawn once or stretched sizes the root as it is.
      background.fillsAnySize = repeat && !stretch;
      if (!background.fillsAnySize) background.size = graphics->GetImageSize();
      background.graphics = std::move(graphics);
      return background;
    }
  }
  background.graphics =
      std::make_unique<Graphics::CColorDrawer>(SkinRoot::ReadRootColor(attributes.GetValue("background_color")), true);
  return background;
}

void CSkinUIFactory::ApplyRightClickAction(const Containers::IConstNamedAttributes& attributes) {
  const char* id = attributes.GetValue("right_click_action");
  if (id == nullptr) {
    mWindow->SetRightClickAction(nullptr);
    return;
  }
  CSkinModelFactory& models = mHandler.GetContext().GetModelFactory();
  if (*id != '\0') {
    using Connect = TConnectCommand<ISkinWindow, DataModel::Objects::IConstAction,
                                    void (ISkinWindow::*)(const DataModel::Objects::IConstAction*)>;
    models.AddLinkCommand(new Connect(&models.GetLookupDictionary(), mWindow, &ISkinWindow::SetRightClickAction, id));
  } else {
    mWindow->SetRightClickAction(&models.GetModel().GetActionNotFound());
  }
  // The action belongs to the skin: the window lets go of it when the skin disconnects.
  mWindow->GetSkinUI().AddDisconnectCommand(new SkinRoot::CClearRightClick(mWindow));
}

bool CSkinUIFactory::PublishRootProperties(const Containers::IConstNamedAttributes& attributes) {
  ISkinModel& model = mHandler.GetContext().GetModelFactory().GetModel();
  ISkinModelExposure& exposure = model.GetExposure();
  if (exposure.GetParamRequestFlags("window.opacity") == 0 && exposure.GetParamRequestFlags("window.loaded") == 0)
    return true;
  auto* owner = new CSkinWindowOwnerAdapter(*mWindow);
  model.AddOwned(new CoreUtilities::TDestroyAdapter<CSkinWindowOwnerAdapter>(owner));
  Properties::CPropertyPublisher publisher(model, nullptr, &attributes);
  return Properties::PublishWindowProperties(publisher, *owner);
}

bool CSkinUIFactory::StartSkin(const Containers::IConstNamedAttributes& attributes) {
  using SkinRoot::IsEqual;
  bool result = mHandler.StartCollectionItem(attributes);
  // The root builds through the same context as every other element.
  CSkinBuildContext& context = mHandler.GetContext();
  context.TextStyle().PushTextStyle(attributes);
  mWindow->SetShowInfo(IsEqual(attributes, "show_info", "true"));
  mWindow->SetShowWarnings(!IsEqual(attributes, "show_warnings", "false"));
  mWindow->SetName(attributes.GetValue("name"));
  mWindow->SetAuthor(attributes.GetValue("author"));
  mWindow->SetComment(attributes.GetValue("comment"));
  mWindow->SetEngineVersion(SkinRoot::kEngineVersion);
  mWindow->SetLanguageVersion(attributes.GetValue("language_version"));
  if (const char* priority = attributes.GetValue("refresh_priority")) {
    mWindow->SetRefreshMode(std::strcmp(priority, "normal") == 0 ? 1 : (std::strcmp(priority, "high") == 0 ? 2 : 0));
  }
  ApplyRightClickAction(attributes);

  CRootBackground background = MakeRootBackground(attributes);
  Core::C2DSize size = background.size;
  const int width = ReadRootSide(attributes, "width");
  const int height = ReadRootSide(attributes, "height");
  if (width >= 0 || height >= 0) {
    const Core::C2DSize current = mWindow->GetSize();
    size = Core::C2DSize(width >= 0 ? width : current.width, height >= 0 ? height : current.height);
  }
  const bool flexibleWidth = width < 0 && background.fillsAnySize;
  const bool flexibleHeight = height < 0 && background.fillsAnySize;

  CSkinBuildContext::CState state = CSkinBuildContext::CState::MakeDefault();
  state.lightMode = !IsEqual(attributes, "light_mode", "false");
  // The root builds outside any earlier skin's context.
  context.RestoreState(state);
  ISkinUI& skinUI = mWindow->GetSkinUI();
  Layout::ILayoutCell* rootCell = nullptr;
  if (state.lightMode && !IsEqual(attributes, "system_widget", "true")) {
    mExtraRootLevel = true;
    const Containers::CNamedAttributes none;
    rootCell = context.Layout().CreateWidgetLayoutCell(mWindow, none, Core::C2DSize(0, 0), true, true, true);
    context.PushContainer(mWindow, nullptr);
    // The background as the light container of the whole skin, in a native view of its own in the window,
    // with the attributes and published properties of any widget.
    auto* light = new GUI::LightWidgets::CGraphicsLightWidget(background.graphics.release(), 1);
    // Clicks on the bare background belong to the window (its right-click action), unless the skin makes
    // it mouse sensitive.
    light->SetAcceptsMouse(IsEqual(attributes, "mouse_sensitive", "true"));
    auto* host = new GUI::CLightWidgetAdapter(light, 0);
    skinUI.AddLightWidget(light);
    skinUI.AddNativeWidget(host);
    context.TextStyle().PushTextStyle(attributes);
    const bool applied = context.Attributes().ApplyWidgetAttributes(*host, attributes);
    const bool attached =
        context.Layout().CreateWidgetLayoutCell(host, attributes, size, flexibleWidth, flexibleHeight, true) != nullptr;
    context.AddOpenWidgetCommand(host);
    context.PushContainer(nullptr, light);
    result = applied && attached && rootCell != nullptr && result;
  } else {
    mExtraRootLevel = false;
    mWindow->SetBackgroundGraphics(background.graphics.release());
    auto* window = dynamic_cast<GUI::CWidget*>(mWindow);
    const bool applied = window == nullptr || context.Attributes().ApplyWidgetAttributes(*window, attributes);
    rootCell = context.Layout().CreateWidgetLayoutCell(mWindow, attributes, size, flexibleWidth, flexibleHeight, true);
    context.PushContainer(mWindow, nullptr);
    result = applied && rootCell != nullptr && result;
  }
  // Placed in no group, the root cell was handed to the skin UI data already.
  if (rootCell != nullptr) rootCell->EnableLayout(false);
  state.layoutGroup = rootCell;
  state.nativeParent = mWindow;
  context.RestoreState(state);

  mWindow->SetOpacity(CSkinAttributeBuilder::ReadOpacity(attributes.GetValue("window.opacity")));
  return PublishRootProperties(attributes) && result;
}

}  // namespace Orvel::AppEngine
