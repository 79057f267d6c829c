// The elements that declare value objects: parameters, curves, surfaces, strings and properties, plain or
// computed by a formula or by sampling another object.
#include <memory>
#include <string>

#include "SkinEngine/model/CSkinModelExposure.h"
#include "SkinEngine/model/TConnectCommand.h"
#include "SkinEngine/model/factory/CSkinModelFactory.h"
#include "SkinEngine/model/factory/FactoryText.h"
#include "core/attributes/NamedAttributesUtils.h"
#include "datamodel/derived/CSampledParams.h"
#include "datamodel/derived/TParametrizedCaptureObject.h"
#include "datamodel/links/IDisconnectAndPause.h"
#include "datamodel/objects/CCaptureCustomProperty.h"
#include "datamodel/objects/CCaptureString.h"
#include "math/formula/FormulaBuilders.h"
#include "math/functions/CConstant.h"

namespace Orvel::AppEngine {

namespace {

using DataModel::Objects::CCaptureCurveValueParam;
using DataModel::Objects::CCaptureSurfaceValueParam;
using DataModel::Objects::CParametrizedCaptureCurve;
using DataModel::Objects::CParametrizedCaptureParam;
using DataModel::Objects::CParametrizedCaptureSurface;
using FactoryText::NonNull;

// Runs a command on every notification of an event until disconnected; owns the command.
class CEventConnector : public virtual Core::IDisconnect {
 public:
  // Subscribes at once, so the event can run the command as soon as the constructor returns. The
  // event is held by plain pointer and must outlive this object or at least the call to
  // Disconnect.
  CEventConnector(Core::IEventProvider& event, Core::ICommand* command) : mEvent(&event), mCommand(command) {
    mEvent->AddListener(mCommand.get());
  }
  CEventConnector(const CEventConnector&) = delete;
  CEventConnector& operator=(const CEventConnector&) = delete;
  // Frees the command without taking it off the event's list, so Disconnect has to run before
  // destruction; otherwise the event would keep a pointer to a deleted command.
  ~CEventConnector() override = default;
  void Disconnect() override {
    if (mEvent != nullptr) mEvent->RemoveAllListener(mCommand.get());
    // Clearing the pointer makes a second Disconnect do nothing. The command itself stays alive
    // until the connector is destroyed.
    mEvent = nullptr;
  }

