/*
 * Gives a text widget's drawer its transparency and two system colours, and keeps its graphics
 * connected from constructor to destructor.
 */
#include "gui/light/CTextLightWidget.h"

#include <cstdint>

#include "platform/windowing/GUIUtils.h"

namespace Orvel::GUI::LightWidgets {

namespace {

constexpr int kSystemTextColor = 0;
constexpr int kSystemTextBackgroundColor = 2;

Graphics::CRGBColor SystemColor(int index) {
  const std::uint32_t packed = GUIUtils::GetSystemColor(index);
  // The lowest byte comes first: 0x00332211 gives {0x11, 0x22, 0x33}, and the top byte is dropped.
  return {static_cast<std::uint8_t>(packed), static_cast<std::uint8_t>(packed >> 8),
          static_cast<std::uint8_t>(packed >> 16)};
}

}  // namespace

CTextLightWidget::CTextLightWidget(bool transparent) {
  mDrawer.SetTransparent(transparent);
  mDrawer.SetBackgroundColor(SystemColor(kSystemTextBackgroundColor));
  mDrawer.SetTextColor(SystemColor(kSystemTextColor));
  ConnectGraphics();
}

CTextLightWidget::~CTextLightWidget() {
  // Done here because mDrawer is destroyed right after this body, before the base destructor runs.
  DisconnectGraphics();
}

}  // namespace Orvel::GUI::LightWidgets
