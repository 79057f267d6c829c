// Spectrum measurement of one audio channel: overlapping windowed frames, a real FFT per completed frame,
// a power spectrum smoothed with separate rise and fall time constants, and on request two level curves
// (instant and falling maximum, dB over Hz). Push runs on the processing thread and allocates nothing;
// Configure and Reset must not overlap Push or UpdateTables.
#pragma once

#include "core/containers/SharedPerKey.h"
#include "dsp/analysis/AnalyzerLevels.h"
#include "dsp/fft/RealFFT.h"
#include "dsp/fft/TFFT.h"
#include "math/lut/TLUTFunction.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>
#include <type_traits>
#include <utility>
#include <vector>

namespace Orvel::Audio::DSP::Algorithm {

// TTable: the lookup table of the two curves, with one leading guard and two trailing ones (a spline table); the
// analyzer writes the points and the trailing guards, which repeat the last point, and never the leading one.
template <typename TSample, typename TCalc, typename TTable>
class TFFTAnalyzer {
 public:
  using CCurve = Math::TLUTFunction<TTable>;
  static_assert(TTable::kGuardCount == 3 && TTable::InterpolatorType::kFirstValue == 1,
                "the curves keep one guard before their points and two after");

  // Bounds that keep outside settings from turning into huge allocations.
  static constexpr int kMaxFrames = 256;
  static constexpr int kMaxPointsPerSample = 16;

  // Float samples into a double transform are kept as they come and windowed by the transform's first pass.
  static constexpr bool kWindowInTransform = std::is_same_v<TSample, float> && std::is_same_v<TCalc, double>;
  using TFrameSample = std::conditional_t<kWindowInTransform, TSample, TCalc>;
  static_assert(kWindowInTransform, "the transform over shared tables takes float frames in double");

  struct CFFTLocalData {
    std::vector<TFrameSample> buffer;
    int position = 0;  // negative: the frame starts after that many more samples
  };

  // Sizes the analysis. N is clamped to at least 2 and rounded down to a power of two; frames = 0 means 1.
  // A sample rate or maximum frequency that is not finite and positive leaves everything unchanged.
  void Configure(int N, int frames, double sampleRate, double attackSamples, double releaseSamples,
                 double maxFrequency) {
    if (!(sampleRate > 0) || !std::isfinite(sampleRate) || !(maxFrequency >= 0) || !std::isfinite(maxFrequency)) return;
    N = TFFT<TCalc>::ValidLength(N);
    const int frameCount = std::clamp(frames <= 0 ? 1 : frames, 1, std::min(N, kMaxFrames));

    bool sizeChanged = false;
    if (frameCount != static_cast<int>(m_frames.size()) || N != m_size) {
      m_dirty = true;
      sizeChanged = N != m_size;
      m_size = N;
      m_frames.resize(static_cast<std::size_t>(frameCount));
      for (int k = 0; k < frameCount; ++k) {
        Resize(m_frames[k].buffer, static_cast<std::size_t>(N));
        m_frames[k].position = -(k * N) / frameCount;
      }
      if (m_allowShrink) m_frames.shrink_to_fit();
    }
    // The transform's tables are made once per length and process, away from the processing thread.
    if (m_tables == nullptr || m_tablesLength != N) {
      m_tables = RealFFTSharedTables(N);
      m_tablesLength = N;
    }
    m_scratch.SetSize(RealFFTScratchSize(N));
    if (m_window == nullptr || m_windowLength != N) {
      m_window = SharedWindow(N);
      m_windowLength = N;
    }

    const double bins =
        std::min(std::floor(N * maxFrequency / sampleRate + 0.5), static_cast<double>(kMaxPointsPerSample) * N);
    const int points = static_cast<int>(bins) + 1;
    if (points != m_instant.GetTable().GetCount()) {
      m_dirty = true;
      for (CAssignableCurve* curve : {&m_instant, &m_maximum}) {
        if (curve == &m_maximum && !m_keepsMaximum) continue;
        TTable& table = curve->GetTable();
        table.SetCount(points);
        std::fill_n(table.GetStorage() + 1, points + 2, m_floor);
      }
      m_spectrum.assign(static_cast<std::size_t>(points), 0.0f);
    }
    // The x range follows the sample rate even when the point count happens to stay the same.
    for (CAssignableCurve* curve : {&m_instant, &m_maximum}) {
      curve->GetTable().SetMin(0.0);
      curve->GetTable().SetMax(points * sampleRate / (N - 1));
    }

    m_releaseLength = std::isfinite(releaseSamples) ? std::max(releaseSamples, 0.0) : 0.0;
    m_releaseCoefficient = Coefficient(N, m_releaseLength, frameCount);
    m_attackCoefficient = Coefficient(N, std::isfinite(attackSamples) ? std::max(attackSamples, 0.0) : 0.0, frameCount);

    if (sizeChanged) {
      std::fill(m_spectrum.begin(), m_spectrum.end(), 0.0f);
      RestartFrames();
      m_samplesSinceUpdate = 0;
      m_dirty = true;
      if (m_keepsMaximum)
        std::copy_n(m_instant.GetTable().GetStorage() + 1, points + 2, m_maximum.GetTable().GetStorage() + 1);
    }
  }

