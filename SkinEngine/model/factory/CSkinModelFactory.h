#pragma once
// Turns the model vocabulary of skin and model files into objects of a skin model. It reads no XML itself: it
// registers element handlers, bound to its own members, in a skin parser, and a model file is read in two passes.
// The pre-parse pass creates nothing and only requests, in the model's exposure registry, the names the file
// refers to; the parse pass creates the requested objects (all of them once "*" is requested), collects the ids to
// make persistent or exposed, and queues deferred commands that connect objects by id. The MODEL end runs them.
//
// Element handlers: each element name maps to one start member (attributes in, success out) and optionally one
// end member. The two tables are listed in CSkinModelFactoryTables.cpp; further vocabulary is added there as rows
// (see kParseHandlers and kPreParseHandlers). A handler that fails makes the parse answer false but never stops it.
//
// Single-threaded: used by the thread that runs its parser. Outside files are untrusted; every handler survives
// any attribute values.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "SkinEngine/model/ISkinModel.h"
#include "SkinEngine/model/factory/CCustomActionFactoryEntry.h"
#include "SkinEngine/model/factory/ISkinModelFactoryListener.h"
#include "core/attributes/CNamedAttributes.h"
#include "core/commands/ICommand.h"
#include "core/log/IMessageLog.h"
#include "core/string/CCharString.h"
#include "datamodel/links/MuxFunctions.h"

namespace Orvel::DataModel {
class IReverse;
class IObjectInfo;
namespace Objects {
class IParamInfo;
class CParamValueToText;
class CParamTextEnumValueBuilderString;
}  // namespace Objects
}  // namespace Orvel::DataModel
namespace Orvel::Core {
class IRefreshTime;
}
namespace Orvel::Math {
class IFunction;
template <class F>
class TNFunctionsAggregate;
}  // namespace Orvel::Math
namespace Orvel::System {
class ITimerProvider;
}

namespace Orvel::AppEngine {

class CSkinParser;
class ISkinModelExposure;
class CSkinCollectionBase;
class ISkinCollectionItemFactory;
class IParsedTemplate;

class CSkinModelFactory {
 public:
  using Attributes = Containers::IConstNamedAttributes;
  using StartMember = bool (CSkinModelFactory::*)(const Attributes&);
  using EndMember = bool (CSkinModelFactory::*)();
  struct HandlerRow {
    const char* element;
    StartMember start;  // null: no start handler
    EndMember end;      // null: no end handler
  };

  // Nothing given is owned; model must not be null, the others may be. Registers the parse-pass handlers.
  CSkinModelFactory(Core::IMessageLog* log, CSkinParser* parser, ISkinModel* model, ISkinModel* secondModel,
                    ISkinModelFactoryListener* listener);
  CSkinModelFactory(const CSkinModelFactory&) = delete;
  CSkinModelFactory& operator=(const CSkinModelFactory&) = delete;
  // Clean, then the custom action factories (deleting those handed over).
  virtual ~CSkinModelFactory();

  // Ids are then looked up and requested in the second model (the model when null).
  void SetSecondModel(ISkinModel* secondModel);

  // The two passes over a model file whose root is "MODEL".
  bool PreParseModel(const char* path);
  // Without a pre-parse (runPrePass false, or one already ran) every object of the file is requested.
  bool ParseModel(const char* path, bool runPrePass);

  void RegisterPreParseHandlers();
  void RegisterParseHandlers();
  void DefinePredefinedVariables();
  void SetParserDataFolder();
  Containers::CNamedAttributes& GetPredefinedVariables() { return mPredefinedVariables; }

  // Requests the attribute's value when present.
  void RequestObjectFromAttribute(const Attributes& attributes, const char* name);
  // Requests every ";"-piece (empty ones included) of the text.
  void RequestIdList(const char* text);
  // Requests one name or pattern; a refused pattern is reported once per parse.
  void RequestName(const char* name);
  // "persistent" and "exposed" set to exactly "true" put the id on those lists.
  void DeclarePersistentAndExposed(const char* id, const Attributes& attributes);
  void AddPersistentId(const char* id);
  void AddExposedId(const char* id);
  const char* GetPersistentIds() const { return mPersistentIds.GetText(); }
  const char* GetExposedIds() const { return mExposedIds.GetText(); }

