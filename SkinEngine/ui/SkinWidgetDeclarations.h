#pragma once
// The toolkit, model and layout classes the skin UI's element interfaces name by pointer or reference.

namespace Orvel::GUI {
class IWidget;
class ILightWidget;
class ICreatableWidget;
class CPopupMenu;
class CLightWidgetLayoutCell;
class CWidgetLayoutCell;
namespace OpenGL {
class I3DObject;
}
namespace Widgets {
class CTextEditBoxBase;
}  // namespace Widgets
}  // namespace Orvel::GUI
namespace Orvel::Graphics {
class CResourcesManager;
class IFontDescription;
class CFont;
class CTextDrawer;
}  // namespace Orvel::Graphics
namespace Orvel::GUI {
class CCursor;
class CWidget;
class CLightWidgetAdapter;
namespace Widgets {
class CTooltipBase;
}
}  // namespace Orvel::GUI
namespace Orvel::Core {
template <class T>
class TIConnect;
}
namespace Orvel::DataModel::Controls {
class CParamViewerConfig;
class IParamViewerConfig;
class IParamViewer;
class CParamControl;
class ICurveViewer;
class ISurfaceViewer;
}  // namespace Orvel::DataModel::Controls
namespace Orvel::DataModel::GUIWidgets {
class CPushableImageWidgetGraphics;
class CPushableWidgetState;
class CLinearMeterGraphicsBase;
}  // namespace Orvel::DataModel::GUIWidgets
namespace Orvel::Graphics {
class ISharedImage;
class ISharedBitmap;
}  // namespace Orvel::Graphics
namespace Orvel::Layout {
class ILayoutCell;
class CTableLayoutCell;
class ITableLayoutRow;
class ILayoutOptions;
class IGroupLayoutCell;
class CGroupLayoutCell;
}  // namespace Orvel::Layout
