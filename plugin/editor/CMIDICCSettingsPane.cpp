/*
 * Builds a scrolled table that edits a list of controller assignments, one row per parameter under
 * a row of masters. Widgets edit parameter objects, and links between these do the rest: a
 * master's value goes to its column, the last received message to the row that is learning, and
 * the global flag to the enabled state of the controls. OnOpen only marks the content as due;
 * DoCreate builds it when the base is done. Teardown runs on close, before a build and on
 * destruction, and takes things apart from the links down to the objects they join.
 */
#include "plugin/editor/CMIDICCSettingsPane.h"

#include <algorithm>
#include <string_view>

#include "core/commands/TCommand.h"
#include "core/events/CEventProvider.h"
#include "datamodel/links/CCaptureParamLink.h"
#include "datamodel/links/CMultipleCaptureLinks.h"
#include "datamodel/objects/CCaptureParam.h"
#include "datamodel/objects/CParamDataToText.h"
#include "datamodel/objects/CParamInfo.h"
#include "datamodel/wrappers/TCaptureValueWrapper.h"
#include "graphics/drawers/SimpleDrawers.h"
#include "graphics/fonts/DefaultFonts.h"
#include "gui/layout/CTableLayoutCell.h"
#include "gui/light/CLightWidgets.h"
#include "plugin/editor/MIDISetupCells.h"
#include "plugin/editor/MIDISetupWidgets.h"
#include "plugin/gui/ParamDescriptions.h"
#include "widgets/CGUIParamTextControl.h"
#include "widgets/CGUISysParamCheckBox.h"
#include "widgets/CGUISysParamDropDownList.h"
#include "widgets/CGUISysParamTextEditBox.h"

namespace Orvel::Audio::Plugin {

namespace {

using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CCaptureParamLink;
using DataModel::Objects::CMultipleCaptureParamLink;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;
using Layout::CGroupLayoutCell;
using Layout::CLayoutOptions;
using namespace MIDISetupCells;
using namespace ParamDescriptions;

constexpr int kLineScrollX = 5;
constexpr int kLineScrollY = 20;
constexpr const char* kAllParameters = "All Parameters ";

// The exclusive-learn link writes this to every other row's "Learn".
double AlwaysZero(DataModel::Objects::IValueIterator& /*values*/) {
  // Ignores the values, so switching on Learn in row 2 sends 0 to the others and not its own 1.
  return 0;
}

using CMessageReader =
    DataModel::TConstCaptureValueWrapper<IConstMIDICCMessage, IConstParamInfo, CParamInfo, int, Core::IEventProvider>;
using CFlagParam =
    DataModel::TCaptureValueWrapper<BoolValue, IConstParamInfo, CParamInfo, bool, bool, Core::IEventProvider>;
using CEnableParam =
    DataModel::TCaptureValueWrapper<CEnableTarget, IConstParamInfo, CParamInfo, bool, bool, Core::IEventProvider>;

// The switch of a row's two learn links. Switched on, they take the last control change at once, but only one
// that arrived: until the first does, the message holds channel 0 (received ones are 1 to 16), and its 0 / 0 would
// overwrite the row's assignment with a controller nobody moved. The links then start with the first one.
class CLearnLinks final : public Core::IEnable {
 public:
  CLearnLinks(IConstMIDICCMessage& message, CCaptureParamLink& channel, CCaptureParamLink& number)
      : mMessage(message), mChannel(channel), mNumber(number) {
    mMessage.GetChangedEvent().AddListener(&mMessageListener);
  }
  CLearnLinks(const CLearnLinks&) = delete;
  CLearnLinks& operator=(const CLearnLinks&) = delete;
  ~CLearnLinks() override { mMessage.GetChangedEvent().RemoveAllListener(&mMessageListener); }
  bool IsEnabled() const override { return mOn; }
  Core::IEventProvider* GetEnableChangedEvent() override { return &mEnableChanged; }
  // An unchanged value ends here without an event. Otherwise the links are set first, so that a
  // listener finds them in their new state.
  void SetEnabled(bool enabled) override {
    if (enabled == mOn) return;
    mOn = enabled;
    Apply();
    mEnableChanged.Notify();
  }

