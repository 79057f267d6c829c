/*
 * Feeds an element's pictures to a target under numbered states, reads a few attributes with
 * bounds, and publishes a control's properties under the element's id. Pictures pass from
 * LoadPushableStateImages through SetStateImage, which loads one picture with its mask and picks
 * the setter that fits it. PublishThrough creates an adapter over the control, lets the caller
 * publish through it, and leaves it with the model inside a TOwnerKeeper.
 */
#pragma once
// Shared by the control builders: state images into any catalog-like target, owner adapters for the properties
// a builder publishes, and the small readers every builder uses.
#include <memory>
#include <string>

#include "SkinEngine/model/ISkinModel.h"
#include "SkinEngine/parser/CSkinParser.h"
#include "SkinEngine/properties/PropertyOwners.h"
#include "SkinEngine/properties/PropertyPublisher.h"
#include "SkinEngine/ui/CSkinAttributeBuilder.h"
#include "core/attributes/NamedAttributesUtils.h"
#include "datamodel/links/IDisconnectAndPause.h"
#include "graphics/images/IImage.h"

namespace Orvel::AppEngine {

// Returns whether a picture was loaded; without one the target is left untouched. The image and
// mask are owned here and released on return, so the target must keep its own clone or reference,
// not the raw pointers.
template <class Target>
bool CSkinAttributeBuilder::SetStateImage(Target& target, const Attributes& attributes,
                                          std::initializer_list<const char*> parts, int state) {
  std::unique_ptr<Graphics::ISharedImage> image;
  std::unique_ptr<Graphics::ISharedBitmap> mouseMask;
  const bool alpha = LoadStateImage(attributes, parts, image, mouseMask);
  if (image == nullptr) return false;
  if (alpha) {
    target.SetAlphaImage(state, image.get(), mouseMask.get(), 255);
  } else {
    target.SetImage(state, image.get(), mouseMask.get());
  }
  return true;
}

// Drops the result of SetStateImage on purpose: a missing picture does not make the element fail.
template <class Target>
bool CSkinAttributeBuilder::LoadStateImage(Target& target, const Attributes& attributes,
                                           std::initializer_list<const char*> parts, int state) {
  SetStateImage(target, attributes, parts, state);
  return true;
}

// The state indices are 0 disabled, 1 normal, 2 focus, 3 hover and 4 pushed. Each picture is
// optional, and the disabled one has no part in the closing check of the pointer states.
template <class Target>
void CSkinAttributeBuilder::LoadPushableStateImages(Target& target, const Attributes& attributes, const char* name) {
  const bool normal = SetStateImage(target, attributes, {name}, 1);
  SetStateImage(target, attributes, {name, "_disabled"}, 0);
  const bool hover = SetStateImage(target, attributes, {name, "_hover"}, 3);
  const bool focus = SetStateImage(target, attributes, {name, "_focus"}, 2);
  const bool pushed = SetStateImage(target, attributes, {name, "_pushed"}, 4);
  NoteEmptyPointerStates(attributes, normal, hover, focus, pushed);
}

namespace SkinUIControls {

namespace Attr = Containers::NamedAttributesUtils;

// A film strip holds at most this many frames: one pixel each along a picture's longest side.
inline constexpr int kMaxImagesCount = 32767;

// "ctrl" exactly selects Control (2), anything else Alt (0).
inline int ReadResetModifierKey(const Containers::IConstNamedAttributes& attributes) {
  return Attr::IsEqual(attributes, "reset_modifier_key", "ctrl") ? 2 : 0;
}

inline bool IsHorizontal(const Containers::IConstNamedAttributes& attributes, const char* name) {
  return Attr::IsEqual(attributes, name, "horizontal");
}

// "images_count" (default 2) brought into 1..kMaxImagesCount, warning with the element's name when it was not.
inline int ReadImagesCount(const Containers::IConstNamedAttributes& attributes, const CSkinParser* parser,
                           Core::IMessageLog* log) {
  // A count of 0 or -5 becomes 1 and 40000 becomes 32767. The bound holds without a log too; only
  // the warning is lost.
  const int count = Attr::GetInt(attributes, "images_count", 2);
  if (count >= 1 && count <= kMaxImagesCount) return count;
  const int bounded = count < 1 ? 1 : kMaxImagesCount;
  if (log != nullptr) {
    const std::string text = std::string(parser != nullptr ? parser->GetCurrentElementName() : "") +
                             ", 'images_count' " + std::to_string(count) + " out of 1.." +
                             std::to_string(kMaxImagesCount) + ", using " + std::to_string(bounded);
    log->AddMessage(Core::kMessageWarning, text.c_str());
  }
  return bounded;
}

// Keeps an owner adapter for as long as the model keeps the wrappers made over it.
template <class Adapter>
class TOwnerKeeper : public Core::IDisconnect {
 public:
  explicit TOwnerKeeper(std::unique_ptr<Adapter> adapter) : mAdapter(std::move(adapter)) {}
  // Does nothing because wrappers may still reach the adapter at this point; it is freed only when
  // the keeper is deleted.
  void Disconnect() override {}

 private:
  std::unique_ptr<Adapter> mAdapter;
};

// An element without an id has nothing to publish under, which counts as success.
template <class Adapter, class Target, class Publish>
bool PublishThrough(ISkinModel& model, Target& target, const Containers::IConstNamedAttributes& attributes,
                    Publish publish) {
  const char* id = attributes.GetValue("id");
  if (id == nullptr || *id == '\0') return true;
  Properties::CPropertyPublisher publisher(model, id, &attributes, nullptr);
  auto adapter = std::make_unique<Adapter>(target);
  const bool result = publish(publisher, *adapter);
  // Decided by the published names, not by the result: a publish step that fails halfway may
  // already have left wrappers that use the adapter. Moving the pointer does not move the adapter,
  // so their references stay valid. With no name published, the adapter is deleted on return.
  if (!publisher.GetPublishedNames().empty()) model.AddDisconnectable(new TOwnerKeeper<Adapter>(std::move(adapter)), 1);
  return result;
}

// A stepping button's wrap-around flag.
template <class Button>
class TLoopButtonOwnerAdapter final : public Properties::ILoopButtonOwner {
 public:
  // Borrows the button, which must outlive the adapter and whatever calls through it.
  explicit TLoopButtonOwnerAdapter(Button& button) : mButton(button) {}
  TLoopButtonOwnerAdapter(const TLoopButtonOwnerAdapter&) = delete;
  TLoopButtonOwnerAdapter& operator=(const TLoopButtonOwnerAdapter&) = delete;
  bool GetLoop() const override { return mButton.GetLoop(); }
  void SetLoop(bool loop) override { mButton.SetLoop(loop); }

 private:
  Button& mButton;
};

}  // namespace SkinUIControls
}  // namespace Orvel::AppEngine
