/*
 * Builds and runs the dialog that edits one parameter's MIDI assignment: enable, channel, CC
 * number, learning, response curve and limits, with an automation switch added for outputs.
 * Widgets bind to capture parameters found by id in the dialog's model, so edits go through those
 * parameters and not through this class. Creating the window builds the content and closing it
 * tears the content down, while the parameters and the learner live as long as the dialog. Each
 * control is also tied to the dialog's begin and end commands, and ClearContent must undo that
 * before the widgets go.
 */
#include "plugin/editor/CGUIControlSetupDialog.h"

#include <string>

#include "SkinEngine/model/FindSkinModelObject.h"
#include "graphics/drawers/SimpleDrawers.h"
#include "gui/layout/CTableLayoutCell.h"
#include "gui/layout/CWidgetLayoutCell.h"
#include "gui/light/CLightWidgets.h"
#include "plugin/editor/MIDISetupCells.h"
#include "plugin/editor/MIDISetupWidgets.h"
#include "widgets/CGUIParamTextControl.h"
#include "widgets/CGUISysParamCheckBox.h"
#include "widgets/CGUISysParamDropDownList.h"
#include "widgets/CGUISysParamTextEditBox.h"

namespace Orvel::Audio::Plugin {

namespace {

using Layout::CLayoutOptions;
using namespace MIDISetupCells;

constexpr int kDialogMargin = 10;
// The title's wording as users of earlier versions know it.
constexpr const char* kTitleSuffix = " - MIDI & Automation Settings";

}  // namespace

// The invoker takes the run loop current on the constructing thread, so the dialog has to be
// constructed on the thread whose loop is to run its deferred calls.
CGUIControlSetupDialog::CGUIControlSetupDialog(IMIDICCSetting& setting, IConstMIDICCMessage* ccSource,
                                               const DataModel::Objects::IConstParamInfo& param, Core::ICapture* skinUI,
                                               bool output)
    : CWidgetEventsTarget(CWindow::GetWidgetEventsTarget()),
      mParamInfo(param),
      mSkinUI(skinUI),
      mOutput(output),
      mInvoker(GUI::CRunLoop::GetCurrent()),
      mLearner(ccSource, &setting, false),
      mParams(std::make_unique<CControlSetupDialogParams>(setting, param, output, mLearner, &mInvoker)),
      mBackground(MakeBackgroundRoot(), 1) {
  // The content widget is a member, so the destructor sets the content back to null before that
  // member dies.
  SetContent(&mContentWidget, false);
}

// Deferred calls are cancelled first, so none can run into a half-destroyed dialog. Close has to
// be called here and not left to a base destructor, where OnClose of this class would no longer be
// reached.
CGUIControlSetupDialog::~CGUIControlSetupDialog() {
  mInvoker.CancelAll();
  if (IsCreated()) Close();
  ClearContent();
  SetContent(nullptr, false);
  // Needed although OnClose does the same: a dialog that is not open at this point gets no OnClose
  // here.
  mLearner.SetEnabled(false);
  // The parameters listen to the learner and the assignment: they go first.
  mParams.reset();
}

DataModel::Objects::ICaptureParam* CGUIControlSetupDialog::FindParam(const char* id) {
  return AppEngine::FindSkinModelObject<DataModel::Objects::ICaptureParam>(&GetModel().GetObjects(), id, false);
}

// The control is remembered by plain pointer, so it must stay alive until ClearContent has taken
// the listeners off again.
void CGUIControlSetupDialog::AttachControl(Core::IConstCapture& control) {
  mAttached.push_back(&control);
  control.GetCaptureBegunEvent().AddListener(&mBeginCommand);
  control.GetCaptureBegunEvent().AddListener(&mChangeNotifier);
  control.GetCaptureEndedEvent().AddListener(&mEndCommand);
}

// A parameter named Cutoff gives the title "Cutoff" - MIDI & Automation Settings; a null name
// leaves the quotes empty.
bool CGUIControlSetupDialog::OnOpen(const GUI::IWindowCreateEvent& event) {
  SetCloseOnEscape(true);
  if (!CWidgetEventsTarget::OnOpen(event)) return false;
  const char* name = mParamInfo.GetName();
  // Built by appending: "..." + std::string trips GCC's -Wrestrict at -O3.
  std::string title(1, '"');
  title.append(name != nullptr ? name : "").append(1, '"').append(kTitleSuffix);
  SetTitle(title.c_str());
  return GetContent() != nullptr;
}

// If the content can't be built, the native window just made is closed again, so a failed create
// leaves no empty window behind.
bool CGUIControlSetupDialog::DoCreate(GUI::WindowSystem::WindowHandle parent) {
  if (!CreateNativeWindow(parent)) return false;
  if (BuildContent()) return true;
  Close();
  return false;
}

// Clearing first lets this run again without doubling listeners or widgets. The heading row and
// the control row must add the same cells in the same order: nine, or ten with the automation
// column of an output.
bool CGUIControlSetupDialog::BuildContent() {
  GUI::IWidget* content = GetContent();
  if (content == nullptr) return false;
  ClearContent();
  // A change made elsewhere while the dialog was closed shows now.
  mParams->DeliverPending();

  GUI::CWidgetLayoutCell outer(content, 0, 0, 0, Layout::kColumn);
  outer.SetAutoWidth(true);
  outer.SetAutoHeight(true);
  // Has to precede the headings and limit texts, which hang under the light widget of this
  // background.
  if (!mBackground.Create(*content)) return false;
  auto* backgroundCell = new GUI::CWidgetLayoutCell(&mBackground, kDialogMargin, kDialogMargin, 0, Layout::kColumn);
  backgroundCell->SetAutoWidth(true);
  backgroundCell->SetAutoHeight(true);
  outer.AddCell(backgroundCell, CLayoutOptions(), 1);
  auto* table = new Layout::CTableLayoutCell(0, 0, 0, 0, 10, 5);
  backgroundCell->AddCell(table, CLayoutOptions(), 1);
  GUI::ILightWidget& root = *mBackground.GetLightWidget();

  const CFonts fonts;
  CLayoutOptions heading;
  heading.SetHAlign(Core::Align::kHCenter);
  heading.SetVAlign(Core::Align::kTop);
  const CLayoutOptions centred;
  table->AddRow({});
  if (mOutput) table->AddCell(HeadingCell(root, "Enable", fonts.bold, "Autom.", fonts.bold), heading, 1);
  table->AddCell(HeadingCell(root, "Enable", fonts.bold, "MIDI", fonts.bold), heading, 1);
  table->AddCell(HeadingCell(root, "Channel", fonts.bold, mOutput ? "(1-16)" : "(0-16)", fonts.regular), heading, 1);
  table->AddCell(HeadingCell(root, "CC", fonts.bold, "(0-127)", fonts.regular), heading, 1);
  // These blank headings stand over the learn button and the two empty cells after it.
  for (int i = 0; i < 3; ++i) table->AddCell(EmptyCell(), centred, 1);
  table->AddCell(HeadingCell(root, "Control", fonts.bold, "Response", fonts.bold), heading, 1);
  table->AddCell(HeadingCell(root, "Control", fonts.bold, "Min", fonts.bold), heading, 1);
  table->AddCell(HeadingCell(root, "Control", fonts.bold, "Max", fonts.bold), heading, 1);

  table->AddRow({});
  // Made through the widget's own class: each makes its own kind of view.
  const auto native = [&](auto* widget, Core::IConstCapture& face, Core::C2DSize size) {
    // Kept in mWidgets before anything else is done with it, so ClearContent drops it with the
    // others.
    mWidgets.emplace_back(widget);
    widget->Create(mBackground);
    table->AddCell(WidgetCell(*widget, size), centred, 1);
    AttachControl(face);
  };
  const auto checkBox = [&](const char* id) {
    // An id the model doesn't have adds no cell, so the columns line up with their headings only
    // while every id is found.
    if (DataModel::Objects::ICaptureParam* param = FindParam(id)) {
      auto* box = new DataModel::GUIWidgets::CGUISysParamCheckBox(*param);
      native(box, box->GetControl(), box->GetSize());
    }
  };
  const auto field = [&](const char* id) {
    if (DataModel::Objects::ICaptureParam* param = FindParam(id)) {
      auto* box = MIDISetupWidgets::MakeNumberField(*param, fonts.regular);
      native(box, box->GetControl(), MIDISetupWidgets::kFieldSize);
    }
  };
  if (mOutput) checkBox("automationEnabled");
  checkBox("midiEnabled");
  field("channel");
  field("number");
  if (DataModel::Objects::ICaptureParam* param = FindParam("learn")) {
    auto* box = MIDISetupWidgets::MakeLearnButton(*param);
    native(box, box->GetControl(), MIDISetupWidgets::kLearnSize);
    MIDISetupWidgets::TitleLearnButton(*box);
  }
  table->AddCell(EmptyCell(), centred, 1);
  table->AddCell(EmptyCell(), centred, 1);
  if (DataModel::Objects::ICaptureParam* param = FindParam("curve")) {
    auto* list = MIDISetupWidgets::MakeCurveList(*param, fonts.regular);
    native(list, list->GetControl(), MIDISetupWidgets::kListSize);
    MIDISetupWidgets::AddCurveItems(*list, mOutput);
  }
  // The limits are light widgets drawn within the background, so they are not in mWidgets, but
  // their controls still need the capture listeners.
  for (const char* id : {"min", "max"}) {
    DataModel::Objects::ICaptureParam* param = FindParam(id);
    if (param == nullptr) continue;
    auto* text = MIDISetupWidgets::MakeLimitText(*param, fonts.regular);
    root.AddChild(text, 1);
    table->AddCell(LightCell(*text, text->GetSize()), centred, 1);
    AttachControl(text->GetParamControl());
  }

  // The outer cell is a local: the widgets are arranged here, and no layout remains afterwards to
  // follow a later change of size.
  outer.EnableLayout(true);
  outer.SetPosition(Core::C2DPoint(0, 0));
  return true;
}

void CGUIControlSetupDialog::OnClose(const GUI::IEvent& event) {
  CWidgetEventsTarget::OnClose(event);
  // Closing the dialog ends learning: nothing would show what it takes.
  mLearner.SetEnabled(false);
  ClearContent();
}

// The order matters: listeners come off while the controls still exist, then the native widgets go
// before the background they were created in. With nothing built the lists are empty, so repeated
// calls, as from OnClose and then the destructor, do no harm.
void CGUIControlSetupDialog::ClearContent() {
  for (Core::IConstCapture* control : mAttached) {
    control->GetCaptureBegunEvent().RemoveAllListener(&mBeginCommand);
    control->GetCaptureBegunEvent().RemoveAllListener(&mChangeNotifier);
    control->GetCaptureEndedEvent().RemoveAllListener(&mEndCommand);
  }
  mAttached.clear();
  mWidgets.clear();
  mBackground.Clear();
}

}  // namespace Orvel::Audio::Plugin
