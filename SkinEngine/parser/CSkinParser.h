#pragma once
// Reads skin and model files (XML) and hands every element to the handler registered for its name, after the
// preprocessor (includes, definitions, templates, repeats, variables, recordings). Outside files are untrusted:
// every file a skin names must be a regular file inside the skin's folder tree or the data folder, and includes,
// nesting, template expansion, repeats and the number of dispatched elements are bounded.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "SkinEngine/parser/CDefineParser.h"
#include "SkinEngine/parser/CTemplateParser.h"
#include "SkinEngine/parser/IParserElementHandler.h"
#include "core/attributes/CNamedAttributes.h"
#include "core/commands/ICommand.h"
#include "core/log/IMessageLog.h"
#include "core/serialization/ISerializable.h"
#include "core/string/CCharString.h"

namespace Orvel::AppEngine {

class CSkinParser : public IParserElementHandler {
 public:
  using StartCommand = Orvel::Core::TIArgReturnCommand<bool, const Orvel::Containers::IConstNamedAttributes&>;
  using EndCommand = Orvel::Core::TIReturnCommand<bool>;

  // Bounds on what one parse may do with a hostile file.
  static constexpr int kMaxIncludeDepth = 32;
  static constexpr int kMaxElementDepth = 1024;
  static constexpr int kMaxTemplatesInProgress = 256;
  static constexpr int kMaxRepeatRounds = 10000;
  static constexpr int kMaxDispatchedElements = 200000;
  static constexpr int kMaxValueLength = 1 << 16;
  static constexpr long long kMaxVariableBytes = 16LL << 20;
  // Attributes of one element (also after its definitions add theirs), and the attribute text that all dispatched
  // elements of one parse carry after expansion.
  static constexpr int kMaxAttributesPerElement = 256;
  static constexpr long long kMaxExpandedAttributeBytes = 128LL << 20;
  // The text a parse keeps (definitions, recorded templates, repeats and content, variables, messages): past it
  // the parse is refused. Bounds the parser's memory whatever the file expands to.
  static constexpr long long kMaxRetainedBytes = 64LL << 20;
  // Expansions of declared entities per file, and the size of one file: together they bound what an entity
  // bomb can make the reader build in memory. The predefined entities and character references do not count.
  static constexpr unsigned int kMaxEntityExpansions = 100;
  static constexpr long long kMaxFileSize = 2LL << 20;

  explicit CSkinParser(Orvel::Core::IMessageLog* log);
  ~CSkinParser() override;
  CSkinParser(const CSkinParser&) = delete;
  CSkinParser& operator=(const CSkinParser&) = delete;

  // The tables own the commands in every case; a null name destroys the command and answers false.
  bool AddStartElementHandler(const char* name, StartCommand* command);
  bool AddEndElementHandler(const char* name, EndCommand* command);
  void RemoveStartElementHandler(const char* name);
  void RemoveEndElementHandler(const char* name);
  void ClearElementHandlers();
  void RegisterPreprocessorHandlers();
  void ResetElementHandlers();
  // Changes whenever a registered handler is replaced or removed (adding a new name leaves it): a caller that
  // finds the value it saw after registering its vocabulary knows the tables still hold all of it.
  std::uint64_t GetHandlerGeneration() const { return mHandlerGeneration; }
  void SetRootElementName(const char* name);
  // Lowers the element bound of later parses (never above kMaxDispatchedElements): fuzzing under sanitizers
  // reaches the bound's paths at a fraction of the cost.
  void SetElementBound(int bound) {
    mElementBound = bound < 1 || bound > kMaxDispatchedElements ? kMaxDispatchedElements : bound;
  }
  // Lowers the retained-text budget of later parses (never above kMaxRetainedBytes), for the same reason.
  void SetRetainedBound(long long bound) {
    mRetainedBound = bound < 1 || bound > kMaxRetainedBytes ? kMaxRetainedBytes : bound;
  }
  // The plug-in's data folder: the only folder besides the root file's tree from which a skin may read.
  void SetDataFolder(const char* folder);

