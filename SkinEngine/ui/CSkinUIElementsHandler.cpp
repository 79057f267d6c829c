/*
 * Wires a skin's UI elements to the parser and drives the build after the read. Registration binds
 * parser commands to this handler or to its custom widget parsers; while the file is read, these
 * start and end commands work on the shared context, where views are queued as open commands.
 * BuildWidgets then closes the model, reports what was refused, sets the root layout and runs the
 * queue. The same handler can go through a pre-parse registration first, and Clear drops whatever
 * a pass left behind.
 */
#include "SkinEngine/ui/CSkinUIElementsHandler.h"

#include <cstddef>
#include <cstring>

#include "SkinEngine/model/ISkinModel.h"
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
#include "gui/layout/ILayoutCell.h"
#include "gui/light/ILightWidget.h"

namespace Orvel::AppEngine {

namespace SkinUIHandler {

using StartCommand = Core::TArgReturnCommand<CSkinUIElementsHandler, bool, const Containers::IConstNamedAttributes&>;
using EndCommand = Core::TReturnCommand<CSkinUIElementsHandler, bool>;
using CustomStartCommand = Core::TArgReturnCommand<CCustomWidgetParser, bool, const Containers::IConstNamedAttributes&>;

}  // namespace SkinUIHandler

// skinUI must not be null, since its model is read while the members are initialised. The context
// takes references to the model factory and the builders take the context, so the member order in
// the class has to stay: factory, context, builders.
CSkinUIElementsHandler::CSkinUIElementsHandler(Core::IMessageLog* log, CSkinParser* parser, ISkinUI* skinUI,
                                               Graphics::CResourcesManager* resources, ISkinUI* parentSkinUI)
    : mParser(parser),
      mLog(log),
      mSkinUI(skinUI),
      mModelFactory(log, parser, &skinUI->GetSkinModel(), nullptr, nullptr),
      mParentSkinUI(parentSkinUI),
      mContext(log, parser, skinUI, resources, parentSkinUI, mModelFactory),
      mMenus(std::make_unique<CSkinMenuBuilder>(mContext)),
      mCollections(std::make_unique<CSkinCollectionBuilder>(mContext)),
      mAttributes(std::make_unique<CSkinAttributeBuilder>(mContext)),
      mTextStyle(std::make_unique<CSkinTextStyleBuilder>(mContext)),
      mLayout(std::make_unique<CSkinLayoutBuilder>(mContext)),
      mContinuousControls(std::make_unique<CSkinContinuousControlBuilder>(mContext)),
      mControls(std::make_unique<CSkinControlBuilder>(mContext)),
      mTexts(std::make_unique<CSkinTextBuilder>(mContext)),
      mGraphs(std::make_unique<CSkinGraphBuilder>(mContext)),
      m3D(std::make_unique<CSkin3DBuilder>(mContext)),
      mPreParseDeclarations(std::make_unique<CSkinPreParseDeclarations>(mModelFactory)) {
  // The builders reach each other's helpers through these raw pointers, which stay valid because
  // this handler owns the builders for its whole life.
  mContext.SetFamilies({mAttributes.get(), mTextStyle.get(), mLayout.get(), m3D.get()});
  if (parentSkinUI != nullptr) mModelFactory.SetSecondModel(&parentSkinUI->GetSkinModel());
  // Clear uses the menu and collection builders, so it can run only once they exist.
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
  // Set before the early returns, so the pass flag is right even when the tables need no new
  // registration.
  mPreParsePass = false;
  if (mParser == nullptr) return;
  // A repeated parse is skipped only if nothing changed since the last one. With one custom widget
  // added after a registration that covered none, 0 differs from 1 and everything is registered
  // again.
  if (mRegistered && mRegisteredCustomWidgets == mCustomWidgets.size() &&
      mRegisteredGeneration == mParser->GetHandlerGeneration())
    return;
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
    // The shared end pops one container and one text style, so a custom widget's Parse has to have
    // pushed both.
    mParser->AddEndElementHandler(custom->GetName(),
                                  new SkinUIHandler::EndCommand(this, &CSkinUIElementsHandler::EndWidgetElement));
  }
  mRegistered = true;
  mRegisteredCustomWidgets = mCustomWidgets.size();
  // Read after the last addition, so this registration's own changes do not count as a later one.
  mRegisteredGeneration = mParser->GetHandlerGeneration();
}

void CSkinUIElementsHandler::RegisterPreParseElements() {
  // mRegistered is left alone here: whether the next parse registration runs in full is decided by
  // the parser's generation and the widget count.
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
  // Any ownership value other than 1 gives a deleter that does nothing, so the caller must then
  // keep the factory alive as long as any copy of the shared pointer is used.
  if (ownership == 1)
    shared.reset(factory);
  else
    shared.reset(factory, [](const ICustomWidgetFactory*) {});
  mCustomWidgets.push_back(std::make_unique<CCustomWidgetParser>(mContext, name, std::move(shared)));
  mContext.AddCustomWidgetKind({mCustomWidgets.back()->GetName(), mCustomWidgets.back()->GetSharedFactory()});
  return true;
}

void CSkinUIElementsHandler::Clear() {
  mContext.Clear();
  mMenus->Clear();
  mCollections->ClearStates();
  ReleaseItemFactories();
  mModelFactory.Clean();
}

bool CSkinUIElementsHandler::BuildWidgets() {
  // A false result does not stop the build: the remaining steps still run and the result is
  // returned at the end.
  const bool result = mModelFactory.EndModelElement();
  mAttributes->ReportEmptyPointerStates();
  mAttributes->ReportRefusedPictures();
  mTextStyle->ReportRefusedCursors();
  mTextStyle->ReportRefusedFonts();
  mContext.EndBudgetedBuild();
  Layout::ILayoutCell* root = mContext.GetState().layoutGroup;
  // An item builds into its collection's container, which stays switched off while the collection makes its items:
  // switching it off again would walk every item in it once per item made.
  if (root != nullptr && (mEnableLayoutOnBuild || root->IsLayoutEnabled())) root->EnableLayout(mEnableLayoutOnBuild);
  if (mLog != nullptr) mLog->AddMessage(Core::kMessageInfo, "Building widgets...");
  // The queue runs before the item factories are released, so they are still attached to this
  // build while the views open.
  mContext.RunOpenCommands();
  ReleaseItemFactories();
  mCollections->ClearStates();
  return result;
}

bool CSkinUIElementsHandler::StartCollectionItem(const Attributes& attributes) {
  const bool result = mModelFactory.StartModelElement(attributes);
  // The item takes over the refresh mode its parent has at this moment; a later change in the
  // parent is not followed here.
  if (mParentSkinUI != nullptr && mSkinUI != nullptr) mSkinUI->SetRefreshMode(mParentSkinUI->GetRefreshMode());
  return result;
}

// ---- context

bool CSkinUIElementsHandler::EndWidgetElement() {
  mContext.PopContainer();
  mContext.PopElementStyle();
  return true;
}

// ---- element handlers (parse pass)

bool CSkinUIElementsHandler::EndReturnTrue() {
  // Touches no stack, so it suits only elements whose start left nothing pushed.
  return true;
}

bool CSkinUIElementsHandler::EndView3D() {
  mContext.Pop3DParent();
  return EndWidgetElement();
}

bool CSkinUIElementsHandler::End3DObject() {
  // Unlike a 3D view, an object leaves the container and text style alone; popping them here would
  // remove entries that belong to the enclosing element.
  mContext.Pop3DParent();
  return true;
}

}  // namespace Orvel::AppEngine
