#pragma once
// Input, output and bus descriptions and the growable vectors that hold them. A vector names the
// elements it creates: "In" for inputs, "Out" for outputs, nothing for buses (whose integers
// start at -1).
#include "core/containers/TDynamicCollection.h"
#include "core/runtime/CObjectInfo.h"
#include "dsp/info/IIOConfiguration.h"

namespace Orvel::Audio::DSP {

class CInputInfo : public DataModel::CObjectInfo, public virtual IInputInfo {
 public:
  explicit CInputInfo(const char* name = "In", const char* description = nullptr) : CObjectInfo(name, description) {}
  CInputInfo(const CInputInfo& other) = default;
  CInputInfo& operator=(const CInputInfo& other) {
    Assign(other);
    return *this;
  }
};

class COutputInfo : public DataModel::CObjectInfo, public virtual IOutputInfo {
 public:
  explicit COutputInfo(const char* name = "Out", const char* description = nullptr) : CObjectInfo(name, description) {}
  COutputInfo(const COutputInfo& other) = default;
  COutputInfo& operator=(const COutputInfo& other) {
    Assign(other);
    return *this;
  }
};

class CBusInfo : public DataModel::CObjectInfo, public virtual IBusInfo {
 public:
  explicit CBusInfo(const char* name = nullptr, const char* description = nullptr, int first = -1, int second = -1)
      : CObjectInfo(name, description), mFirst(first), mSecond(second) {}
  CBusInfo(const CBusInfo& other) = default;
  // Name and description (one notification), then both integers.
  CBusInfo& operator=(const CBusInfo& other) {
    CopyFrom(static_cast<const IBusInfo&>(other));
    return *this;
  }
  void CopyFrom(const IBusInfo& other) {
    CObjectInfo::CopyFrom(other);
    mFirst = other.GetFirstValue();
    mSecond = other.GetSecondValue();
  }
  using CObjectInfo::CopyFrom;

  int GetFirstValue() const override { return mFirst; }
  int GetSecondValue() const override { return mSecond; }

 private:
  int mFirst;
  int mSecond;
};

using CInputInfos = CoreUtilities::TDynamicCollection<CInputInfo, IInputInfo, Containers::IVector<IInputInfo>>;
using COutputInfos = CoreUtilities::TDynamicCollection<COutputInfo, IOutputInfo, Containers::IVector<IOutputInfo>>;
using CBusInfos = CoreUtilities::TDynamicCollection<CBusInfo, IBusInfo, Containers::IVector<IBusInfo>>;

}  // namespace Orvel::Audio::DSP
