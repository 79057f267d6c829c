#pragma once
// A native view that paints with OpenGL. The view stays a node of its window's tree: each frame is
// rendered off-screen (a pbuffer, or a framebuffer object in a context on a hidden 1 x 1 window
// where no pbuffer is offered), read back and copied into the window's back buffer, so the view
// stacks and clips like any other. Without a matching frame-buffer configuration there is no
// context: nothing is drawn and the three strings stay empty. GUI thread only.
#include <memory>
#include <vector>

#include "graphics/bitmaps/IBitmap.h"
#include "gui/native/CWidget.h"

namespace Orvel::GUI::OpenGL {

class COpenGLWidgetBase : public CWidget {
 public:
  COpenGLWidgetBase();
  COpenGLWidgetBase(const COpenGLWidgetBase&) = delete;
  COpenGLWidgetBase& operator=(const COpenGLWidgetBase&) = delete;
  // The context goes before the X connection may close.
  ~COpenGLWidgetBase() override;

  using CWidget::Create;
  bool Create(Core::ViewHandle parentView);

  // Makes the context current, remembering what the thread had; false without a context.
  bool MakeCurrent();
  // Gives the thread back the context it had before MakeCurrent (none when it had none).
  void ClearCurrent();
  bool HasContext() const;

  const char* GetGLVendor() const;
  const char* GetGLRenderer() const;
  const char* GetGLVersion() const;

  // Renders one frame of the widget's size and reads it back (32-bit, opaque, top row first). Null
  // without a context or for an empty widget.
  const Graphics::IBitmap* RenderFrame();
  // Copies the last frame into the window; a new one is rendered only after an invalidation or a
  // change of size (a window repainting around the view reuses it).
  void OnDraw(const CWidgetDrawContext& context) override;
  void InvalidateRect(const Core::C2DRectangle& rect) override;

 protected:
  bool DoCreate(IWidget& parent) override { return Create(parent.GetNativeHandle()); }
  bool OnCreate(const IWindowCreateEvent& event) override;
  void OnFrameChanged() override;

  // The viewport and fixed state for the current size (the context is current).
  virtual void InitGL() = 0;
  // One frame (the context is current).
  virtual void Render() = 0;

  // The depth-buffer sizes tried in order; each with multisampling 4, 2, then none.
  virtual std::vector<int> GetDepthSizes() const { return {32, 24}; }
  // Whether a pbuffer may be used; otherwise frames go through a framebuffer object.
  virtual bool AllowPbuffer() const { return true; }

 private:
  void CreateContext();
  void DestroyContext();

  struct Impl;
  friend struct COpenGLWidgetBaseTestAccess;
  std::unique_ptr<Impl> mImpl;
};

}  // namespace Orvel::GUI::OpenGL
