#pragma once
// What one skin may make, every limit in one place, each with why it is what it is. A skin is its file together
// with every item its collections build, nested ones included, at open or later when a count grows: the skin's
// handler and every item handler of its collections share one CSkinBudgets, so what an item takes is the skin's.
// Past a limit the file or item is left out and the skin told once (a warning, or a box for items made later).
//
// GUI thread only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "SkinEngine/model/factory/CSkinModelCollectionItemFactory.h"
#include "graphics/resources/CGraphicResourcesManager.h"
#include "graphics/resources/CPictureBudget.h"
#include "gui/cursors/CCursor.h"

namespace Orvel::AppEngine {

class ISkinUI;

struct CSkinBudgets {
  // ---- the limits

  // Decoded pictures, composites and masks: fifteen times the factory art (every picture of a data folder decodes
  // to 16.5 MiB), and two thirds of the library's bound below, so that a heavy skin leaves room for other editors
  // of the same build.
  static constexpr std::size_t kPictureBytes = std::size_t{256} << 20;
  // Not a skin's but every open skin's of one library, held by its image cache (the figure is set there): a third
  // of 1.2 GB, so that the three builds in one 32-bit host hold less than 1.2 GB of pictures together.
  static constexpr std::size_t kLibraryPictureBytes = Graphics::CGraphicResourcesManager::kDefaultDecodedLimit;
  // The pictures the cursor library would decode from the skin's cursor files: twice what one file may (32 MiB),
  // room for 64 animated cursors of 64 frames at 64 pixels (1 MiB each).
  static constexpr std::uint64_t kCursorBytes = std::uint64_t{64} << 20;
  // Distinct cursor files: one per animated cursor above.
  static constexpr std::size_t kCursorFiles = 64;
  // Distinct font files of LOAD_FONT: a skin draws with a few faces, and each file may take 32 MiB.
  static constexpr std::size_t kFontFiles = 16;
  // Collection items alive and the elements their replays dispatched: as many as a model file's collections hold,
  // so that a skin's UI can mirror its model's collections item for item.
  static constexpr int kCollectionItems = CSkinModelCollectionItemFactory::kMaxItemsPerModel;
  static constexpr long long kCollectionElements = CSkinModelCollectionItemFactory::kMaxElementsPerModel;
  // Items inside items: bounded stack, as for models.
  static constexpr int kCollectionNesting = CSkinModelCollectionItemFactory::kMaxNesting;
  static_assert(kPictureBytes < kLibraryPictureBytes, "a skin's pictures fit the library's bound");

  // ---- what the skin has used

  // The cursor files, each decoded and sent to the server once however many elements name it; the widgets hold
  // clones.
  struct CCursorFiles {
    // Null for a file that gave no cursor.
    std::unordered_map<std::string, std::unique_ptr<GUI::CCursor>> cursors;
    // Kept from skin to skin (tests lower it).
    std::uint64_t limit = kCursorBytes;
    std::uint64_t decodedBytes = 0;
    // Files past the budget, not read again for this skin.
    std::unordered_set<std::string> refusedFiles;
    std::size_t refused = 0;
    std::string firstRefused;
  };
  // The font files, each loaded once however many LOAD_FONT elements name it.
  struct CFontFiles {
    // Whether the file loaded.
    std::unordered_map<std::string, bool> loaded;
    // The bound of the process's font files when not 0 (tests lower it); kept from skin to skin.
    int processLimit = 0;
    std::size_t refused = 0;
    std::string firstRefused;
  };

  Graphics::CPictureBudget pictures{kPictureBytes};
  CCursorFiles cursors;
  CFontFiles fonts;
  // The skin UI data that keeps the skin's font files loaded (the skin's own, for its items' files too: a file is
  // loaded once per skin, so it stays while any item may still use it).
  ISkinUI* fontHolder = nullptr;
  // While the skin's own handler builds, it tells what was left out at its end, items made meanwhile included;
  // later each kind is told once, by the item that first left something out.
  bool skinBuilding = true;
  bool picturesTold = false;
  bool cursorsTold = false;
  bool fontsTold = false;
};

}  // namespace Orvel::AppEngine