  bool ParseFile(const char* path);
  bool ParseXMLFile(const char* path);
  bool StartElement(const char* name, Orvel::Containers::INamedAttributes& attributes) override;
  bool EndElement(const char* name) override;
  // Keeps the children of an element of replayed content as the recording just started for that element, when
  // this parser would have recorded them unchanged (nothing defined, no variables or templates of its own) and
  // they fit the element bounds; the elements count as dispatched.
  bool ShareChildren(const CSharedElement& element) override;

  void SetVariable(const char* name, const char* value);
  const char* GetVariable(const char* name) const { return mVariables.GetValue(name); }
  const char* GetCurrentElementName() const { return mCurrentElementName.GetText(); }
  const char* GetRootFolder() const { return mRootFolder.GetText(); }
  const char* GetCurrentFile() const { return mCurrentFile.GetText(); }

  // Records every element reaching the handlers until the element that opened it ends; the caller owns what
  // StopRecording answers and receives the kept attributes pointer.
  void StartRecording(Orvel::Containers::CNamedAttributes* attributes);
  IParsedTemplate* StopRecording(Orvel::Containers::CNamedAttributes*& attributes);

  // The attribute's path below the root folder (new[] text owned by the caller), or null when missing. A path
  // whose real path lies outside the skin folders, or that names something other than a regular file, is null
  // too, with one warning.
  char* GetFilePathAttribute(const Orvel::Containers::IConstNamedAttributes& attributes, const char* name,
                             const char* suffix, const char* ending) const;
  // The first attribute of the joined parts, else the nearest existing variant (parts of the name inserted before
  // the extension of a shorter attribute's path); null when none.
  char* FindFilePathAttribute(const Orvel::Containers::IConstNamedAttributes& attributes,
                              const std::vector<const char*>& parts);
  char* FindExistingFilePath(const Orvel::Containers::IConstNamedAttributes& attributes,
                             const std::vector<const char*>& pieces);
  char* FindSuffixedFilePathAttribute(const Orvel::Containers::IConstNamedAttributes& attributes,
                                      const std::vector<const char*>& parts, const std::vector<const char*>& suffixes);
  // True for a regular file inside the skin folders (answers are cached until cleared).
  bool FileExistsCached(const char* path);
  void ClearFileExistenceCache() { mFileCache.clear(); }

  // What a parser that replays this one's recorded content later (a collection item) must keep: the skin
  // folders, the include depth and the element depth where the content was recorded, and the retained-text budget.
  struct Confinement {
    std::string realRoot;
    std::string dataFolder;
    int includeDepth = 0;
    int elementDepth = 0;
    long long retainedBound = kMaxRetainedBytes;
  };
  Confinement GetConfinement() const;
  void Confine(const Confinement& confinement);

  // The root folder and current file, saved with recorded content so that its file attributes resolve later.
  class CPublicState : public virtual Orvel::Serialization::ISerializable {
   public:
    explicit CPublicState(CSkinParser& parser) : mParser(parser) {}
    bool Serialize(Orvel::Serialization::IWriteDataStream& writer) const override;
    bool DeSerialize(const Orvel::Serialization::IReadDataStream& reader) override;

   private:
    CSkinParser& mParser;
  };
  CPublicState& GetPublicState() { return mPublicState; }

  // Counters of the last parse (for tests and figures).
  int GetDispatchedElementCount() const { return mDispatched; }
  int GetExpansionCount() const { return mExpansions; }
  // Nodes walked by the element estimates of the last parse.
  long long GetEstimateSteps() const { return mEstimateSteps; }
  long long GetRetainedBytes() const { return mRetainedBytes; }
  long long GetExpandedAttributeBytes() const { return mExpandedBytes; }
  // Text that a model built from this parse keeps (requested names, object ids, ids of queued connections) joins
  // the same retained-text budget: past it the parse is refused with a message naming the element, and false.
  bool RetainModelText(const char* name, long long bytes);
  // Refuses the parse from what a handler found the file asks for: logs the text as an error, expands nothing
  // more and answers false.
  bool Refuse(const char* text) { return Fail(text); }

  // Formats a number as the VARIABLE element stores it: 20 significant digits, classic locale.
  static void DoubleToText(double value, Orvel::Core::CCharString& text);

