#pragma once
// How a child sits in the room it gets. Other values are stored as given; the arranging code then
// leaves that coordinate at 0.

namespace Orvel::Core::Align {

enum EHAlign : int { kLeft = 0, kHCenter = 1, kRight = 2 };
enum EVAlign : int { kTop = 0, kVCenter = 1, kBottom = 2 };

}  // namespace Orvel::Core::Align
