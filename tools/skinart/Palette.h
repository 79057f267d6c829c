#pragma once
// The factory skins' colours and the layout the panels are drawn for. The skins' XML places its controls on the
// same coordinates, so a change here goes with a change there.

namespace SkinArt {

struct CColour {
  double r, g, b;
};

constexpr CColour Hex(unsigned rgb) {
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

constexpr CColour kBackground = Hex(0x16191D);
constexpr CColour kSection = Hex(0x1E2227);
constexpr CColour kSectionEdge = Hex(0x2C3239);
constexpr CColour kHeaderTop = Hex(0x272C33);
constexpr CColour kHeaderBottom = Hex(0x1B1F24);
constexpr CColour kGraphBack = Hex(0x0E1114);
constexpr CColour kGridMajor = Hex(0x2E363F);
constexpr CColour kGridMinor = Hex(0x1D2329);
constexpr CColour kGridZero = Hex(0x46515C);
constexpr CColour kTextBright = Hex(0xE2E7EC);
constexpr CColour kTextDim = Hex(0x8A949E);
constexpr CColour kTextFaint = Hex(0x5D6670);
constexpr CColour kAccentA = Hex(0x3FC6CF);
constexpr CColour kAccentB = Hex(0xF2A541);
constexpr CColour kKnobTrack = Hex(0x343B43);
constexpr CColour kButtonFace = Hex(0x272C32);
constexpr CColour kButtonHover = Hex(0x313840);
constexpr CColour kButtonPushed = Hex(0x191C20);

constexpr int kPanelWidth = 760;
constexpr int kPanelHeight = 440;

struct CRect {
  int x, y, w, h;
};

// The frequency axis of the response and spectrum curves: logarithmic from 20 Hz to 22 kHz.
constexpr double kMinHz = 20.0;
constexpr double kMaxHz = 22000.0;
// The response curve's gain axis.
constexpr double kMinDb = -40.0;
constexpr double kMaxDb = 40.0;
// The peak meters' level axis.
constexpr double kMeterMinDb = -60.0;
constexpr double kMeterMaxDb = 0.0;

constexpr double kBandHz[8] = {120, 330, 640, 1200, 2500, 5000, 10000, 16000};

// Where a build's panel puts its parts.
struct CPanelLayout {
  const char* name;
  CRect graph;     // the curve graph
  CRect meters;    // the peak meters' frame
  int meterCount;  // 1 (Mono) or 2
  int meterHeight;
  CRect controls[2];  // one band-set section per channel
  int channels;       // 1, or 2 for Dual
  CRect presetWell;   // behind the preset's name
  const char* buildName;
  int labelOffset;  // the control names' middle below a section's top
};

// clang-format off
constexpr CPanelLayout kStereo = {"stereo", {56, 64, 600, 196}, {672, 64, 72, 222}, 2, 180,
                                  {{16, 300, 728, 128}, {0, 0, 0, 0}}, 1, {270, 11, 220, 22}, "STEREO", 21};
constexpr CPanelLayout kMono = {"mono", {56, 64, 600, 196}, {672, 64, 72, 222}, 1, 180,
                                {{16, 300, 728, 128}, {0, 0, 0, 0}}, 1, {270, 11, 220, 22}, "MONO", 21};
constexpr CPanelLayout kDual = {"dual", {56, 60, 600, 140}, {672, 60, 72, 166}, 2, 124,
                                {{16, 236, 728, 96}, {16, 338, 728, 96}}, 2, {332, 11, 180, 22}, "DUAL", 12};
// clang-format on

}  // namespace SkinArt
