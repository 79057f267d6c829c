/*
 * Drives a skin parser over a model file, optionally in two passes. The first pass only requests
 * the names that links, connections and id lists mention; the second runs the parse handlers,
 * which can queue commands in three lists. Start handlers reach the factory through RunCharged,
 * which measures what each element made the model keep and charges it to the parser. Lookups and
 * name requests go to the second model when there is one, else to the model itself. Each pass
 * resets the parser's handlers before registering its own, and Clean drops the queues and the
 * state of both passes.
 */
#include "SkinEngine/model/factory/CSkinModelFactory.h"

#include <cstring>
#include <memory>

#include "SkinEngine/model/CSkinModelExposure.h"
#include "SkinEngine/model/factory/CSkinModelCollectionItemFactory.h"
#include "SkinEngine/model/factory/FactoryText.h"
#include "SkinEngine/parser/CSkinParser.h"
#include "core/attributes/NamedAttributesUtils.h"
#include "core/commands/TCommand.h"
#include "core/files/SystemUtils.h"
#include "datamodel/controls/CParamTextEnumValueBuilderString.h"

namespace Orvel::AppEngine {

namespace {

using Containers::NamedAttributesUtils::IsEqual;

using FactoryText::ForEachPiece;
using FactoryText::NonNull;

// Sums the lengths of the values alone, without names or terminators: values "a" and "bcd" give 4.
// No iterator counts as 0.
long long AttributeValueBytes(const Containers::IConstNamedAttributes& attributes) {
  long long bytes = 0;
  std::unique_ptr<Containers::IConstValueIterator<const char*>> values(attributes.GetValuesIterator());
  if (values == nullptr) return 0;
  for (values->First(); !values->IsDone(); values->Next())
    bytes += static_cast<long long>(std::strlen(values->Current()));
  return bytes;
}

}  // namespace

// Adapts a start-handler member to the parser's command interface, so that the parser's call
// passes through RunCharged instead of going to the member directly.
class CSkinModelFactory::CChargedStart : public virtual Core::TIArgReturnCommand<bool, const Attributes&> {
 public:
  CChargedStart(CSkinModelFactory* factory, StartMember member) : mFactory(factory), mMember(member) {}
  bool Execute(const Attributes& attributes) override { return mFactory->RunCharged(mMember, attributes); }

 private:
  // Borrowed: the parser may run this handler only while the factory lives.
  CSkinModelFactory* mFactory;
  StartMember mMember;
};

// Turns a dictionary's added event into a charge for the new entry's id.
class CSkinModelFactory::CAddedListener : public virtual Core::TIArgCommand<ISkinDynamicObjectsDictionary::Entry&> {
 public:
  explicit CAddedListener(CSkinModelFactory* factory) : mFactory(factory) {}
  void Execute(ISkinDynamicObjectsDictionary::Entry& entry) override { mFactory->OnObjectAdded(entry.id); }

