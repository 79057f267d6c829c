#pragma once
// The three multiple links: parameters folded by a mux function, curves combined pointwise, texts joined.
#include <memory>
#include <string>
#include <vector>

#include "datamodel/controls/IReverse.h"
#include "datamodel/links/MuxFunctions.h"
#include "datamodel/links/TMultipleCaptureObjectLink.h"
#include "datamodel/objects/CCaptureCurve.h"
#include "datamodel/objects/CCaptureParam.h"
#include "datamodel/objects/CCaptureString.h"
#include "math/composite/TNFunctionsAggregate.h"

namespace Orvel::DataModel::Objects {

// Folds the sources' values with a mux function (largest by default) and writes the result to every target,
// optionally through the normalized ranges, mirrored (1 - y), and gated by a trigger window.
class CMultipleCaptureParamLink : public TMultipleCaptureObjectLink<IConstCaptureParam, ICaptureParam>,
                                  public virtual IReverse {
 public:
  CMultipleCaptureParamLink() = default;
  ~CMultipleCaptureParamLink() override = default;

  // A null function makes the link write nothing. Re-transfers (no check for an unchanged function).
  void SetMuxFunction(MuxFunction function);
  MuxFunction GetMuxFunction() const { return mMux; }
  void SetNormalized(bool normalized);
  bool IsNormalized() const { return mNormalized; }
  void SetReverse(bool reverse) override;
  bool IsReverse() const override { return mReverse; }
  Core::IEventProvider& GetReverseChangedEvent() const override { return mReverseChangedEvent; }
  // The trigger window: a change of a source outside it writes nothing. Store only.
  void SetTriggerMin(double min) { mTriggerMin = min; }
  void SetTriggerMax(double max) { mTriggerMax = max; }
  void SetUseTriggerMin(bool use) { mUseTriggerMin = use; }
  void SetUseTriggerMax(bool use) { mUseTriggerMax = use; }

  void Transfer(IConstCaptureParam* source) override;

 private:
  bool PassesTrigger(const IConstCaptureParam& param) const;
  double Combine();

  bool mReverse = false;
  MuxFunction mMux = &MuxMax;
  mutable Core::CEventProvider mReverseChangedEvent;
  bool mNormalized = false;
  double mTriggerMin = 0;
  double mTriggerMax = 0;
  bool mUseTriggerMin = false;
  bool mUseTriggerMax = false;
  // The normalized values of one transfer; kept between transfers so a transfer allocates nothing.
  std::vector<CPlainValue> mNormalizedValues;
};

// Combines the sources' curves pointwise with an operation (a sum by default) and gives every target the result.
class CMultipleCaptureCurveLink : public TMultipleCaptureObjectLink<IConstCaptureCurve, ICaptureCurve> {
 public:
  CMultipleCaptureCurveLink();
  ~CMultipleCaptureCurveLink() override;

  // Keeps a copy of the operation without its items (the caller keeps op).
  void SetOperation(const Math::TNFunctionsAggregate<Math::IFunction>& op);
  const Math::TNFunctionsAggregate<Math::IFunction>& GetOperation() const { return *mOperation; }

  void Transfer(IConstCaptureCurve* source) override;

 private:
  std::unique_ptr<Math::TNFunctionsAggregate<Math::IFunction>> mOperation;
};

// Joins the sources' texts, in the order added, with the separator between two texts, and writes every target
// (also one that is the source that changed).
class CMultipleCaptureStringLink : public TMultipleCaptureObjectLink<IConstCaptureString, ICaptureString> {
 public:
  CMultipleCaptureStringLink() = default;
  ~CMultipleCaptureStringLink() override = default;

  // Null counts as "".
  void SetSeparator(const char* separator);
  const char* GetSeparator() const { return mSeparator.c_str(); }

  void Transfer(IConstCaptureString* source) override;

 private:
  std::string mSeparator;
  std::string mText;
};

}  // namespace Orvel::DataModel::Objects
