#include "SkinEngine/ui/CSkinUIElementsHandler.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "SkinEngine/model/ISkinModel.h"
#include "SkinEngine/model/OpenCommands.h"
#include "SkinEngine/parser/CSkinParser.h"
#include "SkinEngine/parser/IParsedTemplate.h"
#include "SkinEngine/ui/CSkin3DBuilder.h"
#include "SkinEngine/ui/CSkinAttributeBuilder.h"
#include "SkinEngine/ui/CSkinCollectionBuilder.h"
#include "SkinEngine/ui/CSkinContinuousControlBuilder.h"
#include "SkinEngine/ui/CSkinControlBuilder.h"
#include "SkinEngine/ui/CSkinGraphBuilder.h"
#include "SkinEngine/ui/CSkinLayoutBuilder.h"
#include "SkinEngine/ui/CSkinMenuBuilder.h"
#include "SkinEngine/ui/CSkinPreParseDeclarations.h"
#include "SkinEngine/ui/CSkinTextBuilder.h"
#include "SkinEngine/ui/CSkinTextStyleBuilder.h"
#include "SkinEngine/ui/CSkinUICollectionItemFactory.h"
#include "SkinEngine/ui/ISkinUI.h"
#include "SkinEngine/ui/SkinCustomActions.h"
#include "core/attributes/CNamedAttributes.h"
#include "core/commands/TCommand.h"
#include "graphics/fonts/DefaultFonts.h"
#include "gui/layout/CTableLayoutCell.h"
#include "gui/layout/IGroupLayoutCell.h"
#include "gui/light/ILightWidget.h"
#include "gui/native/ICreatableWidget.h"

