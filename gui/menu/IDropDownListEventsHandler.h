#pragma once
// How a drop-down list reports a user's pick to the class that derives from it: begin, the item, end,
// in this order, for every pick (also of the item already selected).
class IDropDownListEventsHandler {
 public:
  virtual void OnBeginSelection() = 0;
  virtual void OnItemSelected(int index) = 0;
  virtual void OnEndSelection() = 0;
  virtual ~IDropDownListEventsHandler() = default;
};
