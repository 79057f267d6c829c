// Builders of the 3D view and of the 3D objects drawn in it, and the native attachment the view shares with the
// edit boxes.
#include <string>
#include <vector>

#include "SkinEngine/model/ISkinModel.h"
#include "SkinEngine/properties/ThreeDProperties.h"
#include "SkinEngine/ui/CSkin3DBuilder.h"
#include "SkinEngine/ui/CSkinAttributeBuilder.h"
#include "SkinEngine/ui/CSkinBuildContext.h"
#include "SkinEngine/ui/CSkinLayoutBuilder.h"
#include "SkinEngine/ui/CSkinTextStyleBuilder.h"
#include "SkinEngine/ui/SkinElementSupport.h"
#include "SkinEngine/ui/properties/ThreeDOwnerAdapters.h"
#include "gui/layout/CWidgetLayoutCell.h"
#include "gui/light/ILightWidget.h"
#include "gui/opengl/C3DColorSurface.h"
#include "gui/opengl/C3DGrid.h"
#include "gui/opengl/C3DXYZCurves.h"
#include "gui/opengl/CGUI3DObjectViewer.h"

namespace Orvel::AppEngine {

namespace SkinView3DElements {

using namespace SkinElements;

// Keeps what the view's publications call through for as long as the view lives, and says so when the server
// gives it no OpenGL (the view then stays empty and the rest of the skin runs).
class CView3D final : public GUI::OpenGL::CGUI3DObjectViewer {
 public:
  CView3D(GUI::OpenGL::C3DCompositeObject* root, Core::IMessageLog* log) : CGUI3DObjectViewer(root), mLog(log) {}
  // A member rather than a kept adapter: the published properties are handed this object by
  // reference, so it has to last as long as the view itself.
  Properties::C3DViewerOwnerAdapter owner{*this};

 protected:
  bool DoCreate(GUI::IWidget& parent) override {
    const bool created = CGUI3DObjectViewer::DoCreate(parent);
    // A view that could not be created gets no message here. One created without a context logs
    // the warning but still returns true, so missing OpenGL does not count as a failed creation.
    // The log may be null.
    if (created && !HasContext() && mLog != nullptr) {
      mLog->AddMessage(Core::kMessageWarning, "VIEW_3D: OpenGL is not available, the 3D view stays empty");
    }
    return created;
  }

 private:
  Core::IMessageLog* mLog;
};

// Owns an adapter until the skin disconnects, after the model has cut its wrappers.
template <class T>
class TKeep final : public Core::ICommand {
 public:
  explicit TKeep(T* object) : mObject(object) {}
  // Empty because running the command is not what matters: CGUISkinData::Disconnect deletes each
  // command right after executing it, and that deletion frees the adapter.
  void Execute() override {}

