// The preprocessor's own elements: INCLUDE, INCLUDE_ONCE, DEFINE, UNDEFINE, TEMPLATE, VARIABLE,
// LOCAL_VARIABLE, REPEAT and SCRIPT.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "SkinEngine/parser/CSkinParser.h"
#include "core/attributes/NamedAttributesUtils.h"
#include "core/serialization/IntToString.h"
#include "core/string/CCharStringTokenizer.h"
#include "math/formula/FormulaBuilders.h"

namespace Orvel::AppEngine {

using Orvel::Containers::CNamedAttributes;
using Orvel::Containers::IConstNamedAttributes;
using Orvel::Core::CCharString;
namespace Attr = Orvel::Containers::NamedAttributesUtils;

namespace {

// A constant formula's value, or false when the text is not one.
bool EvaluateConstant(const char* text, double& value) {
  // The formula object is owned here and freed on return. When no constant comes back, value keeps
  // what the caller put there, so callers set it first or test the result.
  std::unique_ptr<Orvel::Math::IConstant> constant(CreateConstantFromFormula(text));
  if (!constant) return false;
  value = constant->GetValue();
  return true;
}

// Estimates saturate here, far past every bound.
constexpr long long kEstimateCap = 1LL << 40;

// With both operands at or below the cap of 2^40 the plain sum is at most 2^41, so it cannot
// overflow before it is cut back.
long long EstimateSum(long long a, long long b) {
  return std::min(kEstimateCap, a + b);
}

// The division tests the size before multiplying. With a and b both 2^40, kEstimateCap / b is 1, a
// is larger, and the cap is returned without forming 2^80, which does not fit. A zero or negative
// factor gives 0, which also keeps the division from dividing by zero.
long long EstimateProduct(long long a, long long b) {
  if (a <= 0 || b <= 0) return 0;
  return a > kEstimateCap / b ? kEstimateCap : std::min(kEstimateCap, a * b);
}

}  // namespace

// How many elements a recorded subtree dispatches when replayed, from what is known before it runs: the REPEAT
// counts that are numbers or constant formulas after the current variables, index lists, and the templates
// (also behind definitions) that it names. Counts known only during the replay (an outer index) are taken as
// one; a template that names itself once per level counts every allowed level, more than once as the cap.
// Each template is walked once per estimate, so the walk is linear in what is recorded.
class CSkinParser::CElementEstimate {
 public:
  explicit CElementEstimate(CSkinParser& parser) : mParser(parser) {}

  // Adds up the children and stops as soon as the sum is saturated. The multiplier says how often
  // this place is replayed within one use of the template being walked; it is not worked into the
  // returned sum and matters only where Template counts self uses.
  long long Children(const CTemplateNode& node, long long multiplier, int depth) {
    long long sum = 0;
    for (int i = 0; i < node.GetChildCount() && sum < kEstimateCap; ++i)
      sum = EstimateSum(sum, Node(*node.GetChild(i), multiplier, depth));
    return sum;
  }

  // Returns the cost of one use of the template, so the body is walked with a multiplier of 1 and
  // the result can be stored and reused for every later mention. A template met while it is still
  // open only adds to its own use count and contributes 0, which ends the recursion.
  long long Template(const CTemplateRootNode& root, long long multiplier, int depth) {
    const auto done = mDone.find(&root);
    if (done != mDone.end()) return done->second;
    const auto open = mOpen.find(&root);
    if (open != mOpen.end()) {
      open->second = EstimateSum(open->second, multiplier);
      return 0;
    }
    // The entry must exist before the walk: a mention of this root inside its own body finds it
    // above instead of starting another walk.
    mOpen[&root] = 0;
    long long body = Children(root, 1, depth);
    const long long selfUses = mOpen[&root];
    mOpen.erase(&root);
    // Uses are weighted by the REPEATs around them: one mention inside a REPEAT of 3 counts as 3
    // and gives the cap, because the number of copies multiplies at each level. A single use grows
    // only linearly, so the body times the allowed levels is enough. A mention inside a REPEAT of
    // 0 adds nothing.
    if (selfUses >= 2) {
      body = kEstimateCap;
    } else if (selfUses == 1) {
      body = EstimateProduct(body, kMaxTemplatesInProgress);
    }
    mDone[&root] = body;
    return body;
  }

