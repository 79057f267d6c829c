// Link and connection elements: one-way links, the two-way parameter connection and the multi links. No link has
// an id of its own; the element's "id" only names its companions. Ends are connected at link time.
#include <memory>
#include <string>

#include "SkinEngine/model/TConnectCommand.h"
#include "SkinEngine/model/factory/CSkinModelFactory.h"
#include "SkinEngine/model/factory/FactoryText.h"
#include "SkinEngine/model/factory/SwitchCompanion.h"
#include "core/attributes/NamedAttributesUtils.h"
#include "datamodel/links/CCaptureObjectLinks.h"
#include "datamodel/links/CCaptureParamConnection.h"
#include "datamodel/links/CCaptureParamLink.h"
#include "datamodel/links/CCaptureParamToStringLink.h"
#include "datamodel/links/CMultipleCaptureLinks.h"
#include "datamodel/objects/ScaleFunctions.h"
#include "math/composite/TFunctionsOperation.h"
#include "math/formula/FormulaBuilders.h"

namespace Orvel::AppEngine {

namespace {

using Containers::NamedAttributesUtils::GetFloat;
using Containers::NamedAttributesUtils::IsEqual;
using DataModel::Objects::CCaptureCurveLink;
using DataModel::Objects::CCaptureCustomPropertyLink;
using DataModel::Objects::CCaptureParamConnection;
using DataModel::Objects::CCaptureParamLink;
using DataModel::Objects::CCaptureParamToStringLink;
using DataModel::Objects::CCaptureStringLink;
using DataModel::Objects::CMultipleCaptureCurveLink;
using DataModel::Objects::CMultipleCaptureParamLink;
using DataModel::Objects::CMultipleCaptureStringLink;
using FactoryText::ForEachPiece;
using FactoryText::NonNull;

// The raw attribute is passed on, null when absent, so the keyword lookup also decides which curve
// a missing keyword means.
int ReadResponseCurve(const Containers::IConstNamedAttributes& attributes) {
  return DataModel::Objects::GetScaleFromKeyword(attributes.GetValue("response_curve"));
}

// The mode companion of a link or connection: named after "id" when that attribute is present at all.
template <class Owner>
bool PublishMode(CSkinModelFactory& factory, const Containers::IConstNamedAttributes& attributes, Owner& owner) {
  const char* id = attributes.GetValue("id");
  // Having no id is not a failure, there is just no name to publish under. The test also protects
  // the std::string built from id below.
  if (id == nullptr) return true;
  return FactoryText::PublishSwitchCompanion(factory.GetModel(), factory.GetExposure(), std::string(id) + ".mode",
                                             owner, &Owner::IsDiffMode, &Owner::SetDiffMode, "normal;diff");
}

// One connection per ";"-piece: every source first, then every target.
template <class Link, class S, class D>
void QueueMultipleEnds(CSkinModelFactory& factory, Link* link, DataModel::TMultipleCaptureObjectLink<S, D>*,
                       const char* from, const char* to) {
  using SourceMember = void (Link::*)(S*);
  using TargetMember = void (Link::*)(D*);
  // The commands keep this pointer and run only in EndModelElement, so the dictionary and the link
  // must both live until then.
  ISkinDynamicObjectsDictionary* lookup = &factory.GetLookupDictionary();
  ForEachPiece(from, [&](const std::string& id) {
    factory.AddLinkCommand(new TConnectCommand<Link, S, SourceMember>(lookup, link, &Link::AddSource, id.c_str()));
  });
  // Commands run in the order they were queued, so the targets are connected after all the
  // sources, each group in list order.
  ForEachPiece(to, [&](const std::string& id) {
    factory.AddLinkCommand(new TConnectCommand<Link, D, TargetMember>(lookup, link, &Link::AddTarget, id.c_str()));
  });
}

}  // namespace

// Shared start of the links with one source and one destination. It returns null only when the
// ends cannot be read. Otherwise the link is already registered with the model and its ends are
// queued, so callers go on to configure it and must not delete it, even if a later step fails.
template <class Link, class Source, class Destination>
Link* CSkinModelFactory::CreateOneWayLink(const Attributes& attributes) {
  Core::CCharString from;
  Core::CCharString to;
  // The ends are read before anything is allocated, so leaving here has nothing to undo.
  if (!ReadLinkEnds(attributes, from, to)) return nullptr;
  auto* link = new Link();
  mModel->AddPausable(link, 1);
  using SourceMember = void (Link::*)(Source*);
  using DestinationMember = void (Link::*)(Destination*);
  // Only the id is handed over now. The command connects the source when EndModelElement runs the
  // link list, by which time elements further down the document have been read too.
  AddLinkCommand(new TConnectCommand<Link, Source, SourceMember>(mLookup, link, &Link::SetSource, from.GetText()));
  AddLinkCommand(
      new TConnectCommand<Link, Destination, DestinationMember>(mLookup, link, &Link::SetDestination, to.GetText()));
  link->SetTriggerOnModify(IsEqual(attributes, "trigger_condition", "modify"));
  return link;
}

// A "formula" attribute takes precedence over "response_curve", which is not looked at even when
// the formula turns out to be invalid. A false result does not withdraw the link: it stays in the
// model with its ends queued.
bool CSkinModelFactory::CreateParamLink(const Attributes& attributes) {
  auto* link = CreateOneWayLink<CCaptureParamLink, SkinObject::ConstParam, SkinObject::Param>(attributes);
  if (link == nullptr) return false;
  link->SetDiffMode(IsEqual(attributes, "mode", "diff"));
  bool formulaRead = true;
  const char* formula = attributes.GetValue("formula");
  if (formula != nullptr) {
    const char* variable = attributes.GetValue("variable");
    // Without a "variable" attribute the formula is written in terms of x, as in "x*x".
    const Math::IFunction* response = CreateFunctionFromFormula(formula, variable != nullptr ? variable : "x");
    if (response != nullptr) {
      link->SetResponseFunction(response, true);
    } else {
      // The failure is only remembered, so the reverse, enable and normalized settings below are
      // still applied before false is returned.
      Log(Core::kMessageError, "Cannot create curve for link, invalid formula.");
      formulaRead = false;
    }
  } else {
    link->SetResponseCurve(ReadResponseCurve(attributes));
  }
  // The two results go into separate variables so that a failure in the first does not skip the
  // second. Joining the calls with && would leave the enable state unset.
  const bool reverse = SetupReverseParam(*link, attributes, nullptr);
  const bool enable = SetupEnableParam(*link, attributes, nullptr);
  link->SetNormalized(IsEqual(attributes, "normalized", "true"));
  const bool result = formulaRead && reverse && enable;
  // The mode companion is published only when everything before it succeeded. SetDiffMode has
  // already run, so the companion is attached to a link that has its starting mode.
  return result ? PublishMode(*this, attributes, *link) : false;
}

// The text is produced by the link's own converter, which is set up by the same attribute reader
// as a parameter description. That reader reports a bad format as a warning and still returns
// true, so false comes from unreadable ends or from the enable companion.
bool CSkinModelFactory::CreateParamToStringLink(const Attributes& attributes) {
  auto* link = CreateOneWayLink<CCaptureParamToStringLink, SkinObject::ConstParam, SkinObject::String>(attributes);
  if (link == nullptr) return false;
  const bool enable = SetupEnableParam(*link, attributes, nullptr);
  const bool format = ReadValueFormatAttributes(link->GetConverter(), attributes);
  return enable && format;
}

bool CSkinModelFactory::CreateCurveLink(const Attributes& attributes) {
  auto* link = CreateOneWayLink<CCaptureCurveLink, SkinObject::ConstCurve, SkinObject::Curve>(attributes);
  // The null test must stay first, because && then keeps a link that was not created from being
  // dereferenced.
  return link != nullptr && SetupEnableParam(*link, attributes, nullptr);
}

bool CSkinModelFactory::CreateStringLink(const Attributes& attributes) {
  auto* link = CreateOneWayLink<CCaptureStringLink, SkinObject::ConstString, SkinObject::String>(attributes);
  return link != nullptr && SetupEnableParam(*link, attributes, nullptr);
}

// Follows the pattern of the curve and string links: only the template types differ, with a
// read-only source type and a writable destination type.
bool CSkinModelFactory::CreatePropertyLink(const Attributes& attributes) {
  auto* link =
      CreateOneWayLink<CCaptureCustomPropertyLink, SkinObject::ConstCustomProperty, SkinObject::CustomProperty>(
          attributes);
  return link != nullptr && SetupEnableParam(*link, attributes, nullptr);
}

// Works in both directions, so both ends are writable Param objects, where a one-way link takes a
// ConstParam as its source. The ends come from ReadConnectionEnds, and nothing is created when
// that fails.
bool CSkinModelFactory::CreateParamConnection(const Attributes& attributes) {
  Core::CCharString id1;
  Core::CCharString id2;
  if (!ReadConnectionEnds(attributes, id1, id2)) return false;
  auto* connection = new CCaptureParamConnection();
  mModel->AddPausable(connection, 1);
  using Member = void (CCaptureParamConnection::*)(SkinObject::Param*);
  // Both commands have the same type and differ only in the setter, so swapping the setters would
  // swap the roles of the two ids.
  AddLinkCommand(new TConnectCommand<CCaptureParamConnection, SkinObject::Param, Member>(
      mLookup, connection, &CCaptureParamConnection::SetFirst, id1.GetText()));
  AddLinkCommand(new TConnectCommand<CCaptureParamConnection, SkinObject::Param, Member>(
      mLookup, connection, &CCaptureParamConnection::SetSecond, id2.GetText()));
  connection->SetResponseCurve(ReadResponseCurve(attributes));
  connection->SetDiffMode(IsEqual(attributes, "mode", "diff"));
  // This switch is on by default: only "false" clears it. The mode and normalized switches work
  // the other way and need their exact keyword to be turned on.
  connection->SetConstraint(!IsEqual(attributes, "constraint", "false"));
  const bool reverse = SetupReverseParam(*connection, attributes, nullptr);
  const bool enable = SetupEnableParam(*connection, attributes, nullptr);
  connection->SetNormalized(IsEqual(attributes, "normalized", "true"));
  return reverse && enable ? PublishMode(*this, attributes, *connection) : false;
}

// Common part of the three multi links. The caller has already registered the link, so a false
// result here does not remove it. The trigger condition is set before the ends are read and so
// applies even if they are missing.
template <class Link>
bool CSkinModelFactory::SetupMultipleLink(const Attributes& attributes, Link& link) {
  link.SetTriggerOnModify(IsEqual(attributes, "trigger_condition", "modify"));
  Core::CCharString from;
  Core::CCharString to;
  // Leaving here queues no ends and also skips the enabled state and its companion.
  if (!ReadLinkEnds(attributes, from, to)) return false;
  // The link is passed twice on purpose: the second argument converts to its
  // TMultipleCaptureObjectLink base, from which the template deduces the source and target types.
  QueueMultipleEnds(*this, &link, &link, from.GetText(), to.GetText());
  return SetupEnableParam(link, attributes, nullptr);
}

DataModel::Objects::MuxFunction CSkinModelFactory::GetMuxFunction(const Attributes& attributes) {
  return DataModel::Objects::GetMuxFunction(attributes.GetValue("mux_function"));
}

// Returns a new operator that the caller must delete, or null when "mux_function" is missing or is
// not one of the four signs. NonNull is needed because a std::string cannot be built from null.
Math::TNFunctionsAggregate<Math::IFunction>* CSkinModelFactory::CreateCurveOperator(const Attributes& attributes) {
  const std::string kind = NonNull(attributes.GetValue("mux_function"));
  if (kind == "+") return new Math::CSumOperation();
  if (kind == "-") return new Math::CDifferenceOperation();
  if (kind == "*") return new Math::CProductOperation();
  if (kind == "/") return new Math::CDivisionOperation();
  return nullptr;
}

bool CSkinModelFactory::CreateParamMultiLink(const Attributes& attributes) {
  auto* link = new CMultipleCaptureParamLink();
  mModel->AddPausable(link, 1);
  // The result is kept instead of returned at once, so the remaining settings are applied even
  // when the ends could not be read.
  const bool common = SetupMultipleLink(attributes, *link);
  link->SetMuxFunction(GetMuxFunction(attributes));
  link->SetNormalized(IsEqual(attributes, "normalized", "true"));
  const bool reverse = SetupReverseParam(*link, attributes, nullptr);
  // Presence is tested apart from the value, so trigger_min="0" sets a real limit at 0 while a
  // missing attribute leaves the limit unused. The upper limit is handled independently, so either
  // can be used alone.
  if (attributes.GetValue("trigger_min") != nullptr) {
    link->SetTriggerMin(GetFloat(attributes, "trigger_min", 0));
    link->SetUseTriggerMin(true);
  }
  if (attributes.GetValue("trigger_max") != nullptr) {
    link->SetTriggerMax(GetFloat(attributes, "trigger_max", 0));
    link->SetUseTriggerMax(true);
  }
  return reverse && common;
}

bool CSkinModelFactory::CreateCurveMultiLink(const Attributes& attributes) {
  auto* link = new CMultipleCaptureCurveLink();
  mModel->AddPausable(link, 1);
  const bool common = SetupMultipleLink(attributes, *link);
  // The operator lives only until this method returns, and the link receives it by reference.
  // SetOperation must therefore take what it needs during the call and not keep the reference.
  const std::unique_ptr<Math::TNFunctionsAggregate<Math::IFunction>> operation(CreateCurveOperator(attributes));
  // An absent or unknown operator leaves the link's operation as constructed and does not count as
  // a failure.
  if (operation != nullptr) link->SetOperation(*operation);
  return common;
}

bool CSkinModelFactory::CreateStringMultiLink(const Attributes& attributes) {
  auto* link = new CMultipleCaptureStringLink();
  mModel->AddPausable(link, 1);
  const bool common = SetupMultipleLink(attributes, *link);
  const char* separator = attributes.GetValue("separator");
  // The test is for presence only, so an empty separator is passed on too and differs from a
  // missing one, which keeps the link's own.
  if (separator != nullptr) link->SetSeparator(separator);
  return common;
}

}  // namespace Orvel::AppEngine
