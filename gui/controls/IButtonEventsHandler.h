#pragma once
// How a check box tells the class derived from it that the user clicked it.
namespace Orvel::GUI {

class IButtonEventsHandler {
 public:
  // The box already shows its new state.
  virtual void OnClick() = 0;
  virtual ~IButtonEventsHandler() = default;
};

}  // namespace Orvel::GUI
