// vst-render: loads a VST 2.4 plug-in as a host does and renders audio through it.
#include <sndfile.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/vst-render/HostedEffect.h"

namespace {

const char kUsage[] =
    "usage: vst-render PLUGIN.so [options]\n"
    "  -i, --input FILE        audio file to process (its own sample rate is used)\n"
    "  -o, --output FILE       write the processed audio here (WAV, 32-bit float)\n"
    "      --impulse N         process a unit impulse followed by N-1 zeros instead of a file\n"
    "      --noise SECONDS     process white noise at -12 dBFS (the same every run) instead of a file\n"
    "  -r, --rate HZ           sample rate for generated input (default 44100)\n"
    "  -b, --block N           block size in frames (default 512)\n"
    "  -p, --param NAME=VALUE  set a parameter, by name or index, to a normalised value in [0, 1]\n"
    "      --chunk FILE        load a state chunk or preset file before processing\n"
    "      --save-chunk FILE   save the state chunk after processing\n"
    "      --list              print every parameter with its display text\n"
    "      --host-version N    answer N to the plug-in's version query (default 2400)\n"
    "      --entry NAME        call this exported entry point (default VSTPluginMain, then main_macho)\n";

struct Options {
  std::string plugin;
  std::string input;
  std::string output;
  // Zero means not requested, here and in noise. ParseArgs refuses a zero for either, so the two
  // cases cannot be confused.
  long impulse = 0;
  double noise = 0.0;
  double rate = 44100.0;
  int block = 512;
  std::vector<std::pair<std::string, float>> params;
  std::string chunk;
  std::string saveChunk;
  bool list = false;
  int hostVersion = 2400;
  std::string entry;
};

// Succeeds only when the whole text is one finite number: for "0.5x" the parse stops at the x, p
// differs from end and the result is false. from_chars ignores the locale, so the decimal
// separator is a point everywhere.
bool ParseNumber(const std::string& text, double& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end && std::isfinite(out);
}

// ApplyParams relies on the whole-text check to tell an index from a name: "3" is a number, "3rd"
// is not. On failure out may already hold the leading digits, so callers must not use it then.
bool ParseInt(const std::string& text, long& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end;
}

// A false return makes main print the usage and exit with 2, which is also how --help is answered.
// A repeated option overrides the earlier one, except --param, whose settings are collected in
// order.
bool ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Moves i past the value, so the loop does not read it again as an option. It fails when the
    // option is the last argument.
    auto next = [&](std::string& v) {
      if (i + 1 >= argc) return false;
      v = argv[++i];
      return true;
    };
    std::string v;
    long n = 0;
    double d = 0;
    if (a == "-i" || a == "--input") {
      if (!next(o.input)) return false;
    } else if (a == "-o" || a == "--output") {
      if (!next(o.output)) return false;
    } else if (a == "--impulse") {
      if (!next(v) || !ParseInt(v, n) || n < 1 || n > 100000000) return false;
      o.impulse = n;
    } else if (a == "--noise") {
      if (!next(v) || !ParseNumber(v, d) || d <= 0 || d > 600) return false;
      o.noise = d;
    } else if (a == "--entry") {
      if (!next(o.entry)) return false;
    } else if (a == "-r" || a == "--rate") {
      if (!next(v) || !ParseNumber(v, d) || d < 1000 || d > 768000) return false;
      o.rate = d;
    } else if (a == "-b" || a == "--block") {
      if (!next(v) || !ParseInt(v, n) || n < 1 || n > 65536) return false;
      o.block = static_cast<int>(n);
    } else if (a == "-p" || a == "--param") {
      if (!next(v)) return false;
      // Splitting at the last '=' lets a parameter name contain one: "A=B=0.5" sets "A=B" to 0.5.
      size_t eq = v.rfind('=');
      if (eq == std::string::npos || !ParseNumber(v.substr(eq + 1), d)) return false;
      o.params.emplace_back(v.substr(0, eq), static_cast<float>(std::clamp(d, 0.0, 1.0)));
    } else if (a == "--chunk") {
      if (!next(o.chunk)) return false;
    } else if (a == "--save-chunk") {
      if (!next(o.saveChunk)) return false;
    } else if (a == "--list") {
      o.list = true;
    } else if (a == "--host-version") {
      if (!next(v) || !ParseInt(v, n)) return false;
      o.hostVersion = static_cast<int>(n);
    } else if (a == "-h" || a == "--help") {
      return false;
    } else if (o.plugin.empty() && !a.empty() && a[0] != '-') {
      // Only the first bare word is taken as the plug-in; a second one ends up in the branch for
      // unknown arguments.
      o.plugin = a;
    } else {
      std::fprintf(stderr, "vst-render: unknown argument '%s'\n", a.c_str());
      return false;
    }
  }
  return !o.plugin.empty();
}

