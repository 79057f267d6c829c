#pragma once
#include "core/events/CEventProvider.h"
#include "core/ownership/TOwnership.h"
#include "core/runtime/CObjectInfo.h"
#include "datamodel/actions/IAction.h"

namespace Orvel::DataModel::Objects {

class CActionInfo : public CObjectInfo, public virtual IActionInfo {
 public:
  // ownership 1: the info deletes the drawing.
  explicit CActionInfo(const char* name = nullptr, const char* description = nullptr,
                       const Graphics::I2DGraphics* graphics = nullptr, int ownership = 0);
  CActionInfo(const CActionInfo&) = delete;
  CActionInfo& operator=(const CActionInfo&) = delete;
  // Deletes an owned drawing.
  ~CActionInfo() override;

  const Graphics::I2DGraphics* GetGraphics() const override { return mGraphics.GetConst(); }
  // Does not notify the change event.
  void SetGraphics(const Graphics::I2DGraphics* graphics, int ownership) override;

 private:
  Core::TOwnership<const Graphics::I2DGraphics> mGraphics;
};

// The framework's action: a description, a command it may own, and an enabled flag (on at construction).
class CAction : public virtual IConstActionWrapper {
 public:
  // ownership 1: the action deletes the command.
  explicit CAction(Core::ICommand* command = nullptr, int ownership = 0) : mCommand(command, ownership) {}
  CAction(const CAction&) = delete;
  CAction& operator=(const CAction&) = delete;
  ~CAction() override = default;

  bool IsEnabled() const override { return mEnabled; }
  Core::IEventProvider* GetEnableChangedEvent() override { return &mEnableChangedEvent; }
  const IConstActionInfo& GetInfo() const override { return mInfo; }
  // Writable for the action's owner.
  CActionInfo& GetInfo() { return mInfo; }

  // Notifies only on a change.
  void SetEnabled(bool enabled) override;
  // Runs the command when enabled and one is set; otherwise nothing.
  void Execute() override;
  // An owned command that is replaced by another one is deleted; handing back the held one keeps it.
  void SetCommand(Core::ICommand* command, int ownership);
  Core::ICommand* GetCommand() { return mCommand.Get(); }
  // Deletes an owned command and forgets it; later Execute calls do nothing. Harmless twice.
  void Disconnect() override;

 private:
  CActionInfo mInfo;
  Core::TOwnership<Core::ICommand> mCommand;
  Core::CEventProvider mEnableChangedEvent;
  bool mEnabled = true;
};

}  // namespace Orvel::DataModel::Objects