  void Push(TSample x) {
    ++m_samplesSinceUpdate;
    const int N = m_size;
    for (CFFTLocalData& frame : m_frames) {
      const int p = frame.position;
      if (p >= 0) {
        if constexpr (kWindowInTransform)
          frame.buffer[p] = x;
        else
          frame.buffer[p] = static_cast<TCalc>(x) * m_window[p];
      }
      if (++frame.position == N) {
        m_dirty = true;
        frame.position = 0;
        Transform(frame.buffer.data());
      }
    }
  }

  // Push for count samples, samples[j * stride]. The frames take the samples up to the next completion in
  // one pass each, then complete in frame order, so the spectrum sees its updates in the order Push gives.
  void PushBlock(const TSample* samples, long stride, int count) {
    if (count <= 0) return;
    m_samplesSinceUpdate += count;
    const int N = m_size;
    const int F = static_cast<int>(m_frames.size());
    if (F == 0 || N <= 0) return;
    const TCalc* window = m_window;
    int i = 0;
    while (i < count) {
      int run = count - i;
      for (const CFFTLocalData& frame : m_frames) run = std::min(run, N - frame.position);
      for (CFFTLocalData& frame : m_frames) {
        const int p = frame.position;
        const int skip = p < 0 ? std::min(-p, run) : 0;
        frame.position = p + run;
        if (skip == run) continue;  // still waiting for its start
        TFrameSample* buffer = frame.buffer.data();
        const TSample* x = samples + static_cast<long>(i + skip) * stride;
        const int q = p + skip;
        if constexpr (kWindowInTransform) {
          if (stride == 1)
            std::copy(x, x + (run - skip), buffer + q);
          else
            for (int j = 0; j < run - skip; ++j) buffer[q + j] = x[j * stride];
        } else {
          for (int j = 0; j < run - skip; ++j) buffer[q + j] = static_cast<TCalc>(x[j * stride]) * window[q + j];
        }
      }
      i += run;
      for (CFFTLocalData& frame : m_frames) {
        if (frame.position != N) continue;
        m_dirty = true;
        frame.position = 0;
        Transform(frame.buffer.data());
      }
    }
  }

  // Recomputes both curves when anything changed since the last call; true when it did.
  bool UpdateTables() {
    if (!m_dirty) return false;
    m_dirty = false;
    const double floorPower = FromdB(2 * m_floor);
    double threshold = floorPower;
    if (m_absoluteEnabled && m_absoluteThreshold > floorPower) threshold = m_absoluteThreshold;
    // A relative threshold of 0 lands on the floor power, which the threshold never lies below.
    if (m_relativeEnabled && m_relativeThreshold != 0) {
      const float loudest = LargestPower(m_spectrum.data(), static_cast<int>(m_spectrum.size()));
      const double m = std::max(static_cast<double>(loudest), static_cast<double>(static_cast<float>(floorPower)));
      const double relative = FromdB(m_relativeThreshold * (TodB(m) - 2 * m_floor) + 2 * m_floor);
      if (relative > threshold) threshold = relative;
    }
    const double fall = static_cast<double>(m_samplesSinceUpdate) * m_maximumFall;
    const int P = m_instant.GetTable().GetCount();
    if (P > 0) {
      double* instant = m_instant.GetTable().GetStorage() + 1;
      double* maximum = m_keepsMaximum ? m_maximum.GetTable().GetStorage() + 1 : nullptr;
      SpectrumCurves(m_spectrum.data(), P, threshold, m_floor, fall, instant, maximum);
      instant[P] = instant[P + 1] = instant[P - 1];
      if (maximum != nullptr) maximum[P] = maximum[P + 1] = maximum[P - 1];
    }
    m_samplesSinceUpdate = 0;
    return true;
  }

