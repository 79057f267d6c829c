#pragma once
// The keys the parameter controls share, so that every control answers the same keys the same way.
#include "datamodel/controls/IParamViewer.h"
#include "gui/events/IInputEvents.h"
#include "platform/windowing/events/KeyCodes.h"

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

// The reset key's work: the host hears it as a gesture of its own, or inside the one already open (a key held).
inline void ResetToDefault(Controls::IParamControl& control) {
  const bool open = control.IsCaptured();
  if (!open) control.BeginCapture();
  control.ResetToDefault();
  if (!open) control.EndCapture();
}

}  // namespace Orvel::DataModel::GUIWidgets::ControlKeys