  // Description readers; the prefix (may be null) is put before every attribute name. An enumeration of an element
  // with an "id" publishes its value list in the model (id, prefix, ".enum_values"); the model owns that list from
  // the end of the element on, so the description must belong to an object the element hands to the model.
  bool ReadNameAndComment(DataModel::IObjectInfo& info, const Attributes& attributes, const char* prefix);
  bool ReadParamInfoAttributes(DataModel::Objects::IParamInfo& info, const Attributes& attributes, const char* prefix);
  bool ReadValueFormatAttributes(DataModel::Objects::CParamValueToText& converter, const Attributes& attributes);

  // Copies "from" and "to" ("id1" and "id2"); false with a message when one is missing or empty.
  bool ReadLinkEnds(const Attributes& attributes, Core::CCharString& from, Core::CCharString& to);
  bool ReadConnectionEnds(const Attributes& attributes, Core::CCharString& id1, Core::CCharString& id2);

  // The "enabled", "reverse" and refresh time attributes of an element's object, each publishing a companion
  // parameter (id "." name) when something requested it. Prefix and name may be null.
  bool SetupEnableParam(Core::IEnable& object, const Attributes& attributes, const char* prefix);
  bool SetupReverseParam(DataModel::IReverse& object, const Attributes& attributes, const char* prefix);
  bool SetupRefreshTime(Core::IRefreshTime& object, const Attributes& attributes, const char* name);

  // Multi links: the trigger condition, one deferred connection per ";"-piece of "from" (sources) and then of
  // "to" (targets), and "enabled". False, with nothing queued, when an end is missing.
  template <class Link>
  bool SetupMultipleLink(const Attributes& attributes, Link& link);
  // "mux_function" of a parameter multi link (the mean when missing or unknown).
  static DataModel::Objects::MuxFunction GetMuxFunction(const Attributes& attributes);
  // "mux_function" of a curve multi link: a new operation without operands ("+", "-", "*", "/"), else null.
  static Math::TNFunctionsAggregate<Math::IFunction>* CreateCurveOperator(const Attributes& attributes);

  // Registers an ACTION "type". True when the name was new; otherwise the first factory stays and a factory
  // handed over (ownership 1) is deleted.
  bool AddCustomActionFactory(const char* name, ICustomActionFactory* factory, int ownership);
  // The entry of an exact, case-sensitive name, or null.
  CCustomActionFactoryEntry* FindCustomActionFactory(const char* name);
  // What the "OpenUrl" function hands its text to: the GUI's opener, which never waits and reports what it
  // refuses. Without one the text goes to the system's opener unwatched.
  using UrlOpener = std::function<void(const char* text)>;
  void SetUrlOpener(UrlOpener opener) { mUrlOpener = std::move(opener); }

  // Deferred commands; the factory owns them from here on (null is ignored).
  void AddPreLinkCommand(Core::TIReturnCommand<bool>* command);
  void AddCollectionCountCommand(Core::ICommand* command);
  void AddLinkCommand(Core::TIReturnCommand<bool>* command);
  int GetLinkCommandCount() const { return static_cast<int>(mLinkCommands.size()); }

  // Forgets one parse: id lists emptied, pre-parsed cleared, queued commands deleted unrun.
  void Clean();

  void SetEnableAtEnd(bool enable) { mEnableAtEnd = enable; }
  bool IsPreParsed() const { return mPreParsed; }
  Core::IMessageLog* GetMessageLog() const { return mLog; }
  CSkinParser* GetParser() const { return mParser; }
  ISkinModel& GetModel() const { return *mModel; }
  ISkinModel* GetSecondModel() const { return mSecondModel; }
  ISkinDynamicObjectsDictionary& GetLookupDictionary() const { return *mLookup; }
  ISkinModelExposure& GetExposure() const { return *mExposure; }

  // MODEL.
  bool StartModelElement(const Attributes& attributes);
  bool EndModelElement();