 private:
  // Runs on each change of the switch and on each message. Switched on while the channel is 0,
  // both links stay off; when a message with channel 3 and number 74 arrives, they go on and the
  // row takes 3 and 74. Switched off, they are off whatever the message holds.
  void Apply() {
    const bool links = mOn && mMessage.GetChannel() != 0;
    mChannel.SetEnabled(links);
    mNumber.SetEnabled(links);
  }

  IConstMIDICCMessage& mMessage;
  CCaptureParamLink& mChannel;
  CCaptureParamLink& mNumber;
  bool mOn = false;
  Core::CEventProvider mEnableChanged;
  Core::TCommand<CLearnLinks> mMessageListener{this, &CLearnLinks::Apply};
};

CLayoutOptions Aligned(Core::Align::EHAlign h, Core::Align::EVAlign v) {
  CLayoutOptions options;
  options.SetHAlign(h);
  options.SetVAlign(v);
  return options;
}

}  // namespace

// Only stores the pointers; the table is made in DoCreate. Without parameters or settings it gets
// no rows, and without useGlobal no box above it.
CMIDICCSettingsPane::CMIDICCSettingsPane(IConstMIDICCMessage& message, const CParams* parameters,
                                         Containers::IVector<IMIDICCSetting>* settings, BoolValue* useGlobal)
    : CWidgetEventsTarget(CScrollablePane::GetWidgetEventsTarget()),
      mMessage(message),
      mParams(parameters),
      mSettings(settings),
      mUseGlobal(useGlobal),
      mContent(MakeBackgroundRoot(), 1) {
  SetHorizontalLineScroll(kLineScrollX);
  SetVerticalLineScroll(kLineScrollY);
}

CMIDICCSettingsPane::~CMIDICCSettingsPane() {
  SetContent(nullptr, false);
  // The view goes while this part still answers its close.
  if (GetNativeHandle() != nullptr) Destroy();
  // Also covers a pane that got no close event. After one, the lists are empty already and there
  // is nothing left to undo.
  Teardown();
}

int CMIDICCSettingsPane::ParamCount() const {
  return mParams != nullptr ? mParams->GetCount() : 0;
}

// Does not check mParams or the index: call it only with 0 to ParamCount() - 1, which rules out a
// null list.
const IConstParamInfo& CMIDICCSettingsPane::ParamInfo(int index) const {
  return mParams->Get(index).GetInfo();
}

// Takes ownership until Teardown. Adding at the front and removing from the front deletes the
// newest first, so an object may refer to ones kept before it. The shared_ptr is made with the
// real type and therefore runs the right destructor whatever type the list holds.
template <class T>
T* CMIDICCSettingsPane::Keep(T* object) {
  mObjects.push_front(std::shared_ptr<T>(object));
  return object;
}

// Takes ownership and creates the widget inside mContent, which must exist by then. The returned
// pointer is good until Teardown clears mWidgets.
template <class T>
T* CMIDICCSettingsPane::KeepWidget(T* widget) {
  mWidgets.emplace_back(widget);
  widget->Create(mContent);
  return widget;
}

// Presents an on/off switch as a parameter from 0 to 1, so that a link can write it. The switch's
// holder goes to the back of mObjects and the wrapper to the front: after two calls the order is
// wrapper 2, wrapper 1, holder 1, holder 2, and removal from the front meets each wrapper before
// its holder.
MIDIParamWrapper* CMIDICCSettingsPane::EnableParam(Core::IEnable& target) {
  auto* owner = new CEnableTarget(target);
  // The wrapper goes before the target it writes.
  mObjects.push_back(std::shared_ptr<CEnableTarget>(owner));
  auto* param = new CEnableParam(owner, &CEnableTarget::IsEnabled, &CEnableTarget::SetEnabled);
  param->GetInfoImpl().CopyFrom(Describe(0, 1, 0, kBoolean));
  return Keep(param);
}

// Does not build yet: the event comes while the base is still creating its view. Clearing mBuilt
// makes DoCreate build anew on the next pass.
bool CMIDICCSettingsPane::OnOpen(const GUI::IWindowCreateEvent& event) {
  if (!CWidgetEventsTarget::OnOpen(event)) return false;
  mBuilt = false;
  return true;
}

bool CMIDICCSettingsPane::DoCreate(GUI::IWidget& parent) {
  if (!CScrollablePane::DoCreate(parent)) return false;
  if (!mBuilt) BuildContent();
  return true;
}

void CMIDICCSettingsPane::OnClose(const GUI::IEvent& event) {
  Teardown();
  CWidgetEventsTarget::OnClose(event);
}

// Needs the base's view. The order matters: readers and mContent first, then parameters, headings,
// masters and rows, and last the greying link, which needs all the controls collected on the way.
void CMIDICCSettingsPane::BuildContent() {
  Teardown();
  mBuilt = true;
  const bool output = mOutput;
  const int settingCount = mSettings != nullptr ? mSettings->GetCount() : 0;
  // The shorter list decides: 10 settings and 8 parameters give 8 rows, a null list gives none.
  const int count = std::min(settingCount, ParamCount());

  // Learn readers over the message mirror, and the link that lets one row learn at a time.
  const CParamInfo channelInfo = Describe(output ? 1 : 0, 16, output ? 1 : 0, kInteger);
  auto* channelReader =
      Keep(new CMessageReader(&mMessage, &IConstMIDICCMessage::GetChannel, &mMessage.GetChangedEvent()));
  channelReader->GetInfoImpl().CopyFrom(channelInfo);
  auto* numberReader =
      Keep(new CMessageReader(&mMessage, &IConstMIDICCMessage::GetNumber, &mMessage.GetChangedEvent()));
  numberReader->GetInfoImpl().CopyFrom(Describe(0, 127, 0, kInteger));
  // The reference stays good while more links are added below, because the list holds pointers and
  // the link itself does not move.
  auto& exclusive = *mMultiLinks.emplace_back(std::make_unique<CMultipleCaptureParamLink>());
  exclusive.SetMuxFunction(&AlwaysZero);
  exclusive.SetTriggerOnModify(true);
  exclusive.SetEnabled(true);

  if (!mContent.Create(*this)) return;
  GUI::ILightWidget& root = *mContent.GetLightWidget();

  std::vector<IMIDICCSetting*> settings;
  std::vector<const IConstParamInfo*> infos;
  for (int i = 0; i < count; ++i) {
    settings.push_back(&mSettings->Get(i));
    infos.push_back(&ParamInfo(i));
  }
  // The list of controls goes in empty, since no widget exists yet; the greying is done by a link
  // at the end of this method.
  mPaneParams =
      std::make_unique<CMIDICCSettingsPaneParams>(settings, infos, output, nullptr, std::vector<Core::IEnable*>());
  std::vector<Core::IEnable*> greyed;

  const CFonts fonts;
  auto* table = new Layout::CTableLayoutCell(0, 0, 0, 0, 10, 5);
  const CLayoutOptions centred;
  const CLayoutOptions left = Aligned(Core::Align::kLeft, Core::Align::kVCenter);
  const CLayoutOptions heading = Aligned(Core::Align::kHCenter, Core::Align::kTop);

  // Headings.
  mHeadings.clear();
  table->AddRow({});
  table->AddCell(HeadingCell(root, "Parameter Name", fonts.bold, nullptr, fonts.bold), heading, 1);
  mHeadings.emplace_back("Parameter Name", "");
  table->AddCell(EmptyCell(), centred, 1);
  mHeadings.emplace_back("", "");
  for (const MIDICCColumnHeading& column : GetMIDICCColumnHeadings(output)) {
    const bool plain = column.bottom[0] == '(';
    table->AddCell(HeadingCell(root, column.top, fonts.bold, column.bottom, plain ? fonts.regular : fonts.bold),
                   heading, 1);
    mHeadings.emplace_back(column.top, column.bottom);
    // The gaps hang on this text. If the heading is renamed, three cells are lost and the headings
    // from there on stand over the wrong columns.
    if (std::string_view(column.top) == "CC") {
      // Learn, then two gaps before the response.
      for (int i = 0; i < 3; ++i) {
        table->AddCell(EmptyCell(), centred, 1);
        mHeadings.emplace_back("", "");
      }
    }
  }
  // mHeadings repeats the heading cells one for one, blanks included, so its size is the column
  // count.
  mColumnCount = static_cast<int>(mHeadings.size());
  table->AddRow({});

  // "All Parameters ": masters that set their column in every row.
  const auto master = [&](const CParamInfo& info, double value) {
    // The value is set before the link knows the parameter, so the starting value is no change
    // that could reach the rows. The rows join as targets further down.
    auto* param = Keep(new CCaptureParam);
    param->GetInfo().CopyFrom(info);
    param->SetValue(value);
    auto& link = *mMultiLinks.emplace_back(std::make_unique<CMultipleCaptureParamLink>());
    link.SetTriggerOnModify(true);
    link.AddSource(param);
    link.SetEnabled(true);
    return std::make_pair(param, &link);
  };
  std::pair<CCaptureParam*, CMultipleCaptureParamLink*> autoMaster{nullptr, nullptr};
  if (output) autoMaster = master(Describe(0, 1, 0, kBoolean), 0);
  const auto midiMaster = master(Describe(0, 1, 0, kBoolean), 0);
  const auto channelMaster = master(channelInfo, channelInfo.GetDefault());

  table->AddRow({});
  table->AddCell(TextCell(*AddText(root, kAllParameters, fonts.boldItalic)), left, 1);
  table->AddCell(EmptyCell(), centred, 1);
  if (output) {
    auto* box = KeepWidget(new DataModel::GUIWidgets::CGUISysParamCheckBox(*autoMaster.first));
    table->AddCell(WidgetCell(*box, box->GetSize()), centred, 1);
    mMaster.automation = box;
    greyed.push_back(box);
  }
  {
    auto* box = KeepWidget(new DataModel::GUIWidgets::CGUISysParamCheckBox(*midiMaster.first));
    table->AddCell(WidgetCell(*box, box->GetSize()), centred, 1);
    mMaster.midi = box;
    greyed.push_back(box);
    auto* field = KeepWidget(MIDISetupWidgets::MakeNumberField(*channelMaster.first, fonts.regular));
    table->AddCell(WidgetCell(*field, MIDISetupWidgets::kFieldSize), centred, 1);
    mMaster.channel = field;
    greyed.push_back(field);
  }
  // Blanks for number, Learn and the two gaps, which have no master. With output the list is then
  // the 10th cell, as the curve list is in each row below.
  for (int i = 0; i < 4; ++i) table->AddCell(EmptyCell(), centred, 1);
  {
    auto* list = KeepWidget(MIDISetupWidgets::MakeCurveList(mPaneParams->GetAllCurveParam(), fonts.regular));
    MIDISetupWidgets::AddCurveItems(*list, output);
    table->AddCell(WidgetCell(*list, MIDISetupWidgets::kListSize), centred, 1);
    mMaster.curve = list;
    greyed.push_back(list);
  }
  table->AddRow({});

  // One row per parameter.
  mRows.clear();
  for (int i = 0; i < mPaneParams->GetRowCount(); ++i) {
    CMIDICCRowParams& params = mPaneParams->GetRow(i);
    CRow row;
    table->AddRow({});
    const char* name = infos[static_cast<size_t>(i)]->GetName();
    auto* nameText = AddText(root, name != nullptr ? name : "", fonts.regular);
    row.name = nameText;
    table->AddCell(TextCell(*nameText), left, 1);
    table->AddCell(EmptyCell(), centred, 1);
    if (output) {
      auto* box =
          KeepWidget(new DataModel::GUIWidgets::CGUISysParamCheckBox(*params.Get(EMIDICCField::kAutomationEnabled)));
      table->AddCell(WidgetCell(*box, box->GetSize()), centred, 1);
      autoMaster.second->AddTarget(params.Get(EMIDICCField::kAutomationEnabled));
      row.automation = box;
    }
    auto* midi = KeepWidget(new DataModel::GUIWidgets::CGUISysParamCheckBox(*params.Get(EMIDICCField::kMIDIEnabled)));
    table->AddCell(WidgetCell(*midi, midi->GetSize()), centred, 1);
    midiMaster.second->AddTarget(params.Get(EMIDICCField::kMIDIEnabled));
    row.midi = midi;
    auto* channel = KeepWidget(MIDISetupWidgets::MakeNumberField(*params.Get(EMIDICCField::kChannel), fonts.regular));
    table->AddCell(WidgetCell(*channel, MIDISetupWidgets::kFieldSize), centred, 1);
    channelMaster.second->AddTarget(params.Get(EMIDICCField::kChannel));
    row.channel = channel;
    auto* number = KeepWidget(MIDISetupWidgets::MakeNumberField(*params.Get(EMIDICCField::kNumber), fonts.regular));
    table->AddCell(WidgetCell(*number, MIDISetupWidgets::kFieldSize), centred, 1);
    row.number = number;

    // "Learn": its row link switches the two learn links, the exclusive link releases the other rows.
    auto* learn = Keep(new CCaptureParam);
    learn->GetInfo().CopyFrom(Describe(0, 1, 0, kBoolean));
    row.learnParam = learn;
    auto* learnBox = KeepWidget(MIDISetupWidgets::MakeLearnButton(*learn));
    MIDISetupWidgets::TitleLearnButton(*learnBox);
    table->AddCell(WidgetCell(*learnBox, MIDISetupWidgets::kLearnSize), centred, 1);
    row.learn = learnBox;
    // These two are not enabled here, unlike the other links: that is left to CLearnLinks. Enabled
    // now, each row would follow every message.
    auto& channelLink = *mLearnLinks.emplace_back(
        std::make_unique<CCaptureParamLink>(channelReader, params.Get(EMIDICCField::kChannel)));
    auto& numberLink =
        *mLearnLinks.emplace_back(std::make_unique<CCaptureParamLink>(numberReader, params.Get(EMIDICCField::kNumber)));
    auto& rowLink = *mMultiLinks.emplace_back(std::make_unique<CMultipleCaptureParamLink>());
    rowLink.AddSource(learn);
    // One press works through two links: with Learn switched on in row 2, this one switches on row
    // 2's learn links, while the exclusive link writes 0 to row 1's Learn, whose own row link then
    // switches its learn links off.
    rowLink.AddTarget(EnableParam(*Keep(new CLearnLinks(mMessage, channelLink, numberLink))));
    rowLink.SetEnabled(true);
    exclusive.AddSource(learn);
    exclusive.AddTarget(learn);

    table->AddCell(EmptyCell(), centred, 1);
    table->AddCell(EmptyCell(), centred, 1);
    auto* curve = KeepWidget(MIDISetupWidgets::MakeCurveList(*params.Get(EMIDICCField::kCurve), fonts.regular));
    MIDISetupWidgets::AddCurveItems(*curve, output);
    table->AddCell(WidgetCell(*curve, MIDISetupWidgets::kListSize), centred, 1);
    row.curve = curve;
    GUI::ILightWidget* limits[2] = {nullptr, nullptr};
    for (int side = 0; side < 2; ++side) {
      MIDIParamWrapper& param = side == 0 ? params.GetMin() : params.GetMax();
      auto* text = MIDISetupWidgets::MakeLimitText(param, fonts.regular);
      root.AddChild(text, 1);
      table->AddCell(LightCell(*text, text->GetSize()), centred, 1);
      limits[side] = text;
    }
    row.min = limits[0];
    row.max = limits[1];
    // The casts bring the different widget types to one type for the loop. Without output,
    // row.automation is null and stays null when cast, hence the test.
    for (Core::IEnable* control : {static_cast<Core::IEnable*>(row.automation), static_cast<Core::IEnable*>(midi),
                                   static_cast<Core::IEnable*>(channel), static_cast<Core::IEnable*>(number),
                                   static_cast<Core::IEnable*>(learnBox), static_cast<Core::IEnable*>(curve),
                                   static_cast<Core::IEnable*>(limits[0]), static_cast<Core::IEnable*>(limits[1])}) {
      if (control != nullptr) greyed.push_back(control);
    }
    mRows.push_back(row);
  }

  // The column: the "Use global setting" row above the table.
  mLayout = std::make_unique<CGroupLayoutCell>(0, 0, 15, 5, 15, Layout::kColumn);
  if (mUseGlobal != nullptr) {
    // Enabled once all targets are in: one write greys or frees them all.
    auto* flag = Keep(new CFlagParam(mUseGlobal, &BoolValue::GetValue, &BoolValue::SetValue));
    flag->GetInfoImpl().CopyFrom(Describe(0, 1, 0, kBoolean));
    auto& link = *mMultiLinks.emplace_back(std::make_unique<CMultipleCaptureParamLink>());
    // Reversed: the flag at 1 writes 0 and greys, at 0 it writes 1 and frees.
    link.SetReverse(true);
    link.AddSource(flag);
    // With output and 2 rows there are 4 masters plus 2 times 8 controls, so 20 targets.
    for (Core::IEnable* target : greyed) link.AddTarget(EnableParam(*target));
    link.SetEnabled(true);
    // The box itself is not among the greyed controls, or ticking it could not be undone here.
    auto* box = KeepWidget(new DataModel::GUIWidgets::CGUISysParamCheckBox(*flag));
    mUseGlobalBox = box;
    auto* line = new CGroupLayoutCell(0, 0, 0, 0, 5, Layout::kRow);
    line->AddCell(WidgetCell(*box, box->GetSize()), centred, 1);
    auto* label = AddText(root, "Use global setting", Graphics::GetDefaultSharedFont());
    line->AddCell(TextCell(*label), centred, 1);
    mLayout->AddCell(line, Aligned(Core::Align::kLeft, Core::Align::kVCenter), 1);
  }
  mLayout->AddCell(table, centred, 1);
  // The size is read once layout is on and all cells are in; root and content both get it, so that
  // the pane can scroll over the whole table.
  mLayout->EnableLayout(true);
  mLayout->SetPosition(Core::C2DPoint(0, 0));
  const Core::C2DSize size = mLayout->GetSize();
  root.SetSize(size);
  mContent.SetSize(size);
  SetContent(&mContent, false);
  SetHasVerticalScroller(true);
  SetHasHorizontalScroller(true);
}

void CMIDICCSettingsPane::Teardown() {
  // All links are disconnected before any is deleted: they meet in shared parameters, so one going
  // away must not set off another whose ends are half gone.
  for (auto& link : mLearnLinks) link->Disconnect();
  for (auto& link : mMultiLinks) link->Disconnect();
  mLearnLinks.clear();
  mMultiLinks.clear();
  mUseGlobalBox = nullptr;
  mMaster = CRow();
  mRows.clear();
  // Cells refer to widgets, and widgets to the parameters in mPaneParams and mObjects, so they go
  // in that order.
  mLayout.reset();
  mWidgets.clear();
  if (GUI::ILightWidget* root = mContent.GetLightWidget()) root->RemoveAllChildren();
  mPaneParams.reset();
  while (!mObjects.empty()) mObjects.pop_front();
}

}  // namespace Orvel::Audio::Plugin
