#include "filters/tovraeq/CTovraEQKernelDesigner.h"

#include <cmath>
#include <numbers>

#include "core/containers/SharedPerKey.h"
#include "dsp/fft/RealFFT.h"

namespace PluginsFilters {

const CTovraEQKernelDesigner::CTables& CTovraEQKernelDesigner::SharedTables(int kernelLength) {
  // Never freed while the library is loaded: designers keep pointing into them.
  return Orvel::Containers::SharedPerKey<CTables>(kernelLength, [](int length) {
    CTables made;
    const size_t L = static_cast<size_t>(length);
    made.cos.assign(2 * L, 0.0f);
    made.sin.assign(2 * L, 0.0f);
    made.window.assign(L, 0.0f);
    const double step = std::numbers::pi * (1.0 / length);
    for (int i = 0; i < 2 * length; ++i) {
      made.cos[i] = static_cast<float>(std::cos(i * step));
      made.sin[i] = static_cast<float>(std::sin(i * step));
    }
    for (int i = 0; i < length; ++i) {
      const double s = std::sin(i * step);
      made.window[i] = static_cast<float>(2.0 * (1.0 / length) * s * s);
    }
    return made;
  });
}

void CTovraEQKernelDesigner::Prepare(int kernelLength) {
  if (kernelLength < 2 || (kernelLength & (kernelLength - 1)) != 0) kernelLength = 0;
  mLength = kernelLength;
  mMask = kernelLength > 0 ? 2 * kernelLength - 1 : 0;
  mWork.assign(kernelLength, 0.0);
  mTables = kernelLength > 0 ? &SharedTables(kernelLength) : nullptr;
  if (kernelLength == 0) return;
  PrepareTransform();
}

void CTovraEQKernelDesigner::PrepareTransform() {
  mFFT.SetCountWithSharedTables(mLength);
}

void CTovraEQKernelDesigner::InverseTransform(double* spectrum) {
  Orvel::Audio::DSP::Algorithm::RealFFT(mLength, -1, spectrum, mFFT.GetIpTable(), mFFT.GetWorkTable());
}

void CTovraEQKernelDesigner::FillSpectrum(const float* m, double* a) const {
  const int n = mLength / 2;
  if (n == 0) return;
  const float* cs = mTables->cos.data();
  const float* sn = mTables->sin.data();
  // Bin b turns by b (L - 1) steps of pi / L: a delay of (L - 1) / 2 samples, kept as a running sum.
  int e = 0;
  for (int b = 0; b < n; ++b) {
    a[2 * b] = static_cast<double>(cs[e] * m[b]);
    a[2 * b + 1] = static_cast<double>(-m[b] * sn[e]);
    e = (e + mLength - 1) & mMask;
  }
  // The Nyquist slot carries twice the last bin, which keeps the response flat up to half the rate.
  a[1] = static_cast<double>(2.0f * m[n - 1]);
}

void CTovraEQKernelDesigner::ApplyWindow(const double* taps, float* kernel) const {
  if (mLength == 0) return;
  const float* window = mTables->window.data();
  for (int i = 0; i < mLength; ++i) kernel[i] = static_cast<float>(static_cast<double>(window[i]) * taps[i]);
}

void CTovraEQKernelDesigner::Design(const float* magnitudes, float* kernel) {
  if (mLength == 0) return;
  FillSpectrum(magnitudes, mWork.data());
  InverseTransform(mWork.data());
  ApplyWindow(mWork.data(), kernel);
}

}  // namespace PluginsFilters
