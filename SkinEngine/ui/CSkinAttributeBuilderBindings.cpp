// Widgets bound to model objects by the ids their elements name. The objects of a skin exist in full only once
// its model is linked, so every binding is a deferred connection; until it runs, and again after the skin was
// disconnected, the target holds the model's "not found" object of its kind, which outlives every widget.
#include <string>

#include "SkinEngine/model/ISkinModel.h"
#include "SkinEngine/model/TConnectCommand.h"
#include "SkinEngine/ui/CSkinAttributeBuilder.h"
#include "SkinEngine/ui/CSkinBuildContext.h"
#include "SkinEngine/ui/ISkinUI.h"
#include "datamodel/actions/IAction.h"
#include "datamodel/controls/CParamViewerConfig.h"
#include "datamodel/controls/IUpdate.h"

namespace Orvel::AppEngine {

namespace SkinUIBindings {

// Puts a target back on its fallback object.
template <class Target, class Object>
class TReconnectCommand : public Core::ICommand {
 public:
  using Member = void (Target::*)(Object&);
  // Holds references only: target and fallback must both still exist when the command runs.
  TReconnectCommand(Target& target, Member member, Object& fallback)
      : mTarget(target), mMember(member), mFallback(fallback) {}
  // Calls the same member that the link command uses, so the fallback replaces the linked object
  // the way any new object would.
  void Execute() override { (mTarget.*mMember)(mFallback); }

 private:
  Target& mTarget;
  Member mMember;
  Object& mFallback;
};

// Source: the interface the id is looked up as; Object: what the member takes (Source, possibly const).
template <class Source, class Target, class Object>
void Bind(CSkinBuildContext& context, Target& target, void (Target::*member)(Object&),
          const Containers::IConstNamedAttributes& attributes, const char* prefix, const char* name, Object& fallback) {
  // The prefix is joined as it stands and must bring its own separator: "left_" and "curve_id"
  // read "left_curve_id". Null has to be replaced by "", since a std::string can't be built from a
  // null pointer.
  const std::string attribute = std::string(prefix != nullptr ? prefix : "") + name;
  CSkinModelFactory& factory = context.GetModelFactory();
  // The id's text is read now, but the object is looked up only when the command runs, so an
  // element may name an object that is created later in the build. An absent attribute passes null
  // on as the id.
  factory.AddLinkCommand(new TConnectByRefCommand<Target, Source, void (Target::*)(Object&)>(
      &factory.GetLookupDictionary(), &target, member, attributes.GetValue(attribute.c_str())));
  if (ISkinUI* skinUI = context.GetSkinUI()) {
    // Without this command the target would go on referring to the linked object after the skin
    // disconnects.
    skinUI->AddDisconnectCommand(new TReconnectCommand<Target, Object>(target, member, fallback));
  }
}

// Callers name Object explicitly, which lets a fallback of a derived type convert to it here; Bind
// then deduces one and the same type from member and fallback.
template <class Object>
void BindConnect(CSkinBuildContext& context, Core::TIConnect<Object>& target,
                 const Containers::IConstNamedAttributes& attributes, const char* prefix, const char* name,
                 Object& fallback) {
  // The lookup type drops the const while Connect keeps it: for a target of const ConstParam the
  // id is looked up as ConstParam and connected as const.
  Bind<std::remove_const_t<Object>>(context, target, &Core::TIConnect<Object>::Connect, attributes, prefix, name,
                                    fallback);
}

}  // namespace SkinUIBindings

// Takes no prefix, so the attribute read is "param_id" itself.
void CSkinAttributeBuilder::BindParamViewer(Core::TIConnect<const SkinObject::ConstParam>& viewer,
                                            const Attributes& attributes) {
  SkinUIBindings::BindConnect<const SkinObject::ConstParam>(mContext, viewer, attributes, nullptr, "param_id",
                                                            mSkinUI->GetSkinModel().GetParamNotFound());
}

void CSkinAttributeBuilder::BindAction(Core::TIConnect<const DataModel::Objects::IConstAction>& target,
                                       const Attributes& attributes) {
  // Presence decides, not content: an empty "action" still hides a filled "action_id". With
  // neither present, the id stays null.
  const char* name = attributes.GetValue("action") != nullptr ? "action" : "action_id";
  SkinUIBindings::BindConnect<const DataModel::Objects::IConstAction>(mContext, target, attributes, nullptr, name,
                                                                      mSkinUI->GetSkinModel().GetActionNotFound());
}

// With the default null prefix this reads plain "surface_id"; a prefix lets one element name
// several surfaces.
void CSkinAttributeBuilder::BindSurface(Core::TIConnect<const SkinObject::ConstSurface>& target,
                                        const Attributes& attributes, const char* prefix) {
  SkinUIBindings::BindConnect<const SkinObject::ConstSurface>(mContext, target, attributes, prefix, "surface_id",
                                                              mSkinUI->GetSkinModel().GetSurfaceNotFound());
}

// Reads the same attribute word as BindParamViewer and shares its fallback, but looks the id up as
// the non-const Param interface.
void CSkinAttributeBuilder::BindParam(Core::TIConnect<SkinObject::Param>& target, const Attributes& attributes,
                                      const char* prefix) {
  SkinUIBindings::BindConnect<SkinObject::Param>(mContext, target, attributes, prefix, "param_id",
                                                 mSkinUI->GetSkinModel().GetParamNotFound());
}

// The prefix keeps several curves of one element apart, as each target then has an attribute of
// its own.
void CSkinAttributeBuilder::BindCurve(Core::TIConnect<const SkinObject::ConstCurve>& target,
                                      const Attributes& attributes, const char* prefix) {
  SkinUIBindings::BindConnect<const SkinObject::ConstCurve>(mContext, target, attributes, prefix, "curve_id",
                                                            mSkinUI->GetSkinModel().GetCurveNotFound());
}

// Looks the id up as String, the type the target takes, rather than as the ConstString used for
// viewers.
void CSkinAttributeBuilder::BindStringControl(Core::TIConnect<SkinObject::String>& target, const Attributes& attributes,
                                              const char* prefix) {
  SkinUIBindings::BindConnect<SkinObject::String>(mContext, target, attributes, prefix, "string_id",
                                                  mSkinUI->GetSkinModel().GetStringNotFound());
}

// Shares "string_id" with BindStringControl, so a control and a viewer bound with the same
// attributes and prefix name the same id.
void CSkinAttributeBuilder::BindStringViewer(Core::TIConnect<const SkinObject::ConstString>& target,
                                             const Attributes& attributes, const char* prefix) {
  SkinUIBindings::BindConnect<const SkinObject::ConstString>(mContext, target, attributes, prefix, "string_id",
                                                             mSkinUI->GetSkinModel().GetStringNotFound());
}

// Goes to Bind directly because the target is no TIConnect: linking and disconnecting both call
// SetParamInfo, the second time with the fallback's description.
void CSkinAttributeBuilder::BindParamInfo(DataModel::Controls::CParamViewerConfig& target, const Attributes& attributes,
                                          const char* prefix) {
  // The description of the "not found" parameter is the model's and lives as long.
  SkinUIBindings::Bind<SkinObject::Info>(mContext, target, &DataModel::Controls::CParamViewerConfig::SetParamInfo,
                                         attributes, prefix, "param_info_id",
                                         mSkinUI->GetSkinModel().GetParamNotFound().GetInfo());
}

}  // namespace Orvel::AppEngine
