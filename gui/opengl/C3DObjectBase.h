#pragma once
// What every 3D object has: opacity (the alpha of its colours), visibility, an offset in its parent's
// space, owned children drawn after its own geometry, and a change event. A hidden object swallows
// the changes of its data and children; its own visibility change is still notified.
#include <memory>
#include <vector>

#include "core/commands/TCommand.h"
#include "core/events/CEventProvider.h"
#include "gui/opengl/I3DObject.h"

namespace Orvel::GUI::OpenGL {

class C3DObjectBase : public I3DObject {
 public:
  C3DObjectBase();
  C3DObjectBase(const C3DObjectBase&) = delete;
  C3DObjectBase& operator=(const C3DObjectBase&) = delete;
  ~C3DObjectBase() override;

  void SetVisible(bool visible) override;
  bool IsVisible() const override { return mVisible; }
  void SetOpacity(float opacity) override;
  float GetOpacity() const override { return mOpacity; }
  void SetPosition(float x, float y, float z) override;
  void Draw() override;
  void AddObject(I3DObject* child) override;
  Core::IEventProvider& GetChangedEvent() override { return mChangedEvent; }

  // Notifies the change event while visible.
  void NotifyChanged();
  int GetChildCount() const { return static_cast<int>(mChildren.size()); }
  I3DObject* GetChild(int index) const { return mChildren[static_cast<std::size_t>(index)].get(); }

 protected:
  // The object's own geometry, in its offset space.
  virtual void DrawContent() = 0;
  // Registered on whatever the object draws from.
  Core::ICommand* GetChangeCommand() { return &mChangeCommand; }

 private:
  Core::TCommand<C3DObjectBase> mChangeCommand;
  float mOpacity = 1.0f;
  bool mVisible = true;
  float mX = 0.0f;
  float mY = 0.0f;
  float mZ = 0.0f;
  Core::CEventProvider mChangedEvent;
  std::vector<std::unique_ptr<I3DObject>> mChildren;
};

// A plain group: draws nothing of its own. The root of every 3D view.
class C3DCompositeObject : public C3DObjectBase {
 protected:
  void DrawContent() override {}
};

}  // namespace Orvel::GUI::OpenGL