 private:
  CSkinModelFactory* mFactory;
};

// Runs one start handler and charges the growth it caused: the exposure's byte count and the three
// queues are read before and after. Dictionary entries are charged separately, by the listener,
// while the handler runs.
bool CSkinModelFactory::RunCharged(StartMember member, const Attributes& attributes) {
  const long long requested = mExposure->GetRetainedBytes();
  // The three queues are counted as one total, so it does not matter which of them a handler adds
  // to.
  const std::size_t commands = mPreLinkCommands.size() + mCollectionCountCommands.size() + mLinkCommands.size();
  // Watched only while a handler runs, so that no subscription outlives the element that made it.
  if (mChargedDepth++ == 0) WatchDictionaries(true);
  const bool result = (this->*member)(attributes);
  // Only the outermost call unsubscribes; a nested one would otherwise stop the watch while the
  // outer handler is still adding objects.
  if (--mChargedDepth == 0) WatchDictionaries(false);
  long long bytes = mExposure->GetRetainedBytes() - requested;
  const std::size_t queued = mPreLinkCommands.size() + mCollectionCountCommands.size() + mLinkCommands.size();
  // A queued command keeps an id, at most a piece of the element's attribute text.
  if (queued > commands) {
    // Two commands queued by an element with values "a" and "bcd" add 2 * kBytesPerEntry + 4: the
    // attribute text is counted once, however many commands were queued.
    bytes += static_cast<long long>(queued - commands) * kBytesPerEntry + AttributeValueBytes(attributes);
  }
  // A handler that kept nothing more charges nothing, and a shrunken count is never handed back as
  // a credit.
  if (bytes > 0) Charge(bytes);
  return result;
}

// Keeps the factory's own total and passes the same bytes to the parser under the current
// element's name. Without a parser only the total grows.
void CSkinModelFactory::Charge(long long bytes) {
  mRetainedBytes += bytes;
  if (mParser != nullptr) mParser->RetainModelText(CurrentElementName(), bytes);
}

void CSkinModelFactory::OnObjectAdded(const char* id) {
  Charge(static_cast<long long>(std::strlen(NonNull(id))) + kBytesPerEntry);
}

// Drops every current subscription before making new ones, so a repeated call with true does not
// subscribe the listener twice.
void CSkinModelFactory::WatchDictionaries(bool watch) {
  for (ISkinDynamicObjectsDictionary* dictionary : mWatched)
    dictionary->GetAddedEvent().Unsubscribe(mAddedListener.get());
  // The list remembers exactly the dictionaries subscribed to, so unsubscribing still reaches the
  // old ones after the lookup has moved.
  mWatched.clear();
  if (!watch) return;
  if (mAddedListener == nullptr) mAddedListener = std::make_unique<CAddedListener>(this);
  mWatched.push_back(&mModel->GetObjects());
  // Without a second model the lookup is the model's own dictionary; the comparison keeps the
  // listener from being subscribed to it twice.
  if (mLookup != mWatched.front()) mWatched.push_back(mLookup);
  for (ISkinDynamicObjectsDictionary* dictionary : mWatched)
    dictionary->GetAddedEvent().Subscribe(mAddedListener.get());
}

CSkinModelFactory::CSkinModelFactory(Core::IMessageLog* log, CSkinParser* parser, ISkinModel* model,
                                     ISkinModel* secondModel, ISkinModelFactoryListener* listener)
    : mLog(log), mParser(parser), mModel(model), mSecondModel(secondModel), mListener(listener) {
  // At least one of the two models must be given, since the lookup is taken from it at once.
  BindLookup();
  // The parse handlers are ready from construction, so a collection item can replay recorded
  // content through this factory without calling ParseModel.
  RegisterParseHandlers();
}

// The model must still be alive here when enum value strings are pending, because they are handed
// over to it.
CSkinModelFactory::~CSkinModelFactory() {
  WatchDictionaries(false);
  Clean();
  AdoptEnumValueStrings();
  mCustomActionFactories.clear();
}

// May be called while a handler runs: the watch is taken off the old dictionaries, the lookup is
// rebound, and the watch is put on the new ones. Rebinding first and keeping the old watch would
// miss objects added to the new second model.
void CSkinModelFactory::SetSecondModel(ISkinModel* secondModel) {
  const bool watching = !mWatched.empty();
  WatchDictionaries(false);
  mSecondModel = secondModel;
  BindLookup();
  if (watching) WatchDictionaries(true);
}

// Dictionary and exposure must come from the same model, so that names are requested where the
// objects are later looked up. For a collection item this is the parent model.
void CSkinModelFactory::BindLookup() {
  ISkinModel* source = mSecondModel != nullptr ? mSecondModel : mModel;
  mLookup = &source->GetObjects();
  mExposure = &source->GetExposure();
}

void CSkinModelFactory::Log(int type, const char* text) const {
  if (mLog != nullptr) mLog->AddMessage(type, text, 0);
}

// Outside texts go into messages as they are, never as a format.
void CSkinModelFactory::LogFor(int type, const char* head, const char* tail) const {
  if (mLog == nullptr) return;
  std::string text(NonNull(head));
  text += NonNull(tail);
  mLog->AddMessage(type, text.c_str(), 0);
}

const char* CSkinModelFactory::CurrentElementName() const {
  return mParser != nullptr ? NonNull(mParser->GetCurrentElementName()) : "";
}

// Adds a handler table to the parser unless that very table, compared by address, is already
// registered and the parser's handler generation has not moved since. Either handler of a row may
// be null.
void CSkinModelFactory::RegisterHandlers(const HandlerRow* rows, int count) {
  if (mParser == nullptr) return;
  if (rows == mRegisteredRows && mParser->GetHandlerGeneration() == mRegisteredGeneration) return;
  for (int i = 0; i < count; ++i) {
    const HandlerRow& row = rows[i];
    if (row.start != nullptr) {
      mParser->AddStartElementHandler(row.element, new CChargedStart(this, row.start));
    }
    if (row.end != nullptr) {
      // End handlers are called directly, outside RunCharged's measuring.
      mParser->AddEndElementHandler(row.element, new Core::TReturnCommand<CSkinModelFactory, bool>(this, row.end));
    }
  }
  mRegisteredRows = rows;
  // Read after the additions, so that the remembered generation already includes them.
  mRegisteredGeneration = mParser->GetHandlerGeneration();
}

// The result is remembered, so that a following ParseModel does not run this pass again. A failed
// pass leaves the mark false.
bool CSkinModelFactory::PreParseModel(const char* path) {
  if (mParser == nullptr) return false;
  mParser->ResetElementHandlers();
  mParser->SetRootElementName("MODEL");
  Log(Core::kMessageInfo, "Pre-Parsing the model...");
  RegisterPreParseHandlers();
  DefinePredefinedVariables();
  SetParserDataFolder();
  mPreParsed = mParser->ParseFile(path);
  return mPreParsed;
}

bool CSkinModelFactory::ParseModel(const char* path, bool runPrePass) {
  if (mParser == nullptr) return false;
  // With a pre-pass already done or none wanted, "*" is requested instead of running one. The mark
  // outlives the parse and is reset by Clean or a failed PreParseModel.
  if (mPreParsed || !runPrePass) {
    mExposure->Request("*");
  } else if (!PreParseModel(path)) {
    Log(Core::kMessageError, "Fatal error: model parsing failed");
    return false;
  }
  Log(Core::kMessageInfo, "Parsing the model...");
  // Declared totals start again for each parse, so that one file's counts do not weigh on the
  // next.
  mDeclaredItems = 0;
  mDeclaredElements = 0;
  // The pre-pass handlers must go before the parse handlers are added; otherwise both sets would
  // be registered.
  mParser->ResetElementHandlers();
  mParser->SetRootElementName("MODEL");
  RegisterParseHandlers();
  DefinePredefinedVariables();
  SetParserDataFolder();
  // A named object, so that it lives until the return and covers the whole ParseFile call.
  const CSkinModelCollectionItemFactory::CReportScope report(mLog);
  if (mParser->ParseFile(path)) return true;
  Log(Core::kMessageError, "Fatal error: model parsing failed");
  return false;
}

void CSkinModelFactory::SetParserDataFolder() {
  // Files of the plug-in's data folder may be included; a parser given a folder of its own keeps it.
  const std::unique_ptr<char[]> data(System::SystemUtils::GetDataFolder());
  if (data != nullptr) mParser->SetDataFolder(data.get());
}

void CSkinModelFactory::DefinePredefinedVariables() {
  if (mParser == nullptr) return;
  std::unique_ptr<Containers::IConstValueIterator<const char*>> names(mPredefinedVariables.GetNamesIterator());
  std::unique_ptr<Containers::IConstValueIterator<const char*>> values(mPredefinedVariables.GetValuesIterator());
  if (names == nullptr || values == nullptr) return;
  // Names and values are walked in step, and the shorter walk ends both.
  for (names->First(), values->First(); !names->IsDone() && !values->IsDone(); names->Next(), values->Next()) {
    mParser->SetVariable(names->Current(), values->Current());
  }
}

void CSkinModelFactory::RequestObjectFromAttribute(const Attributes& attributes, const char* name) {
  const char* value = attributes.GetValue(name);
  if (value != nullptr) RequestName(value);
}

void CSkinModelFactory::RequestIdList(const char* text) {
  ForEachPiece(text, [this](const std::string& piece) { RequestName(piece.c_str()); });
}

void CSkinModelFactory::RequestName(const char* name) {
  // The request is tried even after an earlier refusal, so a name that is still accepted gets
  // through; the flag only keeps the message to one.
  if (mExposure->Request(name) || mPatternsFull) return;
  mPatternsFull = true;
  Log(Core::kMessageError, "Too many or too long name patterns: the rest are ignored.");
}

// Both lists share one length limit. The id counts with one extra character for its separator,
// even when it is the first: lists of 10 and 5 characters and the id "abc" compare 19 with the
// limit, and reaching it exactly is allowed. An id that does not fit is left out whole, while a
// shorter one may still be added later.
void CSkinModelFactory::AppendId(Core::CCharString& list, const char* id) {
  const int added = static_cast<int>(std::strlen(NonNull(id))) + 1;
  if (mPersistentIds.Length() + mExposedIds.Length() + added > kMaxIdListLength) {
    if (!mIdListsFull) Log(Core::kMessageError, "Too many persistent or exposed ids: the rest are ignored.");
    mIdListsFull = true;
    return;
  }
  if (list.Length() > 0) list.Append(";");
  list.Append(NonNull(id));
}

void CSkinModelFactory::AddPersistentId(const char* id) {
  AppendId(mPersistentIds, id);
}

void CSkinModelFactory::AddExposedId(const char* id) {
  AppendId(mExposedIds, id);
}

void CSkinModelFactory::DeclarePersistentAndExposed(const char* id, const Attributes& attributes) {
  if (IsEqual(attributes, "persistent", "true")) AddPersistentId(id);
  if (IsEqual(attributes, "exposed", "true")) AddExposedId(id);
}

void CSkinModelFactory::AddPreLinkCommand(Core::TIReturnCommand<bool>* command) {
  // Null is skipped, so the queue sizes that RunCharged compares count real commands only.
  if (command != nullptr) mPreLinkCommands.emplace_back(command);
}

void CSkinModelFactory::AddCollectionCountCommand(Core::ICommand* command) {
  if (command != nullptr) mCollectionCountCommands.emplace_back(command);
}

void CSkinModelFactory::AddLinkCommand(Core::TIReturnCommand<bool>* command) {
  if (command != nullptr) mLinkCommands.emplace_back(command);
}

// Queued commands are dropped without being run. Clearing the flags lets each limit message appear
// once more and makes ParseModel run its pre-pass again.
void CSkinModelFactory::Clean() {
  mPersistentIds.Clear();
  mExposedIds.Clear();
  mIdListsFull = false;
  mPatternsFull = false;
  mPreParsed = false;
  mPreLinkCommands.clear();
  mCollectionCountCommands.clear();
  mLinkCommands.clear();
  // The model they went to may be emptied next.
  mPendingCollection = nullptr;
  mPendingForEach = nullptr;
}

// Hands each pending string to the model inside an adapter. The list holds plain pointers, so
// clearing it destroys nothing and a second call hands over nothing twice.
void CSkinModelFactory::AdoptEnumValueStrings() {
  for (DataModel::Objects::CParamTextEnumValueBuilderString* text : mPendingEnumValueStrings) {
    mModel->AddOwned(new CoreUtilities::TDestroyAdapter<DataModel::Objects::CParamTextEnumValueBuilderString>(text));
  }
  mPendingEnumValueStrings.clear();
}

namespace {

// Both ends copied; the message names the second end unless only the first is missing.
bool ReadEnds(Core::IMessageLog* log, const char* element, const Containers::IConstNamedAttributes& attributes,
              const char* firstName, const char* secondName, const char* middle, Core::CCharString& first,
              Core::CCharString& second) {
  // A missing attribute and an empty one are treated alike. Both outputs are written even when the
  // answer is false.
  first = NonNull(attributes.GetValue(firstName));
  second = NonNull(attributes.GetValue(secondName));
  if (first.Length() > 0 && second.Length() > 0) return true;
  if (log != nullptr) {
    std::string text(element);
    text += middle;
    // For a link of element E with no "from" and to="b", the text becomes "E: invalid link,
    // missing from attribute."
    text += second.Length() > 0 ? firstName : secondName;
    text += " attribute.";
    log->AddMessage(Core::kMessageError, text.c_str(), 0);
  }
  return false;
}

}  // namespace

bool CSkinModelFactory::ReadLinkEnds(const Attributes& attributes, Core::CCharString& from, Core::CCharString& to) {
  return ReadEnds(mLog, CurrentElementName(), attributes, "from", "to", ": invalid link, missing ", from, to);
}

bool CSkinModelFactory::ReadConnectionEnds(const Attributes& attributes, Core::CCharString& id1,
                                           Core::CCharString& id2) {
  return ReadEnds(mLog, CurrentElementName(), attributes, "id1", "id2", ": invalid connection, missing ", id1, id2);
}

// Pre-parse handlers: they only request names.

bool CSkinModelFactory::PreParseObject(const Attributes& attributes) {
  // An object's own id is requested only when it is persistent or exposed; otherwise it takes a
  // link, connection or list to name it.
  if (IsEqual(attributes, "persistent", "true") || IsEqual(attributes, "exposed", "true")) {
    RequestObjectFromAttribute(attributes, "id");
  }
  return true;
}

bool CSkinModelFactory::PreParseLink(const Attributes& attributes) {
  Core::CCharString from;
  Core::CCharString to;
  // A link missing an end requests neither name, and the handler still answers true.
  if (ReadLinkEnds(attributes, from, to)) {
    RequestName(from.GetText());
    RequestName(to.GetText());
  }
  return true;
}

bool CSkinModelFactory::PreParseMultiLink(const Attributes& attributes) {
  Core::CCharString from;
  Core::CCharString to;
  if (ReadLinkEnds(attributes, from, to)) {
    // Each end may list several names, and each piece is requested on its own.
    RequestIdList(from.GetText());
    RequestIdList(to.GetText());
  }
  return true;
}

bool CSkinModelFactory::PreParseConnection(const Attributes& attributes) {
  Core::CCharString id1;
  Core::CCharString id2;
  if (ReadConnectionEnds(attributes, id1, id2)) {
    RequestName(id1.GetText());
    RequestName(id2.GetText());
  }
  return true;
}

bool CSkinModelFactory::PreParseParamSource(const Attributes& attributes) {
  // The source's id is requested unconditionally, the element's own id only under the rule of
  // PreParseObject.
  RequestObjectFromAttribute(attributes, "param_id");
  return PreParseObject(attributes);
}

bool CSkinModelFactory::PreParseCurveSource(const Attributes& attributes) {
  RequestObjectFromAttribute(attributes, "curve_id");
  return PreParseObject(attributes);
}

bool CSkinModelFactory::PreParseCurveValueParam(const Attributes& attributes) {
  RequestObjectFromAttribute(attributes, "curve_id");
  RequestObjectFromAttribute(attributes, "x_param_id");
  return PreParseObject(attributes);
}

bool CSkinModelFactory::PreParseSurfaceValueParam(const Attributes& attributes) {
  RequestObjectFromAttribute(attributes, "surface_id");
  RequestObjectFromAttribute(attributes, "x_param_id");
  RequestObjectFromAttribute(attributes, "y_param_id");
  return PreParseObject(attributes);
}

bool CSkinModelFactory::PreParseFunctionInvokeAction(const Attributes& attributes) {
  const char* url = attributes.GetValue("arg_url");
  if (!IsEqual(attributes, "function", "OpenUrl") || url == nullptr) return true;
  const std::size_t length = std::strlen(url);
  // A quoted url is literal text and names no object, so 'x' requests nothing while x is
  // requested. The length test keeps a lone quote from counting as both ends and an empty text
  // from being read before its start.
  const bool literal = length >= 2 && url[0] == '\'' && url[length - 1] == '\'';
  if (!literal) RequestName(url);
  return true;
}

bool CSkinModelFactory::PreParseIdLists(const Attributes& attributes) {
  // Both attributes are used when both are present, unlike in AddPersistentIds, which takes one.
  RequestIdList(attributes.GetValue("object_ids"));
  RequestIdList(attributes.GetValue("param_ids"));
  return true;
}

// Id lists, parse pass.

bool CSkinModelFactory::AddPersistentIds(const Attributes& attributes) {
  const char* ids = attributes.GetValue("param_ids");
  // "object_ids" is read only when "param_ids" is absent; an empty "param_ids" adds nothing.
  if (ids == nullptr) ids = attributes.GetValue("object_ids");
  // The attribute's whole text is appended as one entry, so a list over the length limit is
  // refused as a whole.
  if (ids != nullptr && *ids != '\0') AddPersistentId(ids);
  return true;
}

bool CSkinModelFactory::AddExposedIds(const Attributes& attributes) {
  const char* ids = attributes.GetValue("object_ids");
  if (ids != nullptr && *ids != '\0') AddExposedId(ids);
  return true;
}

}  // namespace Orvel::AppEngine
