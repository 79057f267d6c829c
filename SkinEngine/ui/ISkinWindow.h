#pragma once
// The native widget that shows a skin, as the skin's root element configures it: descriptive texts, message
// flags, the background, the right-click action, and the skin UI data its elements fill. Its opacity is the
// widget's own (SetOpacity, GetOpacity and their event).
#include "core/events/IEventProvider.h"
#include "gui/native/ICreatableWidget.h"

namespace Orvel::Graphics {
class I2DGraphics;
}
namespace Orvel::DataModel::Objects {
class IConstAction;
}

namespace Orvel::AppEngine {

class ISkinUI;

class ISkinWindow : public virtual GUI::ICreatableWidget {
 public:
  // Texts are copied; null counts as none.
  virtual void SetAuthor(const char* text) = 0;
  virtual void SetComment(const char* text) = 0;
  virtual void SetName(const char* text) = 0;
  virtual void SetLanguageVersion(const char* text) = 0;
  virtual void SetEngineVersion(const char* text) = 0;
  virtual void SetShowInfo(bool show) = 0;
  virtual void SetShowWarnings(bool show) = 0;
  virtual ISkinUI& GetSkinUI() = 0;
  virtual const ISkinUI& GetSkinUI() const = 0;
  virtual void SetRefreshMode(int mode) = 0;
  // A successful open has completed and no close has followed; the event fires on both changes.
  virtual bool IsOpen() const = 0;
  virtual Core::IEventProvider& GetOpenedEvent() = 0;
  // The window owns the drawing from here on (the previous one is deleted).
  virtual void SetBackgroundGraphics(Graphics::I2DGraphics* graphics) = 0;
  // Null: no right-click action. The action is borrowed.
  virtual void SetRightClickAction(const DataModel::Objects::IConstAction* action) = 0;
};

}  // namespace Orvel::AppEngine