 private:
  // Cost of one recorded element with everything it leads to: itself, its recorded children, and
  // the template its name finally stands for.
  long long Node(const CTemplateNode& node, long long multiplier, int depth) {
    if (depth > kMaxElementDepth) return 0;  // the depth bound stops such a replay anyway
    ++mParser.mEstimateSteps;
    // The walk itself is bounded too. After mElementBound nodes it answers with the cap, so an
    // estimate that would take too long ends as one that is too large.
    if (++mSteps > mParser.mElementBound) return kEstimateCap;
    const char* name = node.GetName();
    if (std::strcmp(name, "REPEAT") == 0) {
      const long long rounds = Rounds(node.GetAttributes());
      // The REPEAT element counts once and its body once per round: 3 rounds over two plain
      // children give 1 + 3 * 2 = 7. The rounds also go into the multiplier passed down, so self
      // uses inside the body are weighted.
      return EstimateSum(1, EstimateProduct(rounds, Children(node, EstimateProduct(multiplier, rounds), depth + 1)));
    }
    const char* type = name;
    // Follows definitions from type to base type until a name has none. The limit of 64 steps ends
    // the search when definitions refer to each other in a circle.
    for (int i = 0; i < 64; ++i) {
      const char* base = mParser.mDefinitions.GetBaseType(type);
      if (base == nullptr) break;
      type = base;
    }
    long long own = EstimateSum(1, Children(node, multiplier, depth + 1));
    if (const CTemplateRootNode* root = mParser.mTemplates.FindTemplate(type))
      own = EstimateSum(own, Template(*root, multiplier, depth + 1));
    return own;
  }

  // The rounds of a recorded REPEAT when known now, else one.
  long long Rounds(const Orvel::Containers::IConstNamedAttributes& attributes) {
    if (const char* list = attributes.GetValue("index_list")) {
      if (*list == '\0') return 0;
      // There is one item more than there are separators: "a;b;c" holds two and gives 3.
      return 1 + std::count(list, list + std::strlen(list), ';');
    }
    const char* count = attributes.GetValue("count");
    if (count == nullptr) return 0;
    CCharString text(count);
    Attr::ReplaceVariables(mParser.mVariables, text, '$');
    int parsed = 0;
    const int used = CCharString::StrToInt(text.GetText(), parsed);
    // The number counts only if it uses up the whole text, so "12px" is not taken as 12. A
    // negative count means no rounds.
    if (used > 0 && text.GetText()[used] == '\0') return std::max(parsed, 0);
    // A '$' left after the replacement means the value depends on something not known yet, so the
    // text is not tried as a formula.
    if (text.FindChar('$') >= 0) return 1;
    double number = 0;
    if (!EvaluateConstant(text.GetText(), number) || std::isnan(number)) return 1;
    // Both limits are tested before the cast, since converting a double outside the target range
    // is undefined. Between them the fraction is dropped, as ReadRepeatInt does: 2.9 gives 2.
    if (number < 1) return 0;
    return number >= static_cast<double>(kEstimateCap) ? kEstimateCap : static_cast<long long>(number);
  }