 private:
  Core::IEventProvider* mEvent;
  std::unique_ptr<Core::ICommand> mCommand;
};

// The id, or null (after logging the element's text) when it is missing or empty.
const char* RequireId(Core::IMessageLog* log, const Containers::IConstNamedAttributes& attributes,
                      const char* message) {
  const char* id = attributes.GetValue("id");
  if (id != nullptr && *id != '\0') return id;
  // The log is optional: without one the caller still gets null and fails in the same way, just
  // silently.
  if (log != nullptr) log->AddMessage(Core::kMessageError, message, 0);
  return nullptr;
}

// The fallback covers a missing attribute only. A present but empty one is returned as it is, so
// variable="" gives an empty name and not "x".
const char* Attribute(const Containers::IConstNamedAttributes& attributes, const char* name, const char* fallback) {
  const char* value = attributes.GetValue(name);
  return value != nullptr ? value : fallback;
}

// One deferred binding per free name of the formula: parameters, then curves, then surfaces.
template <class Object>
void QueueFormulaBindings(CSkinModelFactory& factory, Object* object) {
  // The free names come from the object's own compiled function, so the object must already hold
  // it when this is called.
  const auto& function = object->GetParametrizedFunction();
  ISkinDynamicObjectsDictionary* lookup = &factory.GetLookupDictionary();
  auto queue = [&](Containers::IConstValueIterator<const char*>* names, auto make) {
    // Takes over the iterator, so the name list is freed when the walk ends. A null iterator
    // counts as having no names of that kind.
    std::unique_ptr<Containers::IConstValueIterator<const char*>> walk(names);
    if (walk == nullptr) return;
    // Nothing is looked up here. Each name becomes a command that carries the dictionary, the
    // object and the name, so a formula can refer to an object declared further down.
    for (walk->First(); !walk->IsDone(); walk->Next()) factory.AddLinkCommand(make(walk->Current()));
  };
  // The Member alias spells out the exact signature, which fixes the type of the object looked up
  // and the method of the target that receives it. The curve and surface calls below follow the
  // same pattern.
  queue(function.GetParameterNames(), [&](const char* name) {
    using Member = void (Object::*)(const char*, const SkinObject::ConstParam&);
    return new TConnectByRefWithIdCommand<Object, SkinObject::ConstParam, Member>(lookup, object,
                                                                                  &Object::BindParameter, name);
  });
  queue(function.GetCurveNames(), [&](const char* name) {
    using Member = void (Object::*)(const char*, const SkinObject::ConstCurve&);
    return new TConnectByRefWithIdCommand<Object, SkinObject::ConstCurve, Member>(lookup, object, &Object::BindCurve,
                                                                                  name);
  });
  queue(function.GetSurfaceNames(), [&](const char* name) {
    using Member = void (Object::*)(const char*, const SkinObject::ConstSurface&);
    return new TConnectByRefWithIdCommand<Object, SkinObject::ConstSurface, Member>(lookup, object,
                                                                                    &Object::BindSurface, name);
  });
}

// Tells PreParseFormula which formula compiler to use. It travels as a plain int, and a value
// other than the first two is treated as a surface.
enum EFormulaKind { kConstantFormula, kCurveFormula, kSurfaceFormula };

}  // namespace

// Builds a plain parameter in a fixed order: request check, description, default value, adding to
// the model, declarations, and last the change script.
bool CSkinModelFactory::CreateParam(const Attributes& attributes) {
  const char* id = RequireId(mLog, attributes, "Cannot create parameter, id field is empty.");
  if (id == nullptr) return false;
  const int flags = mExposure->GetParamRequestFlags(id);
  // No flags means that nothing asked for this id. Leaving the object out is then a success, not
  // an error, and the other Create methods here follow the same rule.
  if (flags == 0) return true;
  auto* param = new DataModel::Objects::CCaptureParam();
  // The result is kept for later instead of returned at once, so a parameter with a bad
  // description still gets into the model and can be found by its id.
  const bool infoRead = ReadParamInfoAttributes(param->GetInfo(), attributes, nullptr);
  // Has to come after the description is read, because the starting value is the default found
  // there.
  param->SetValue(param->GetInfo().GetDefault());
  const bool added = mModel->AddParam(id, param, flags, 1);
  // Runs before the check of the add result, so it happens whether or not the model accepted the
  // parameter.
  AdoptEnumValueStrings();
  if (!added) return false;
  DeclarePersistentAndExposed(id, attributes);
  // A bad description ends the work here: the parameter stays in the model, but its script is not
  // attached and the element is reported as failed.
  if (!infoRead) return false;
  const char* script = attributes.GetValue("on_value_changed_script");
  // The script is attached after the default was set above, so that first assignment does not run
  // it. Both a listener and the attribute are needed; if either is missing, the parameter simply
  // has no script.
  if (mListener != nullptr && script != nullptr) {
    Core::ICommand* command = mListener->CreateScriptCommand(id, script);
    // The connector owns the command and is handed to the model's list of disconnectables. A null
    // command creates no connector and is not treated as a failure.
    if (command != nullptr) mModel->AddDisconnectable(new CEventConnector(param->GetValueChangedEvent(), command), 1);
  }
  return true;
}

// Compiles the formula before asking whether the parameter is wanted, so a broken formula is
// reported even when nothing refers to the id.
bool CSkinModelFactory::CreateFormulaParam(const Attributes& attributes) {
  const char* id = RequireId(mLog, attributes, "Cannot create param, id field is empty.");
  if (id == nullptr) return false;
  std::unique_ptr<Math::TIParametrizedFunction<Math::IConstant>> function(
      CreateParametrizedConstantFromFormula(attributes.GetValue("formula")));
  if (function == nullptr) {
    Log(Core::kMessageError, "Cannot create param, invalid formula.");
    return false;
  }
  const int flags = mExposure->GetParamRequestFlags(id);
  // The compiled function is still held by the smart pointer at this point, so it is freed on this
  // return.
  if (flags == 0) return true;
  // From here on the capture object holds the function and the smart pointer is empty.
  auto* object = new CParametrizedCaptureParam(function.release());
  const bool infoRead = ReadParamInfoAttributes(object->GetInfo(), attributes, nullptr);
  // The cast names the base through which the model sees the object; later steps keep using the
  // full type, which they need for the bindings.
  const bool added = mModel->AddParam(id, static_cast<SkinObject::ConstParamWrapper*>(object), flags, 1);
  AdoptEnumValueStrings();
  // The link commands keep a plain pointer to the object, so they are queued only once the model
  // has accepted it.
  if (added) {
    DeclarePersistentAndExposed(id, attributes);
    QueueFormulaBindings(*this, object);
  }
  // False does not mean that nothing was created: with a bad description the parameter is in the
  // model and its bindings are queued, yet the element counts as failed.
  return added && infoRead;
}

bool CSkinModelFactory::CreateCurve(const Attributes& attributes) {
  const char* id = RequireId(mLog, attributes, "Cannot create curve, id field is empty.");
  if (id == nullptr) return false;
  const int flags = mExposure->GetCurveRequestFlags(id);
  if (flags == 0) return true;
  auto* curve = new DataModel::Objects::CCaptureCurve();
  DataModel::Objects::CCurveInfo& info = curve->GetInfo();
  // One element describes two axes, told apart by the x_ and y_ prefixes. Both are read before the
  // results are combined, so a fault in x does not keep y from being read.
  const bool xRead = ReadParamInfoAttributes(info.GetXInfo(), attributes, "x_");
  const bool yRead = ReadParamInfoAttributes(info.GetYInfo(), attributes, "y_");
  // The curve starts flat at the default of its y axis: with a y default of 2 it gives 2 for
  // whatever x. The y description must therefore be read first.
  curve->SetValue(Math::CConstantFunction(info.GetYInfo().GetDefault()));
  const bool added = mModel->AddCurve(id, static_cast<SkinObject::Curve*>(curve), flags, 1);
  AdoptEnumValueStrings();
  DeclarePersistentAndExposed(id, attributes);
  return xRead && yRead && added;
}

bool CSkinModelFactory::CreateFormulaCurve(const Attributes& attributes) {
  const char* id = RequireId(mLog, attributes, "Cannot create curve, id field is empty.");
  if (id == nullptr) return false;
  // The "variable" attribute names the curve's argument, "x" if absent. With variable="t", the t
  // in "t*gain" is the argument, while gain is a free name that QueueFormulaBindings connects
  // later.
  std::unique_ptr<Math::TIParametrizedFunction<Math::IFunction>> function(
      CreateParametrizedFunctionFromFormula(attributes.GetValue("formula"), Attribute(attributes, "variable", "x")));
  if (function == nullptr) {
    Log(Core::kMessageError, "Cannot create curve, invalid formula.");
    return false;
  }
  const int flags = mExposure->GetCurveRequestFlags(id);
  if (flags == 0) return true;
  auto* object = new CParametrizedCaptureCurve(function.release());
  DataModel::Objects::CCurveInfo& info = object->GetInfo();
  const bool xRead = ReadParamInfoAttributes(info.GetXInfo(), attributes, "x_");
  const bool yRead = ReadParamInfoAttributes(info.GetYInfo(), attributes, "y_");
  const bool added = mModel->AddCurve(id, static_cast<SkinObject::ConstCurveWrapper*>(object), flags, 1);
  AdoptEnumValueStrings();
  // A rejected curve gets neither declarations nor bindings, so no queued command can refer to it.
  if (added) {
    DeclarePersistentAndExposed(id, attributes);
    QueueFormulaBindings(*this, object);
  }
  return xRead && yRead && added;
}

bool CSkinModelFactory::CreateFormulaSurface(const Attributes& attributes) {
  const char* id = RequireId(mLog, attributes, "Cannot create surface, id field is empty.");
  if (id == nullptr) return false;
  // Both arguments can be renamed separately: with x_variable="u" alone, the formula is written in
  // u and y.
  std::unique_ptr<Math::TIParametrizedFunction<Math::IBinaryFunction>> function(
      CreateParametrizedBinaryFunctionFromFormula(attributes.GetValue("formula"),
                                                  Attribute(attributes, "x_variable", "x"),
                                                  Attribute(attributes, "y_variable", "y")));
  if (function == nullptr) {
    Log(Core::kMessageError, "Cannot create surface, invalid formula.");
    return false;
  }
  const int flags = mExposure->GetSurfaceRequestFlags(id);
  if (flags == 0) return true;
  auto* object = new CParametrizedCaptureSurface(function.release());
  DataModel::Objects::CSurfaceInfo& info = object->GetInfo();
  const bool xRead = ReadParamInfoAttributes(info.GetXInfo(), attributes, "x_");
  const bool yRead = ReadParamInfoAttributes(info.GetYInfo(), attributes, "y_");
  const bool zRead = ReadParamInfoAttributes(info.GetZInfo(), attributes, "z_");
  const bool added = mModel->AddSurface(id, static_cast<SkinObject::ConstSurfaceWrapper*>(object), flags, 1);
  AdoptEnumValueStrings();
  if (added) {
    DeclarePersistentAndExposed(id, attributes);
    QueueFormulaBindings(*this, object);
  }
  // The three axis descriptions are judged after the surface was added and bound, so one bad axis
  // fails the element without removing the surface.
  return xRead && yRead && zRead && added;
}

// Creates a parameter whose value is a curve sampled at the position given by another parameter.
// The object is added first and its two sources are connected by queued commands.
bool CSkinModelFactory::CreateCurveValueParam(const Attributes& attributes) {
  const char* id = RequireId(mLog, attributes, "Cannot create curve, id field is empty.");
  if (id == nullptr) return false;
  const int flags = mExposure->GetParamRequestFlags(id);
  if (flags == 0) return true;
  // The model's not-found objects serve as sources until the links run, and they remain in place
  // for a source that is never linked.
  auto* object = new CCaptureCurveValueParam(&mModel->GetCurveNotFound(), &mModel->GetParamNotFound());
  if (!mModel->AddParam(id, static_cast<SkinObject::ConstParamWrapper*>(object), flags, 1)) return false;
  using CurveMember = void (CCaptureCurveValueParam::*)(const SkinObject::ConstCurve*);
  using ParamMember = void (CCaptureCurveValueParam::*)(const SkinObject::ConstParam*);
  const char* curveId = attributes.GetValue("curve_id");
  if (curveId != nullptr) {
    AddLinkCommand(new TConnectCommand<CCaptureCurveValueParam, SkinObject::ConstCurve, CurveMember>(
        mLookup, object, &CCaptureCurveValueParam::SetCurve, curveId));
  }
  const char* xId = attributes.GetValue("x_param_id");
  // Both ids are needed for success. With curve_id but no x_param_id, the curve link is already
  // queued, the object stays in the model, and the element ends with the error below.
  if (curveId != nullptr && xId != nullptr) {
    AddLinkCommand(new TConnectCommand<CCaptureCurveValueParam, SkinObject::ConstParam, ParamMember>(
        mLookup, object, &CCaptureCurveValueParam::SetXParam, xId));
    return true;
  }
  Log(Core::kMessageError, "Cannot create curve, an id field is missing.");
  return false;
}

// Does for surfaces what CreateCurveValueParam does for curves, with two position parameters
// instead of one.
bool CSkinModelFactory::CreateSurfaceValueParam(const Attributes& attributes) {
  const char* id = RequireId(mLog, attributes, "Cannot create surface, id field is empty.");
  if (id == nullptr) return false;
  const int flags = mExposure->GetParamRequestFlags(id);
  if (flags == 0) return true;
  auto* object = new CCaptureSurfaceValueParam(&mModel->GetSurfaceNotFound(), &mModel->GetParamNotFound(),
                                               &mModel->GetParamNotFound());
  if (!mModel->AddParam(id, static_cast<SkinObject::ConstParamWrapper*>(object), flags, 1)) return false;
  using SurfaceMember = void (CCaptureSurfaceValueParam::*)(const SkinObject::ConstSurface*);
  using ParamMember = void (CCaptureSurfaceValueParam::*)(const SkinObject::ConstParam*);
  const char* surfaceId = attributes.GetValue("surface_id");
  const char* xId = attributes.GetValue("x_param_id");
  const char* yId = attributes.GetValue("y_param_id");
  // Links are queued in the order surface, x, y and stop at the first missing id. If just
  // y_param_id is missing, two links are queued before the error; if surface_id is missing, none
  // are.
  if (surfaceId != nullptr) {
    AddLinkCommand(new TConnectCommand<CCaptureSurfaceValueParam, SkinObject::ConstSurface, SurfaceMember>(
        mLookup, object, &CCaptureSurfaceValueParam::SetSurface, surfaceId));
    if (xId != nullptr) {
      AddLinkCommand(new TConnectCommand<CCaptureSurfaceValueParam, SkinObject::ConstParam, ParamMember>(
          mLookup, object, &CCaptureSurfaceValueParam::SetXParam, xId));
      if (yId != nullptr) {
        AddLinkCommand(new TConnectCommand<CCaptureSurfaceValueParam, SkinObject::ConstParam, ParamMember>(
            mLookup, object, &CCaptureSurfaceValueParam::SetYParam, yId));
        return true;
      }
    }
  }
  Log(Core::kMessageError, "Cannot create surface, an id field is missing.");
  return false;
}

bool CSkinModelFactory::CreateString(const Attributes& attributes) {
  const char* id = RequireId(mLog, attributes, "Cannot create string, id field is empty.");
  if (id == nullptr) return false;
  // Strings ask a yes or no question of the exposure instead of fetching request flags, and a
  // fixed 1 goes to the model in the place of flags.
  if (!mExposure->IsRequested(id)) return true;
  auto* text = new DataModel::Objects::CCaptureString();
  // A missing default goes through NonNull, so the description is not handed a null pointer. It is
  // set before the value below, which is copied from this description.
  text->GetInfo().SetDefaultText(NonNull(attributes.GetValue("default")));
  ReadNameAndComment(text->GetInfo(), attributes, nullptr);
  text->SetValue(text->GetInfo().GetDefaultText());
  mModel->AddString(id, static_cast<SkinObject::String*>(text), 1, 1);
  DeclarePersistentAndExposed(id, attributes);
  return true;
}

bool CSkinModelFactory::CreateProperty(const Attributes& attributes) {
  const char* id = RequireId(mLog, attributes, "Cannot create property, id field is empty.");
  if (id == nullptr) return false;
  if (!mExposure->IsRequested(id)) return true;
  // Unlike a string, a property gets no starting value here, just its name and comment.
  auto* property = new DataModel::Objects::CCaptureCustomProperty();
  ReadNameAndComment(property->GetInfo(), attributes, nullptr);
  mModel->AddCustomProperty(id, static_cast<SkinObject::CustomProperty*>(property), 1, 1);
  DeclarePersistentAndExposed(id, attributes);
  return true;
}

// Formula pre-parse: compiled with the default variable names, only to request the names it refers to.
bool CSkinModelFactory::PreParseFormula(const Attributes& attributes, int kind) {
  bool result = true;
  const char* id = attributes.GetValue("id");
  // An element without an id passes quietly in this pass. The matching Create method reports it
  // later, so the message appears once.
  if (id != nullptr && *id != '\0') {
    const char* formula = attributes.GetValue("formula");
    if (kind == kConstantFormula) {
      std::unique_ptr<Math::TIParametrizedFunction<Math::IConstant>> f(CreateParametrizedConstantFromFormula(formula));
      // The compiled formula lives just to the end of the branch. What remains of it are the
      // requests noted in the exposure, which the Create methods later read as flags.
      result = DataModel::Objects::DeclareFormulaReferences(mLog, *mExposure, id, f.get());
    } else if (kind == kCurveFormula) {
      std::unique_ptr<Math::TIParametrizedFunction<Math::IFunction>> f(
          CreateParametrizedFunctionFromFormula(formula, "x"));
      result = DataModel::Objects::DeclareFormulaReferences(mLog, *mExposure, id, f.get());
    } else {
      std::unique_ptr<Math::TIParametrizedFunction<Math::IBinaryFunction>> f(
          CreateParametrizedBinaryFunctionFromFormula(formula, "x", "y"));
      result = DataModel::Objects::DeclareFormulaReferences(mLog, *mExposure, id, f.get());
    }
  }
  // Runs for elements without an id and for formulas that failed too, and does not change the
  // result.
  PreParseObject(attributes);
  return result;
}

// Handler rows hold members that take nothing but the attributes, so each formula element needs a
// small member of its own to supply the kind.
bool CSkinModelFactory::PreParseFormulaParam(const Attributes& attributes) {
  return PreParseFormula(attributes, kConstantFormula);
}

bool CSkinModelFactory::PreParseFormulaCurve(const Attributes& attributes) {
  return PreParseFormula(attributes, kCurveFormula);
}

bool CSkinModelFactory::PreParseFormulaSurface(const Attributes& attributes) {
  return PreParseFormula(attributes, kSurfaceFormula);
}

}  // namespace Orvel::AppEngine
