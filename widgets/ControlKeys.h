#pragma once
// The keys the parameter controls share, so that every control answers the same keys the same way.
#include "gui/events/IInputEvents.h"
#include "gui/events/KeyCodes.h"

namespace Orvel::DataModel::GUIWidgets::ControlKeys {

// Arrows and page keys: a step up or down on every control.
inline bool IsStepKey(const GUI::IKeyEvent& event) {
  switch (event.GetKey()) {
    case GUI::KeyCodes::kUp:
    case GUI::KeyCodes::kDown:
    case GUI::KeyCodes::kLeft:
    case GUI::KeyCodes::kRight:
    case GUI::KeyCodes::kPageUp:
    case GUI::KeyCodes::kPageDown:
      return true;
    default:
      return false;
  }
}

// The characters of the continuous controls: steps, reset to default and fine edit.
inline bool IsEditCharacter(const GUI::IKeyEvent& event) {
  if (event.GetKey() != GUI::KeyCodes::kCharacter) return false;
  switch (event.GetCharacter()) {
    case '+':
    case '-':
    case 'D':
    case 'E':
    case 'd':
    case 'e':
      return true;
    default:
      return false;
  }
}

}  // namespace Orvel::DataModel::GUIWidgets::ControlKeys
