// Elements whose objects move on the model's timer: the parameter animator, the animated link and the histories
// of a parameter (a curve over time) and of a curve (a surface over time).
#include <memory>
#include <string>

#include "SkinEngine/model/TConnectCommand.h"
#include "SkinEngine/model/factory/CSkinModelFactory.h"
#include "SkinEngine/model/factory/FactoryText.h"
#include "SkinEngine/model/factory/SwitchCompanion.h"
#include "core/attributes/NamedAttributesUtils.h"
#include "datamodel/timed/CCaptureParamAnimation.h"
#include "datamodel/timed/CCaptureParamTimeLink.h"
#include "datamodel/timed/CCurveFromParamOverTime.h"

namespace Orvel::AppEngine {

namespace {

using Containers::NamedAttributesUtils::GetInt;
using Containers::NamedAttributesUtils::IsEqual;
using DataModel::Objects::CCaptureParamAnimation;
using DataModel::Objects::CCaptureParamTimeLink;
using DataModel::Objects::CCaptureSurfaceFromCurveOverTime;
using DataModel::Objects::CCurveFromParamOverTime;
using FactoryText::NonNull;

// Stands in for a model without a timer provider: its objects exist and keep still.
class CStillTimerProvider : public System::ITimerProvider {
 public:
  // The command is neither stored nor run, which is what keeps the objects still.
  void AddTimer(int, Core::ICommand*) override {}
  void RemoveTimer(Core::ICommand* target, bool deleteTarget) override {
    // A caller that asks for deletion gives up the command here, so it must be freed even though
    // no timer ever held it.
    if (deleteTarget) delete target;
  }
};

bool HasText(const char* text) {
  return text != nullptr && *text != '\0';
}

// "duration_ms" when it holds a number other than -1.
template <class Object>
void ReadDuration(Object& object, const Containers::IConstNamedAttributes& attributes) {
  // Since -1 is also the fallback, writing -1 is the same as leaving the attribute out: the object
  // keeps its own duration. A value such as 1500 is passed on unchanged.
  const int duration = GetInt(attributes, "duration_ms", -1);
  if (duration != -1) object.SetDuration(duration);
}

}  // namespace

System::ITimerProvider& CSkinModelFactory::GetTimerProvider() const {
  static CStillTimerProvider still;
  System::ITimerProvider* provider = mModel->GetTimerProvider();
  return provider != nullptr ? *provider : still;
}

// Publishes the animator itself as a parameter under its id and connects it to the parameter named
// by param_id. Both ids are checked before anything is created.
bool CSkinModelFactory::CreateParamAnimator(const Attributes& attributes) {
  const char* id = attributes.GetValue("id");
  const char* paramId = attributes.GetValue("param_id");
  if (!HasText(id) || !HasText(paramId)) {
    Log(Core::kMessageError, "Cannot create parameter animator, id field is empty.");
    return false;
  }
  const int flags = mExposure->GetParamRequestFlags(id);
  if (flags == 0) return true;
  auto* animator = new CCaptureParamAnimation(&GetTimerProvider(), nullptr);
  if (!mModel->AddParam(id, static_cast<SkinObject::ParamWrapper*>(animator), flags, 1)) return false;
  DeclarePersistentAndExposed(id, attributes);
  // The same object is registered twice, as a parameter and as something the model can pause.
  mModel->AddPausable(animator, 0);
  using Member = void (CCaptureParamAnimation::*)(SkinObject::Param&);
  AddLinkCommand(new TConnectByRefCommand<CCaptureParamAnimation, SkinObject::Param, Member>(
      mLookup, animator, &CCaptureParamAnimation::Connect, paramId));
  // Both setups run before their results are combined, so a bad refresh time does not stop the
  // enable parameter from being connected.
  const bool refresh = SetupRefreshTime(*animator, attributes, nullptr);
  const bool enable = SetupEnableParam(*animator, attributes, nullptr);
  ReadDuration(*animator, attributes);
  return refresh && enable;
}

// The link has no id of its own, so there is no request to check: it is created whenever both ends
// can be read.
bool CSkinModelFactory::CreateParamAnimatedLink(const Attributes& attributes) {
  Core::CCharString from;
  Core::CCharString to;
  if (!ReadLinkEnds(attributes, from, to)) return false;
  // Source and destination start as null and are filled in by the two commands below, so the ends
  // may be declared later than the link.
  auto* link = new CCaptureParamTimeLink(&GetTimerProvider(), nullptr, nullptr);
  mModel->AddPausable(link, 1);
  using SourceMember = void (CCaptureParamTimeLink::*)(const SkinObject::ConstParam*);
  using DestinationMember = void (CCaptureParamTimeLink::*)(SkinObject::Param*);
  AddLinkCommand(new TConnectCommand<CCaptureParamTimeLink, SkinObject::ConstParam, SourceMember>(
      mLookup, link, &CCaptureParamTimeLink::SetSource, from.GetText()));
  AddLinkCommand(new TConnectCommand<CCaptureParamTimeLink, SkinObject::Param, DestinationMember>(
      mLookup, link, &CCaptureParamTimeLink::SetDestination, to.GetText()));
  link->SetTriggerOnModify(IsEqual(attributes, "trigger_condition", "modify"));
  const bool refresh = SetupRefreshTime(*link, attributes, nullptr);
  ReadDuration(*link, attributes);
  const bool enable = SetupEnableParam(*link, attributes, nullptr);
  return refresh && enable;
}

bool CSkinModelFactory::CreateCurveFromParamOverTime(const Attributes& attributes) {
  const char* id = attributes.GetValue("id");
  if (!HasText(id)) {
    Log(Core::kMessageError, "Cannot create curve, id field is empty.");
    return false;
  }
  const int curveFlags = mExposure->GetCurveRequestFlags(id);
  // The pause switch has an id derived from the curve's: "level" gives "level.paused". It can be
  // requested without the curve itself.
  const std::string paused = std::string(id) + ".paused";
  const int pausedFlags = mExposure->GetParamRequestFlags(paused.c_str());
  // The object is built if either id is wanted, because the switch needs a curve to act on. In
  // that case the curve is added with flags of 0.
  if (curveFlags == 0 && pausedFlags == 0) return true;
  auto* curve = new CCurveFromParamOverTime(&mModel->GetParamNotFound(), GetTimerProvider());
  // A missing duration means 5000 ms here, whereas ReadDuration leaves the object's own value
  // alone.
  curve->SetDuration(GetInt(attributes, "duration_ms", 5000));
  // A bad refresh time does not stop the curve from being added and linked, but it skips the pause
  // switch below and makes the element fail.
  bool result = SetupRefreshTime(*curve, attributes, nullptr);
  curve->GetInfo().SetDescription(NonNull(attributes.GetValue("comment")));
  curve->GetInfo().SetName(NonNull(attributes.GetValue("name")));
  // The starting state is set before the curve is added and before the switch is built on it.
  curve->SetPaused(IsEqual(attributes, "paused", "true"));
  if (!mModel->AddCurve(id, static_cast<SkinObject::ConstCurveWrapper*>(curve), curveFlags, 1)) return false;
  DeclarePersistentAndExposed(id, attributes);
  using Member = void (CCurveFromParamOverTime::*)(const SkinObject::ConstParam*);
  AddLinkCommand(new TConnectCommand<CCurveFromParamOverTime, SkinObject::ConstParam, Member>(
      mLookup, curve, &CCurveFromParamOverTime::SetParam, attributes.GetValue("param_id")));
  if (result && pausedFlags != 0) {
    // The switch works through the curve's IsPaused and SetPaused, so it is published after the
    // curve is in the model.
    result =
        FactoryText::PublishSwitchCompanion(*mModel, *mExposure, paused, *curve, &CCurveFromParamOverTime::IsPaused,
                                            &CCurveFromParamOverTime::SetPaused, "running;paused");
  }
  return result;
}

// Mirrors CreateCurveFromParamOverTime one dimension up: the source is a curve, the result a
// surface, and the pause switch follows the same naming rule.
bool CSkinModelFactory::CreateSurfaceFromCurveOverTime(const Attributes& attributes) {
  const char* id = attributes.GetValue("id");
  if (!HasText(id)) return false;
  const int surfaceFlags = mExposure->GetSurfaceRequestFlags(id);
  const std::string paused = std::string(id) + ".paused";
  const int pausedFlags = mExposure->GetParamRequestFlags(paused.c_str());
  // A request for the switch alone is enough to build the surface, which is then added with flags
  // of 0.
  if (surfaceFlags == 0 && pausedFlags == 0) return true;
  auto* surface = new CCaptureSurfaceFromCurveOverTime(&mModel->GetCurveNotFound(), GetTimerProvider());
  surface->SetDuration(GetInt(attributes, "duration_ms", 5000));
  bool result = SetupRefreshTime(*surface, attributes, nullptr);
  surface->GetInfo().SetDescription(NonNull(attributes.GetValue("comment")));
  surface->GetInfo().SetName(NonNull(attributes.GetValue("name")));
  surface->SetPaused(IsEqual(attributes, "paused", "true"));
  if (!mModel->AddSurface(id, static_cast<SkinObject::ConstSurfaceWrapper*>(surface), surfaceFlags, 1)) return false;
  DeclarePersistentAndExposed(id, attributes);
  using Member = void (CCaptureSurfaceFromCurveOverTime::*)(const SkinObject::ConstCurve*);
  AddLinkCommand(new TConnectCommand<CCaptureSurfaceFromCurveOverTime, SkinObject::ConstCurve, Member>(
      mLookup, surface, &CCaptureSurfaceFromCurveOverTime::SetCurve, attributes.GetValue("curve_id")));
  // Needs a good refresh time as well as a request, so a failed setup leaves the surface in the
  // model without a switch.
  if (result && pausedFlags != 0) {
    result = FactoryText::PublishSwitchCompanion(*mModel, *mExposure, paused, *surface,
                                                 &CCaptureSurfaceFromCurveOverTime::IsPaused,
                                                 &CCaptureSurfaceFromCurveOverTime::SetPaused, "running;paused");
  }
  return result;
}

}  // namespace Orvel::AppEngine