namespace Orvel::AppEngine {

namespace SkinUIHandler {

using StartCommand = Core::TArgReturnCommand<CSkinUIElementsHandler, bool, const Containers::IConstNamedAttributes&>;
using EndCommand = Core::TReturnCommand<CSkinUIElementsHandler, bool>;
using CustomStartCommand = Core::TArgReturnCommand<CCustomWidgetParser, bool, const Containers::IConstNamedAttributes&>;

template <class T>
void PopIfAny(std::vector<T>& stack) {
  if (!stack.empty()) stack.pop_back();
}

}  // namespace SkinUIHandler

CSkinUIElementsHandler::CHandlerState CSkinUIElementsHandler::CHandlerState::MakeDefault() {
  CHandlerState state;
  auto font = std::make_shared<Graphics::CFontDescription>(Graphics::GetDefaultFont());
  font->SetWeight(400);
  font->SetUnderline(false);
  state.font = std::move(font);
  return state;
}

CSkinUIElementsHandler::CSkinUIElementsHandler(Core::IMessageLog* log, CSkinParser* parser, ISkinUI* skinUI,
                                               Graphics::CResourcesManager* resources, ISkinUI* parentSkinUI)
    : mParser(parser),
      mLog(log),
      mResources(resources),
      mSkinUI(skinUI),
      mModelFactory(log, parser, &skinUI->GetSkinModel(), nullptr, nullptr),
      mParentSkinUI(parentSkinUI),
      mOpenListTarget(this),
      mState(CHandlerState::MakeDefault()),
      mMenus(std::make_unique<CSkinMenuBuilder>(*this)),
      mCollections(std::make_unique<CSkinCollectionBuilder>(*this)),
      mAttributes(std::make_unique<CSkinAttributeBuilder>(*this)),
      mTextStyle(std::make_unique<CSkinTextStyleBuilder>(*this)),
      mLayout(std::make_unique<CSkinLayoutBuilder>(*this)),
      mContinuousControls(std::make_unique<CSkinContinuousControlBuilder>(*this)),
      mControls(std::make_unique<CSkinControlBuilder>(*this)),
      mTexts(std::make_unique<CSkinTextBuilder>(*this)),
      mGraphs(std::make_unique<CSkinGraphBuilder>(*this)),
      m3D(std::make_unique<CSkin3DBuilder>(*this)),
      mPreParseDeclarations(std::make_unique<CSkinPreParseDeclarations>(mModelFactory)) {
  if (parentSkinUI != nullptr) mModelFactory.SetSecondModel(&parentSkinUI->GetSkinModel());
  Clear();
  RegisterSkinCustomActions(mModelFactory);
  RegisterElements();
}

CSkinUIElementsHandler::~CSkinUIElementsHandler() {
  Clear();
}

bool CSkinUIElementsHandler::AddElementHandler(CSkinParser* parser, const char* name, CSkinUIElementsHandler* handler,
                                               StartMember member) {
  return parser->AddStartElementHandler(name, new SkinUIHandler::StartCommand(handler, member));
}

void CSkinUIElementsHandler::RegisterElements() {
  mPreParsePass = false;
  if (mParser == nullptr) return;
  mModelFactory.RegisterParseHandlers();
  int count = 0;
  const ElementRow* rows = GetElementTable(count);
  for (int i = 0; i < count; ++i) {
    AddElementHandler(mParser, rows[i].element, this, rows[i].start);
    if (rows[i].end != nullptr) {
      mParser->AddEndElementHandler(rows[i].element, new SkinUIHandler::EndCommand(this, rows[i].end));
    }
  }
  for (const auto& custom : mCustomWidgets) {
    mParser->AddStartElementHandler(custom->GetName(),
                                    new SkinUIHandler::CustomStartCommand(custom.get(), &CCustomWidgetParser::Parse));
    mParser->AddEndElementHandler(custom->GetName(),
                                  new SkinUIHandler::EndCommand(this, &CSkinUIElementsHandler::EndWidgetElement));
  }
}

void CSkinUIElementsHandler::RegisterPreParseElements() {
  mPreParsePass = true;
  if (mParser == nullptr) return;
  mModelFactory.RegisterPreParseHandlers();
  mPreParseDeclarations->RegisterElements(*mParser);
  for (const auto& custom : mCustomWidgets) {
    mParser->AddStartElementHandler(
        custom->GetName(), new SkinUIHandler::CustomStartCommand(custom.get(), &CCustomWidgetParser::PreParse));
  }
}

bool CSkinUIElementsHandler::RegisterCustomWidget(const char* name, const ICustomWidgetFactory* factory,
                                                  int ownership) {
  CCustomWidgetParser::SharedFactory shared;
  if (ownership == 1)
    shared.reset(factory);
  else
    shared.reset(factory, [](const ICustomWidgetFactory*) {});
  mCustomWidgets.push_back(std::make_unique<CCustomWidgetParser>(this, name, std::move(shared)));
  return true;
}

// ---- state

void CSkinUIElementsHandler::ReadSettings(CHandlerState& state) const {
  if (auto* group = dynamic_cast<Layout::IGroupLayoutCell*>(state.layoutGroup)) {
    state.groupSetting = group->GetInsertAfter();
  }
  if (state.table != nullptr) state.tableSetting = state.table->GetInsertAfterRow();
}

void CSkinUIElementsHandler::SaveState(CHandlerState& state) const {
  state = mState;
  state.previousNativeSibling = mPreviousNative;
  state.previousLightSibling = mPreviousLight;
  ReadSettings(state);
}

void CSkinUIElementsHandler::RestoreState(const CHandlerState& state) {
  mState = state;
  if (auto* group = dynamic_cast<Layout::IGroupLayoutCell*>(state.layoutGroup)) {
    group->SetInsertAfter(state.groupSetting);
  }
  if (state.table != nullptr) state.table->SetInsertAfterRow(state.tableSetting);
  mPreviousNative = state.previousNativeSibling;
  mPreviousLight = state.previousLightSibling;
}

void CSkinUIElementsHandler::CaptureState(CHandlerState& state) const {
  state.layoutGroup = GetCurrentLayoutGroup();
  state.table = GetCurrentTable();
  state.nativeParent = GetCurrentNativeParent();
  state.lightParent = GetCurrentLightParent();
  state.parent3D = GetCurrent3DParent();
  state.textColor = GetCurrentTextColor();
  state.font = GetCurrentFont();
  state.previousNativeSibling = mPreviousNative;
  state.previousLightSibling = mPreviousLight;
  state.lightMode = mState.lightMode;
  state.groupSetting = nullptr;
  state.tableSetting = nullptr;
  ReadSettings(state);
}

void CSkinUIElementsHandler::Clear() {
  mOpenList.clear();
  mLayoutGroups.clear();
  mTables.clear();
  mParents3D.clear();
  mContainers.clear();
  mColors.clear();
  mFonts.clear();
  mMenus->Clear();
  mCollections->ClearStates();
  ReleaseItemFactories();
  mModelFactory.Clean();
}

bool CSkinUIElementsHandler::BuildWidgets() {
  const bool result = mModelFactory.EndModelElement();
  mAttributes->ReportEmptyPointerStates();
  if (mState.layoutGroup != nullptr) mState.layoutGroup->EnableLayout(mEnableLayoutOnBuild);
  if (mLog != nullptr) mLog->AddMessage(Core::kMessageInfo, "Building widgets...");
  // Taken from the front one at a time: a view that is created may still withdraw a later entry.
  while (!mOpenList.empty()) {
    std::unique_ptr<Core::ICommand> command = std::move(mOpenList.front().command);
    mOpenList.pop_front();
    if (command != nullptr) command->Execute();
  }
  ReleaseItemFactories();
  mCollections->ClearStates();
  return result;
}

bool CSkinUIElementsHandler::StartCollectionItem(const Attributes& attributes) {
  const bool result = mModelFactory.StartModelElement(attributes);
  if (mParentSkinUI != nullptr && mSkinUI != nullptr) mSkinUI->SetRefreshMode(mParentSkinUI->GetRefreshMode());
  return result;
}

// ---- context

void CSkinUIElementsHandler::PopContainer() {
  if (mContainers.empty()) {
    mPreviousNative = mState.previousNativeSibling;
    mPreviousLight = mState.previousLightSibling;
    return;
  }
  mPreviousNative = mContainers.back().first;
  mPreviousLight = mContainers.back().second;
  mContainers.pop_back();
}

void CSkinUIElementsHandler::PopElementStyle() {
  SkinUIHandler::PopIfAny(mFonts);
  SkinUIHandler::PopIfAny(mColors);
  SkinUIHandler::PopIfAny(mLayoutGroups);
}

bool CSkinUIElementsHandler::EndWidgetElement() {
  PopContainer();
  PopElementStyle();
  return true;
}

Layout::ILayoutCell* CSkinUIElementsHandler::GetCurrentLayoutGroup() const {
  return mLayoutGroups.empty() ? mState.layoutGroup : mLayoutGroups.back();
}

Layout::CTableLayoutCell* CSkinUIElementsHandler::GetCurrentTable() const {
  return mTables.empty() ? mState.table : mTables.back();
}

GUI::OpenGL::I3DObject* CSkinUIElementsHandler::GetCurrent3DParent() const {
  return mParents3D.empty() ? mState.parent3D : mParents3D.back();
}

GUI::IWidget* CSkinUIElementsHandler::GetCurrentNativeParent() const {
  return mContainers.empty() ? mState.nativeParent : mContainers.back().first;
}

GUI::ILightWidget* CSkinUIElementsHandler::GetCurrentLightParent() const {
  return mContainers.empty() ? mState.lightParent : mContainers.back().second;
}

const CSkinUIElementsHandler::FontPtr& CSkinUIElementsHandler::GetCurrentFont() const {
  return mFonts.empty() ? mState.font : mFonts.back();
}

std::uint32_t CSkinUIElementsHandler::GetCurrentTextColor() const {
  return mColors.empty() ? mState.textColor : mColors.back();
}

CSkinUIElementsHandler::CStackDepths CSkinUIElementsHandler::GetStackDepths() const {
  CStackDepths depths;
  depths.layoutGroups = static_cast<int>(mLayoutGroups.size());
  depths.tables = static_cast<int>(mTables.size());
  depths.parents3D = static_cast<int>(mParents3D.size());
  depths.containers = static_cast<int>(mContainers.size());
  depths.fonts = static_cast<int>(mFonts.size());
  depths.colors = static_cast<int>(mColors.size());
  return depths;
}

// ---- open list

void CSkinUIElementsHandler::AddOpenWindowCommand(GUI::IChildCreate* object) {
  if (object == nullptr) return;
  Core::ICommand* command = nullptr;
  if (GUI::ILightWidget* light = GetCurrentLightParent()) {
    command = new TOpenWindowCommand<GUI::ILightWidget>(object, light);
  } else if (GUI::IWidget* native = GetCurrentNativeParent()) {
    command = new TOpenWindowCommand<GUI::IWidget>(object, native);
  } else {
    return;
  }
  mOpenListTarget->AddOpenCommand(object, command);
}

void CSkinUIElementsHandler::AddOpenWidgetCommand(GUI::ICreatableWidget* widget) {
  if (widget == nullptr) return;
  Core::ICommand* command = nullptr;
  if (GUI::ILightWidget* light = GetCurrentLightParent()) {
    command = new TOpenWidgetCommand<GUI::ILightWidget>(widget, light, mPreviousNative);
  } else if (GUI::IWidget* native = GetCurrentNativeParent()) {
    command = new TOpenWidgetCommand<GUI::IWidget>(widget, native, mPreviousNative);
  } else {
    return;
  }
  mOpenListTarget->AddOpenCommand(static_cast<GUI::IChildCreate*>(widget), command);
}

void CSkinUIElementsHandler::AddOpenCommand(const GUI::IChildCreate* key, Core::ICommand* command) {
  if (command == nullptr) return;
  mOpenList.push_back(COpenEntry{key, std::unique_ptr<Core::ICommand>(command)});
}

void CSkinUIElementsHandler::RemoveOpenCommand(const GUI::IChildCreate* key) {
  const auto found =
      std::find_if(mOpenList.begin(), mOpenList.end(), [key](const COpenEntry& entry) { return entry.key == key; });
  if (found != mOpenList.end()) mOpenList.erase(found);
}

// ---- element handlers (parse pass)

bool CSkinUIElementsHandler::StartWidgetElement(const Attributes& attributes) {
  PushTextStyle(attributes);
  PushLayoutGroup(GetCurrentLayoutGroup());
  PushContainer(GetCurrentNativeParent(), GetCurrentLightParent());
  return true;
}

bool CSkinUIElementsHandler::EndReturnTrue() {
  return true;
}

bool CSkinUIElementsHandler::StartView3D(const Attributes& attributes) {
  StartWidgetElement(attributes);
  Push3DParent(GetCurrent3DParent());
  return true;
}

bool CSkinUIElementsHandler::EndView3D() {
  SkinUIHandler::PopIfAny(mParents3D);
  return EndWidgetElement();
}

bool CSkinUIElementsHandler::Start3DObject(const Attributes& /*attributes*/) {
  Push3DParent(GetCurrent3DParent());
  return true;
}

bool CSkinUIElementsHandler::End3DObject() {
  SkinUIHandler::PopIfAny(mParents3D);
  return true;
}

}  // namespace Orvel::AppEngine
