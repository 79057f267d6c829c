// Host-supplied sample rates, parameter values and block lengths driven into the mono equalizer:
// whatever they are, nothing crashes, nothing grows without bound, and bounded input gives finite output.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "filters/tovraeq/CTovraEQEngine.h"

using namespace PluginsFilters;

namespace {

struct CReader {
  const uint8_t* data;
  size_t size;
  template <class T>
  T Take() {
    T value{};
    const size_t n = size < sizeof(T) ? size : sizeof(T);
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CReader in{data, size};
  CTovraEQEngine eq;
  std::vector<float> x(2048), y(2048);
  for (size_t i = 0; i < x.size(); ++i) x[i] = std::sin(0.05f * static_cast<float>(i));
  for (int op = 0; op < 12 && in.size > 0; ++op) {
    switch (in.Take<uint8_t>() % 5) {
      case 0: {
        double rate = in.Take<double>();
        // Keep the kernel within a size a fuzzer can run quickly; the cap itself is tested elsewhere.
        if (std::isfinite(rate) && std::abs(rate) > 400000.0) rate = std::fmod(rate, 400000.0);
        eq.Prepare(rate);
        break;
      }
      case 1: {
        double p[kTovraEQParamCount];
        for (double& v : p) v = in.Take<double>();
        eq.SetProperties(p);
        break;
      }
      case 2:
      case 3: {
        const int count = in.Take<uint16_t>() % 2049;
        double from[kTovraEQParamCount], to[kTovraEQParamCount];
        const bool ramp = in.Take<uint8_t>() & 1;
        for (int i = 0; i < kTovraEQParamCount; ++i) {
          from[i] = eq.GetParams()[i];
          to[i] = in.Take<double>();
        }
        eq.ProcessBlock(x.data(), 1, y.data(), 1, count, ramp ? from : nullptr, ramp ? to : nullptr);
        for (int i = 0; i < count; ++i)
          if (!std::isfinite(y[i])) std::abort();
        break;
      }
      default:
        if (in.Take<uint8_t>() & 1)
          eq.Reset();
        else
          eq.FeedSilence(in.Take<int32_t>());
        break;
    }
  }
  for (int i = 0; i < eq.GetKernelLength(); ++i)
    if (!std::isfinite(eq.GetKernel()[i])) std::abort();
  return 0;
}