 private:
  // Element names in the handler tables once a skin's vocabulary is registered (with a few custom widgets).
  static constexpr std::size_t kExpectedHandlerNames = 100;
  class CReaderHandler;
  friend class CReaderHandler;
  class CElementEstimate;
  friend class CElementEstimate;
  enum class EEnd { kHandler, kNoHandler, kNoHandlerNoLevel };
  // What the parse does with the elements it reads. The body modes do not nest: each is opened by the start
  // handler of its element, and handlers run only in kElements; the end handler of that element closes it again
  // (OpenMode, CloseMode). Inside a body mode, the element's own name nests without closing it.
  enum class EMode {
    kElements,  // definitions, variables and templates apply, then the handler (or the running recording)
    kDefine,    // DEFINE: every child defines an element type
    kUndefine,  // UNDEFINE: every child removes a definition
    kTemplate,  // TEMPLATE: children are recorded as the template's body
    kRepeat,    // REPEAT: children are recorded as the body of the rounds
  };
  static const char* ModeElement(EMode mode);
  void OpenMode(EMode mode) { mMode = mode; }
  void CloseMode(EMode mode) {
    if (mMode == mode) mMode = EMode::kElements;
  }
  // The recorder of a body mode, and whether the element that ends now is the one that opened the body.
  CTemplateParser& BodyRecorder() { return mMode == EMode::kRepeat ? mRepeatParser : mTemplates; }
  bool EndsBody(const char* name);

  void Log(int type, const char* text) const;
  void LogWithLine(int type, const char* prefix, const char* message);
  bool Fail(const char* text);  // logs an error, stops every further expansion, answers false
  bool StartDispatch(const char* name, Orvel::Containers::INamedAttributes& attributes, int redispatch);
  bool EndDispatch(const char* name, int redispatch);
  bool StartInElements(const char* name, Orvel::Containers::INamedAttributes& attributes, int redispatch);
  bool StartInDefine(const char* name, Orvel::Containers::INamedAttributes& attributes);
  bool CheckRoot(const char* name);
  bool EndInElements(const char* name, int redispatch);
  // The end of an element whose level no definition redirects: a waiting template instance resumes, else the
  // running recording takes it, else its end handler runs (when its start was handled) and the level is lowered.
  bool EndLevel(const char* name);
  // True when the element that ends now is a template use: in DEFINE and UNDEFINE, only the use whose content
  // left the body open (a child there may share a template's name).
  bool EndsTemplateUse(const char* name) const;
  void LowerLevel();
  void WarnRecursion(const char* name);
  bool CheckValues(const char* name, const Orvel::Containers::IConstNamedAttributes& attributes);
  bool CheckAttributeCount(const char* name, const Orvel::Containers::IConstNamedAttributes& attributes);
  // Counts text the parse keeps; false (and the parse refused) past the budget.
  bool Retain(const char* name, const Orvel::Containers::IConstNamedAttributes* attributes, long long more = 0);
  bool StoreVariable(const char* name, const char* value);
  // Resolves a file a skin names: a regular file inside the skin folders, else an error and false.
  bool ResolveSkinFile(const char* path, std::string& resolved);
  bool ReadSkinFile(const std::string& path, std::string& text);
  // True for a path whose real path lies inside the skin folders; a missing file is judged by its folder.
  bool IsConfined(const char* path) const;
  // The path when it may be read, else null with a warning naming the element and attribute.
  char* Confined(char* path, const char* attribute) const;
  int CurrentLine() const;
  void CleanUp();

  bool OnInclude(const Orvel::Containers::IConstNamedAttributes& attributes);
  bool OnIncludeOnce(const Orvel::Containers::IConstNamedAttributes& attributes);
  bool OnDefineStart(const Orvel::Containers::IConstNamedAttributes& attributes);
  bool OnDefineEnd();
  bool OnUndefineStart(const Orvel::Containers::IConstNamedAttributes& attributes);
  bool OnUndefineEnd();
  bool OnTemplateStart(const Orvel::Containers::IConstNamedAttributes& attributes);
  bool OnTemplateEnd();
  bool OnVariable(const Orvel::Containers::IConstNamedAttributes& attributes);
  bool OnLocalVariable(const Orvel::Containers::IConstNamedAttributes& attributes);
  bool OnRepeatStart(const Orvel::Containers::IConstNamedAttributes& attributes);
  bool OnRepeatEnd();
  bool OnScript(const Orvel::Containers::IConstNamedAttributes& attributes);
  bool ReadRepeatInt(const char* text, int& value);
  void ReplayRepeat(IParsedTemplate* body, const char* indexName, const char* value);
  // Refuses, before anything is expanded, an expansion whose estimated elements pass what the bound has left.
  bool RefuseExpansion(const char* name, long long elements);
  long long EstimateTemplate(const CTemplateRootNode& root);
  long long EstimateRepeat(const CTemplateRootNode& body, long long rounds);