  // Object elements, parse pass.
  bool CreateParam(const Attributes& attributes);
  bool CreateFormulaParam(const Attributes& attributes);
  bool CreateCurve(const Attributes& attributes);
  bool CreateFormulaCurve(const Attributes& attributes);
  bool CreateCurveValueParam(const Attributes& attributes);
  bool CreateFormulaSurface(const Attributes& attributes);
  bool CreateSurfaceValueParam(const Attributes& attributes);
  bool CreateString(const Attributes& attributes);
  bool CreateProperty(const Attributes& attributes);
  // Actions, parse pass.
  bool CreateAction(const Attributes& attributes);
  bool CreateFunctionInvokeAction(const Attributes& attributes);
  // Links and connections, parse pass.
  bool CreateParamLink(const Attributes& attributes);
  bool CreateParamToStringLink(const Attributes& attributes);
  bool CreateCurveLink(const Attributes& attributes);
  bool CreateStringLink(const Attributes& attributes);
  bool CreatePropertyLink(const Attributes& attributes);
  bool CreateParamConnection(const Attributes& attributes);
  bool CreateParamMultiLink(const Attributes& attributes);
  bool CreateCurveMultiLink(const Attributes& attributes);
  bool CreateStringMultiLink(const Attributes& attributes);
  // Objects driven by the model's timer, parse pass.
  bool CreateParamAnimator(const Attributes& attributes);
  bool CreateParamAnimatedLink(const Attributes& attributes);
  bool CreateCurveFromParamOverTime(const Attributes& attributes);
  bool CreateSurfaceFromCurveOverTime(const Attributes& attributes);
  // Id lists, parse pass.
  bool AddPersistentIds(const Attributes& attributes);
  bool AddExposedIds(const Attributes& attributes);

  // Collections, parse pass: the start records the element's content, the end hands the recording to the
  // collection as its item factory.
  bool CreateCollection(const Attributes& attributes);
  bool CreateForEach(const Attributes& attributes);
  bool EndCollection();
  bool EndForEach();
  // Counts the pending COLLECTION's items and elements, those of collections nested in its content included,
  // against the file's budget; past it (or nested too deep) the parse is refused, the collection keeps no content
  // and the answer is false.
  bool ChargeCollection(const IParsedTemplate& content);
  // The item factory goes to the pending collection of that kind, or is deleted when none is pending.
  bool AttachCollectionItemFactory(ISkinCollectionItemFactory* factory);
  bool AttachForEachItemFactory(ISkinCollectionItemFactory* factory);
  // Whether an item factory handed now would be kept (a collection of that kind started and took none yet).
  bool HasPendingCollection() const { return mPendingCollection != nullptr; }
  bool HasPendingForEach() const { return mPendingForEach != nullptr; }

  // Pre-parse pass.
  bool PreParseRecordedElement(const Attributes& attributes);
  bool PreParseEndCollection();
  bool PreParseEndForEach();
  bool PreParseObject(const Attributes& attributes);
  bool PreParseLink(const Attributes& attributes);
  bool PreParseMultiLink(const Attributes& attributes);
  bool PreParseConnection(const Attributes& attributes);
  bool PreParseParamSource(const Attributes& attributes);
  bool PreParseCurveSource(const Attributes& attributes);
  bool PreParseCurveValueParam(const Attributes& attributes);
  bool PreParseSurfaceValueParam(const Attributes& attributes);
  bool PreParseFormulaParam(const Attributes& attributes);
  bool PreParseFormulaCurve(const Attributes& attributes);
  bool PreParseFormulaSurface(const Attributes& attributes);
  bool PreParseFunctionInvokeAction(const Attributes& attributes);
  bool PreParseIdLists(const Attributes& attributes);
  bool PreParseAction(const Attributes& attributes);

  // Upper bound of the persistent and exposed id lists together; a file that asks for more gets one error.
  static constexpr int kMaxIdListLength = 16 << 20;

