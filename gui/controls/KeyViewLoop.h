#pragma once
// The keyboard focus order of a window: Tab gives the focus to the next view of the window's tree
// that can become the key view, Shift-Tab to the previous one, wrapping around. The order is the
// tree's, depth first, back to front.
#include "core/windowing/ViewHandle.h"
#include "gui/events/IInputEvents.h"

namespace Orvel::GUI::KeyViewLoop {

// Moves the focus from the tree's current first responder (from the start or the end when there is
// none) to the next or previous view whose widget can become the key view, is shown and enabled,
// and accepts the focus. view is any view of the tree. False when no other view took it.
bool SelectNextKeyView(Core::ViewHandle view, bool backwards);

// For the window's key handling, with a key going down that nothing in the window took: Tab and
// Shift-Tab (without Control or Alt) move the focus. True when the key was used.
bool HandleKeyDown(const IKeyEvent& event, Core::ViewHandle view);

}  // namespace Orvel::GUI::KeyViewLoop
