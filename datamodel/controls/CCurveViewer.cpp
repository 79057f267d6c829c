#include "datamodel/controls/CCurveViewer.h"

#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>
#include <typeinfo>
#include <vector>

#include "math/lut/LUTFunctions.h"

namespace Orvel::DataModel::Controls {

// The last row of positions taken of one curve, for its viewers on one thread. It listens to the curve before
// they do (a viewer takes it before it subscribes), so a change is heard here before any viewer asks again.
class CCurvePositionsShare {
 public:
  static std::shared_ptr<CCurvePositionsShare> For(const Objects::IConstCaptureCurve& curve) {
    const std::thread::id thread = std::this_thread::get_id();
    {
      const std::lock_guard<std::mutex> lock(gLock);
      for (CCurvePositionsShare* share = gFirst; share != nullptr; share = share->mNext) {
        if (share->mCurve == &curve && share->mThread == thread) {
          if (std::shared_ptr<CCurvePositionsShare> held = share->mSelf.lock()) return held;
        }
      }
    }
    std::shared_ptr<CCurvePositionsShare> share(new CCurvePositionsShare(curve, thread));
    share->mSelf = share;
    const std::lock_guard<std::mutex> lock(gLock);
    share->mNext = gFirst;
    gFirst = share.get();
    return share;
  }

  // A host may close an editor on another thread than the one it drew on.
  ~CCurvePositionsShare() {
    mCurve->GetValueChangedEvent().RemoveAllListener(&mChangedCommand);
    const std::lock_guard<std::mutex> lock(gLock);
    CCurvePositionsShare** link = &gFirst;
    while (*link != nullptr && *link != this) link = &(*link)->mNext;
    if (*link == this) *link = mNext;
  }
  CCurvePositionsShare(const CCurvePositionsShare&) = delete;
  CCurvePositionsShare& operator=(const CCurvePositionsShare&) = delete;

  void Forget() { mValuesValid = false; }

  // taken: the row the viewer asking was last given. A viewer that asks again for the row it had is given a
  // fresh one: its drawer let go of what it took, and a lone viewer asks the curve each time as before.
  void Get(const CParamViewerConfig& y, bool clamp, const double* xValues, double* positions, std::size_t count,
           std::uint64_t& taken) {
    const Math::IFunction& function = mCurve->GetValue();
    const bool sameX =
        mX.size() == count && (count == 0 || std::memcmp(mX.data(), xValues, count * sizeof(double)) == 0);
    if (!mValuesValid || taken == mRow || mFunction != &function || !sameX) {
      if (!sameX) {
        mX.assign(xValues, xValues + count);
        mTablePositionsValid = false;
      }
      mValues.resize(count);
      TakeValues(function);
      mFunction = &function;
      mValuesValid = true;
      mPositionsValid = false;
      ++mRow;
    }
    taken = mRow;
    const CParamViewerConfig::MappingKey key = y.GetMappingKey();
    if (!mPositionsValid || mClamp != clamp || !(mKey == key)) {
      mPositions = mValues;
      y.ValuesToPositions(clamp, mPositions.data(), count);
      mKey = key;
      mClamp = clamp;
      mPositionsValid = true;
    }
    if (count > 0) std::memcpy(positions, mPositions.data(), count * sizeof(double));
  }

 private:
  // What a table's positions of an x row depend on besides the row, compared as bits (no padding).
  struct TableGeometry {
    double min;
    double max;
    double scale;
    std::int64_t count;
  };
  using SplineFunction = Math::CDoubleSplineLUTFunction;

  // The values at mX. A spectrum's table keeps its bounds and size from frame to frame, so the table positions of
  // the same x row are kept while both stay. Only that exact type: a subclass may evaluate otherwise.
  void TakeValues(const Math::IFunction& function) {
    const std::size_t count = mX.size();
    if (typeid(function) != typeid(SplineFunction)) {
      function.GetValues(mX.data(), mValues.data(), count);
      return;
    }
    const auto& table = dynamic_cast<const SplineFunction&>(function).GetTable();
    TableGeometry geometry{};
    geometry.min = table.GetMin();
    geometry.max = table.GetMax();
    geometry.scale = table.GetScale();
    geometry.count = table.GetCount();
    if (!mTablePositionsValid || std::memcmp(&geometry, &mTableGeometry, sizeof geometry) != 0) {
      mTablePositions.resize(count);
      table.GetPositions(mX.data(), mTablePositions.data(), count);
      mTableGeometry = geometry;
      mTablePositionsValid = true;
    }
    table.GetValuesAtPositions(mTablePositions.data(), mValues.data(), count);
  }

  CCurvePositionsShare(const Objects::IConstCaptureCurve& curve, std::thread::id thread)
      : mCurve(&curve), mThread(thread) {
    mCurve->GetValueChangedEvent().AddListener(&mChangedCommand);
  }