  void Reset() {
    std::fill(m_spectrum.begin(), m_spectrum.end(), 0.0f);
    RestartFrames();
    m_samplesSinceUpdate = 0;
    m_dirty = true;
  }

  // Starts again from silence for a new reader after a pause: spectrum and maximum cleared, and the frames
  // restarted without the phase, so the first one completes N samples on, all of it audio from after the pause.
  void Restart() {
    std::fill(m_spectrum.begin(), m_spectrum.end(), 0.0f);
    TTable& maximum = m_maximum.GetTable();
    if (maximum.GetCount() > 0) std::fill_n(maximum.GetStorage() + 1, maximum.GetCount() + 2, m_floor);
    const int F = static_cast<int>(m_frames.size());
    for (int k = 0; k < F; ++k) m_frames[k].position = -(k * m_size) / F;
    m_samplesSinceUpdate = 0;
    m_dirty = true;
  }

  int GetTailLength() const {
    const double floorMagnitude = std::fabs(m_floor);
    double tail = std::trunc(m_releaseLength * floorMagnitude * 0.05);
    if (m_maximumFall > 1e-5) tail = std::max(tail, std::trunc(floorMagnitude / m_maximumFall));
    const double total = 2.0 * m_size + tail;
    return total >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(total);
  }

  void SetFloor(double dB) {
    if (dB != m_floor) {
      m_floor = dB;
      m_dirty = true;
    }
  }
  void SetAbsoluteThreshold(double power) { SetThreshold(m_absoluteThreshold, m_absoluteEnabled, power); }
  void SetRelativeThreshold(double fraction) { SetThreshold(m_relativeThreshold, m_relativeEnabled, fraction); }
  void SetMaximumFall(double dBPerSample) { m_maximumFall = dBPerSample; }
  void SetPhase(double fraction) { m_phase = fraction; }
  void SetAllowShrink(bool allow) { m_allowShrink = allow; }
  // Without the falling maximum (an analyzer that publishes only the instant curve) its table is never sized or
  // written. Set before the first Configure.
  void SetKeepsMaximum(bool keeps) { m_keepsMaximum = keeps; }

  int GetSize() const { return m_size; }
  int GetFrameCount() const { return static_cast<int>(m_frames.size()); }
  int GetFramePosition(int k) const { return m_frames[k].position; }
  double GetPhase() const { return m_phase; }
  double GetFloor() const { return m_floor; }
  float GetAttackCoefficient() const { return m_attackCoefficient; }
  float GetReleaseCoefficient() const { return m_releaseCoefficient; }
  const std::vector<float>& GetSpectrum() const { return m_spectrum; }
  // P points over [0, P fs / (N - 1)] Hz, levels in dB.
  const CCurve& GetInstantTable() const { return m_instant; }
  const CCurve& GetMaximumTable() const { return m_maximum; }

  // The window of length N (at least 2), made by the first analyzer of that length in the process and read by all
  // of them; it lives as long as the library, so analyzers and their copies may keep pointing into it.
  static const TCalc* SharedWindow(int N) {
    return Orvel::Containers::SharedPerKey<std::vector<TCalc>>(
               N,
               [](int n) {
                 std::vector<TCalc> window(static_cast<std::size_t>(n));
                 for (int i = 0; i < n; ++i) window[i] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / (n - 1));
                 return window;
               })
        .data();
  }

  static double FromdB(double dB) { return std::pow(10.0, 0.05 * dB); }
  static double TodB(double value) { return 20.0 * std::log10(value); }

 private:
  template <typename V>
  void Resize(V& v, std::size_t size) {
    v.resize(size);
    if (m_allowShrink) v.shrink_to_fit();
  }

  // Per-frame smoothing: the distance to a new frame's power shrinks tenfold every samples/2 samples.
  static float Coefficient(int N, double samples, int frames) {
    if (samples == 0) return 0.0f;
    return static_cast<float>(std::exp(-std::numbers::ln10 * N / (0.5 * samples * frames)));
  }

  void SetThreshold(double& stored, bool& enabled, double value) {
    if (value != stored) {
      stored = value;
      m_dirty = true;
    }
    if (!enabled) {
      enabled = true;
      m_dirty = true;
    }
  }