 private:
  std::unique_ptr<T> mObject;
};

// Builds a T over the object and hands it to a disconnect command, which owns it from then on. The
// reference stays valid until the skin data disconnects; CGUISkinData::Clear does that before it
// deletes the native widgets, so the adapter goes while the view still exists.
template <class T, class Object>
T& KeepAdapter(CSkinBuildContext& context, Object& object) {
  auto* adapter = new T(object);
  context.GetSkinUI()->AddDisconnectCommand(new TKeep<T>(adapter));
  return *adapter;
}

// The enclosing 3D object, or null after the message that there is none.
// Outside a view nothing is built, and the end handler still finds an entry to pop.
GUI::OpenGL::I3DObject* FindParent(CSkinBuildContext& context) {
  GUI::OpenGL::I3DObject* parent = context.GetCurrent3DParent();
  if (parent != nullptr) return parent;
  if (context.GetMessageLog() != nullptr) {
    context.GetMessageLog()->AddMessage(Core::kMessageError, "Cannot create 3D Object outside of a 3D Viewer");
  }
  // The null entry also becomes the current parent of whatever is nested inside. One misplaced
  // object holding two others therefore logs three errors, one for each.
  context.Push3DParent(nullptr);
  return nullptr;
}

// The object becomes a child of parent and the parent of the elements inside it.
template <class Object>
Object* Adopt(CSkinBuildContext& context, GUI::OpenGL::I3DObject& parent, Object* object) {
  // The object joins the tree before its attributes are read. A builder that later returns false
  // does not take it out again.
  parent.AddObject(object);
  context.Push3DParent(object);
  return object;
}

}  // namespace SkinView3DElements

// Registers the widget whether or not it gets a layout cell; the result only tells whether a cell
// was made. Callers must not delete the widget after a false result, since the skin data already
// lists it.
bool CSkin3DBuilder::AttachNativeWidget(GUI::ICreatableWidget* widget, const Attributes& attributes, Core::C2DSize size,
                                        bool autoWidth, bool autoHeight, bool applySize) {
  if (applySize) widget->SetSize(size);
  GUI::CWidgetLayoutCell* cell =
      mContext.Layout().CreateWidgetLayoutCell(widget, attributes, size, autoWidth, autoHeight, applySize);
  if (cell != nullptr) cell->SetContainer(mContext.GetCurrentLightParent());
  // Made after the parse inside the light parent, or else as a child of the native one.
  mContext.AddOpenWidgetCommand(widget);
  // From here CGUISkinData deletes the widget when it clears.
  mSkinUI->AddNativeWidget(widget);
  // The light parent is null, so elements inside this one attach to the widget itself and not to
  // the light widget around it.
  mContext.PushContainer(widget, nullptr);
  return cell != nullptr;
}

bool CSkin3DBuilder::CreateView3D(const Attributes& attributes) {
  using namespace SkinView3DElements;
  // Pushed ahead of the nesting check so that the refused view leaves a text style entry as well,
  // like the one that is built.
  mContext.TextStyle().PushTextStyle(attributes);
  if (mContext.GetCurrent3DParent() != nullptr) {
    if (mLog != nullptr) mLog->AddMessage(Core::kMessageError, "Cannot instantiate a 3D viewer within another");
    // Nothing is built; the end handler still pops one entry of each stack, and the objects inside find no view.
    mContext.Push3DParent(nullptr);
    // The current group and containers are pushed a second time, so popping them brings back the
    // same surroundings and elements inside the refused view still land in the outer ones.
    mContext.PushLayoutGroup(mContext.GetCurrentLayoutGroup());
    mContext.PushContainer(mContext.GetCurrentNativeParent(), mContext.GetCurrentLightParent());
    return false;
  }
  // The view is built on this root, and pushing it makes the outermost objects inside the element
  // its children.
  auto* root = new GUI::OpenGL::C3DCompositeObject;
  mContext.Push3DParent(root);
  auto* view = new CView3D(root, mLog);
  view->SetScaleX(static_cast<float>(ReadReal(attributes, "x_ratio", 1.0)));
  view->SetScaleY(static_cast<float>(ReadReal(attributes, "y_ratio", 1.0)));
  view->SetScaleZ(static_cast<float>(ReadReal(attributes, "z_ratio", 1.0)));
  view->SetDefaultTranslationX(static_cast<float>(ReadReal(attributes, "transform.tx", 0.0)));
  view->SetDefaultTranslationY(static_cast<float>(ReadReal(attributes, "transform.ty", 0.0)));
  view->SetDefaultTranslationZ(static_cast<float>(ReadReal(attributes, "transform.tz", -2.0)));
  view->SetDefaultRotationX(static_cast<float>(ReadReal(attributes, "transform.rx", 0.0)));
  view->SetDefaultRotationY(static_cast<float>(ReadReal(attributes, "transform.ry", 0.0)));
  view->SetDefaultRotationZ(static_cast<float>(ReadReal(attributes, "transform.rz", 0.0)));
  view->ResetView();
  const int width = ReadSide(mContext, attributes, "width");
  const int height = ReadSide(mContext, attributes, "height");
  // A side of -1 asks for automatic layout and other values of 0 or less give an empty side. With
  // width -1 and height 200 the view starts at 0 by 200, and the attach call below gets autoWidth
  // true and autoHeight false.
  view->SetSize(Core::C2DSize(width > 0 ? width : 0, height > 0 ? height : 0));
  const bool persistent = Is(attributes, "persistent_viewpoint", "true");
  bool result = true;
  // Without an id nothing is published, the mouse gestures are not tracked as edits, and
  // persistent_viewpoint has no effect.
  if (GetId(attributes) != nullptr) {
    // Turning or moving the scene with the mouse is a user edit.
    mSkinUI->AddEditSource(&view->GetViewCapture());
    Properties::CPropertyPublisher publisher(mSkinUI->GetSkinModel(), GetId(attributes), &attributes);
    std::vector<std::string> persistentNames;
    // Publishing fills in the names that must be saved; the loop then registers each of them with
    // the model factory.
    result = Properties::Publish3DViewerProperties(publisher, view->owner, persistent, &persistentNames);
    for (const std::string& name : persistentNames) mModelFactory.AddPersistentId(name.c_str());
  }
  // The call stands left of && so that it runs even when publishing failed. The same order is used
  // for the other results in these builders.
  result = mContext.Attributes().ApplyWidgetAttributes(*view, attributes) && result;
  // The size is read back from the view, so a change made while applying the widget attributes is
  // kept.
  return AttachNativeWidget(view, attributes, view->GetSize(), width == -1, height == -1, true) && result;
}

// Common to the grid, the curves and the surface: sets opacity, visibility and position, then
// publishes them if the element has an id. An object without an id is still a success.
bool CSkin3DBuilder::Apply3DObjectAttributes(GUI::OpenGL::I3DObject& object, const Attributes& attributes) {
  using namespace SkinView3DElements;
  // Read as written: "50%" is 50.
  object.SetOpacity(static_cast<float>(ReadReal(attributes, "opacity", 1.0)));
  // Visible unless the attribute says "false"; a missing attribute leaves the object shown.
  object.SetVisible(!Is(attributes, "visible", "false"));
  object.SetPosition(static_cast<float>(ReadReal(attributes, "x_position", 0.0)),
                     static_cast<float>(ReadReal(attributes, "y_position", 0.0)),
                     static_cast<float>(ReadReal(attributes, "z_position", 0.0)));
  if (GetId(attributes) == nullptr) return true;
  Properties::CPropertyPublisher publisher(mSkinUI->GetSkinModel(), GetId(attributes), &attributes);
  return Properties::Publish3DObjectProperties(publisher,
                                               KeepAdapter<Properties::C3DObjectOwnerAdapter>(mContext, object));
}

bool CSkin3DBuilder::CreateGrid3D(const Attributes& attributes) {
  using namespace SkinView3DElements;
  GUI::OpenGL::I3DObject* parent = FindParent(mContext);
  // FindParent has already pushed its null entry, so returning here keeps the parent stack
  // balanced.
  if (parent == nullptr) return false;
  ISkinModel& model = mSkinUI->GetSkinModel();
  SkinObject::Param& notFound = model.GetParamNotFound();
  // The three axes start on the model's not-found parameter, which gives the grid valid references
  // before BindParamInfo runs for each axis.
  auto* grid = Adopt(mContext, *parent, new DataModel::GUIWidgets::C3DGrid(notFound, notFound, notFound));
  bool result = Apply3DObjectAttributes(*grid, attributes);
  // The two arrays run in parallel: index 1 pairs the Y config with "y_". Reordering one without
  // the other would bind an axis to another axis's attributes.
  DataModel::Controls::CParamViewerConfig* configs[] = {&grid->GetXConfig(), &grid->GetYConfig(), &grid->GetZConfig()};
  const char* prefixes[] = {"x_", "y_", "z_"};
  for (int i = 0; i < 3; ++i) {
    result = mContext.Attributes().ApplyViewerConfigAttributes(*configs[i], attributes, prefixes[i]) && result;
    mContext.Attributes().BindParamInfo(*configs[i], attributes, prefixes[i]);
  }
  return result;
}

bool CSkin3DBuilder::CreateXYCurves3D(const Attributes& attributes) {
  using namespace SkinView3DElements;
  GUI::OpenGL::I3DObject* parent = FindParent(mContext);
  if (parent == nullptr) return false;
  ISkinModel& model = mSkinUI->GetSkinModel();
  auto* curves = Adopt(mContext, *parent,
                       new DataModel::GUIWidgets::C3DXYZCurves(model.GetCurveNotFound(), model.GetCurveNotFound()));
  bool result = Apply3DObjectAttributes(*curves, attributes);
  // Two prefixes serve each axis: "x_" selects the curve to bind, while "x_curve." introduces the
  // viewer's own settings.
  mContext.Attributes().BindCurve(curves->GetXCurveViewer(), attributes, "x_");
  mContext.Attributes().BindCurve(curves->GetYCurveViewer(), attributes, "y_");
  result =
      mContext.Attributes().ApplyCurveViewerAttributes(curves->GetXCurveViewer(), attributes, "x_curve.") && result;
  result =
      mContext.Attributes().ApplyCurveViewerAttributes(curves->GetYCurveViewer(), attributes, "y_curve.") && result;
  // Without a color attribute the curves take the text colour in force at this element.
  curves->SetColor(ReadColor(attributes, "color", mContext.GetCurrentTextColor()));
  SetChecked(
      mContext, "positions_count", ReadInt(attributes, "positions_count", 1024),
      [curves](int count) { curves->SetPositionsCount(count); }, [curves] { return curves->GetPositionsCount(); });
  if (GetId(attributes) == nullptr) return result;
  Properties::CPropertyPublisher publisher(model, GetId(attributes), &attributes);
  // A second publication under the same id: Apply3DObjectAttributes has already published the
  // common properties through its own adapter, so an object with an id keeps two adapters until
  // disconnect.
  return Properties::Publish3DCurvesProperties(publisher,
                                               KeepAdapter<Properties::C3DCurvesOwnerAdapter>(mContext, *curves)) &&
         result;
}

bool CSkin3DBuilder::CreateColorSurface3D(const Attributes& attributes) {
  using namespace SkinView3DElements;
  GUI::OpenGL::I3DObject* parent = FindParent(mContext);
  if (parent == nullptr) return false;
  ISkinModel& model = mSkinUI->GetSkinModel();
  // Starts on the model's not-found surface, so the viewer has a valid reference before
  // BindSurface is called.
  auto* surface = Adopt(mContext, *parent, new DataModel::GUIWidgets::C3DColorSurface(model.GetSurfaceNotFound()));
  bool result = Apply3DObjectAttributes(*surface, attributes);
  mContext.Attributes().BindSurface(surface->GetSurfaceViewer(), attributes);
  result =
      mContext.Attributes().ApplySurfaceViewerAttributes(surface->GetSurfaceViewer(), attributes, nullptr) && result;
  surface->SetMinColor(ReadColor(attributes, "low_color", 0));
  surface->SetMaxColor(ReadColor(attributes, "high_color", 0xFFFFFF));
  // The style is converted by number, so the values ReadDrawStyle returns and those of
  // E3DDrawStyle have to stay in step; a change to one enum needs the same change in the other.
  surface->SetDrawStyle(
      static_cast<DataModel::GUIWidgets::E3DDrawStyle>(CSkinTextStyleBuilder::ReadDrawStyle(attributes, "")));
  if (GetId(attributes) == nullptr) return result;
  Properties::CPropertyPublisher publisher(model, GetId(attributes), &attributes);
  return Properties::Publish3DSurfaceProperties(publisher,
                                                KeepAdapter<Properties::C3DSurfaceOwnerAdapter>(mContext, *surface)) &&
         result;
}

}  // namespace Orvel::AppEngine
