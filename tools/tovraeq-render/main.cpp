// tovraeq-render: runs the mono equalizer alone on raw float32 audio, or shows what it designs.
//
//   tovraeq-render [--rate HZ] [--params V0,V1,...] [--param NAME=VALUE]... [--block N]
//                  [--in FILE --out FILE] [--dump-kernel FILE] [--dump-magnitudes FILE] [--info]
//
// Audio files are headerless native-endian float32 mono. "-" names standard input or output.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "filters/tovraeq/CTovraEQEngine.h"
#include "filters/tovraeq/TovraEQValues.h"

using namespace PluginsFilters;

namespace {

// Also bounds the two sample buffers in Render. The usage text and the --block error message spell
// the number out by hand, so change all three together.
constexpr int kMaxBlock = 1 << 16;

void Usage(FILE* to) {
  std::fputs(
      "usage: tovraeq-render [--rate HZ] [--params V0,V1,...] [--param NAME=VALUE]... [--block N]\n"
      "                      [--in FILE --out FILE] [--dump-kernel FILE] [--dump-magnitudes FILE] [--info]\n"
      "  --rate HZ             sample rate (default 44100)\n"
      "  --params V0,V1,...    parameter values in order (missing ones keep their defaults)\n"
      "  --param NAME=VALUE    one parameter by name, e.g. --param \"2.5 kHz=12\"\n"
      "  --block N             samples per processing block, 1 to 65536 (default 512)\n"
      "  --in/--out FILE       raw float32 mono audio; - for standard input/output\n"
      "  --dump-kernel FILE    the designed taps, one per line\n"
      "  --dump-magnitudes F   bin, frequency (Hz), magnitude and dB per line\n"
      "  --info                sizes, latency and band bins\n"
      "parameters:",
      to);
  // The names come from the same function that ParseNamedParam matches against, so the help lists
  // exactly the spellings --param accepts.
  for (int i = 0; i < kTovraEQParamCount; ++i) std::fprintf(to, "%s \"%s\"", i ? "," : "", TovraEQParamName(i));
  std::fputs("\n", to);
}

// Succeeds only if the whole text is one finite number: "12" passes, while "12dB", " 12", "+12"
// and "inf" fail. On failure value keeps what it held. from_chars ignores the locale, so the
// decimal separator is always a point.
bool ParseDouble(std::string_view text, double& value) {
  double v = 0.0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return false;
  value = v;
  return true;
}

// Gives the shortest digits that read back as the same float. The separate float overload matters:
// 0.1f prints as 0.1, where widening it to double first would print 0.10000000149011612.
std::string Number(float v) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

std::string Number(double v) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  // to_chars writes no terminating zero, so the string's end has to come from result.ptr.
  return std::string(buffer, result.ptr);
}