  // The text the model keeps for the file's elements (names asked of the request registry, ids added to the
  // object dictionaries, queued connections with the ids they carry) is charged
  // to the parser's retained-text budget of the parse (CSkinParser::kMaxRetainedBytes): past it the parse is
  // refused with "<element>: the model keeps too much text, it is not read further".
  long long GetRetainedBytes() const { return mRetainedBytes; }
  // The items (nested ones included) and elements the file's collections ask for: a file asking for more than
  // one model may hold (CSkinModelCollectionItemFactory's bounds), or nesting deeper, is refused before any item
  // is made.
  long long GetDeclaredItems() const { return mDeclaredItems; }
  long long GetDeclaredElements() const { return mDeclaredElements; }
  // What one kept id or queued command costs besides its characters.
  static constexpr long long kBytesPerEntry = 64;

 private:
  class CChargedStart;
  class CAddedListener;
  // Runs a start member, then charges what it made the model keep.
  bool RunCharged(StartMember member, const Attributes& attributes);
  void Charge(long long bytes);
  void OnObjectAdded(const char* id);
  void WatchDictionaries(bool watch);
  void RegisterHandlers(const HandlerRow* rows, int count);
  void Log(int type, const char* text) const;
  void LogFor(int type, const char* head, const char* tail) const;
  void AppendId(Core::CCharString& list, const char* id);
  const char* CurrentElementName() const;
  void BindLookup();
  // Enumeration value lists read for an object not yet added: handed to the model after the object, so that the
  // model (which destroys newest first) destroys each list before the description it feeds.
  void AdoptEnumValueStrings();
  bool PreParseFormula(const Attributes& attributes, int kind);
  void RunMakePersistentAndExpose();
  // The one-way links' common part: the ends checked, the link handed to the model, its two connections queued
  // and the trigger condition read. Null (nothing created) when an end is missing.
  template <class Link, class Source, class Destination>
  Link* CreateOneWayLink(const Attributes& attributes);
  // The model's timer provider; one that never ticks when the model has none.
  System::ITimerProvider& GetTimerProvider() const;
  // Replays a collection's recorded content once, with every item name standing for all items.
  bool PreParseEndRecorded(bool forEach);
  bool AttachItemFactory(CSkinCollectionBase*& pending, ISkinCollectionItemFactory* factory);

  std::vector<std::unique_ptr<Core::TIReturnCommand<bool>>> mPreLinkCommands;
  std::vector<std::unique_ptr<Core::ICommand>> mCollectionCountCommands;
  std::vector<std::unique_ptr<Core::TIReturnCommand<bool>>> mLinkCommands;
  Core::CCharString mPersistentIds;
  Core::CCharString mExposedIds;
  bool mIdListsFull = false;
  bool mPatternsFull = false;
  Core::IMessageLog* mLog;
  CSkinParser* mParser;
  // The rows registered last and the parser's handler generation right after: registering them again while
  // the generation stands would change nothing.
  const HandlerRow* mRegisteredRows = nullptr;
  std::uint64_t mRegisteredGeneration = 0;
  ISkinModel* mModel;
  ISkinModel* mSecondModel;
  ISkinModelFactoryListener* mListener;
  ISkinDynamicObjectsDictionary* mLookup = nullptr;
  ISkinModelExposure* mExposure = nullptr;
  bool mPreParsed = false;
  Containers::CNamedAttributes mPredefinedVariables;
  std::unordered_map<std::string, std::unique_ptr<CCustomActionFactoryEntry>> mCustomActionFactories;
  UrlOpener mUrlOpener;
  std::vector<DataModel::Objects::CParamTextEnumValueBuilderString*> mPendingEnumValueStrings;
  bool mEnableAtEnd = true;
  // Collections waiting for their element's end (owned by the model).
  CSkinCollectionBase* mPendingCollection = nullptr;
  CSkinCollectionBase* mPendingForEach = nullptr;
  // The pending COLLECTION's id and count as the file asks for it.
  std::string mPendingId;
  int mPendingCount = 0;
  // Items and replayed elements the file's collections ask for, nested ones included: one budget for the file.
  long long mDeclaredItems = 0;
  long long mDeclaredElements = 0;
  long long mRetainedBytes = 0;
  int mChargedDepth = 0;
  // Recorded collection contents the pre-parse is replaying, one inside the other.
  int mPreParseNesting = 0;
  std::unique_ptr<CAddedListener> mAddedListener;
  std::vector<ISkinDynamicObjectsDictionary*> mWatched;
};

}  // namespace Orvel::AppEngine
