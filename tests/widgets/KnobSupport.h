#pragma once
// The knob and action button tests' fixtures: a parameter, strips whose every frame and state has a
// colour of its own, and input sent through the native dispatcher into a light widget hosted without
// a server.
#include <cstdint>
#include <memory>

#include "datamodel/actions/CAction.h"
#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/bitmaps/IRGBPixelAccess.h"
#include "graphics/images/IImage.h"
#include "gui/events/InputDispatch.h"
#include "tests/lightwidgets/LightFixtures.h"
#include "tests/widgets/ParamWidgetsSupport.h"
#include "widgets/CGUIImageActionButton.h"
#include "widgets/CGUIImageParamKnob.h"

namespace OrvelTest::KnobSupport {

// The colour of one frame of one state's strip: every pair differs in red and blue.
inline Orvel::Graphics::CRGBColor FrameColor(int state, int frame) {
  return {static_cast<std::uint8_t>(40 + 40 * state), static_cast<std::uint8_t>(90),
          static_cast<std::uint8_t>(frame % 256)};
}

// A vertical strip of frames × (size × size) pixels, each frame filled with its colour.
inline std::unique_ptr<Orvel::Graphics::ISharedImage> MakeStrip(int state, int frames, int size) {
  Orvel::Graphics::CDIBBitmap bitmap({size, size * frames}, 32);
  std::unique_ptr<Orvel::Graphics::IRGBPixelAccess> pixels(bitmap.CreatePixelAccess());
  if (pixels == nullptr) return nullptr;
  for (int y = 0; y < size * frames; ++y) {
    for (int x = 0; x < size; ++x) pixels->SetPixel({x, y}, FrameColor(state, y / size));
  }
  return std::unique_ptr<Orvel::Graphics::ISharedImage>(
      dynamic_cast<Orvel::Graphics::ISharedImage*>(bitmap.CreateImage()));
}

// Five strips, one per state, put into a knob sized to one frame.
struct CKnobStrips {
  CKnobStrips(Orvel::DataModel::GUIWidgets::CParamKnobGraphics& graphics, int frames, int size) {
    graphics.SetImagesCount(frames);
    for (int state = 0; state < 5; ++state) {
      strips[state] = MakeStrip(state, frames, size);
      graphics.SetImage(state, strips[state].get(), nullptr);
    }
    graphics.UpdateSize();
  }
  std::unique_ptr<Orvel::Graphics::ISharedImage> strips[5];
};

// Sends messages to one light widget of a hosted tree as the native widget's dispatcher does.
class CLightDriver {
 public:
  explicit CLightDriver(Orvel::GUI::ILightWidget& widget) : mWidget(widget) {}
  // guard: tells the dispatch when a handler destroyed the widget.
  void Send(const Orvel::GUI::CInputMessage& message, const Orvel::GUI::IDispatchGuard* guard = nullptr) {
    Orvel::GUI::CInputMessage sent = message;
    sent.native = &mNative;
    Orvel::GUI::DispatchInput(sent, mState, *mWidget.GetLightMouseTarget(), *mWidget.GetLightKeyboardTarget(), guard);
  }
  void Enter() { mWidget.GetLightMouseTarget()->OnMouseEnter(CFakeMouseEvent(C2DPoint(1, 1))); }
  void Leave() { mWidget.GetLightMouseTarget()->OnMouseLeave(mNative); }

 private:
  Orvel::GUI::ILightWidget& mWidget;
  Orvel::GUI::CDummyEvent mNative;
  Orvel::GUI::CInputState mState;
};

}  // namespace OrvelTest::KnobSupport