// Takes the bytes from the most significant down, the order FourCC packs them in: 0x66346E35 gives
// "f4n5". Bytes outside printable ASCII become '?', so the output stays readable for any id.
std::string FourChars(int32_t id) {
  std::string s;
  for (int shift = 24; shift >= 0; shift -= 8) {
    char c = static_cast<char>((static_cast<uint32_t>(id) >> shift) & 0xFF);
    s += (c >= 32 && c < 127) ? c : '?';
  }
  return s;
}

// An empty file counts as a success and leaves data empty; false means the file could not be
// opened.
bool ReadFile(const std::string& path, std::vector<char>& data) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

void PrintIdentity(VstRender::HostedEffect& fx) {
  Vst::AEffect* e = fx.Effect();
  std::printf("effect: %s\n", fx.EffectName().c_str());
  std::printf("vendor: %s\n", fx.VendorString().c_str());
  std::printf("product: %s\n", fx.ProductString().c_str());
  std::printf("vendor version: %ld\n", static_cast<long>(fx.Dispatch(Vst::effGetVendorVersion)));
  std::printf("unique id: %d '%s'\n", e->uniqueID, FourChars(e->uniqueID).c_str());
  std::printf("inputs/outputs: %d/%d\n", e->numInputs, e->numOutputs);
  std::printf("parameters: %d\n", e->numParams);
  std::printf("initial delay: %d\n", e->initialDelay);
  std::printf("editor: %s\n", (e->flags & Vst::effFlagsHasEditor) ? "yes" : "no");
}

void ListParams(VstRender::HostedEffect& fx) {
  Vst::AEffect* e = fx.Effect();
  for (int32_t i = 0; i < e->numParams; ++i) {
    std::printf("  %3d %-24s %10.6f  %s %s\n", i, fx.ParamName(i).c_str(), e->getParameter(e, i),
                fx.ParamDisplay(i).c_str(), fx.ParamLabel(i).c_str());
  }
}

bool ApplyParams(VstRender::HostedEffect& fx, const Options& o) {
  Vst::AEffect* e = fx.Effect();
  // Settings are applied in command-line order, so the last one for a parameter wins. An unknown
  // key stops the loop, with the earlier settings already made.
  for (const auto& [key, value] : o.params) {
    long index = -1;
    // A key that is entirely a number is taken as an index and is never looked up by name. The
    // range check below covers both routes.
    if (!ParseInt(key, index)) index = fx.FindParam(key);
    if (index < 0 || index >= e->numParams) {
      std::fprintf(stderr, "vst-render: the plug-in has no parameter '%s'\n", key.c_str());
      return false;
    }
    e->setParameter(e, static_cast<int32_t>(index), value);
  }
  return true;
}

// Frames of interleaved input: from a file or a generated impulse.
struct Source {
  std::vector<float> frames;
  int channels = 1;
  double rate = 44100.0;
};

