// The preprocessor's own elements: INCLUDE, INCLUDE_ONCE, DEFINE, UNDEFINE, TEMPLATE, VARIABLE,
// LOCAL_VARIABLE, REPEAT and SCRIPT.
#include <cmath>
#include <memory>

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
  std::unique_ptr<Orvel::Math::IConstant> constant(CreateConstantFromFormula(text));
  if (!constant) return false;
  value = constant->GetValue();
  return true;
}

}  // namespace

bool CSkinParser::OnInclude(const IConstNamedAttributes& attributes) {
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
  if (!mIncludedOnce.insert(resolved.GetText()).second) return true;
  ++mExpansions;
  return ParseXMLFile(resolved.GetText());
}

bool CSkinParser::OnDefineStart(const IConstNamedAttributes&) {
  mInDefine = true;
  return true;
}

bool CSkinParser::OnDefineEnd() {
  mInDefine = false;
  return true;
}

bool CSkinParser::OnUndefineStart(const IConstNamedAttributes&) {
  mInUndefine = true;
  return true;
}

bool CSkinParser::OnUndefineEnd() {
  mInUndefine = false;
  return true;
}

bool CSkinParser::OnTemplateStart(const IConstNamedAttributes& attributes) {
  mInTemplate = true;
  return mTemplates.BeginDefinition(attributes);
}

bool CSkinParser::OnTemplateEnd() {
  mTemplates.EndDefinition();
  mInTemplate = false;
  return true;
}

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
  const bool existed = id != nullptr && mVariables.GetValue(id) != nullptr;
  const CCharString name(id != nullptr ? id : "");
  const bool result = OnVariable(attributes);
  if (!existed && name.Length() > 0) mLocalVariables.emplace_back(mLevel - 1, name.GetText());
  return result;
}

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

bool CSkinParser::OnRepeatStart(const IConstNamedAttributes& attributes) {
  bool result = ReadRepeatInt(attributes.GetValue("count"), mRepeatCount);
  result = ReadRepeatInt(attributes.GetValue("start"), mRepeatStart) && result;
  const char* list = attributes.GetValue("index_list");
  mRepeatIndexList = list != nullptr ? list : "";
  if (list != nullptr && attributes.GetValue("count") != nullptr)
    Log(Orvel::Core::kMessageWarning, "REPEAT: index_list attribute overrides count attribute");
  mRepeatRecording = true;
  CNamedAttributes id;
  id.SetValue("id", "RepeatTemplate");
  mRepeatParser.BeginDefinition(id);
  const char* indexName = attributes.GetValue("index_name");
  mRepeatIndexName = indexName != nullptr ? indexName : "index";
  return result;
}

void CSkinParser::ReplayRepeat(IParsedTemplate* body, const char* indexName, const char* value) {
  ++mLevel;
  ++mExpansions;
  CNamedAttributes parameters;
  parameters.SetValue(indexName, value);
  // A REPEAT body has no inner content, so the replay always runs to its end.
  std::unique_ptr<IParsedTemplateInstance> waiting(body->Instantiate(parameters, this));
  LowerLevel();
}

bool CSkinParser::OnRepeatEnd() {
  mRepeatParser.EndDefinition();
  mRepeatRecording = false;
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
  if (list.Length() > 0) {
    int rounds = 0;
    Orvel::Core::CCharStringTokenizer tokens(list, ';');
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
  if (count > kMaxRepeatRounds) {
    CCharString text("REPEAT: more than ");
    CCharString bound;
    Orvel::Core::IntToString(kMaxRepeatRounds, bound);
    text.Append(bound);
    text.Append(" rounds");
    return Fail(text.GetText());
  }
  for (int i = 0; i < count && !mStopped; ++i) {
    CCharString index;
    Orvel::Core::IntToString(static_cast<int>(static_cast<long long>(start) + i), index);
    ReplayRepeat(body.get(), indexName.GetText(), index.GetText());
  }
  return true;
}

bool CSkinParser::OnScript(const IConstNamedAttributes& attributes) {
  if (attributes.GetValue("src") == nullptr) {
    Log(Orvel::Core::kMessageError, "SCRIPT: missing mandatory src attribute.");
    return false;
  }
  Log(Orvel::Core::kMessageWarning, "SCRIPT: current engine does not supports scripts.");
  return true;
}

}  // namespace Orvel::AppEngine
