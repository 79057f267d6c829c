#include "filters/tovraeq/TovraEQResponse.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "core/containers/SharedPerKey.h"
#include "dsp/fft/RealFFT.h"

namespace PluginsFilters {

namespace {

// Table points per kernel bin: the response moves on the scale of a bin, and the spline flattens every
// extremum it meets, so it needs a fine grid to keep a band's peak.
constexpr int kOversampling = 16;

// The zero-padded transform's tables of one length, built by the first reader of the process and read by every
// later one: an instance no editor reads carries none of them, and each rate's are built once.
struct CTransformTables {
  std::vector<int> ip;
  std::vector<double> w;
};

const CTransformTables& SharedTables(int M) {
  return Orvel::Containers::SharedPerKey<CTransformTables>(M, [](int length) {
    CTransformTables made;
    made.ip.assign(static_cast<std::size_t>(Orvel::Audio::DSP::Algorithm::RealFFTIpSize(length)), 0);
    made.w.assign(static_cast<std::size_t>(Orvel::Audio::DSP::Algorithm::RealFFTWorkSize(length)), 0.0);
    std::vector<double> zeros(static_cast<std::size_t>(length), 0.0);
    Orvel::Audio::DSP::Algorithm::RealFFT(length, 1, zeros.data(), made.ip.data(), made.w.data());
    return made;
  });
}

double ToDecibels(double magnitude) {
  const double dB = magnitude > 0.0 ? 20.0 * std::log10(magnitude) : CTovraEQResponse::kFloor;  // also NaN
  return dB > CTovraEQResponse::kFloor ? dB : CTovraEQResponse::kFloor;
}

}  // namespace

void ComputeTovraEQResponsePoints(const float* magnitudes, int n, double* points) {
  if (n < 1) return;
  points[0] = 0.0;
  for (int i = 0; i < n; ++i) points[i + 1] = ToDecibels(magnitudes[i]);
  points[n + 1] = points[n];
  points[n + 2] = points[n];
}

void CTovraEQResponse::Prepare(double sampleRate, int kernelLength) {
  const bool usable = std::isfinite(sampleRate) && sampleRate > 0.0 && kernelLength > 0;
  mSampleRate = usable ? sampleRate : 0.0;
  mTaps.assign(usable ? static_cast<std::size_t>(kernelLength) : 0, 0.0f);
}

void CTovraEQResponse::SetTaps(const float* taps) {
  if (taps) std::copy_n(taps, mTaps.size(), mTaps.begin());
}

double CTovraEQResponse::GetValue(double frequency) const {
  if (mTaps.empty()) return 0.0;
  const double f = std::clamp(std::isnan(frequency) ? 0.0 : frequency, 0.0, 0.5 * mSampleRate);
  // sum h[j] e^(-i w j), the phasor turned by one rotation per tap.
  const std::complex<double> turn = std::polar(1.0, -2.0 * std::numbers::pi * f / mSampleRate);
  std::complex<double> phasor = 1.0, sum = 0.0;
  for (float tap : mTaps) {
    sum += static_cast<double>(tap) * phasor;
    phasor *= turn;
  }
  return ToDecibels(std::abs(sum));
}

void CTovraEQResponse::FillTable(CTable& table) const {
  auto& t = table.GetTable();
  const int L = GetKernelLength();
  if (L < 1) {
    t.SetCount(0);
    return;
  }
  // A power of two, as the kernel length is (at most 2^13 taps).
  const int M = kOversampling * L;
  std::vector<double> a(static_cast<std::size_t>(M), 0.0);
  std::copy(mTaps.begin(), mTaps.end(), a.begin());
  const CTransformTables& tables = SharedTables(M);
  std::vector<int> ip = tables.ip;
  std::vector<double> w = tables.w;
  Orvel::Audio::DSP::Algorithm::RealFFT(M, 1, a.data(), ip.data(), w.data());
  const int half = M / 2;
  std::vector<double> points(static_cast<std::size_t>(half) + 1);
  // From the power, 10 log10 |H|^2: no square root per point.
  const double floorPower = std::pow(10.0, 0.1 * kFloor);
  const auto powerToDecibels = [floorPower](double power) {
    return power > floorPower ? 10.0 * std::log10(power) : kFloor;  // also NaN
  };
  points[0] = powerToDecibels(a[0] * a[0]);
  for (int k = 1; k < half; ++k) points[k] = powerToDecibels(a[2 * k] * a[2 * k] + a[2 * k + 1] * a[2 * k + 1]);
  points[half] = powerToDecibels(a[1] * a[1]);
  t.SetCount(half + 1);
  t.SetMin(0.0);
  t.SetMax(0.5 * mSampleRate);
  t.SetValues(points.data());
}

CTovraEQResponse::CTable* CTovraEQResponse::Clone() const {
  auto table = std::make_unique<CTable>();
  FillTable(*table);
  return table.release();
}

bool CTovraEQResponse::Serialize(Orvel::Serialization::IWriteDataStream& writer) const {
  CTable table;
  FillTable(table);
  return table.Serialize(writer);
}

}  // namespace PluginsFilters
