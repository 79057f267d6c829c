// The transform object: current length plus the work tables of RealFFT, owned by one user (not shared
// between threads). Changing the length marks the tables stale, so the next RealFFT call rebuilds them.
#pragma once

#include "core/containers/Copiers.h"
#include "core/containers/GrowthStrategies.h"
#include "core/containers/IVector.h"
#include "core/containers/TDynamicVector.h"
#include "dsp/fft/RealFFT.h"

namespace Orvel::Audio::DSP::Algorithm {

template <typename T>
class TFFT : public Containers::ICount {
 public:
  // Largest length accepted; keeps a bad length from turning into a huge allocation.
  static constexpr int kMaxCount = 1 << 22;

  TFFT() = default;
  TFFT(const TFFT&) = default;
  TFFT& operator=(const TFFT&) = default;
  ~TFFT() override = default;

  int GetCount() const override { return m_count; }

  // Lengths below 2 become 2, others are rounded down to a power of two (never past kMaxCount), so a
  // transform never touches more of the caller's buffer than it asked for.
  void SetCount(int count) override {
    const int n = ValidLength(count);
    if (n == m_count) return;
    m_count = n;
    m_w.SetSize(RealFFTWorkSize(n), true);
    m_ip.SetSize(RealFFTIpSize(n), true);
    m_ip[0] = 0;
  }

  // SetCount, with the tables built at once: copied from the ones every user of the length shares (made once per
  // process), rather than computed again by the next transform.
  void SetCountWithSharedTables(int count) {
    SetCount(count);
    if (m_ip[0] != m_count) RealFFTCopySharedTables(m_count, m_ip.GetData(), m_w.GetData());
  }

  int* GetIpTable() { return m_ip.GetData(); }
  T* GetWorkTable() { return m_w.GetData(); }

  static int ValidLength(int count) {
    if (count <= 2) return 2;
    if (count >= kMaxCount) return kMaxCount;
    int n = 2;
    while (n * 2 <= count) n *= 2;
    return n;
  }

 private:
  int m_count = 0;
  Core::TDynamicVector<T, Core::CStepGrowthStrategy, Core::TMemoryCopier> m_w;
  Core::TDynamicVector<int, Core::CStepGrowthStrategy, Core::TMemoryCopier> m_ip;
};

}  // namespace Orvel::Audio::DSP::Algorithm
