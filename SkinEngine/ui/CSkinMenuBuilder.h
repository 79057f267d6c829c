#pragma once
// Popup menus and their items. One menu is open at a time; its items link to their actions and checked
// parameters when the model is linked.
#include "SkinEngine/ui/CSkinElementBuilder.h"

namespace Orvel::GUI {
class CPopupMenu;
}

namespace Orvel::AppEngine {

class CSkinMenuBuilder final : public CSkinElementBuilder {
 public:
  using CSkinElementBuilder::CSkinElementBuilder;

  bool StartPopupMenu(const Attributes& attributes);
  bool EndPopupMenu();
  bool StartMenuItem(const Attributes& attributes);
  // Forgets the open menu (a malformed file left it open).
  void Clear() { mCurrentPopupMenu = nullptr; }

 private:
  GUI::CPopupMenu* mCurrentPopupMenu = nullptr;
};

}  // namespace Orvel::AppEngine
