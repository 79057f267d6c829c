/*
 * Links three views of a skin object: the C++ interface a caller wants, its kind, and the text
 * that GetInterface expects. Generic code goes from the type through TSkinObjectKind to a kind at
 * compile time, then through GetSkinObjectKindInfo to the word and text at run time. The
 * SkinObject aliases shorten the capture-object types on which most of the specializations are
 * keyed. Forward declarations are enough for all this, so the header needs no data-model includes.
 */
#pragma once
// The texts under which a model object offers each of its interfaces, and the kinds of object that a skin can
// refer to by id. Registration and lookup use these same texts.

namespace Orvel::Core {
class IRefreshTime;
class IValueChangedEventProvider;
}  // namespace Orvel::Core

namespace Orvel::Math {
class IFunction;
class IBinaryFunction;
}  // namespace Orvel::Math

namespace Orvel::DataModel {
// Declared without a body because the aliases below only name the type; code that calls members of
// such an object needs the template's definition.
template <class T, class Info>
class TIConstCaptureObject;
template <class T, class Info>
class TICaptureObject;
class ICollection;
class IConstCollection;
namespace Objects {
class IConstParamInfo;
class IConstCurveInfo;
class IConstSurfaceInfo;
class IConstStringInfo;
class IConstCustomPropertyInfo;
class IDynamicPropertyValue;
class IConstAction;
}  // namespace Objects
}  // namespace Orvel::DataModel