  void RestartFrames() {
    const int F = static_cast<int>(m_frames.size());
    for (int k = 0; k < F; ++k) {
      const int N = static_cast<int>(m_frames[k].buffer.size());
      m_frames[k].position = -(k * N) / F - static_cast<int>(N * m_phase);
    }
  }

  // The completed frame's spectrum, split (re[0] the DC term, im[0] the Nyquist term), into the smoothed one.
  void Transform(const TFrameSample* frame) {
    const int N = m_size;
    const TCalc* im = nullptr;
    const TCalc* re = RealFFTSplitWindowed(N, frame, m_window, m_tables, m_scratch.Data(), im);
    if (re == nullptr) return;
    const int K = std::min(N / 2 + 1, static_cast<int>(m_spectrum.size()));
    if (K <= 0) return;
    const double length = m_windowLength;
    const double scale = 4.0 / (length * length);
    float* spectrum = m_spectrum.data();
    spectrum[0] = Smooth(spectrum[0], static_cast<float>(re[0] * re[0]) * scale);
    const int middle = std::min(K, N / 2);
    if constexpr (std::is_same_v<TCalc, double>) {
      SmoothSpectrum(spectrum, re, im, 1, middle, scale, m_releaseCoefficient, m_attackCoefficient);
    } else {
      for (int m = 1; m < middle; ++m)
        spectrum[m] = Smooth(spectrum[m], static_cast<float>(re[m] * re[m] + im[m] * im[m]) * scale);
    }
    if (K > N / 2 && N / 2 > 0) spectrum[N / 2] = Smooth(spectrum[N / 2], im[0] * im[0] * scale);
  }

  // The stored power s moved towards the new power p; rising and falling have their own coefficients.
  float Smooth(double s, double p) const {
    const double c = s > p ? m_releaseCoefficient : m_attackCoefficient;
    const float next = static_cast<float>((s - p) * c + p);
    // Zero and subnormals read 0; so does NaN, so one bad input sample cannot freeze the display.
    return std::fabs(next) >= std::numeric_limits<float>::min() ? next : 0.0f;
  }

  bool m_allowShrink = true;
  bool m_keepsMaximum = true;
  double m_phase = 0;
  std::vector<float> m_spectrum;
  // The curve function, assignable as the analyzer is (the function form itself is not): it takes the other's table.
  struct CAssignableCurve : CCurve {
    CAssignableCurve() = default;
    CAssignableCurve(const CAssignableCurve& other) = default;
    CAssignableCurve& operator=(const CAssignableCurve& other) {
      this->GetTable() = other.GetTable();
      return *this;
    }
  };

  CAssignableCurve m_instant;
  CAssignableCurve m_maximum;
  float m_attackCoefficient = 0;
  float m_releaseCoefficient = 0;
  double m_releaseLength = 0;
  int m_size = 0;
  double m_floor = -120;
  double m_absoluteThreshold = 0;
  double m_relativeThreshold = 0;
  double m_maximumFall = 0;
  bool m_absoluteEnabled = false;
  bool m_relativeEnabled = false;
  bool m_dirty = true;
  std::int64_t m_samplesSinceUpdate = 0;
  std::vector<CFFTLocalData> m_frames;
  // The transform's scratch, where each frame's half spectrum lands. Every transform writes all of it before reading
  // it, so it is left unwritten until then, as the work arrays it replaces were; a copy takes room of its own.
  class CScratch {
   public:
    CScratch() = default;
    CScratch(const CScratch& other) { SetSize(other.m_size); }
    CScratch& operator=(const CScratch& other) {
      if (this != &other) SetSize(other.m_size);
      return *this;
    }
    void SetSize(int size) {
      if (size == m_size) return;
      m_data.reset(size > 0 ? new TCalc[static_cast<std::size_t>(size)] : nullptr);
      m_size = size;
    }
    TCalc* Data() { return m_data.get(); }

   private:
    std::unique_ptr<TCalc[]> m_data;
    int m_size = 0;
  };

  // The transform's tables, shared with every analyzer of the length.
  const TCalc* m_tables = nullptr;
  int m_tablesLength = 0;
  CScratch m_scratch;
  // The Hann window of the frame length, shared with every analyzer of that length in the process.
  const TCalc* m_window = nullptr;
  int m_windowLength = 0;
};

}  // namespace Orvel::Audio::DSP::Algorithm
