// model-dump [--prepass] FILE: reads a model file as the plug-in would (all objects, or with --prepass only those
// the file itself refers to or keeps) and prints its messages, then every id the model holds with its kind and
// description, sorted by id. Exit status 1 when the file does not parse cleanly.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "SkinEngine/model/CSkinModel.h"
#include "SkinEngine/model/FindSkinModelObject.h"
#include "SkinEngine/model/factory/CSkinModelFactory.h"
#include "SkinEngine/parser/CSkinParser.h"
#include "core/log/CMemMessageLog.h"
#include "datamodel/objects/CCaptureCurve.h"
#include "datamodel/objects/IParamValueToText.h"
#include "tools/common/ToolUsage.h"

namespace {

using namespace Orvel;
namespace SO = AppEngine::SkinObject;

std::string Number(double value) {
  char text[64];
  std::snprintf(text, sizeof(text), "%g", value);
  return text;
}

// A null text prints as an empty pair of quotes, so callers may pass on whatever the model
// returns. Quotes inside the text are not escaped.
std::string Quoted(const char* text) {
  return std::string("\"") + (text != nullptr ? text : "") + "\"";
}

// A type outside 0 to 3 prints as "?" instead of indexing past the table. A type of 2 with range 0
// to 1 and default 0.5 gives "real [0, 1] default 0.5"; unit and name are added only when neither
// null nor empty.
std::string Describe(const DataModel::Objects::IConstParamInfo& info) {
  static const char* const kTypes[] = {"boolean", "integer", "real", "trigger"};
  const int type = info.GetType();
  std::string text = std::string(type >= 0 && type < 4 ? kTypes[type] : "?") + " [" + Number(info.GetMin()) + ", " +
                     Number(info.GetMax()) + "] default " + Number(info.GetDefault());
  if (info.GetUnit() != nullptr && *info.GetUnit() != '\0') text += " unit " + Quoted(info.GetUnit());
  if (info.GetName() != nullptr && *info.GetName() != '\0') text += " name " + Quoted(info.GetName());
  return text;
}

std::string ValueText(const DataModel::Objects::IConstParamInfo& info, double value) {
  const DataModel::Objects::IParamValueToText* converter = info.GetValueToText();
  if (converter == nullptr) return Number(value);
  // ToText hands back a new[] buffer through this pointer, and it is released here once Quoted has
  // copied it. If the pointer stays null, the result is empty quotes and delete[] does nothing.
  char* text = nullptr;
  converter->ToText(text, value);
  std::string result = Quoted(text);
  delete[] text;
  return result;
}

// Doubles as the test for what an object is: Line asks for one interface after another and takes a
// non-null answer as a match.
template <class I>
I* Find(AppEngine::ISkinModel& model, const char* id) {
  return AppEngine::FindSkinModelObject<I>(&model.GetObjects(), id, false);
}

// The first matching interface decides the label, so the order of the tests matters for an object
// that answers to several. Within a kind the read-only interface is tried first, and the writable
// one then only picks the wording.
std::string Line(AppEngine::ISkinModel& model, const char* id) {
  const std::string head = std::string(id) + "  ";
  if (auto* p = Find<SO::ConstParam>(model, id)) {
    const char* kind = Find<SO::Param>(model, id) != nullptr ? "param" : "read-only param";
    // The value appears twice, first as a plain number and then as the parameter's own text.
    // Without a converter both are the same, as in "value 0.5 0.5".
    return head + kind + "  " + Describe(p->GetInfo()) + "  value " + Number(p->GetValue()) + " " +
           ValueText(p->GetInfo(), p->GetValue());
  }
  if (auto* c = Find<SO::ConstCurve>(model, id)) {
    const char* kind = Find<SO::Curve>(model, id) != nullptr ? "curve" : "read-only curve";
    return head + kind + "  x: " + Describe(c->GetInfo().GetXInfo()) + "  y: " + Describe(c->GetInfo().GetYInfo());
  }
  if (auto* s = Find<SO::ConstSurface>(model, id)) {
    const char* kind = Find<SO::Surface>(model, id) != nullptr ? "surface" : "read-only surface";
    return head + kind + "  x: " + Describe(s->GetInfo().GetXInfo()) + "  y: " + Describe(s->GetInfo().GetYInfo()) +
           "  z: " + Describe(s->GetInfo().GetZInfo());
  }
  if (auto* s = Find<SO::ConstString>(model, id)) {
    const char* kind = Find<SO::String>(model, id) != nullptr ? "string" : "read-only string";
    return head + kind + "  " + Quoted(s->GetValue());
  }
  if (Find<SO::ConstCustomProperty>(model, id) != nullptr) return head + "property";
  if (auto* info = Find<SO::Info>(model, id)) return head + "description  " + Describe(*info);
  if (Find<DataModel::Objects::IConstAction>(model, id) != nullptr) return head + "action";
  // Reached when no interface above matched, so every id still gets a line.
  return head + "object";
}

}  // namespace

constexpr char kUsage[] = "usage: model-dump [--prepass] FILE\n";

int main(int argc, char** argv) {
  if (OrvelTools::AnswerHelp(argc, argv, kUsage)) return 0;
  bool prepass = false;
  const char* path = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--prepass") == 0) {
      prepass = true;
    } else if (path == nullptr && argv[i][0] != '-') {
      path = argv[i];
    } else {
      // An unknown option or a second file name clears the path, which leads to the usage text and
      // status 2 below. "--prepass" may stand before or after the file.
      path = nullptr;
      break;
    }
  }
  if (path == nullptr) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  CoreUtilities::CMemMessageLog log;
  AppEngine::CSkinParser parser(&log);
  AppEngine::CSkinModel model(nullptr, nullptr, &log);
  bool parsed = false;
  {
    // The inner block destroys the factory before the messages are printed, while the log, parser
    // and model it was given live on.
    AppEngine::CSkinModelFactory factory(&log, &parser, &model, nullptr, nullptr);
    parsed = factory.ParseModel(path, prepass);
  }
  for (int i = 0; i < log.GetEntryCount(); ++i) {
    const auto& entry = log.GetEntry(i);
    std::printf("%s%s\n", Core::GetMessagePrefix(entry.type), entry.text.GetText());
  }
  std::vector<std::string> ids;
  std::unique_ptr<Containers::IConstValueIterator<const char*>> walk(model.GetObjects().GetIdIterator());
  // Ids are copied into strings, so sorting does not touch the model. The sort compares characters
  // by code, which puts "B" before "a".
  for (walk->First(); !walk->IsDone(); walk->Next()) ids.emplace_back(walk->Current());
  std::sort(ids.begin(), ids.end());
  std::printf("%s: %zu ids\n", model.GetName(), ids.size());
  for (const std::string& id : ids) std::printf("%s\n", Line(model, id.c_str()).c_str());
  // A failed parse changes only the exit status; whatever the model holds by then has already been
  // printed.
  return parsed ? 0 : 1;
}
