// wav-compare A B TOLERANCE: passes when two audio files have the same shape and every sample of B lies
// within TOLERANCE times A's peak of A's sample (a relative error that stays meaningful where the signal
// crosses zero). Prints the largest difference found. Exit status 1 when they differ.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/common/ToolUsage.h"

namespace {

struct Audio {
  SF_INFO info{};
  std::vector<float> samples;
};

bool Read(const char* path, Audio& audio) {
  SNDFILE* file = sf_open(path, SFM_READ, &audio.info);
  if (file == nullptr) {
    std::fprintf(stderr, "wav-compare: cannot read '%s': %s\n", path, sf_strerror(nullptr));
    return false;
  }
  audio.samples.resize(static_cast<size_t>(audio.info.frames) * static_cast<size_t>(audio.info.channels));
  const sf_count_t read = sf_readf_float(file, audio.samples.data(), audio.info.frames);
  sf_close(file);
  return read == audio.info.frames;
}

}  // namespace

constexpr char kUsage[] = "usage: wav-compare REFERENCE.wav OTHER.wav RELATIVE-TOLERANCE\n";

int main(int argc, char** argv) {
  if (OrvelTools::AnswerHelp(argc, argv, kUsage)) return 0;
  if (argc != 4) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  char* end = nullptr;
  const double tolerance = std::strtod(argv[3], &end);
  if (end == argv[3] || *end != '\0' || !(tolerance >= 0.0)) {
    std::fputs("wav-compare: the tolerance is a number >= 0\n", stderr);
    return 2;
  }
  Audio a, b;
  if (!Read(argv[1], a) || !Read(argv[2], b)) return 1;
  if (a.info.frames != b.info.frames || a.info.channels != b.info.channels || a.info.samplerate != b.info.samplerate) {
    std::fputs("wav-compare: the files differ in length, channels or rate\n", stderr);
    return 1;
  }
  double peak = 0.0, worst = 0.0;
  for (float s : a.samples) peak = std::max(peak, std::fabs(double(s)));
  for (size_t i = 0; i < a.samples.size(); ++i)
    worst = std::max(worst, std::fabs(double(a.samples[i]) - double(b.samples[i])));
  const double relative = peak > 0.0 ? worst / peak : worst;
  std::printf("frames %lld, peak %.9g, largest difference %.3g (%.3g of the peak)\n",
              static_cast<long long>(a.info.frames), peak, worst, relative);
  return relative <= tolerance ? 0 : 1;
}