// When several inputs are given, the impulse wins over the noise and the noise over the file. The
// generated ones are mono, and main feeds them to every plug-in input.
bool LoadSource(const Options& o, Source& src) {
  if (o.impulse > 0) {
    src.channels = 1;
    src.rate = o.rate;
    src.frames.assign(static_cast<size_t>(o.impulse), 0.0f);
    src.frames[0] = 1.0f;
    return true;
  }
  if (o.noise > 0) {
    src.channels = 1;
    src.rate = o.rate;
    // The fraction of a frame is dropped: 0.5 seconds at 44100 Hz gives 22050 frames.
    src.frames.resize(static_cast<size_t>(o.noise * o.rate));
    uint32_t state = 0x12345678u;  // xorshift: the same noise every run
    for (float& x : src.frames) {
      // Xorshift maps zero to zero, so the start value must not be zero.
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      // Dividing by 2^31 gives 0 to 2, shifting gives -1 to 1, and the factor 0.25 puts the peak
      // at about -12 dBFS.
      x = 0.25f * (static_cast<float>(state) / 2147483648.0f - 1.0f);
    }
    return true;
  }
  // libsndfile expects the format field to be zero when it opens a file for reading, hence the
  // braces.
  SF_INFO info{};
  SNDFILE* f = sf_open(o.input.c_str(), SFM_READ, &info);
  if (!f) {
    std::fprintf(stderr, "vst-render: cannot read '%s': %s\n", o.input.c_str(), sf_strerror(nullptr));
    return false;
  }
  // Checked before the resize, because these two numbers from the file decide how much memory is
  // allocated.
  if (info.channels < 1 || info.channels > 64 || info.frames < 0 || info.frames > (int64_t(1) << 31)) {
    std::fprintf(stderr, "vst-render: '%s' has an unsupported layout\n", o.input.c_str());
    sf_close(f);
    return false;
  }
  src.channels = info.channels;
  src.rate = info.samplerate;
  src.frames.resize(static_cast<size_t>(info.frames) * info.channels);
  sf_count_t got = sf_readf_float(f, src.frames.data(), info.frames);
  // Cuts off frames that could not be read; otherwise they would be rendered as silence at the
  // end.
  src.frames.resize(static_cast<size_t>(got) * info.channels);
  sf_close(f);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseArgs(argc, argv, o)) {
    std::fputs(kUsage, stderr);
    return 2;
  }

  Source src;
  bool render = !o.input.empty() || o.impulse > 0 || o.noise > 0;
  // The source is loaded before the plug-in, since the sample rate passed to Open comes from it.
  // Without a source the tool still prints the identity and handles chunks, parameters and the
  // list.
  if (render && !LoadSource(o, src)) return 1;
  double rate = render ? src.rate : o.rate;

  VstRender::HostedEffect fx;
  if (!fx.Load(o.plugin, o.hostVersion, o.entry)) {
    std::fprintf(stderr, "vst-render: %s\n", fx.Error().c_str());
    return 1;
  }
  fx.Open(rate, o.block);
  PrintIdentity(fx);

  if (!o.chunk.empty()) {
    std::vector<char> data;
    if (!ReadFile(o.chunk, data)) {
      std::fprintf(stderr, "vst-render: cannot read '%s'\n", o.chunk.c_str());
      return 1;
    }
    if (!fx.SetChunk(data)) {
      std::fprintf(stderr, "vst-render: the plug-in refused the chunk '%s'\n", o.chunk.c_str());
      return 1;
    }
  }
  // Applied after the chunk, so that --param overrides values the chunk has set.
  if (!ApplyParams(fx, o)) return 1;
  if (o.list) ListParams(fx);

  Vst::AEffect* e = fx.Effect();
  if (render) {
    const int nIn = std::max(0, e->numInputs), nOut = std::max(0, e->numOutputs);
    // Frames, not samples: a stereo file with 2000 samples has 1000 frames.
    const size_t total = src.frames.size() / src.channels;
    std::vector<std::vector<float>> inBufs(nIn, std::vector<float>(o.block)),
        outBufs(nOut, std::vector<float>(o.block));
    std::vector<float*> inPtrs(nIn), outPtrs(nOut);
    for (int c = 0; c < nIn; ++c) inPtrs[c] = inBufs[c].data();
    for (int c = 0; c < nOut; ++c) outPtrs[c] = outBufs[c].data();
    std::vector<float> result(total * nOut);

    fx.Resume();
    std::printf("latency after resume: %d\n", e->initialDelay);
    const bool showProgress = total > static_cast<size_t>(rate * 30);
    int lastTenth = 0;
    for (size_t pos = 0; pos < total; pos += o.block) {
      // The last block may be shorter: 1000 frames in blocks of 512 are processed as 512 and 488.
      const int n = static_cast<int>(std::min<size_t>(o.block, total - pos));
      for (int c = 0; c < nIn; ++c) {
        // Inputs beyond the source's channels repeat its last one: a stereo file on four inputs
        // supplies channels 0, 1, 1, 1.
        const int from = std::min(c, src.channels - 1);  // a mono file feeds every input
        for (int k = 0; k < n; ++k) inBufs[c][k] = src.frames[(pos + k) * src.channels + from];
      }
      fx.Process(inPtrs.data(), outPtrs.data(), n);
      for (int c = 0; c < nOut; ++c)
        for (int k = 0; k < n; ++k) result[(pos + k) * nOut + c] = outBufs[c][k];
      // For 40 seconds at 44100 Hz (1764000 frames), the block that ends at frame 176640 is the
      // first to give 1, printed as 10%. Comparing with lastTenth prints a step once, however many
      // blocks fall into it.
      const int tenth = static_cast<int>((pos + n) * 10 / total);
      if (showProgress && tenth > lastTenth) {
        lastTenth = tenth;
        std::fprintf(stderr, "rendering: %d%%\n", tenth * 10);
      }
    }
    fx.Suspend();

    if (nOut > 0 && total > 0) {
      // Only the first output channel is searched, and the strict comparison keeps the earliest of
      // equal peaks. With --impulse the index shows how far the plug-in delays the strongest part
      // of its response.
      size_t peak = 0;
      for (size_t k = 0; k < total; ++k)
        if (std::fabs(result[k * nOut]) > std::fabs(result[peak * nOut])) peak = k;
      std::printf("output peak: sample %zu, value %.6f\n", peak, result[peak * nOut]);
    }
    if (!o.output.empty()) {
      SF_INFO info{};
      // SF_INFO holds a whole number of hertz, while --rate accepts fractions.
      info.samplerate = static_cast<int>(std::lround(rate));
      info.channels = std::max(1, nOut);
      info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
      SNDFILE* f = sf_open(o.output.c_str(), SFM_WRITE, &info);
      if (!f) {
        std::fprintf(stderr, "vst-render: cannot write '%s': %s\n", o.output.c_str(), sf_strerror(nullptr));
        return 1;
      }
      // The peak chunk of a float file carries the time it was written: two renders of the same audio would
      // then differ in their bytes.
      sf_command(f, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
      sf_writef_float(f, result.data(), static_cast<sf_count_t>(total));
      sf_close(f);
      std::printf("wrote %zu frames to %s\n", total, o.output.c_str());
    }
  }

  if (!o.saveChunk.empty()) {
    std::vector<char> data = fx.GetChunk();
    // A failed open is not tested here: the stream stays in its failed state, so the check after
    // the write reports it.
    std::ofstream out(o.saveChunk, std::ios::binary);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    if (!out) {
      std::fprintf(stderr, "vst-render: cannot write '%s'\n", o.saveChunk.c_str());
      return 1;
    }
    std::printf("saved a %zu-byte chunk to %s\n", data.size(), o.saveChunk.c_str());
  }
  return 0;
}
