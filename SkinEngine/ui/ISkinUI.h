#pragma once
// The bookkeeping of one loaded skin's user interface, as the element handlers see it: the skin's model, and the
// lists of what its elements create, so that a closing skin can cut every link and destroy everything in one
// pass. Gestures of the skin's controls (its edit sources) nest into one count; the capture events report only
// the outermost gesture. Everything handed over with Add is owned, except table rows (owned by their tables)
// and edit sources.
#include "core/commands/ICommand.h"
#include "datamodel/capture/ICapture.h"
#include "datamodel/links/IDisconnectAndPause.h"

namespace Orvel::GUI {
class IChildCreate;
class ILightWidget;
}  // namespace Orvel::GUI
namespace Orvel::Layout {
class ILayoutCell;
class ITableLayoutRow;
}  // namespace Orvel::Layout

namespace Orvel::AppEngine {

class ISkinModel;

class ISkinUI : public virtual Core::ICapture, public virtual Core::IDisconnect {
 public:
  virtual void AddFontFile(const char* path) = 0;
  virtual void AddNativeWidget(GUI::IChildCreate* widget) = 0;
  virtual void AddLightWidget(GUI::ILightWidget* widget) = 0;
  virtual void AddLayoutCell(Layout::ILayoutCell* cell) = 0;
  virtual void AddTableRow(Layout::ITableLayoutRow* row) = 0;
  // Run once, then deleted, when the skin disconnects.
  virtual void AddDisconnectCommand(Core::ICommand* command) = 0;
  virtual void AddEditSource(const Core::IConstCapture* source) = 0;
  virtual void RemoveEditSource(const Core::IConstCapture* source) = 0;
  virtual int GetRefreshMode() const = 0;
  virtual void SetRefreshMode(int mode) = 0;
  virtual ISkinModel& GetSkinModel() = 0;
  virtual const ISkinModel& GetSkinModel() const = 0;
};

}  // namespace Orvel::AppEngine