  CSkinParser& mParser;
  // Finished templates with the cost of one use.
  std::unordered_map<const CTemplateNode*, long long> mDone;
  std::unordered_map<const CTemplateNode*, long long> mOpen;  // templates being walked: their uses of themselves
  // Nodes visited by this estimate alone, while mEstimateSteps in the parser adds up over all of
  // them.
  long long mSteps = 0;
};

// A new estimator for each call: its stored results depend on the current variables, definitions
// and templates and would be stale after any of them changes.
long long CSkinParser::EstimateTemplate(const CTemplateRootNode& root) {
  CElementEstimate estimate(*this);
  return estimate.Template(root, 1, 0);
}

// Only what the rounds dispatch is counted: a body worth 5 elements replayed 4 times gives 20.
// Zero or negative rounds give 0.
long long CSkinParser::EstimateRepeat(const CTemplateRootNode& body, long long rounds) {
  CElementEstimate estimate(*this);
  return EstimateProduct(rounds, estimate.Children(body, rounds, 0));
}

// Returns true when the expansion is refused, and has then reported it through Fail. The estimate
// is held against what is left of the bound: with 900 of 1000 elements dispatched, 100 still pass
// and 101 do not. Callers ask before the first replay, so a refused expansion dispatches nothing.
bool CSkinParser::RefuseExpansion(const char* name, long long elements) {
  if (elements <= mElementBound - mDispatched) return false;
  CCharString text(name);
  text.Append(": too many elements, the skin is not expanded further");
  Fail(text.GetText());
  return true;
}

bool CSkinParser::OnInclude(const IConstNamedAttributes& attributes) {
  // GetPath hands over a heap array that must be freed with delete[]. It is copied and released at
  // once, before the nested parse; a null result becomes an empty path.
  char* path = Attr::GetPath(attributes, "file", GetRootFolder());
  const CCharString resolved(path != nullptr ? path : "");
  delete[] path;
  ++mExpansions;
  return ParseXMLFile(resolved.GetText());
}

bool CSkinParser::OnIncludeOnce(const IConstNamedAttributes& attributes) {
  char* path = Attr::GetPath(attributes, "file", GetRootFolder());
  const CCharString resolved(path != nullptr ? path : "");
  delete[] path;
  // The path goes into the set before the file is read, so a file that names itself through
  // INCLUDE_ONCE is skipped, with success, instead of recursing. It stays in the set if the parse
  // fails. Paths are compared as text, and a plain INCLUDE does not add to the set.
  if (!mIncludedOnce.insert(resolved.GetText()).second) return true;
  ++mExpansions;
  return ParseXMLFile(resolved.GetText());
}

// The element only switches the mode, which OnDefineEnd must close again; its attributes are not
// looked at.
bool CSkinParser::OnDefineStart(const IConstNamedAttributes&) {
  OpenMode(EMode::kDefine);
  return true;
}

bool CSkinParser::OnDefineEnd() {
  CloseMode(EMode::kDefine);
  return true;
}

bool CSkinParser::OnUndefineStart(const IConstNamedAttributes&) {
  OpenMode(EMode::kUndefine);
  return true;
}

bool CSkinParser::OnUndefineEnd() {
  CloseMode(EMode::kUndefine);
  return true;
}

bool CSkinParser::OnTemplateStart(const IConstNamedAttributes& attributes) {
  // The mode is opened before the definition is checked. When BeginDefinition refuses a missing or
  // repeated id, the CloseMode in OnTemplateEnd still has its counterpart.
  OpenMode(EMode::kTemplate);
  return mTemplates.BeginDefinition(attributes);
}

bool CSkinParser::OnTemplateEnd() {
  mTemplates.EndDefinition();
  CloseMode(EMode::kTemplate);
  return true;
}

// Stores the result of a formula, or else the plain value; when both are given the formula wins.
// The formula is worked out here, once, so the variable holds a number and not an expression. A
// missing value stores an empty text. The override attribute only silences the warning, as the
// store is made either way.
bool CSkinParser::OnVariable(const IConstNamedAttributes& attributes) {
  const char* id = attributes.GetValue("id");
  if (id == nullptr || *id == '\0') {
    Log(Orvel::Core::kMessageError, "mandatory id for VARIABLE attribute empty or missing");
    return false;
  }
  if (mVariables.GetValue(id) != nullptr && !Attr::IsEqual(attributes, "override", "true")) {
    CCharString text(id);
    text.Append(" variable already in use. New definition will overwrite previous one.");
    Log(Orvel::Core::kMessageWarning, text.GetText());
  }
  if (const char* formula = attributes.GetValue("formula")) {
    double value = 0;
    if (!EvaluateConstant(formula, value)) {
      CCharString text(id);
      text.Append(":'");
      text.Append(formula);
      text.Append("' is an invalid formula.");
      Log(Orvel::Core::kMessageError, text.GetText());
      return false;
    }
    CCharString stored;
    // Whole numbers within int range are written as integers, the rest with all their digits.
    if (std::isfinite(value) && value >= -2147483648.0 && value <= 2147483647.0 &&
        value == static_cast<double>(static_cast<int>(value))) {
      Orvel::Core::IntToString(static_cast<int>(value), stored);
    } else {
      DoubleToText(value, stored);
    }
    return StoreVariable(id, stored.GetText());
  }
  const char* value = attributes.GetValue("value");
  return StoreVariable(id, value != nullptr ? value : "");
}

bool CSkinParser::OnLocalVariable(const IConstNamedAttributes& attributes) {
  const char* id = attributes.GetValue("id");
  // This must be asked before OnVariable stores the id. Only a variable that did not exist is
  // entered in mLocalVariables; one that did gets the new value but no entry.
  const bool existed = id != nullptr && mVariables.GetValue(id) != nullptr;
  const CCharString name(id != nullptr ? id : "");
  const bool result = OnVariable(attributes);
  if (!existed && name.Length() > 0) mLocalVariables.emplace_back(mLevel - 1, name.GetText());
  return result;
}

// Missing or empty text is a valid 0. A plain integer is taken directly, other text as a constant
// formula cut towards zero, so 2.9 gives 2 and -2.9 gives -2. On failure the value is 0 and the
// line is logged.
bool CSkinParser::ReadRepeatInt(const char* text, int& value) {
  value = 0;
  const char* source = text != nullptr ? text : "";
  if (*source == '\0') return true;
  int parsed = 0;
  const int used = CCharString::StrToInt(source, parsed);
  if (used > 0 && source[used] == '\0') {
    value = parsed;
    return true;
  }
  double number = 0;
  if (EvaluateConstant(source, number)) {
    const double truncated = std::trunc(number);
    // Out of range (or not a number) stays far outside the round bound instead of wrapping.
    value = std::isnan(truncated)       ? 0
            : truncated > 2147483647.0  ? 2147483647
            : truncated < -2147483648.0 ? INT32_MIN
                                        : static_cast<int>(truncated);
    return true;
  }
  CCharString message("Line ");
  CCharString line;
  Orvel::Core::IntToString(CurrentLine(), line);
  message.Append(line);
  message.Append(":'");
  message.Append(source);
  message.Append("' is an invalid formula.");
  Log(Orvel::Core::kMessageError, message.GetText());
  return false;
}

// Keeps count, start, list and index name in members, since the end callback gets no attributes,
// and starts recording the body. Nothing is replayed until OnRepeatEnd.
bool CSkinParser::OnRepeatStart(const IConstNamedAttributes& attributes) {
  bool result = ReadRepeatInt(attributes.GetValue("count"), mRepeatCount);
  // The call stands left of && so that it runs even after a bad count: both members are set and
  // both errors are logged.
  result = ReadRepeatInt(attributes.GetValue("start"), mRepeatStart) && result;
  const char* list = attributes.GetValue("index_list");
  mRepeatIndexList = list != nullptr ? list : "";
  if (list != nullptr && attributes.GetValue("count") != nullptr)
    Log(Orvel::Core::kMessageWarning, "REPEAT: index_list attribute overrides count attribute");
  OpenMode(EMode::kRepeat);
  CNamedAttributes id;
  // The fixed id can be used again for each REPEAT because OnRepeatEnd detaches the body and
  // clears the recorder before any replay.
  id.SetValue("id", "RepeatTemplate");
  mRepeatParser.BeginDefinition(id);
  const char* indexName = attributes.GetValue("index_name");
  mRepeatIndexName = indexName != nullptr ? indexName : "index";
  return result;
}

// Plays one round, with the index as the only parameter. The level raised here is taken back by
// LowerLevel, so nothing may return between the two.
void CSkinParser::ReplayRepeat(IParsedTemplate* body, const char* indexName, const char* value) {
  ++mLevel;
  ++mExpansions;
  CNamedAttributes parameters;
  parameters.SetValue(indexName, value);
  // A REPEAT body has no inner content, so the replay always runs to its end.
  std::unique_ptr<IParsedTemplateInstance> waiting(body->Instantiate(parameters, this));
  LowerLevel();
}

// Closes the recording, takes the body and the settings out of the members, and only then replays.
// The order matters because a REPEAT inside the body comes back through OnRepeatStart and uses the
// same members and the same recorder.
bool CSkinParser::OnRepeatEnd() {
  mRepeatParser.EndDefinition();
  CloseMode(EMode::kRepeat);
  // Detach makes the body ours. It has to come before ClearTemplates, which would destroy it.
  std::unique_ptr<IParsedTemplate> body(mRepeatParser.GetTemplatesMap().Detach("RepeatTemplate"));
  const int count = mRepeatCount;
  const int start = mRepeatStart;
  const CCharString list = mRepeatIndexList;
  const CCharString indexName = mRepeatIndexName;
  mRepeatParser.ClearTemplates();
  mRepeatCount = mRepeatStart = 0;
  mRepeatIndexList.Clear();
  mRepeatIndexName.Clear();
  if (!body) return true;
  const auto* root = dynamic_cast<const CTemplateRootNode*>(body.get());
  if (list.Length() > 0) {
    const long long listed = 1 + std::count(list.GetText(), list.GetText() + list.Length(), ';');
    // A list with more items than kMaxRepeatRounds skips the estimate; the loop below counts its
    // tokens and fails once it passes the bound.
    if (root != nullptr && listed <= kMaxRepeatRounds && RefuseExpansion("REPEAT", EstimateRepeat(*root, listed)))
      return false;
    int rounds = 0;
    Orvel::Core::CCharStringTokenizer tokens(list, ';');
    // A round can stop the parser, so mStopped is tested before each one.
    for (tokens.First(); !tokens.IsDone() && !mStopped; tokens.Next()) {
      if (++rounds > kMaxRepeatRounds) {
        CCharString text("REPEAT: more than ");
        CCharString bound;
        Orvel::Core::IntToString(kMaxRepeatRounds, bound);
        text.Append(bound);
        text.Append(" rounds");
        return Fail(text.GetText());
      }
      ReplayRepeat(body.get(), indexName.GetText(), tokens.GetToken().GetText());
    }
    return true;
  }
  // Unlike the list, a count that is too large is refused before the first round.
  if (count > kMaxRepeatRounds) {
    CCharString text("REPEAT: more than ");
    CCharString bound;
    Orvel::Core::IntToString(kMaxRepeatRounds, bound);
    text.Append(bound);
    text.Append(" rounds");
    return Fail(text.GetText());
  }
  if (root != nullptr && RefuseExpansion("REPEAT", EstimateRepeat(*root, count))) return false;
  for (int i = 0; i < count && !mStopped; ++i) {
    CCharString index;
    // Added in 64 bits because start may be near the end of int: 2147483647 + 1 would overflow as
    // an int. In the usual case a start of 5 and a count of 3 give 5, 6 and 7.
    Orvel::Core::IntToString(static_cast<int>(static_cast<long long>(start) + i), index);
    ReplayRepeat(body.get(), indexName.GetText(), index.GetText());
  }
  return true;
}

// No script is run. With a src the element only logs a warning and succeeds, so the skin still
// loads; without one it is an error.
bool CSkinParser::OnScript(const IConstNamedAttributes& attributes) {
  if (attributes.GetValue("src") == nullptr) {
    Log(Orvel::Core::kMessageError, "SCRIPT: missing mandatory src attribute.");
    return false;
  }
  Log(Orvel::Core::kMessageWarning, "SCRIPT: current engine does not supports scripts.");
  return true;
}

}  // namespace Orvel::AppEngine
