/*
 * Checks arguments and prepares tables for real transforms of power-of-two length, then hands the
 * arithmetic to the kernel set chosen for the processor. A work-array call passes through Prepare,
 * which rebuilds the cosine and sine tables in w when ip[0] differs from n, so ip[0] must be
 * initialised before first use. The shared path builds one table set per length and precision,
 * which callers read directly or copy into their own work arrays. Rejected arguments make the void
 * transforms return without touching their outputs.
 */
#include "dsp/fft/RealFFT.h"

#include "dsp/fft/RealFFTKernels.h"
#include "dsp/fft/RealFFTLayout.h"
#include "dsp/simd/SimdKernels.h"

#include "core/containers/SharedPerKey.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace Orvel::Audio::DSP::Algorithm {
namespace {

const FFTKernels::CKernelSet& Kernels() {
  static const FFTKernels::CKernelSet& kernels = *BestSimdKernels().fft;
  return kernels;
}

// Clearing the lowest set bit leaves zero only for a power of two: 16 & 15 = 0 passes, 12 & 11 = 8
// fails. The n >= 2 test keeps out 0, 1 and negatives.
bool IsValidLength(int n) {
  return n >= 2 && (n & (n - 1)) == 0;
}

// e^(+2 pi i j / period), evaluated in double whatever the table's precision.
void UnitRoot(long long j, long long period, double& c, double& s) {
  const double angle = 2.0 * std::numbers::pi * static_cast<double>(j) / static_cast<double>(period);
  c = std::cos(angle);
  s = std::sin(angle);
}

template <typename T>
void BuildTables(int n, int* ip, T* w) {
  const RealFFTLayout layout(n);
  const int N = layout.complexCount;

  T* cs = w + layout.splitOffset;
  T* sn = cs + N / 2 + 1;
  for (int k = 0; k <= N / 2; ++k) {
    double c = 0, s = 0;
    UnitRoot(k, n, c, s);
    cs[k] = static_cast<T>(c);
    sn[k] = static_cast<T>(s);
  }

  // One block of 6m values per radix-4 step, cosines then sines of length m for each of k = 1, 2,
  // 3. With N = 64, m runs 16, 4, giving blocks of 96 and 24 values; N below 8 gives none.
  T* tw = w + layout.twiddleOffset;
  for (int m = N / 4; m >= 2; m /= 4) {
    for (int p = 0; p < m; ++p) {
      for (int k = 1; k <= 3; ++k) {
        double c = 0, s = 0;
        UnitRoot(static_cast<long long>(k) * p, 4LL * m, c, s);
        tw[(2 * k - 2) * m + p] = static_cast<T>(c);
        tw[(2 * k - 1) * m + p] = static_cast<T>(s);
      }
    }
    tw += 6 * m;
  }

  // Written after the tables, since ip[0] == n is what tells Prepare they are complete.
  ip[1] = 0;
  ip[0] = n;
}

template <typename T>
bool Prepare(int n, int* ip, T* w) {
  if (!IsValidLength(n) || ip == nullptr || w == nullptr) return false;
  if (ip[0] != n) BuildTables(n, ip, w);
  return true;
}

}  // namespace

int RealFFTIpSize(int n) {
  return IsValidLength(n) ? RealFFTLayout(n).ipSize : 0;
}

int RealFFTWorkSize(int n) {
  return IsValidLength(n) ? RealFFTLayout(n).wSize : 0;
}

void RealFFT(int n, int direction, double* a, int* ip, double* w) {
  if (a == nullptr || !Prepare(n, ip, w)) return;
  if (direction >= 0)
    Kernels().forwardDouble(n, a, ip, w);
  else
    Kernels().inverseDouble(n, a, ip, w);
}

void RealFFT(int n, int direction, float* a, int* ip, float* w) {
  if (a == nullptr || !Prepare(n, ip, w)) return;
  if (direction >= 0)
    Kernels().forwardFloat(n, a, ip, w);
  else
    Kernels().inverseFloat(n, a, ip, w);
}

void RealFFTSplit(int n, const float* a, float* re, float* im, int* ip, float* w) {
  if (a == nullptr || re == nullptr || im == nullptr || !Prepare(n, ip, w)) return;
  Kernels().forwardSplitFloat(n, a, re, im, w);
}

void RealFFTSplit(int n, const double* a, double* re, double* im, int* ip, double* w) {
  if (a == nullptr || re == nullptr || im == nullptr || !Prepare(n, ip, w)) return;
  Kernels().forwardSplitDouble(n, a, re, im, w);
}

void RealFFTSplitWindowed(int n, const float* samples, const double* window, double* re, double* im, int* ip,
                          double* w) {
  if (samples == nullptr || window == nullptr || re == nullptr || im == nullptr || !Prepare(n, ip, w)) return;
  Kernels().forwardSplitWindowedDouble(n, samples, window, re, im, w);
}

namespace {

// Only the tables part of a work array: the scratch after it belongs to each caller.
template <typename T>
const std::vector<T>& SharedTables(int n) {
  return Containers::SharedPerKey<std::vector<T>>(n, [](int length) {
    std::vector<T> tables(static_cast<std::size_t>(RealFFTLayout(length).scratchOffset));
    // BuildTables needs somewhere to put its marker; this one is discarded.
    int ip[kRealFFTIpHeader] = {0, 0};
    BuildTables(length, ip, tables.data());
    return tables;
  });
}

template <typename T>
void CopySharedTables(int n, int* ip, T* w) {
  if (!IsValidLength(n) || ip == nullptr || w == nullptr) return;
  const std::vector<T>& tables = SharedTables<T>(n);
  // Stops at the scratch offset, so w's scratch keeps its contents. Setting ip[0] below makes
  // Prepare skip the build.
  std::copy(tables.begin(), tables.end(), w);
  ip[1] = 0;
  ip[0] = n;
}

}  // namespace

const double* RealFFTSharedTables(int n) {
  return IsValidLength(n) ? SharedTables<double>(n).data() : nullptr;
}

void RealFFTCopySharedTables(int n, int* ip, double* w) {
  CopySharedTables(n, ip, w);
}

void RealFFTCopySharedTables(int n, int* ip, float* w) {
  CopySharedTables(n, ip, w);
}

int RealFFTScratchSize(int n) {
  return IsValidLength(n) ? 4 * RealFFTLayout(n).scratchStride : 0;
}

// The tables must belong to this same n, which is not checked. The result points into scratch, so
// it lasts only until that scratch is reused.
const double* RealFFTSplitWindowed(int n, const float* samples, const double* window, const double* tables,
                                   double* scratch, const double*& im) {
  // Cleared first so that a rejected call leaves both halves null.
  im = nullptr;
  if (!IsValidLength(n) || samples == nullptr || window == nullptr || tables == nullptr || scratch == nullptr)
    return nullptr;
  const double* re = Kernels().forwardSplitWindowedInScratchDouble(n, samples, window, tables, scratch);
  im = re + RealFFTLayout(n).scratchStride;
  return re;
}

}  // namespace Orvel::Audio::DSP::Algorithm