namespace Orvel::AppEngine {

namespace InterfaceId {
// Neither this text nor kValueChangedEventProvider has an ESkinObjectKind, so
// GetSkinObjectKindInfo never yields them.
inline constexpr const char* kRefreshTime = "{27D125AE-F5BF-49a3-BFC1-50C5E94910B9}";
inline constexpr const char* kAction = "{4C631B07-8FDD-4987-9124-736B79C0F3E0}";
inline constexpr const char* kParamInfo = "{DFBF1DCC-A091-49ea-A2A0-6A347FDEB201}";
inline constexpr const char* kParam = "{0EDF723E-2CF6-4a83-A57A-8BEA35A7C866}";
inline constexpr const char* kCurve = "{AED469E0-03FF-49c1-B1C6-EE8EFB1A691B}";
inline constexpr const char* kSurface = "{98B642F9-935C-4f63-94FD-66A23E6E11B2}";
inline constexpr const char* kString = "{1D41C51D-D802-4836-BFC9-14D33EDE6974}";
inline constexpr const char* kCustomProperty = "{D6F430BF-27F2-4412-95D9-BFCACAB3FDDD}";
// The read-only interfaces have texts of their own, so an object can offer reading alone: it
// answers null for the writable text and a pointer for this one.
inline constexpr const char* kConstParam = "{99671D9A-E4F3-4fd8-BCCD-6F28E23A6B3F}";
inline constexpr const char* kConstCurve = "{AAFF14E1-90D5-4e7b-96A5-FB6FE8A42F04}";
inline constexpr const char* kConstSurface = "{72BCFC64-1048-4321-BA13-3A56808BD2F3}";
inline constexpr const char* kConstString = "{30196F3F-B5D5-4571-930A-83D3F0E32D16}";
inline constexpr const char* kConstCustomProperty = "{3DBC9638-F75F-40c4-866D-74377031ECC8}";
inline constexpr const char* kValueChangedEventProvider = "{DC3A7CEB-F679-4717-9E05-43AA308C0208}";
inline constexpr const char* kConstCollection = "{678763D0-382C-4946-A1B9-5F13ACD72127}";
inline constexpr const char* kCollection = "{933F7F5A-E9E7-41f1-BD26-D139A3175F33}";
}  // namespace InterfaceId

// The kinds a skin element may name, in the order of the table in InterfaceIds.cpp.
enum class ESkinObjectKind {
  kParamInfo,
  kParam,
  kCurve,
  kSurface,
  kString,
  kCollection,
  kCustomProperty,
  // There is no fixed distance between a writable kind and its read-only partner, so one cannot be
  // computed from the other: kParam 1 pairs with kConstParam 7, but kCollection 5 with
  // kConstCollection 12 and kCustomProperty 6 with kConstCustomProperty 11.
  kConstParam,
  kConstCurve,
  kConstSurface,
  kConstString,
  kConstCustomProperty,
  kConstCollection,
  kAction,
  // Not a kind but the number of them, 14, so it must stay last. A new kind goes before it, with a
  // row at the same position in kKinds.
  kCount
};

struct SkinObjectKindInfo {
  // The word the loader's messages use, e.g. "read only curve".
  const char* word;
  // The pointer GetInterface returns for this text is untyped, so it must be cast to exactly the
  // interface the text stands for.
  const char* interfaceId;
};

const SkinObjectKindInfo& GetSkinObjectKindInfo(ESkinObjectKind kind);

// The kind of each interface a lookup can return.
template <class Interface>
struct TSkinObjectKind;

namespace SkinObject {
using Info = DataModel::Objects::IConstParamInfo;
using CurveInfo = DataModel::Objects::IConstCurveInfo;
using SurfaceInfo = DataModel::Objects::IConstSurfaceInfo;
using StringInfo = DataModel::Objects::IConstStringInfo;
using PropertyInfo = DataModel::Objects::IConstCustomPropertyInfo;
using Property = DataModel::Objects::IDynamicPropertyValue;
using Param = DataModel::TICaptureObject<double, Info>;
using Curve = DataModel::TICaptureObject<const Math::IFunction&, CurveInfo>;
using Surface = DataModel::TICaptureObject<const Math::IBinaryFunction&, SurfaceInfo>;
using String = DataModel::TICaptureObject<const char*, StringInfo>;
using CustomProperty = DataModel::TICaptureObject<const Property&, PropertyInfo>;
using ConstParam = DataModel::TIConstCaptureObject<double, Info>;
using ConstCurve = DataModel::TIConstCaptureObject<const Math::IFunction&, CurveInfo>;
using ConstSurface = DataModel::TIConstCaptureObject<const Math::IBinaryFunction&, SurfaceInfo>;
using ConstString = DataModel::TIConstCaptureObject<const char*, StringInfo>;
using ConstCustomProperty = DataModel::TIConstCaptureObject<const Property&, PropertyInfo>;
}  // namespace SkinObject

// Each specialization below inherits its constant from here, so the kind can be used as a template
// argument or in a static_assert.
template <ESkinObjectKind K>
struct TSkinObjectKindBase {
  static constexpr ESkinObjectKind kKind = K;
};
// clang-format off
template <> struct TSkinObjectKind<SkinObject::Info> : TSkinObjectKindBase<ESkinObjectKind::kParamInfo> {};
// Matching is on the exact type behind the alias, here TICaptureObject<double, Info>. The primary
// template has no body, so asking for the kind of an unlisted type, or of a const-qualified one,
// stops the build.
template <> struct TSkinObjectKind<SkinObject::Param> : TSkinObjectKindBase<ESkinObjectKind::kParam> {};
template <> struct TSkinObjectKind<SkinObject::Curve> : TSkinObjectKindBase<ESkinObjectKind::kCurve> {};
template <> struct TSkinObjectKind<SkinObject::Surface> : TSkinObjectKindBase<ESkinObjectKind::kSurface> {};
template <> struct TSkinObjectKind<SkinObject::String> : TSkinObjectKindBase<ESkinObjectKind::kString> {};
template <> struct TSkinObjectKind<DataModel::ICollection> : TSkinObjectKindBase<ESkinObjectKind::kCollection> {};
template <> struct TSkinObjectKind<SkinObject::CustomProperty>
    : TSkinObjectKindBase<ESkinObjectKind::kCustomProperty> {};
template <> struct TSkinObjectKind<SkinObject::ConstParam> : TSkinObjectKindBase<ESkinObjectKind::kConstParam> {};
template <> struct TSkinObjectKind<SkinObject::ConstCurve> : TSkinObjectKindBase<ESkinObjectKind::kConstCurve> {};
template <> struct TSkinObjectKind<SkinObject::ConstSurface>
    : TSkinObjectKindBase<ESkinObjectKind::kConstSurface> {};
template <> struct TSkinObjectKind<SkinObject::ConstString> : TSkinObjectKindBase<ESkinObjectKind::kConstString> {};
template <> struct TSkinObjectKind<SkinObject::ConstCustomProperty>
    : TSkinObjectKindBase<ESkinObjectKind::kConstCustomProperty> {};
// Needed besides the ICollection entry although ICollection derives from this interface, since
// specializations ignore inheritance.
template <> struct TSkinObjectKind<DataModel::IConstCollection>
    : TSkinObjectKindBase<ESkinObjectKind::kConstCollection> {};
template <> struct TSkinObjectKind<DataModel::Objects::IConstAction> : TSkinObjectKindBase<ESkinObjectKind::kAction> {};
// clang-format on

}  // namespace Orvel::AppEngine
