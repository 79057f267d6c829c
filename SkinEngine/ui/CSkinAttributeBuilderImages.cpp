// State images of skin widgets: pictures, their alpha masks and mouse masks, read through the process-wide image
// cache from files inside the skin's folders.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "SkinEngine/parser/CSkinParser.h"
#include "SkinEngine/ui/CSkinAttributeBuilder.h"
#include "SkinEngine/ui/CSkinBuildContext.h"
#include "core/attributes/NamedAttributesUtils.h"
#include "graphics/drawers/CPushableImageWidgetGraphics.h"
#include "graphics/resources/CResourcesManager.h"
#include "graphics/resources/ImageMasks.h"

namespace Orvel::AppEngine {

namespace SkinUIImages {

// The file an attribute names, inside the skin's folders; empty when the attribute is absent or empty. failed
// tells that a name was given but no such file may be read.
std::string ResolveFile(CSkinParser* parser, const Containers::IConstNamedAttributes& attributes,
                        const std::string& name, bool& failed) {
  // The flag is reset on each call, so one variable can serve several lookups. An empty result
  // alone is ambiguous: with failed false the attribute named nothing, with failed true it named a
  // file that cannot be used.
  failed = false;
  const char* value = attributes.GetValue(name.c_str());
  if (value == nullptr || *value == '\0') return {};
  // The path comes back as a heap array that is owned here; the returned string is a copy, made
  // before the array is freed.
  const std::unique_ptr<char[]> path(
      Containers::NamedAttributesUtils::GetPath(attributes, name.c_str(), parser->GetRootFolder()));
  // The parser answers only for regular files below its folders, and remembers its answers for the parse.
  if (path == nullptr || !parser->FileExistsCached(path.get())) {
    failed = true;
    return {};
  }
  return path.get();
}

// Quotes the attribute as written, not the resolved path. For an element "knob" whose
// "image_hover" is "a.png" the text is: knob, 'image_hover': no picture from 'a.png'.
void WarnNoPicture(const CSkinParser* parser, Core::IMessageLog* log, const std::string& attribute,
                   const Containers::IConstNamedAttributes& attributes) {
  if (log == nullptr) return;
  const char* value = attributes.GetValue(attribute.c_str());
  const std::string text = std::string(parser->GetCurrentElementName()) + ", '" + attribute + "': no picture from '" +
                           (value != nullptr ? value : "") + "'";
  log->AddMessage(Core::kMessageWarning, text.c_str());
}

// The attribute named by the joined parts, its mask and its mouse mask.
bool Load(CSkinBuildContext& context, const Containers::IConstNamedAttributes& attributes, const char* const* parts,
          std::size_t count, std::unique_ptr<Graphics::ISharedImage>& image,
          std::unique_ptr<Graphics::ISharedBitmap>& mouseMask) {
  // Both results are cleared before anything can return, so a caller never keeps a picture from an
  // earlier load.
  image.reset();
  mouseMask.reset();
  CSkinParser* parser = context.GetParser();
  Core::IMessageLog* log = context.GetMessageLog();
  if (parser == nullptr) return false;
  std::string name;
  // The parts "image" and "_hover" give "image_hover", and from that "image_hover_mask" and
  // "image_hover_mouse_mask". A null part counts as empty text.
  for (std::size_t i = 0; i < count; ++i) name += parts[i] != nullptr ? parts[i] : "";
  const std::string maskName = name + "_mask";
  const std::string mouseName = name + "_mouse_mask";
  Graphics::CGraphicResourcesManager& cache = GUI::CResourcesManager::GetInstance().GetGraphicResources();
  // A picture past the skin's budget is told of once, when the skin is built, not at each attribute.
  Graphics::CPictureBudget& budget = context.GetPictureBudget();
  const auto warnUnlessRefused = [&](const std::string& attribute, std::size_t refusedBefore) {
    // A count that rose during the load means the budget turned the picture down, which
    // ReportRefusedPictures tells later. An unchanged count means the file itself gave no picture,
    // so the attribute is named now.
    if (budget.GetRefusedCount() == refusedBefore) WarnNoPicture(parser, log, attribute, attributes);
  };

  bool failed = false;
  const std::string path = ResolveFile(parser, attributes, name, failed);
  // Must come before the mask lookup, which overwrites the flag. Nothing has been loaded yet, so
  // there is no refusal to tell apart.
  if (failed) WarnNoPicture(parser, log, name, attributes);
  std::string maskPath = ResolveFile(parser, attributes, maskName, failed);
  // Taken before the mask is loaded. If the lookup alone failed, the count cannot change and the
  // warning is given.
  std::size_t refusedBefore = budget.GetRefusedCount();
  if (!maskPath.empty()) {
    // A mask that gives no picture is reported here: the cache would quietly use the image without it.
    bool maskAlpha = false;
    // Loaded only to learn whether the mask gives a picture. This reference is dropped at the end
    // of the block, and the composite below is asked for by path.
    const std::unique_ptr<Graphics::ISharedImage> mask(cache.GetImage(maskPath.c_str(), maskAlpha, &budget));
    if (mask == nullptr) {
      failed = true;
      // From here on the image counts as a plain file: it is loaded without a mask, and its mouse
      // mask is taken from the file's own alpha.
      maskPath.clear();
    }
  }
  if (failed) warnUnlessRefused(maskName, refusedBefore);

  bool alpha = false;
  if (!path.empty()) {
    refusedBefore = budget.GetRefusedCount();
    image.reset(cache.GetCompositeImage(path.c_str(), maskPath.empty() ? nullptr : maskPath.c_str(), alpha, &budget));
    if (image == nullptr) {
      warnUnlessRefused(name, refusedBefore);
      // Keeps the rule that a true result comes with an image, whatever the cache left in the
      // flag.
      alpha = false;
    }
  }

  const std::string mousePath = ResolveFile(parser, attributes, mouseName, failed);
  refusedBefore = budget.GetRefusedCount();
  if (!mousePath.empty()) {
    mouseMask.reset(cache.GetMaskBitmap(mousePath.c_str(), &budget));
    // Replaces the lookup's answer only when there was a file to load. With an empty path the flag
    // still tells whether a name was given in vain.
    failed = mouseMask == nullptr;
  }
  if (failed) warnUnlessRefused(mouseName, refusedBefore);
  // Presence counts here, not success. An empty "image_mouse_mask" turns off the mask made from
  // the alpha, and a named mask that failed to load is not replaced by one either.
  const bool mouseNamed = attributes.GetValue(mouseName.c_str()) != nullptr;
  if (!mouseNamed && image != nullptr && alpha) {
    // The image's own alpha: cached for a plain file, made for a picture given a mask.
    mouseMask.reset(maskPath.empty() ? cache.GetAlphaMask(path.c_str(), &budget)
                                     : Graphics::CreateAlphaMaskBitmap(*image));
  }
  // Tells whether the image has alpha, not whether the load succeeded; callers test the image for
  // that.
  return alpha;
}

}  // namespace SkinUIImages

bool CSkinAttributeBuilder::LoadStateImage(const Attributes& attributes, std::initializer_list<const char*> parts,
                                           std::unique_ptr<Graphics::ISharedImage>& image,
                                           std::unique_ptr<Graphics::ISharedBitmap>& mouseMask) {
  return SkinUIImages::Load(mContext, attributes, parts.begin(), parts.size(), image, mouseMask);
}

// For attribute names whose parts are put together at run time. The pointers are read only during
// the call.
bool CSkinAttributeBuilder::LoadStateImage(const Attributes& attributes, const std::vector<const char*>& parts,
                                           std::unique_ptr<Graphics::ISharedImage>& image,
                                           std::unique_ptr<Graphics::ISharedBitmap>& mouseMask) {
  return SkinUIImages::Load(mContext, attributes, parts.data(), parts.size(), image, mouseMask);
}

bool CSkinAttributeBuilder::LoadImageAttribute(const Attributes& attributes, const char* name,
                                               std::unique_ptr<Graphics::ISharedImage>& image,
                                               std::unique_ptr<Graphics::ISharedBitmap>& mouseMask) {
  return LoadStateImage(attributes, {name}, image, mouseMask);
}

// Loads one picture for each state and hands those found to the widget's catalog. Missing pictures
// are not an error: the result is always true, and gaps are only noted for the report at the end
// of the build.
bool CSkinAttributeBuilder::LoadPushableImages(DataModel::GUIWidgets::CPushableImageWidgetGraphics& graphics,
                                               const Attributes& attributes) {
  // Pairs the attribute's suffix with the catalog's state number, so "image_hover" fills state 3
  // and plain "image" fills state 1. The numbers also index the array below and must stay under
  // kStatesCount.
  static constexpr struct {
    const char* suffix;
    int state;
  } kStates[] = {{"", 1}, {"_disabled", 0}, {"_hover", 3}, {"_focus", 2}, {"_pushed", 4}};
  bool loaded[DataModel::GUIWidgets::PushableWidget::kStatesCount] = {};
  for (const auto& row : kStates) {
    std::unique_ptr<Graphics::ISharedImage> image;
    std::unique_ptr<Graphics::ISharedBitmap> mouseMask;
    const bool alpha = LoadStateImage(attributes, {"image", row.suffix}, image, mouseMask);
    // The catalog is not touched for a state without a picture.
    if (image == nullptr) continue;
    loaded[row.state] = true;
    if (alpha) {
      graphics.GetCatalog().SetAlphaImage(row.state, image.get(), mouseMask.get(), 255);
    } else {
      graphics.GetCatalog().SetImage(row.state, image.get(), mouseMask.get());
    }
  }
  // The arguments go by meaning, not by number: normal 1, hover 3, focus 2, pushed 4. The disabled
  // state is left out, as the pointer does not bring it.
  NoteEmptyPointerStates(attributes, loaded[1], loaded[3], loaded[2], loaded[4]);
  // Called after the loop, when all the pictures found are in the catalog.
  graphics.UpdateSize();
  return true;
}

void CSkinAttributeBuilder::NoteEmptyPointerStates(const Attributes& attributes, bool normal, bool hover, bool focus,
                                                   bool pushed) {
  // Only a control that has its normal picture and lacks at least one of the other three is noted.
  // One without a normal picture is passed over.
  if (!normal || (hover && focus && pushed) || mParser == nullptr) return;
  std::string entry = mParser->GetCurrentElementName();
  // The element told by what it binds: the skin's authors know their controls by it.
  for (const char* name : {"id", "param_id", "action"}) {
    const char* value = attributes.GetValue(name);
    if (value == nullptr || *value == '\0') continue;
    entry += std::string(" ") + value;
    // The first attribute with a value wins, in the order of the list. A "button" with id "play"
    // that lacks hover and pushed is noted as "button play (hover, pushed)".
    break;
  }
  std::string missing;
  for (const auto& [present, word] :
       {std::pair{hover, "hover"}, std::pair{focus, "focus"}, std::pair{pushed, "pushed"}})
    if (!present) missing += (missing.empty() ? "" : ", ") + std::string(word);
  mEmptyPointerStates.push_back(entry + " (" + missing + ")");
}

void CSkinAttributeBuilder::ReportRefusedPictures() {
  const Graphics::CPictureBudget& budget = mContext.GetPictureBudget();
  // The order matters: TakeBudgetWarning sets the flag when it agrees, so it may be asked only
  // once something was refused. It also declines when the context has no log.
  if (!budget.HasRefused() || !mContext.TakeBudgetWarning(mContext.GetBudgets().picturesTold)) return;
  // Shifting by 20 turns bytes into whole MiB, rounded down: 67108864 becomes 64.
  const std::size_t skinMiB = budget.GetLimit() >> 20;
  const std::size_t processMiB = GUI::CResourcesManager::GetInstance().GetGraphicResources().GetDecodedLimit() >> 20;
  const std::string text = std::to_string(budget.GetRefusedCount()) + " pictures left out: past the " +
                           std::to_string(skinMiB) + " MiB a skin's pictures may take decoded (or the " +
                           std::to_string(processMiB) + " MiB of all skins open in this build), the first '" +
                           budget.GetFirstRefused() + "'";
  mLog->AddMessage(Core::kMessageWarning, text.c_str());
}

void CSkinAttributeBuilder::ReportEmptyPointerStates() {
  if (!mEmptyPointerStates.empty() && mLog != nullptr) {
    std::string text =
        "Controls without a picture for a state the pointer brings (they draw nothing then, and are "
        "hit where their normal picture is): ";
    // All controls go into one message, separated by semicolons, instead of a warning for each.
    for (std::size_t i = 0; i < mEmptyPointerStates.size(); ++i) text += (i > 0 ? "; " : "") + mEmptyPointerStates[i];
    mLog->AddMessage(Core::kMessageWarning, text.c_str());
  }
  // Emptied even without a log, so that the notes of one build do not show up in the report of the
  // next.
  mEmptyPointerStates.clear();
}

}  // namespace Orvel::AppEngine
