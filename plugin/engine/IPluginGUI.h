#pragma once
// The editor object a plug-in engine owns: it shows the engine's objects (reached through the
// connections record) inside a host window, and saves its own state beside the engine's.
#include <memory>

#include "core/events/IEventProvider.h"
#include "core/serialization/ISerializable.h"
#include "core/windowing/ViewHandle.h"
#include "core/windowing/WindowId.h"

namespace Orvel::Audio::Plugin {

class IPluginGUIConnections;

class IPluginGUI : public virtual Serialization::ISerializable {
 public:
  // Takes over (copies) the record; null drops every connection.
  virtual void SetConnections(const IPluginGUIConnections* connections) = 0;
  // Creates or re-parents the editor's views under the host's native view; false for no parent.
  virtual bool Open(Core::WindowId parent) = 0;
  virtual void Close() = 0;
  virtual void SetVisible(bool visible) = 0;
  // Moves the editor to (left, top) inside the host's view and sizes it to the rest.
  virtual void SetRect(int left, int top, int right, int bottom) = 0;
  // Repaints the editor's whole area.
  virtual void Redraw() = 0;
  virtual void GetSize(int& width, int& height) const = 0;
  virtual const char* GetText() const = 0;
  // Null before the first Open.
  virtual Core::ViewHandle GetNativeView() const = 0;
  virtual Core::IEventProvider& GetSizeChangedEvent() = 0;
  // Fired when the user changes something the host should save; the engine relays it as a state change.
  virtual Core::IEventProvider& GetSettingsChangedEvent() = 0;
  // 0 to 1; kept even where the host's window cannot show it.
  virtual float GetOpacity() const = 0;
  virtual Core::IEventProvider& GetOpacityChangedEvent() = 0;
  // Around a state load: the editor holds back its own updates in between.
  virtual void BeginStateLoad() = 0;
  virtual void EndStateLoad() = 0;
  // After a whole state the host loaded (its chunk), with the engine's state just before it (without the
  // editor's own part): the editor makes the load one undo step, on its GUI thread.
  virtual void OnHostStateLoaded(std::unique_ptr<Serialization::ISerialize> /*before*/) {}
  // Opens the views in a hidden window of the editor's own, so that the size is known before the host gives
  // its window; the next Open re-parents them there. False when the editor cannot (no display).
  virtual bool OpenHidden() { return false; }
  // One bounded round of the editor's GUI work, on the thread its views belong to; elsewhere nothing.
  virtual void Idle() {}
  ~IPluginGUI() override = default;
};

}  // namespace Orvel::Audio::Plugin