// Fills params in order and leaves an entry alone where its item is empty: "3,,5" sets entries 0
// and 2 and keeps entry 1. Values before a bad item are already stored when it returns false, so
// the caller must not go on with params.
bool ParseParamList(std::string_view text, double* params) {
  int index = 0;
  while (!text.empty()) {
    // Tested only while text remains, so a comma after the last parameter's value is accepted but
    // a further value is not.
    if (index >= kTovraEQParamCount) return false;
    const size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    if (!item.empty() && !ParseDouble(item, params[index])) return false;
    ++index;
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return true;
}

bool ParseNamedParam(std::string_view text, double* params) {
  // Splits at the last '=', so the value can't contain one but a name could. The name must match
  // exactly, including case and spaces, as in "2.5 kHz=12".
  const size_t eq = text.rfind('=');
  if (eq == std::string_view::npos) return false;
  const std::string_view name = text.substr(0, eq);
  for (int i = 0; i < kTovraEQParamCount; ++i)
    if (name == TovraEQParamName(i)) return ParseDouble(text.substr(eq + 1), params[i]);
  return false;
}

FILE* Open(const std::string& path, bool write) {
  if (path == "-") return write ? stdout : stdin;
  // Binary mode keeps the C library from translating newline bytes inside the float samples.
  return std::fopen(path.c_str(), write ? "wb" : "rb");
}

// Accepts null, and leaves the standard streams open because several outputs may share "-" in one
// run.
void Close(FILE* f) {
  if (f && f != stdout && f != stdin) std::fclose(f);
}

bool DumpKernel(const CTovraEQEngine& eq, const std::string& path) {
  FILE* f = Open(path, true);
  if (!f) return false;
  for (int i = 0; i < eq.GetKernelLength(); ++i) std::fprintf(f, "%s\n", Number(eq.GetKernel()[i]).c_str());
  Close(f);
  return true;
}

bool DumpMagnitudes(const CTovraEQEngine& eq, const std::string& path) {
  FILE* f = Open(path, true);
  if (!f) return false;
  const CTovraEQLayout& layout = eq.GetLayout();
  for (int b = 0; b < layout.binCount; ++b) {
    const float m = eq.GetMagnitudes()[b];
    // Bins lie sampleRate / kernelLength apart; 4800 taps at 48000 Hz would put bin 3 at 30 Hz.
    const double hz = b * layout.sampleRate / layout.kernelLength;
    // A magnitude of 0.5 prints as about -6.02 dB. Zero has no logarithm, so it is written as
    // -inf.
    std::fprintf(f, "%d %s %s %s\n", b, Number(hz).c_str(), Number(m).c_str(),
                 Number(m > 0.0f ? 20.0 * std::log10(m) : -HUGE_VAL).c_str());
  }
  Close(f);
  return true;
}

void PrintInfo(const CTovraEQEngine& eq) {
  const CTovraEQLayout& layout = eq.GetLayout();
  std::printf("rate %s\nbins %d\ntaps %d\nlatency %d\nband bins", Number(layout.sampleRate).c_str(), layout.binCount,
              layout.kernelLength, layout.latency);
  for (int bin : layout.bandBins) std::printf(" %d", bin);
  std::printf("\n");
}

// Streams the input through the equalizer block by block; memory stays one block whatever the file size.
bool Render(CTovraEQEngine& eq, const std::string& inPath, const std::string& outPath, int block) {
  // The input is opened first, so a mistyped input path doesn't create or empty the output file.
  FILE* in = Open(inPath, false);
  if (!in) {
    std::fprintf(stderr, "tovraeq-render: cannot open %s\n", inPath.c_str());
    return false;
  }
  FILE* out = Open(outPath, true);
  if (!out) {
    Close(in);
    std::fprintf(stderr, "tovraeq-render: cannot create %s\n", outPath.c_str());
    return false;
  }
  std::vector<float> x(block), y(block);
  bool ok = true;
  for (;;) {
    // A short read just makes a smaller block: 1000 samples with --block 512 arrive as 512, then
    // 488, then 0, which ends the loop. As many samples are written as were read, with no extra
    // block to flush the latency.
    const size_t got = std::fread(x.data(), sizeof(float), x.size(), in);
    if (got == 0) break;
    eq.ProcessBlock(x.data(), 1, y.data(), 1, static_cast<int>(got));
    if (std::fwrite(y.data(), sizeof(float), got, out) != got) {
      std::fprintf(stderr, "tovraeq-render: write failed\n");
      ok = false;
      break;
    }
  }
  // fread returns 0 both at the end of the file and on an error; only ferror tells them apart.
  if (ok && std::ferror(in)) {
    std::fprintf(stderr, "tovraeq-render: read failed\n");
    ok = false;
  }
  Close(in);
  if (out != stdout) {
    // Buffered samples may reach the disk only here, so a full disk can first show up as a failed
    // fclose. It stands left of && so that the file is closed even when ok is already false.
    ok = std::fclose(out) == 0 && ok;
  } else {
    ok = std::fflush(out) == 0 && ok;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  double rate = 44100.0;
  double params[kTovraEQParamCount];
  // Defaults go in before the options are read, so each option overwrites just what it names and a
  // later one wins over an earlier one.
  CTovraEQEngine::DefaultParams(params);
  double blockValue = 512;
  std::string inPath, outPath, kernelPath, magnitudesPath;
  bool info = false;

  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    // Returns 2, the exit status for wrong usage; failures on files return 1.
    auto bad = [&](const char* what) {
      std::fprintf(stderr, "tovraeq-render: %s\n", what);
      Usage(stderr);
      return 2;
    };
    if (arg == "--help" || arg == "-h") {
      Usage(stdout);
      return 0;
    } else if (arg == "--info") {
      info = true;
    } else if (!hasValue) {
      return bad("missing value or unknown option");
    } else if (arg == "--rate") {
      if (!ParseDouble(argv[++i], rate) || rate <= 0.0) return bad("--rate needs a positive number");
    } else if (arg == "--params") {
      if (!ParseParamList(argv[++i], params)) return bad("--params needs up to 13 comma-separated numbers");
    } else if (arg == "--param") {
      if (!ParseNamedParam(argv[++i], params)) return bad("--param needs NAME=VALUE with a known name");
    } else if (arg == "--block") {
      // Refuses fractions such as 512.5 as well as values out of range, so the later cast to int
      // is exact.
      if (!ParseDouble(argv[++i], blockValue) || blockValue < 1 || blockValue > kMaxBlock ||
          blockValue != std::floor(blockValue))
        return bad("--block needs a whole number from 1 to 65536");
    } else if (arg == "--in") {
      inPath = argv[++i];
    } else if (arg == "--out") {
      outPath = argv[++i];
    } else if (arg == "--dump-kernel") {
      kernelPath = argv[++i];
    } else if (arg == "--dump-magnitudes") {
      magnitudesPath = argv[++i];
    } else {
      return bad("unknown option");
    }
  }
  // Both empty is fine: the run then only designs the filter and serves --info and the dumps.
  if (inPath.empty() != outPath.empty()) {
    std::fprintf(stderr, "tovraeq-render: --in and --out go together\n");
    return 2;
  }

  CTovraEQEngine eq;
  if (!eq.Prepare(rate)) {
    std::fprintf(stderr, "tovraeq-render: unusable sample rate\n");
    return 2;
  }
  eq.SetProperties(params);
  eq.Reset();

  // Printed before the dumps and the audio, so it comes first when those also go to standard
  // output.
  if (info) PrintInfo(eq);
  if (!kernelPath.empty() && !DumpKernel(eq, kernelPath)) {
    std::fprintf(stderr, "tovraeq-render: cannot write %s\n", kernelPath.c_str());
    return 1;
  }
  if (!magnitudesPath.empty() && !DumpMagnitudes(eq, magnitudesPath)) {
    std::fprintf(stderr, "tovraeq-render: cannot write %s\n", magnitudesPath.c_str());
    return 1;
  }
  if (!inPath.empty() && !Render(eq, inPath, outPath, static_cast<int>(blockValue))) return 1;
  return 0;
}
