/*
 * Turns element starts and ends into calls of the handlers registered by name, expanding
 * definitions, variables and templates on the way. ParseFile resets the state, reads one root file
 * and cleans up; StartElement and EndElement pass each element through the current mode, which
 * decides whether it is handled, defined, undefined or recorded. The stacks mEnds and mInstances
 * pair an end with what its start did, so a change to one side needs the matching change in
 * EndLevel. Text, depth and element counts are bounded across the parse, and Fail ends it. Files
 * are admitted by their real location.
 */
#include "SkinEngine/parser/CSkinParser.h"

#include <limits.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <locale>
#include <sstream>
#include <utility>

#include "core/attributes/NamedAttributesUtils.h"
#include "core/commands/TCommand.h"
#include "core/files/CFilePath.h"
#include "core/files/SystemUtils.h"
#include "core/serialization/IDataStream.h"
#include "core/string/CClassicLocaleScope.h"

namespace Orvel::AppEngine {

using Orvel::Containers::CNamedAttributes;
using Orvel::Containers::IConstNamedAttributes;
using Orvel::Containers::INamedAttributes;
using Orvel::Core::CCharString;
namespace Attr = Orvel::Containers::NamedAttributesUtils;

// ParseFile opens nothing when this answers false, but still resets and cleans up its state.
bool InitializeXercesOnce();

namespace {

// Re-dispatches of a defined element through its chain of base types.
constexpr int kMaxRedispatch = 64;

using StartMember = Orvel::Core::TArgReturnCommand<CSkinParser, bool, const IConstNamedAttributes&>;
using EndMember = Orvel::Core::TReturnCommand<CSkinParser, bool>;

// Resolves links and relative parts, so that folder checks compare real locations. Null, a missing
// file and a failed resolution all come back as an empty string, which callers must test.
std::string RealPath(const char* path) {
  char buffer[PATH_MAX];
  if (path == nullptr || ::realpath(path, buffer) == nullptr) return {};
  return buffer;
}

// The closing slash keeps "/skins/ab/x" from counting as below "/skins/a". A folder is not below
// itself, and an empty folder contains nothing, so an unset folder admits no file.
bool IsBelow(const std::string& file, const std::string& folder) {
  if (folder.empty()) return false;
  const std::string prefix = folder.back() == '/' ? folder : folder + "/";
  return file.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

CSkinParser::CSkinParser(Orvel::Core::IMessageLog* log)
    : mLog(log),
      mDefinitions(log),
      mTemplates("TEMPLATE", "TEMPLATE_INNER_CONTENT", log),
      mRepeatParser("REPEAT", nullptr, log) {
  // Room for the skin vocabulary (model and UI elements): registering it grows no table.
  mHandlers.reserve(kExpectedHandlerNames);
  // The parser's own elements live in the same table as those of its callers. StartInDefine
  // therefore finds them as reserved names, and adding a handler under one of these names replaces
  // the built-in one.
  RegisterPreprocessorHandlers();
}

// Waiting template instances go first, while the templates they point into still exist.
CSkinParser::~CSkinParser() {
  mInstances.clear();
  ClearElementHandlers();
}

void CSkinParser::Log(int type, const char* text) const {
  if (mLog == nullptr || mLogFull) return;
  // Messages count against the text a parse may keep: a flood of them ends with one last message.
  auto& self = const_cast<CSkinParser&>(*this);
  // Each message costs its length plus 32, so one of 68 characters counts as 100. The total is
  // shared with Retain and RetainModelText.
  self.mRetainedBytes += static_cast<long long>(std::strlen(text)) + 32;
  // The test on mStopped lets the message of Fail through: Fail sets that flag before it logs, so
  // its text is still written when the bound has just been passed. Outside a parse the bound is
  // not applied.
  if (mParsing && !mStopped && mRetainedBytes > mRetainedBound) {
    self.mLogFull = true;
    self.mStopped = true;
    self.mResult = false;
    mLog->AddMessage(Orvel::Core::kMessageError, "The skin keeps too much text: it is not read further", 0);
    return;
  }
  mLog->AddMessage(type, text, 0);
}

// Charges a name and its attributes to the text of the parse, with 16 added for each entry. The
// name A with id="x" costs 1 + 16 for the name and 2 + 1 + 16 for the attribute, 36 in all. A
// total equal to the bound still passes.
bool CSkinParser::Retain(const char* name, const IConstNamedAttributes* attributes, long long more) {
  long long bytes = more + static_cast<long long>(std::strlen(name)) + 16;
  if (attributes != nullptr) {
    std::unique_ptr<Orvel::Containers::IConstValueIterator<const char*>> names(attributes->GetNamesIterator());
    std::unique_ptr<Orvel::Containers::IConstValueIterator<const char*>> values(attributes->GetValuesIterator());
    if (names && values) {
      for (names->First(), values->First(); !names->IsDone() && !values->IsDone(); names->Next(), values->Next())
        bytes += static_cast<long long>(std::strlen(names->Current()) + std::strlen(values->Current())) + 16;
    }
  }
  mRetainedBytes += bytes;
  if (mRetainedBytes <= mRetainedBound) return true;
  CCharString text(name);
  text.Append(": the skin keeps too much text, it is not read further");
  return Fail(text.GetText());
}

// A negative size counts as zero, so a caller cannot lower the total. Unlike Retain, nothing is
// added for the name, which may be null here.
bool CSkinParser::RetainModelText(const char* name, long long bytes) {
  mRetainedBytes += bytes > 0 ? bytes : 0;
  if (mRetainedBytes <= mRetainedBound) return true;
  CCharString text(name != nullptr ? name : "");
  text.Append(": the model keeps too much text, it is not read further");
  return Fail(text.GetText());
}

// Only the first failure is logged; later ones merely answer false. Once mStopped is set,
// StartElement and EndElement do nothing until the next ParseFile clears it. The constant answer
// lets a check end with "return Fail(...)".
bool CSkinParser::Fail(const char* text) {
  const bool first = !mStopped;
  mStopped = true;
  mResult = false;
  if (first) Log(Orvel::Core::kMessageError, text);
  return false;
}

// The slot selects the start or the end command of the name's entry. The generation rises only
// when an existing command is replaced, since a pointer fetched earlier from FindStartHandler or
// FindEndHandler then dangles; filling an empty slot destroys nothing.
template <class Command>
void CSkinParser::SetHandler(std::unique_ptr<Command> CHandlers::*slot, const char* name,
                             std::unique_ptr<Command> command) {
  auto it = mHandlers.find(std::string_view(name));
  if (it == mHandlers.end())
    it = mHandlers.emplace(name, CHandlers{}).first;
  else if (it->second.*slot != nullptr)
    ++mHandlerGeneration;
  it->second.*slot = std::move(command);
}

// Start and end share one entry, so it is erased only when both are gone: removing the start of
// DEFINE alone leaves its end handler in place.
template <class Command>
void CSkinParser::RemoveHandler(std::unique_ptr<Command> CHandlers::*slot, const char* name) {
  if (name == nullptr) return;
  const auto it = mHandlers.find(std::string_view(name));
  if (it == mHandlers.end() || it->second.*slot == nullptr) return;
  (it->second.*slot).reset();
  ++mHandlerGeneration;
  if (it->second.start == nullptr && it->second.end == nullptr) mHandlers.erase(it);
}

// The name must not be null. The table keeps the command, so the pointer holds only until that
// handler is replaced, removed or cleared.
CSkinParser::StartCommand* CSkinParser::FindStartHandler(const char* name) const {
  const auto it = mHandlers.find(std::string_view(name));
  return it != mHandlers.end() ? it->second.start.get() : nullptr;
}

CSkinParser::EndCommand* CSkinParser::FindEndHandler(const char* name) const {
  const auto it = mHandlers.find(std::string_view(name));
  return it != mHandlers.end() ? it->second.end.get() : nullptr;
}

// The command is owned from the first line on, so it is deleted even when a null name is refused.
bool CSkinParser::AddStartElementHandler(const char* name, StartCommand* command) {
  std::unique_ptr<StartCommand> owned(command);
  if (name == nullptr) return false;
  SetHandler(&CHandlers::start, name, std::move(owned));
  return true;
}

bool CSkinParser::AddEndElementHandler(const char* name, EndCommand* command) {
  std::unique_ptr<EndCommand> owned(command);
  if (name == nullptr) return false;
  SetHandler(&CHandlers::end, name, std::move(owned));
  return true;
}

void CSkinParser::RemoveStartElementHandler(const char* name) {
  RemoveHandler(&CHandlers::start, name);
}

void CSkinParser::RemoveEndElementHandler(const char* name) {
  RemoveHandler(&CHandlers::end, name);
}

void CSkinParser::ClearElementHandlers() {
  mHandlers.clear();
  ++mHandlerGeneration;
}

void CSkinParser::RegisterPreprocessorHandlers() {
  AddStartElementHandler("INCLUDE", new StartMember(this, &CSkinParser::OnInclude));
  AddStartElementHandler("INCLUDE_ONCE", new StartMember(this, &CSkinParser::OnIncludeOnce));
  AddStartElementHandler("DEFINE", new StartMember(this, &CSkinParser::OnDefineStart));
  AddEndElementHandler("DEFINE", new EndMember(this, &CSkinParser::OnDefineEnd));
  AddStartElementHandler("UNDEFINE", new StartMember(this, &CSkinParser::OnUndefineStart));
  AddEndElementHandler("UNDEFINE", new EndMember(this, &CSkinParser::OnUndefineEnd));
  AddStartElementHandler("TEMPLATE", new StartMember(this, &CSkinParser::OnTemplateStart));
  AddEndElementHandler("TEMPLATE", new EndMember(this, &CSkinParser::OnTemplateEnd));
  AddStartElementHandler("VARIABLE", new StartMember(this, &CSkinParser::OnVariable));
  AddStartElementHandler("LOCAL_VARIABLE", new StartMember(this, &CSkinParser::OnLocalVariable));
  AddStartElementHandler("REPEAT", new StartMember(this, &CSkinParser::OnRepeatStart));
  AddEndElementHandler("REPEAT", new EndMember(this, &CSkinParser::OnRepeatEnd));
  AddStartElementHandler("SCRIPT", new StartMember(this, &CSkinParser::OnScript));
}

// Handlers added by callers are dropped too and must be registered again afterwards.
void CSkinParser::ResetElementHandlers() {
  ClearElementHandlers();
  RegisterPreprocessorHandlers();
}

// An empty name switches off the root check in CheckRoot.
void CSkinParser::SetRootElementName(const char* name) {
  mRootElementName = name != nullptr ? name : "";
}

// Kept as a real path, because the checks compare real paths. A folder that cannot be resolved
// becomes empty and then admits no file.
void CSkinParser::SetDataFolder(const char* folder) {
  mDataFolder = RealPath(folder);
}

// Charged to no bound, unlike StoreVariable, so it suits values the program itself supplies rather
// than text from a skin.
void CSkinParser::SetVariable(const char* name, const char* value) {
  if (name == nullptr || *name == '\0') return;
  mVariables.SetValue(name, value != nullptr ? value : "");
}

// Both arguments must be non-null. Each store is charged in full and nothing is given back for the
// text it replaces: setting one variable ten times to 1000 characters counts as 10000. All checks
// come before the value is set, so a refused text never reaches the table.
bool CSkinParser::StoreVariable(const char* name, const char* value) {
  const long long length = static_cast<long long>(std::strlen(value));
  mVariableBytes += length;
  if (!Retain(name, nullptr, length)) return false;
  if (length > kMaxValueLength || mVariableBytes > kMaxVariableBytes) {
    CCharString text(name);
    text.Append(": variable text too long");
    return Fail(text.GetText());
  }
  mVariables.SetValue(name, value);
  return true;
}

void CSkinParser::DoubleToText(double value, CCharString& text) {
  std::ostringstream stream;
  stream.imbue(std::locale::classic());
  stream.precision(20);
  stream << value;
  text = stream.str().c_str();
}

// ---- Files ----

bool CSkinParser::ResolveSkinFile(const char* path, std::string& resolved) {
  // A refusal here marks the parse as failed without stopping it, unlike Fail, so what follows is
  // still read and can report its own problems.
  struct stat info {};
  if (path == nullptr || *path == '\0' || ::stat(path, &info) != 0) {
    CCharString text(path != nullptr ? path : "");
    text.Append(": file does not exist");
    Log(Orvel::Core::kMessageError, text.GetText());
    mResult = false;
    return false;
  }
  resolved = RealPath(path);
  // Decided by where the file really is: only the file the caller named is read from anywhere.
  const bool inside =
      std::exchange(mOpeningRootFile, false) || IsBelow(resolved, mRealRootFolder) || IsBelow(resolved, mDataFolder);
  // An empty real path is refused even for the root file, which is excused only from the folder
  // check. It too must be a regular file.
  if (resolved.empty() || !S_ISREG(info.st_mode) || !inside) {
    CCharString text(path);
    text.Append(": not a file inside the skin folders");
    Log(Orvel::Core::kMessageError, text.GetText());
    mResult = false;
    return false;
  }
  if (info.st_size > kMaxFileSize) {
    CCharString text(path);
    text.Append(": file too large");
    Log(Orvel::Core::kMessageError, text.GetText());
    mResult = false;
    return false;
  }
  return true;
}

// Negative answers are remembered as well, under the path as it was written. ParseFile empties the
// cache only when the root or data folder changes, so a file created later may still count as
// missing.
bool CSkinParser::FileExistsCached(const char* path) {
  if (path == nullptr || *path == '\0') return false;
  const auto it = mFileCache.find(path);
  if (it != mFileCache.end()) return it->second;
  struct stat info {};
  const std::string real = RealPath(path);
  const bool exists = !real.empty() && ::stat(real.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
                      (IsBelow(real, mRealRootFolder) || IsBelow(real, mDataFolder));
  mFileCache[path] = exists;
  return exists;
}

// An attribute named by name plus suffix takes precedence and is used as written. Otherwise the
// path under the plain name is taken, with the ending inserted before its extension when one is
// given. The result belongs to the caller, who frees it with delete[]; it is null when there is no
// path or it lies outside the skin folders.
char* CSkinParser::GetFilePathAttribute(const IConstNamedAttributes& attributes, const char* name, const char* suffix,
                                        const char* ending) const {
  if (name == nullptr) return nullptr;
  CCharString key(name);
  if (suffix != nullptr) key.Append(suffix);
  if (attributes.GetValue(key.GetText()) != nullptr)
    return Confined(Attr::GetPath(attributes, key.GetText(), GetRootFolder()), key.GetText());
  char* path = Attr::GetPath(attributes, name, GetRootFolder());
  if (path == nullptr || ending == nullptr) return Confined(path, name);
  Orvel::System::CFilePath file;
  file.Adopt(path);
  file.InsertBeforeExtension(ending);
  return Confined(file.Detach(), name);
}

bool CSkinParser::IsConfined(const char* path) const {
  if (path == nullptr || *path == '\0') return false;
  std::string real = RealPath(path);
  if (real.empty()) {
    // Missing: its folder decides, so that the reader may still say the file is missing.
    const std::string text(path);
    // For "img/x.png" the folder "img/" is checked, for a bare "x.png" the current folder.
    const std::size_t slash = text.find_last_of('/');
    const std::string folder = RealPath(slash == std::string::npos ? "." : text.substr(0, slash + 1).c_str());
    if (folder.empty()) return false;
    // The folders themselves are compared too, because IsBelow does not count a folder as below
    // itself and a missing file may belong directly in one.
    return folder == mRealRootFolder || folder == mDataFolder || IsBelow(folder, mRealRootFolder) ||
           IsBelow(folder, mDataFolder);
  }
  struct stat info {};
  return ::stat(real.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         (IsBelow(real, mRealRootFolder) || IsBelow(real, mDataFolder));
}

// Takes over the path and either hands it back or frees it. Null passes through without a message,
// since a missing attribute is no violation. A refusal is only a warning and leaves the result of
// the parse alone.
char* CSkinParser::Confined(char* path, const char* attribute) const {
  if (path == nullptr || IsConfined(path)) return path;
  delete[] path;
  CCharString text(mCurrentElementName);
  text.Append(", '");
  text.Append(attribute != nullptr ? attribute : "");
  text.Append("': not a file inside the skin folders");
  Log(Orvel::Core::kMessageWarning, text.GetText());
  return nullptr;
}

// CleanUp empties mRealRootFolder but keeps mLastRealRoot, so the folder of the last parse can
// still be passed on after it has ended.
CSkinParser::Confinement CSkinParser::GetConfinement() const {
  return Confinement{mRealRootFolder.empty() ? mLastRealRoot : mRealRootFolder, mDataFolder, mIncludeDepth,
                     mElementDepth, mRetainedBound};
}

// Taking over the depths makes nesting count on from the other parser instead of starting at zero.
// ParseFile sets the root folder and both depths anew, so these values hold only until it is
// called.
void CSkinParser::Confine(const Confinement& confinement) {
  mRealRootFolder = mLastRealRoot = confinement.realRoot;
  mDataFolder = confinement.dataFolder;
  mIncludeDepth = confinement.includeDepth;
  mElementDepth = confinement.elementDepth;
}

namespace {
// Joins the pieces from first up to, but not including, last. Null pieces add nothing, and a last
// beyond the end is cut to the size.
std::string Joined(const std::vector<const char*>& pieces, std::size_t first, std::size_t last) {
  std::string text;
  for (std::size_t i = first; i < last && i < pieces.size(); ++i) text += pieces[i] != nullptr ? pieces[i] : "";
  return text;
}
}  // namespace

// Tries the longest attribute name first and moves the pieces left over into the file name. For
// image, Hover, Left these are the attribute imageHoverLeft as it stands, then imageHover with
// "Left" inserted before the extension, then image with "HoverLeft". Only an existing file within
// the skin folders is answered; the caller owns the path.
char* CSkinParser::FindExistingFilePath(const IConstNamedAttributes& attributes,
                                        const std::vector<const char*>& pieces) {
  for (std::size_t j = pieces.size(); j-- > 0;) {
    const std::string name = Joined(pieces, 0, j + 1);
    if (attributes.GetValue(name.c_str()) == nullptr) continue;
    char* path = Attr::GetPath(attributes, name.c_str(), GetRootFolder());
    Orvel::System::CFilePath file;
    file.Adopt(path);
    file.InsertBeforeExtension(Joined(pieces, j + 1, pieces.size()).c_str());
    if (FileExistsCached(file.GetText())) return file.Detach();
  }
  return nullptr;
}

char* CSkinParser::FindFilePathAttribute(const IConstNamedAttributes& attributes,
                                         const std::vector<const char*>& parts) {
  const std::string all = Joined(parts, 0, parts.size());
  // An attribute written out in full settles the matter: its path is answered even when the file
  // is missing, and no shorter name is tried.
  if (attributes.GetValue(all.c_str()) != nullptr)
    return Confined(Attr::GetPath(attributes, all.c_str(), GetRootFolder()), all.c_str());
  // Dropping parts from the end falls back to less specific files: with a, b, c the searches run
  // over a b c, then a b, then a.
  for (std::size_t k = parts.size(); k > 0; --k) {
    const std::vector<const char*> first(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(k));
    if (char* path = FindExistingFilePath(attributes, first)) return path;
  }
  return nullptr;
}

char* CSkinParser::FindSuffixedFilePathAttribute(const IConstNamedAttributes& attributes,
                                                 const std::vector<const char*>& parts,
                                                 const std::vector<const char*>& suffixes) {
  const std::string all = Joined(parts, 0, parts.size()) + Joined(suffixes, 0, suffixes.size());
  if (attributes.GetValue(all.c_str()) != nullptr)
    return Confined(Attr::GetPath(attributes, all.c_str(), GetRootFolder()), all.c_str());
  // Parts are dropped from the end and suffixes from the front, the suffixes varying faster. Parts
  // a, b with suffixes x, y are searched as a b x y, a b y, a x y and a y. The last suffix is kept
  // throughout, so without suffixes only the full attribute above can match.
  for (std::size_t i = parts.size(); i > 0; --i) {
    for (std::size_t s = 0; s < suffixes.size(); ++s) {
      std::vector<const char*> pieces(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(i));
      pieces.insert(pieces.end(), suffixes.begin() + static_cast<std::ptrdiff_t>(s), suffixes.end());
      if (char* path = FindExistingFilePath(attributes, pieces)) return path;
    }
  }
  return nullptr;
}

// ---- Parse ----

bool CSkinParser::ParseFile(const char* path) {
  if (mParsing) return false;  // a handler may not start a second parse inside this one
  mParsing = true;
  bool prepared = InitializeXercesOnce();
  if (!prepared) Log(Orvel::Core::kMessageError, "Unknown internal error");
  mRepeatParser.ClearTemplates();
  mRepeatCount = mRepeatStart = 0;
  mRepeatIndexList.Clear();
  mRepeatIndexName.Clear();
  mIncludedOnce.clear();
  mRootSeen = false;
  mMode = EMode::kElements;
  mLevel = 0;
  // CleanUp leaves the result, the stop flag and the counters as they are, so they must start
  // afresh here or the next parse would inherit a stop or a used-up bound.
  mResult = true;
  mStopped = false;
  mDispatched = mExpansions = 0;
  mEstimateSteps = mRetainedBytes = mExpandedBytes = 0;
  mLogFull = false;
  mElementDepth = mTemplatesInProgress = mIncludeDepth = 0;
  mVariableBytes = 0;
  // The built-in variables are entered for each parse because CleanUp empties the table.
  SetVariable("_SYSTEM_TYPE_", "Linux");
  char* applications = Orvel::System::SystemUtils::GetApplicationsFolder();
  SetVariable("_PROGRAM_FILES_PATH_", applications);
  SetVariable("_PROGRAM_FILES_PATH_X86_", applications);
  SetVariable("_PROGRAM_FILES_PATH_X64_", applications);
  delete[] applications;
  SetVariable("_PROCESSOR_ARCHITECTURE_", "x64");
  bool answer = false;
  {
    // The thread's own C locale: other threads of the host keep theirs.
    const Orvel::Core::CClassicLocaleScope locale;
    if (prepared && path != nullptr) {
      Orvel::System::CFilePath normalized(path);
      normalized.Normalize();
      const CCharString text(normalized.GetText());
      // The root folder keeps its slash: "skins/main.xml" gives "skins/". A bare "main.xml" gives
      // an empty root folder, while its real folder is that of ".".
      const int slash = text.FindLastChar('/');
      if (slash >= 0) {
        mRootFolder.Left(text, slash + 1);
      } else {
        mRootFolder.Clear();
      }
      mRealRootFolder = RealPath(slash >= 0 ? mRootFolder.GetText() : ".");
      mLastRealRoot = mRealRootFolder;
      // Cached answers depend on both folders, so a change of either one discards them.
      if (mRealRootFolder + "|" + mDataFolder != mFileCacheRoot) {
        mFileCache.clear();
        mFileCacheRoot = mRealRootFolder + "|" + mDataFolder;
      }
      mOpeningRootFile = true;
      answer = ParseXMLFile(path);
      // ResolveSkinFile leaves early for a missing file and does not use up the flag. It is taken
      // back here, or a later file would escape the folder check.
      mOpeningRootFile = false;
    } else if (path == nullptr) {
      Log(Orvel::Core::kMessageError, ": file does not exist");
    }
    CleanUp();
  }
  mParsing = false;
  // mResult also holds failures that were not passed up as an answer, such as that of a defined
  // element's base type.
  return answer && mResult;
}

// Handlers, the data folder, mLastRealRoot and the file cache survive, as they serve later parses.
void CSkinParser::CleanUp() {
  // Instances first: they point into the templates cleared below. A parse that ended early leaves no stale
  // instance, local variable or recording behind.
  mInstances.clear();
  mEnds.clear();
  mLocalVariables.clear();
  mRecording.reset();
  mRecordingAttributes.reset();
  mRecordingDepth = 0;
  mSharedRecording.reset();
  mDefinitions.Clear();
  mTemplates.ClearTemplates();
  mRepeatParser.ClearTemplates();
  mRepeatCount = mRepeatStart = 0;
  mRepeatIndexList.Clear();
  mRepeatIndexName.Clear();
  mVariables.Clear();
  mIncludedOnce.clear();
  mRecursionWarned.clear();
  mRootSeen = false;
  mMode = EMode::kElements;
  mRootFolder.Clear();
  mRealRootFolder.clear();
  mLevel = 0;
  mElementDepth = 0;
  mTemplatesInProgress = 0;
  mLocator = nullptr;
}

// ---- Dispatch ----

void CSkinParser::LowerLevel() {
  // Local variables are kept with the level they belong to. When the level falls from 3 to 2,
  // those entered with 3 are removed and those with 2 stay; the loop stops at the first that
  // stays.
  --mLevel;
  while (!mLocalVariables.empty() && mLocalVariables.back().first > mLevel) {
    mVariables.RemoveValue(mLocalVariables.back().second.c_str());
    mLocalVariables.pop_back();
  }
}

// Checked when an element arrives and again in CheckValues, since the defaults of a definition may
// have added attributes in between.
bool CSkinParser::CheckAttributeCount(const char* name, const IConstNamedAttributes& attributes) {
  if (attributes.GetCount() <= kMaxAttributesPerElement) return true;
  CCharString text(name);
  text.Append(": more than 256 attributes");
  return Fail(text.GetText());
}

// Called after variables are replaced, when a short value may have grown long. The lengths of all
// values add up over the whole parse, so many moderate values are bounded as well as a single huge
// one.
bool CSkinParser::CheckValues(const char* name, const IConstNamedAttributes& attributes) {
  if (!CheckAttributeCount(name, attributes)) return false;
  std::unique_ptr<Orvel::Containers::IConstValueIterator<const char*>> values(attributes.GetValuesIterator());
  if (!values) return true;
  for (values->First(); !values->IsDone(); values->Next()) {
    const std::size_t length = std::strlen(values->Current());
    mExpandedBytes += static_cast<long long>(length);
    if (length > static_cast<std::size_t>(kMaxValueLength)) {
      CCharString text(name);
      text.Append(": attribute value too long");
      return Fail(text.GetText());
    }
  }
  if (mExpandedBytes > kMaxExpandedAttributeBytes) {
    CCharString text(name);
    text.Append(": more than 128 MiB of attribute text, the skin is not expanded further");
    return Fail(text.GetText());
  }
  return true;
}

bool CSkinParser::StartElement(const char* name, INamedAttributes& attributes) {
  if (mStopped || name == nullptr) return false;
  // Raised before any check; EndElement lowers it again, so starts and ends must come in pairs.
  ++mElementDepth;
  if (mElementDepth > kMaxElementDepth) {
    CCharString text(name);
    text.Append(": elements nested too deep");
    return Fail(text.GetText());
  }
  // A defined element counts once however long its chain is, because its base types are reached
  // through StartDispatch and not through here.
  if (++mDispatched > mElementBound) {
    CCharString text(name);
    text.Append(": too many elements, the skin is not expanded further");
    return Fail(text.GetText());
  }
  if (!CheckAttributeCount(name, attributes)) return false;
  const bool result = StartDispatch(name, attributes, 0);
  mResult = mResult && result;
  return result;
}

// The empty name for plain elements equals no element's name, so the comparison in EndsBody fails
// for that mode.
const char* CSkinParser::ModeElement(EMode mode) {
  switch (mode) {
    case EMode::kDefine:
      return "DEFINE";
    case EMode::kUndefine:
      return "UNDEFINE";
    case EMode::kTemplate:
      return "TEMPLATE";
    case EMode::kRepeat:
      return "REPEAT";
    case EMode::kElements:
      break;
  }
  return "";
}

bool CSkinParser::EndsBody(const char* name) {
  // Only the body's root is open at the end of its element; a body that could not begin is closed by the first
  // end of its element's name that no nested start opened.
  const CTemplateParser& body = BodyRecorder();
  return body.GetOpenNodeCount() == 1 || (std::strcmp(name, ModeElement(mMode)) == 0 && body.GetNestingCount() < 1);
}

bool CSkinParser::StartDispatch(const char* name, INamedAttributes& attributes, int redispatch) {
  switch (mMode) {
    case EMode::kElements:
      return StartInElements(name, attributes, redispatch);
    case EMode::kDefine:
      return StartInDefine(name, attributes);
    case EMode::kUndefine:
      // Children of UNDEFINE are names to forget, not elements to run. The level and the entry are
      // there for EndLevel, which takes both back without calling an end handler.
      ++mLevel;
      mEnds.push_back(EEnd::kNoHandler);
      mDefinitions.Undefine(name);
      return true;
    case EMode::kTemplate:
    case EMode::kRepeat:
      // Bodies are recorded as written: no definition is applied, no variable replaced and no
      // level raised until they are used.
      if (!Retain(name, &attributes)) return false;
      BodyRecorder().RecordStart(name, attributes);
      return true;
  }
  return false;
}

bool CSkinParser::StartInDefine(const char* name, INamedAttributes& attributes) {
  // Entered before any check, so that a refused child also finds its entry when it ends.
  ++mLevel;
  mEnds.push_back(EEnd::kNoHandler);
  if (FindStartHandler(name) != nullptr) {
    CCharString text(name);
    text.Append(": you cannot redefine reserved elements. Please choose another name for your definition");
    Log(Orvel::Core::kMessageError, text.GetText());
    return false;
  }
  Attr::ReplaceVariablesInValues(mVariables, attributes, '$');
  if (!CheckValues(name, attributes) || !Retain(name, &attributes)) return false;
  // A refused definition (its error is logged) fails the parse like every other error.
  return mDefinitions.Define(name, attributes);
}

// If the root must be SKIN, the first SKIN passes and any later one is refused. A different first
// element is refused as well, but the root then counts as seen and the parse is not stopped.
bool CSkinParser::CheckRoot(const char* name) {
  if (mRootElementName.Length() == 0) return true;
  CCharString text;
  if (!mRootSeen) {
    mRootSeen = true;
    if (mRootElementName == name) return true;
    text = "Invalid file: root element must be '";
    text.Append(mRootElementName);
    text.Append("'");
  } else if (mRootElementName == name) {
    text = "Invalid file: '";
    text.Append(mRootElementName);
    text.Append("' is reserved for root element");
  } else {
    return true;
  }
  Log(Orvel::Core::kMessageError, text.GetText());
  // The start is refused before a level is raised, so its end must neither run a handler nor lower
  // one.
  mEnds.push_back(EEnd::kNoHandlerNoLevel);
  return false;
}

bool CSkinParser::StartInElements(const char* name, INamedAttributes& attributes, int redispatch) {
  if (!CheckRoot(name)) return false;
  // Definitions come first, so their defaults are merged along the whole chain before variables
  // are replaced once, at its last element. The redirected element answers true, while a failure
  // of its base type is kept in mResult.
  if (const char* base = mDefinitions.Resolve(name, attributes)) {
    if (redispatch >= kMaxRedispatch) {
      CCharString text(name);
      text.Append(": definitions nested too deep");
      return Fail(text.GetText());
    }
    const CCharString baseType(base);  // the definition may be replaced while the element is handled
    const bool result = StartDispatch(baseType.GetText(), attributes, redispatch + 1);
    mResult = mResult && result;
    return true;
  }
  Attr::ReplaceVariablesInValues(mVariables, attributes, '$');
  if (!CheckValues(name, attributes)) return false;
  if (CTemplateRootNode* found = mTemplates.FindTemplate(name)) {
    // A refused use still enters a null instance. EndLevel takes one entry per use of a template,
    // and without this one it would resume the instance of an outer use.
    if (found->GetInstantiationDepth() > kMaxTemplatesInProgress - 1 ||
        mTemplatesInProgress >= kMaxTemplatesInProgress) {
      WarnRecursion(name);
      mInstances.push_back({nullptr, mEnds.size()});
      return false;
    }
    // The estimate is tested before instantiating, so a template that would expand too far
    // produces none of its elements.
    if (RefuseExpansion(name, EstimateTemplate(*found))) {
      mInstances.push_back({nullptr, mEnds.size()});
      return false;
    }
    ++mExpansions;
    // The level is raised only around Instantiate; LowerLevel then removes local variables the
    // template entered above the surrounding level.
    ++mLevel;
    ++mTemplatesInProgress;
    IParsedTemplateInstance* waiting = found->Instantiate(attributes, this);
    --mTemplatesInProgress;
    LowerLevel();
    // What is left of the template waits here until its element ends. The size of mEnds, taken
    // after Instantiate, includes the levels the body left open and lets EndsTemplateUse recognise
    // that end.
    mInstances.push_back({std::unique_ptr<IParsedTemplateInstance>(waiting), mEnds.size()});
    return true;
  }
  // Reached after definitions, variables and templates, so a recording holds expanded elements
  // only. No entry goes to mEnds; the depth alone pairs these starts with their ends.
  if (mRecording && mRecordingDepth >= 0) {
    if (!Retain(name, &attributes)) return false;
    ++mRecordingDepth;
    mRecording->RecordStart(name, attributes);
    return true;
  }
  ++mLevel;
  // Entered before the handler runs, because the end needs its entry even when the handler fails
  // or switches the mode.
  mEnds.push_back(EEnd::kHandler);
  if (StartCommand* handler = FindStartHandler(name)) return handler->Execute(attributes);
  CCharString text("Skipping '");
  text.Append(name);
  text.Append("': unknown tag");
  Log(Orvel::Core::kMessageInfo, text.GetText());
  // An unknown tag is only reported and does not fail the parse; its children are handled as
  // usual.
  return true;
}

bool CSkinParser::EndElement(const char* name) {
  if (mStopped || name == nullptr) return false;
  const bool result = EndDispatch(name, 0);
  --mElementDepth;
  return result;
}

bool CSkinParser::EndDispatch(const char* name, int redispatch) {
  switch (mMode) {
    case EMode::kElements:
      return EndInElements(name, redispatch);
    case EMode::kDefine:
    case EMode::kUndefine:
      // No definition redirects the children or the element itself while definitions change.
      return EndLevel(name);
    case EMode::kTemplate:
    case EMode::kRepeat:
      if (EndsBody(name)) return EndInElements(name, redispatch);  // its end handler closes the mode
      BodyRecorder().RecordEnd(name);
      return true;
  }
  return false;
}

bool CSkinParser::EndInElements(const char* name, int redispatch) {
  // Follows the same chain as the start, so the end handler of the last base type is reached.
  // GetBaseType is enough, as an end has no attributes to merge.
  if (const char* base = mDefinitions.GetBaseType(name)) {
    if (redispatch < kMaxRedispatch) {
      const CCharString baseType(base);
      const bool result = EndDispatch(baseType.GetText(), redispatch + 1);
      mResult = mResult && result;
    }
    return true;
  }
  return EndLevel(name);
}

bool CSkinParser::EndsTemplateUse(const char* name) const {
  if (mTemplates.FindTemplate(name) == nullptr) return false;
  // Within DEFINE and UNDEFINE a child may bear a template's name without being a use of it. If
  // the use left 3 entries in mEnds, such a child ends with 4 and does not match; the use itself
  // ends with 3 and does.
  if (mMode != EMode::kDefine && mMode != EMode::kUndefine) return true;
  // The body's children raise levels of their own, so only the use finds the levels it left.
  return !mInstances.empty() && mInstances.back().levels == mEnds.size();
}

bool CSkinParser::EndLevel(const char* name) {
  if (EndsTemplateUse(name)) {
    if (!mInstances.empty()) {
      // Taken off the stack before Resume, which may start and end further templates that push and
      // pop entries of their own.
      std::unique_ptr<IParsedTemplateInstance> instance = std::move(mInstances.back().instance);
      mInstances.pop_back();
      if (instance) {
        if (mTemplatesInProgress >= kMaxTemplatesInProgress) {
          // Instantiating itself after its inner content: bounded like the instantiations before it.
          WarnRecursion(name);
          mResult = false;
        } else {
          ++mTemplatesInProgress;
          instance->Resume();
          --mTemplatesInProgress;
        }
      }
    }
    return true;
  }
  // Must come before mEnds is touched, since a recorded start left nothing there. At depth 0 the
  // end belongs to an element outside the recording and goes on to its handler.
  if (mRecording && mRecordingDepth > 0) {
    --mRecordingDepth;
    mRecording->RecordEnd(name);
    return true;
  }
  EEnd end = EEnd::kHandler;
  if (!mEnds.empty()) {
    end = mEnds.back();
    // Removed before the end handler runs, so that elements dispatched by it find the stack as it
    // was before this element.
    mEnds.pop_back();
  }
  bool result = true;
  // Children of DEFINE and UNDEFINE never ran a start handler, so the end handler of their name is
  // passed over. A name without an end handler ends successfully.
  if (end == EEnd::kHandler) {
    if (EndCommand* handler = FindEndHandler(name)) result = handler->Execute();
  }
  // A start the preprocessor refused never reaches its end handler, and one that raised no level lowers none.
  if (end != EEnd::kNoHandlerNoLevel) LowerLevel();
  mResult = mResult && result;
  return result;
}

void CSkinParser::WarnRecursion(const char* name) {
  // Once per template and parse: a template that doubles itself would otherwise log without end.
  if (!mRecursionWarned.insert(name).second) return;
  CCharString text("Recursion detected: '");
  text.Append(name);
  text.Append(" has been recursively instantiated more than 256 times.");
  Log(Orvel::Core::kMessageWarning, text.GetText());
}

bool CSkinParser::CPublicState::Serialize(Orvel::Serialization::IWriteDataStream& writer) const {
  // Both values are written before the answer is formed, so a failure of the first does not keep
  // the second from being written.
  const bool root = writer.WriteString("rootFilePath", mParser.mRootFolder.GetText());
  const bool file = writer.WriteString("currentFile", mParser.mCurrentFile.GetText());
  return root && file;
}

bool CSkinParser::CPublicState::DeSerialize(const Orvel::Serialization::IReadDataStream& reader) {
  char* text = nullptr;
  const bool root = reader.ReadString("rootFilePath", text);
  if (root) {
    mParser.mRootFolder.Adopt(text);
    // Files resolve against the read folder, but are confined to it only when it lies in a skin tree this
    // parser has read or in the data folder: a saved state never widens what a skin may open.
    const std::string real = RealPath(mParser.mRootFolder.GetText());
    // An unknown folder leaves the real root empty, and IsBelow then admits files only through the
    // data folder.
    const bool known = !real.empty() && (real == mParser.mLastRealRoot || IsBelow(real, mParser.mLastRealRoot) ||
                                         real == mParser.mDataFolder || IsBelow(real, mParser.mDataFolder));
    mParser.mRealRootFolder = known ? real : std::string();
  }
  text = nullptr;
  const bool file = reader.ReadString("currentFile", text);
  if (file) mParser.mCurrentFile.Adopt(text);
  // A partial reader may lack either text; the parser then keeps the value it had.
  return (root && file) || reader.IsPartial();
}

// ---- Recording ----

namespace {
// StartRecording, ShareChildren and StopRecording must use the same id, or the recorded root is
// not found.
constexpr const char* kRecordedContentId = "RecordedContent";
}  // namespace

void CSkinParser::StartRecording(CNamedAttributes* attributes) {
  // The attributes are ours from here on, also when a recording already runs.
  std::unique_ptr<CNamedAttributes> owned(attributes);
  // The running recording goes on unchanged, and the attributes just handed in are deleted.
  if (mRecording) return;
  // The recording is a single template body, kept in a template parser of its own, so it does not
  // mix with the templates of the skin.
  mRecording = std::make_unique<CTemplateParser>(nullptr, nullptr, nullptr);
  CNamedAttributes id;
  id.SetValue("id", kRecordedContentId);
  mRecording->BeginDefinition(id);
  mRecordingAttributes = std::move(owned);
  mRecordingDepth = 0;
  mSharedRecording.reset();
}

// Lets StopRecording answer an element that already exists instead of a copy made child by child.
// This is possible only at the start of a recording, before a child was recorded or another
// element shared; on false the caller has to record the children itself.
bool CSkinParser::ShareChildren(const CSharedElement& element) {
  if (!mRecording || mRecordingDepth != 0 || mSharedRecording || mStopped || element.node == nullptr) return false;
  const CTemplateRootNode* recorded = mRecording->FindTemplate(kRecordedContentId);
  if (recorded == nullptr || recorded->GetChildCount() != 0) return false;
  // Anything of its own that this parser would apply to each recorded element makes the copy differ.
  if (mVariables.GetCount() != 0 || mDefinitions.GetCount() != 0 || mTemplates.GetTemplatesMap().GetCount() != 0 ||
      mMode != EMode::kElements) {
    return false;
  }
  // Past a bound, the copy is made after all and stops where it passes it, with its message.
  const long long elements = element.node->GetDescendantCount();
  // With a bound of 1000, 990 elements dispatched and 20 descendants, 1010 exceeds it and sharing
  // is refused.
  if (mDispatched + elements > mElementBound || mElementDepth + element.node->GetDescendantDepth() > kMaxElementDepth) {
    return false;
  }
  // Shared elements count like copied ones, so the bound is reached at the same point either way.
  mDispatched += static_cast<int>(elements);
  mSharedRecording = std::make_unique<CSharedElement>(element);
  return true;
}

// The caller owns both the answer and the attributes. Without a recording both are null.
IParsedTemplate* CSkinParser::StopRecording(CNamedAttributes*& attributes) {
  attributes = nullptr;
  if (!mRecording) return nullptr;
  mRecording->EndDefinition();
  // Detached before the recording is destroyed, which would otherwise take the content with it.
  std::unique_ptr<CTemplateRootNode> root = mRecording->GetTemplatesMap().DetachRoot(kRecordedContentId);
  mRecording.reset();
  attributes = mRecordingAttributes.release();
  mRecordingDepth = 0;
  // A shared element takes precedence; the root detached above is then dropped.
  if (mSharedRecording) {
    IParsedTemplate* shared = new CRecordedContent(std::move(*mSharedRecording));
    mSharedRecording.reset();
    return shared;
  }
  return root != nullptr ? new CRecordedContent(std::move(root)) : nullptr;
}

}  // namespace Orvel::AppEngine
