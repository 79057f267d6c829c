#pragma once

namespace Orvel::DataModel::GUIWidgets {

// How a colour surface draws its cells; any other value fills them.
enum E3DDrawStyle : int { k3DDrawPoints = 0, k3DDrawWireframe = 1, k3DDrawSolid = 2 };

}  // namespace Orvel::DataModel::GUIWidgets
