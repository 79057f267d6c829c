#pragma once
// The attribute groups widget elements share: attachment and the common widget attributes, parameter-widget
// groups, state images and the bindings by id.
#include <string>
#include <vector>

#include "SkinEngine/ui/CSkinElementBuilder.h"

namespace Orvel::AppEngine {

class CSkinAttributeBuilder final : public CSkinElementBuilder {
 public:
  using CSkinElementBuilder::CSkinElementBuilder;

  // is linked (an absent id is reported then, as an empty one) and leaves the target on the model's "not found"
  // object of its kind until then, and again when the skin disconnects. A null prefix is "".
  void BindParamViewer(Core::TIConnect<const SkinObject::ConstParam>& viewer, const Attributes& attributes);
  void BindAction(Core::TIConnect<const DataModel::Objects::IConstAction>& target, const Attributes& attributes);
  void BindSurface(Core::TIConnect<const SkinObject::ConstSurface>& target, const Attributes& attributes,
                   const char* prefix = nullptr);
  void BindParam(Core::TIConnect<SkinObject::Param>& target, const Attributes& attributes, const char* prefix);
  void BindCurve(Core::TIConnect<const SkinObject::ConstCurve>& target, const Attributes& attributes,
                 const char* prefix);
  void BindStringControl(Core::TIConnect<SkinObject::String>& target, const Attributes& attributes, const char* prefix);
  void BindStringViewer(Core::TIConnect<const SkinObject::ConstString>& target, const Attributes& attributes,
                        const char* prefix);
  void BindParamInfo(DataModel::Controls::CParamViewerConfig& target, const Attributes& attributes, const char* prefix);
  // "_mask" (an alpha picture) and "_mouse_mask" (where the widget takes the mouse; without one an image with
  // alpha uses its own alpha). Files resolve inside the skin's folders; a named file that gives no picture warns
  // once, naming element, attribute and path, and leaves its part empty. Answers whether the image has alpha.
  bool LoadStateImage(const Attributes& attributes, std::initializer_list<const char*> parts,
                      std::unique_ptr<Graphics::ISharedImage>& image,
                      std::unique_ptr<Graphics::ISharedBitmap>& mouseMask);
  bool LoadStateImage(const Attributes& attributes, const std::vector<const char*>& parts,
                      std::unique_ptr<Graphics::ISharedImage>& image,
                      std::unique_ptr<Graphics::ISharedBitmap>& mouseMask);
  bool LoadImageAttribute(const Attributes& attributes, const char* name,
                          std::unique_ptr<Graphics::ISharedImage>& image,
                          std::unique_ptr<Graphics::ISharedBitmap>& mouseMask);
  // "image" and its "_disabled", "_hover", "_focus", "_pushed" forms into states 1, 0, 3, 2, 4; then the drawer
  // takes the size of its images.
  bool LoadPushableImages(DataModel::GUIWidgets::CPushableImageWidgetGraphics& graphics, const Attributes& attributes);
  // prefix (null: ""), and publications are named id "." prefix word. False when the model refused a name.
  bool ApplyViewerConfigAttributes(DataModel::Controls::IParamViewerConfig& config, const Attributes& attributes,
                                   const char* prefix);
  bool ApplyCurveViewerAttributes(DataModel::Controls::ICurveViewer& viewer, const Attributes& attributes,
                                  const char* prefix);
  bool ApplySurfaceViewerAttributes(DataModel::Controls::ISurfaceViewer& viewer, const Attributes& attributes,
                                    const char* prefix);
  bool ApplyMeterAttributes(DataModel::Controls::IParamViewer& viewer, const Attributes& attributes);
  bool ApplyControlAttributes(DataModel::Controls::CParamControl& control, const Attributes& attributes,
                              const char* prefix);
  bool PublishControlValue(DataModel::Controls::CParamControl& control, const Attributes& attributes,
                           const char* prefix);
  bool PublishPushed(DataModel::GUIWidgets::CPushableWidgetState& state, const Attributes& attributes);
  // Places a built widget: in a light-mode skin inside the current light container, else (or with
  // "system_widget" "true") in a native view of its own; gives it its layout cell, applies the common attributes
  // and makes it the container of the nested elements (EndWidgetElement pops it). mouseDefault: controls take the
  // mouse unless "mouse_sensitive" is "false", viewers only when it is "true". False when an attribute group
  // failed or no cell was made. The widget is owned from here on, whatever the result.
  bool AttachWidget(GUI::ILightWidget* widget, const Attributes& attributes, bool mouseDefault,
                    const Core::C2DSize& size, bool autoWidth, bool autoHeight, bool applySize);
  // The native half of AttachWidget: cell, deferred opening, container.
  bool AttachAdapter(GUI::CLightWidgetAdapter* adapter, const Attributes& attributes, const Core::C2DSize& size,
                     bool autoWidth, bool autoHeight, bool applySize);
  // "cursor", "visible", "auto_focus", the buffer mode, asynchronous redraw at high refresh, "enabled",
  // "opacity", then the id's ".mouse_over", ".focus" and ".opacity" (the first refusal stops them).
  bool ApplyWidgetAttributes(GUI::CWidget& widget, const Attributes& attributes);
  // The same without buffer mode and redraw; "buffered" (else "anti_flicker") "true" buffers the widget.
  bool ApplyLightWidgetAttributes(GUI::ILightWidget& widget, const Attributes& attributes);
  // "opacity": a number, or a percentage when it holds '%'; clamped into [0, 1], infinities too; 1 for NaN.
  static float ReadOpacity(const char* text);
  // Remembers the current element when it has a normal picture but none for a state the pointer brings (hover,
  // focus, pushed): it draws nothing then. BuildWidgets names every such element of the skin in one warning.
  void NoteEmptyPointerStates(const Attributes& attributes, bool normal, bool hover, bool focus, bool pushed);
  // State images into any catalog-like target (SkinControlSupport.h). The picture named by the joined parts into
  // the target's entry state (SetImage, or SetAlphaImage when the picture has alpha); a name that gives no picture
  // leaves the entry as it was.
  template <class Target>
  bool LoadStateImage(Target& target, const Attributes& attributes, std::initializer_list<const char*> parts,
                      int state);
  // The same, answering whether the entry got a picture.
  template <class Target>
  bool SetStateImage(Target& target, const Attributes& attributes, std::initializer_list<const char*> parts, int state);
  // The five states of a pushable control from the named picture and its "_disabled", "_hover", "_focus" and
  // "_pushed" companions.
  template <class Target>
  void LoadPushableStateImages(Target& target, const Attributes& attributes, const char* name);
  // Names every element NoteEmptyPointerStates remembered in one warning, then forgets them.
  void ReportEmptyPointerStates();
  // One warning naming the first picture the skin's budget (or the process's) turned down, when there was one.
  void ReportRefusedPictures();

 private:
  // Elements noted by NoteEmptyPointerStates, each with the states it lacks.
  std::vector<std::string> mEmptyPointerStates;
};

}  // namespace Orvel::AppEngine