  // The shares of every thread; nothing to destroy at exit: the shares unlink themselves.
  static std::mutex gLock;
  static CCurvePositionsShare* gFirst;

  const Objects::IConstCaptureCurve* mCurve;
  const std::thread::id mThread;
  CCurvePositionsShare* mNext = nullptr;
  std::weak_ptr<CCurvePositionsShare> mSelf;
  Core::TCommand<CCurvePositionsShare> mChangedCommand{this, &CCurvePositionsShare::Forget};
  // The function the values were taken of: a new one is taken again even unannounced.
  const Math::IFunction* mFunction = nullptr;
  bool mValuesValid = false;
  bool mPositionsValid = false;
  // Counts the rows taken of the curve; 0 is no row.
  std::uint64_t mRow = 0;
  bool mClamp = false;
  CParamViewerConfig::MappingKey mKey{};
  std::vector<double> mX;
  // mX's positions in the spline table of mTableGeometry.
  bool mTablePositionsValid = false;
  TableGeometry mTableGeometry{};
  std::vector<double> mTablePositions;
  std::vector<double> mValues;
  std::vector<double> mPositions;
};

std::mutex CCurvePositionsShare::gLock;
CCurvePositionsShare* CCurvePositionsShare::gFirst = nullptr;

CCurveViewer::CCurveViewer(const Objects::IConstCaptureCurve& curve)
    : mCurve(&curve),
      mXConfig(curve.GetInfo().GetXInfo()),
      mYConfig(curve.GetInfo().GetYInfo()),
      mUpdateListener(this, &CCurveViewer::OnCurveChanged),
      mCaptureBegunListener(this, &CCurveViewer::OnCaptureBegun),
      mCaptureEndedListener(this, &CCurveViewer::OnCaptureEnded),
      mConfigListener(this, &CCurveViewer::OnConfigChanged),
      mZoomListener(this, &CCurveViewer::OnZoomChanged) {
  mXConfig.GetChangedEvent().AddListener(&mConfigListener);
  mYConfig.GetChangedEvent().AddListener(&mConfigListener);
  mXConfig.GetZoomChangedEvent().AddListener(&mZoomListener);
  mYConfig.GetZoomChangedEvent().AddListener(&mZoomListener);
  Connect(curve);
}

CCurveViewer::~CCurveViewer() {
  RemoveCurveListeners();
  mXConfig.GetChangedEvent().RemoveAllListener(&mConfigListener);
  mYConfig.GetChangedEvent().RemoveAllListener(&mConfigListener);
  mXConfig.GetZoomChangedEvent().RemoveAllListener(&mZoomListener);
  mYConfig.GetZoomChangedEvent().RemoveAllListener(&mZoomListener);
}

void CCurveViewer::RemoveCurveListeners() {
  mCurve->GetValueChangedEvent().RemoveAllListener(&mUpdateListener);
  mCurve->GetCaptureBegunEvent().RemoveAllListener(&mCaptureBegunListener);
  mCurve->GetCaptureEndedEvent().RemoveAllListener(&mCaptureEndedListener);
}

void CCurveViewer::Connect(const Objects::IConstCaptureCurve& curve) {
  RemoveCurveListeners();
  mCurve = &curve;
  // Taken before the viewer subscribes: the share hears the curve first.
  mShare.reset();
  mShare = CCurvePositionsShare::For(curve);
  mCurve->GetValueChangedEvent().AddListener(&mUpdateListener);
  mCurve->GetCaptureBegunEvent().AddListener(&mCaptureBegunListener);
  mCurve->GetCaptureEndedEvent().AddListener(&mCaptureEndedListener);
  mXConfig.SetParamInfo(mCurve->GetInfo().GetXInfo());
  mYConfig.SetParamInfo(mCurve->GetInfo().GetYInfo());
  mChangedEvent.Notify();
}

void CCurveViewer::Update() {
  mShare->Forget();
  mChangedEvent.Notify();
}

void CCurveViewer::SetVertical(bool vertical) {
  if (vertical == mVertical) return;
  mVertical = vertical;
  OnConfigChanged();
}

void CCurveViewer::OnConfigChanged() {
  mConfigChangedEvent.Notify();
  mChangedEvent.Notify();
}

double CCurveViewer::GetYPosition(bool clamp, double xPosition) const {
  return GetYPositionAtValue(clamp, mXConfig.PositionToValue(xPosition));
}

double CCurveViewer::GetYPositionAtValue(bool clamp, double xValue) const {
  return mYConfig.ValueToPosition(clamp, mCurve->GetValue().GetValue(xValue));
}

void CCurveViewer::GetYPositionsAtValues(bool clamp, const double* xValues, double* positions,
                                         std::size_t count) const {
  mShare->Get(mYConfig, clamp, xValues, positions, count, mRowTaken);
}

void CCurveViewer::ResetStepsCount() {
  mXConfig.ResetStepsCount();
  mYConfig.ResetStepsCount();
}

}  // namespace Orvel::DataModel::Controls
