/*
 * Keeps a parameter's description together with the converter and position mapper it may own.
 * Copying clones both objects, except that a linear mapper matching the copied range is
 * represented by the embedded one until the type or range changes. Setters update the fields first
 * and then notify, and CopyFrom replaces everything under a single notification. The ownership
 * flags decide what the release helpers delete, so they must change together with the pointers.
 */
#include "datamodel/objects/CParamInfo.h"

#include <cmath>
#include <typeinfo>

#include "datamodel/objects/CParamValueToText.h"

namespace Orvel::DataModel::Objects {
namespace {

IParamValueToText* DefaultConverter(int type) {
  const bool whole = (type == kParamTypeBoolean || type == kParamTypeInteger || type == kParamTypeTrigger);
  return new CParamValueToText(whole ? "%.0f" : "%.2f", false, "{value}");
}

}  // namespace

CParamInfo::CParamInfo() : CParamInfo(kParamTypeReal, "", "", "", nullptr, 0, 0, 0, nullptr) {}

CParamInfo::CParamInfo(int type, const char* name, const char* unit, const char* comment, IParamValueToText* converter,
                       double min, double max, double defaultValue, IParamPositionMapper* mapper)
    : mType(type), mMin(min), mMax(max), mDefault(defaultValue), mLinearMapper(type, min, max) {
  mName.Set(name);
  mUnit.Set(unit);
  mComment.Set(comment);
  mConverter = converter ? converter : DefaultConverter(type);
  mOwnsConverter = true;
  AdoptMapper(mapper);
}

// The cast selects the interface constructor; without it this constructor would delegate to
// itself.
CParamInfo::CParamInfo(const CParamInfo& other) : CParamInfo(static_cast<const IConstParamInfo&>(other)) {}

CParamInfo::CParamInfo(const IConstParamInfo& other)
    : mType(other.GetType()),
      mMin(other.GetMin()),
      mMax(other.GetMax()),
      mDefault(other.GetDefault()),
      mLinearMapper(other.GetType(), other.GetMin(), other.GetMax()) {
  mName.Set(other.GetName());
  mUnit.Set(other.GetUnit());
  mComment.Set(other.GetDescription());
  const IParamValueToText* converter = other.GetValueToText();
  // A source without a converter gives a copy without one; the type's default format is not
  // substituted here.
  mConverter = converter ? converter->Clone() : nullptr;
  mOwnsConverter = true;
  TakeMapperOf(other.GetPositionMapper());
}

CParamInfo& CParamInfo::operator=(const CParamInfo& other) {
  CopyFrom(other);
  return *this;
}

CParamInfo& CParamInfo::operator=(const IConstParamInfo& other) {
  CopyFrom(other);
  return *this;
}

CParamInfo::~CParamInfo() {
  ReleaseMapper(nullptr);
  ReleaseConverter(nullptr);
}

const char* CParamInfo::GetName() const {
  return mName.Get();
}
const char* CParamInfo::GetDescription() const {
  return mComment.Get();
}
const char* CParamInfo::GetUnit() const {
  return mUnit.Get();
}
Core::IEventProvider& CParamInfo::GetChangedEvent() const {
  return mChangedEvent.Get();
}

void CParamInfo::ReleaseConverter(const IParamValueToText* keep) {
  // keep protects an object that is about to be held again, so passing in the converter already
  // held does not delete it.
  if (mOwnsConverter && mConverter != nullptr && mConverter != keep) delete mConverter;
  mConverter = nullptr;
}

void CParamInfo::ReleaseMapper(const IParamPositionMapper* keep) {
  if (mOwnsMapper && mMapper != nullptr && mMapper != keep) delete mMapper;
  mMapper = nullptr;
  mMapperIsCopy = false;
}

void CParamInfo::TakeMapperOf(const IParamPositionMapper* source) {
  // Nearly every copied description maps linearly over its own range: the embedded mapper then maps the same
  // way, and no clone is needed until the range changes (KeepCopiedMapping).
  if (source != nullptr && typeid(*source) == typeid(CLinearPositionMapper) &&
      static_cast<const CLinearPositionMapper*>(source)->MapsAs(mLinearMapper)) {
    // This release also clears mMapperIsCopy, so the flag has to be set after it.
    ReleaseMapper(&mLinearMapper);
    mMapper = &mLinearMapper;
    mOwnsMapper = false;
    mMapperIsCopy = true;
    return;
  }
  // Cloning comes before the release, because the source may be the very mapper held here.
  IParamPositionMapper* mapper = source ? source->Clone() : nullptr;
  ReleaseMapper(mapper);
  AdoptMapper(mapper);
}

// Does not free a mapper held before, so callers release it first or are constructors.
void CParamInfo::AdoptMapper(IParamPositionMapper* mapper) {
  mMapper = mapper != nullptr ? mapper : &mLinearMapper;
  mOwnsMapper = mapper != nullptr;
}

// Must run before mLinearMapper is altered. Take a real info copied with range 0 to 10, then
// SetMax(20): the clone made here keeps 0 to 10, so 5 stays at position 0.5. In an info that was
// not copied, the embedded mapper follows the range and 5 moves to 0.25.
void CParamInfo::KeepCopiedMapping() {
  if (!mMapperIsCopy) return;
  mMapper = new CLinearPositionMapper(mLinearMapper);
  mOwnsMapper = true;
  mMapperIsCopy = false;
}

void CParamInfo::SetName(const char* name) {
  mName.Set(name);
  Notify();
}

void CParamInfo::SetDescription(const char* comment) {
  mComment.Set(comment);
  Notify();
}

void CParamInfo::SetUnit(const char* unit) {
  mUnit.Set(unit);
  Notify();
}

void CParamInfo::SetType(int type) {
  if (type == mType) return;
  KeepCopiedMapping();
  mType = type;
  mLinearMapper.SetType(type);
  Notify();
}

void CParamInfo::SetMin(double min) {
  // NaN is refused: it equals nothing, itself included, so the equality test alone would let it
  // through and notify on each call.
  if (std::isnan(min) || min == mMin) return;
  KeepCopiedMapping();
  mMin = min;
  mLinearMapper.SetMin(min);
  Notify();
}

void CParamInfo::SetMax(double max) {
  if (std::isnan(max) || max == mMax) return;
  KeepCopiedMapping();
  mMax = max;
  mLinearMapper.SetMax(max);
  Notify();
}

void CParamInfo::SetDefault(double value) {
  if (std::isnan(value) || value == mDefault) return;
  mDefault = value;
  Notify();
}

void CParamInfo::SetValueToText(IParamValueToText* converter, bool owned) {
  // Handing over the converter already held keeps the object and only changes who owns it. A null
  // converter is stored as null, with no default made.
  ReleaseConverter(converter);
  mConverter = converter;
  mOwnsConverter = owned;
  Notify();
}

void CParamInfo::SetPositionMapper(IParamPositionMapper* mapper, bool owned) {
  // Releasing also clears mMapperIsCopy, so an info given its own linear mapper follows later
  // range changes again.
  ReleaseMapper(mapper);
  mMapper = mapper;
  // The embedded mapper is a member: never delete it.
  mOwnsMapper = owned && mapper != &mLinearMapper;
  Notify();
}

// Sends no notification itself. Type and range must reach mLinearMapper before TakeMapperOf runs,
// since that compares the source's mapper with it.
void CParamInfo::CopyFields(const IConstParamInfo& source) {
  mComment.Set(source.GetDescription());
  mDefault = source.GetDefault();
  mMax = source.GetMax();
  mLinearMapper.SetMax(mMax);
  mMin = source.GetMin();
  mLinearMapper.SetMin(mMin);
  mName.Set(source.GetName());
  mType = source.GetType();
  mLinearMapper.SetType(mType);
  mUnit.Set(source.GetUnit());

  // Clones are made before the held objects go, so a source that shares them stays valid throughout.
  const IParamValueToText* sourceConverter = source.GetValueToText();
  IParamValueToText* converter = sourceConverter ? sourceConverter->Clone() : nullptr;
  ReleaseConverter(converter);
  mConverter = converter;
  mOwnsConverter = true;

  TakeMapperOf(source.GetPositionMapper());
}

void CParamInfo::CopyFrom(const IConstParamInfo& source) {
  // Copying onto itself would only re-clone its own objects; nothing changes.
  if (static_cast<const IConstParamInfo*>(this) == &source) return;
  CopyFields(source);
  Notify();
}

}  // namespace Orvel::DataModel::Objects