  Orvel::Core::IMessageLog* mLog;
  bool mResult = true;
  bool mStopped = false;  // a bound was passed: nothing more is expanded in this parse
  Orvel::Core::CCharString mCurrentElementName;
  Orvel::Core::CCharString mRootElementName;
  bool mRootSeen = false;
  Orvel::Core::CCharString mRootFolder;
  Orvel::Core::CCharString mCurrentFile;
  std::string mRealRootFolder;
  std::string mLastRealRoot;  // the root folder of the last parse, kept for recorded content
  std::string mDataFolder;
  // The start and end handler tables share one entry per element name (either handler may be missing), looked
  // up by the name as given: registering again or dispatching builds no key text.
  struct CNameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  struct CHandlers {
    std::unique_ptr<StartCommand> start;
    std::unique_ptr<EndCommand> end;
  };
  using HandlerTable = std::unordered_map<std::string, CHandlers, CNameHash, std::equal_to<>>;
  template <class Command>
  void SetHandler(std::unique_ptr<Command> CHandlers::*slot, const char* name, std::unique_ptr<Command> command);
  template <class Command>
  void RemoveHandler(std::unique_ptr<Command> CHandlers::*slot, const char* name);
  StartCommand* FindStartHandler(const char* name) const;
  EndCommand* FindEndHandler(const char* name) const;
  HandlerTable mHandlers;
  std::uint64_t mHandlerGeneration = 0;
  CDefineParser mDefinitions;
  CTemplateParser mTemplates;
  CTemplateParser mRepeatParser;
  int mRepeatCount = 0;
  int mRepeatStart = 0;
  Orvel::Core::CCharString mRepeatIndexList;
  Orvel::Core::CCharString mRepeatIndexName;
  EMode mMode = EMode::kElements;
  std::unique_ptr<CTemplateParser> mRecording;
  std::unique_ptr<Orvel::Containers::CNamedAttributes> mRecordingAttributes;  // owned until StopRecording
  int mRecordingDepth = 0;
  std::unique_ptr<CSharedElement> mSharedRecording;  // the recording's content, kept instead of copied
  Orvel::Containers::CNamedAttributes mVariables;
  long long mVariableBytes = 0;
  std::vector<std::pair<int, std::string>> mLocalVariables;
  int mLevel = 0;
  std::set<std::string> mIncludedOnce;
  std::set<std::string> mRecursionWarned;
  // A template use until its end, with the levels open when its content stopped at the inner content.
  struct CWaitingInstance {
    std::unique_ptr<IParsedTemplateInstance> instance;
    std::size_t levels = 0;
  };
  std::vector<CWaitingInstance> mInstances;
  std::vector<EEnd> mEnds;
  std::unordered_map<std::string, bool> mFileCache;
  std::string mFileCacheRoot;  // the answers depend on the folders they were given for
  const void* mLocator = nullptr;
  int mIncludeDepth = 0;
  bool mOpeningRootFile = false;  // the file the caller named is read wherever it lies
  int mElementDepth = 0;
  int mTemplatesInProgress = 0;
  int mDispatched = 0;
  int mElementBound = kMaxDispatchedElements;
  int mExpansions = 0;
  long long mEstimateSteps = 0;
  long long mRetainedBytes = 0;
  long long mRetainedBound = kMaxRetainedBytes;
  long long mExpandedBytes = 0;
  bool mLogFull = false;
  bool mParsing = false;
  CPublicState mPublicState{*this};
};

}  // namespace Orvel::AppEngine
