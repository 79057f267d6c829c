// skinart OUTDIR: draws the factory skins' art (knob film strips, switches, buttons, meter segments, the panels with
// their graph grids) with cairo and writes it as PNG files into OUTDIR. The same build gives the same bytes: no
// time, no randomness, text in "Sans" only.
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/bitmaps/CDIBBitmap.h"
#include "tools/common/BitmapPng.h"
#include "tools/skinart/Palette.h"
#include "tools/skinart/Unfiltered.h"

namespace SkinArt {
namespace {

constexpr const char* kTool = "skinart";
constexpr double kPi = 3.14159265358979323846;
// Knob travel: 270 degrees, from lower left to lower right.
constexpr double kSweep = 1.5 * kPi;
constexpr int kKnobFrames = 65;
constexpr int kClipFrames = 61;

std::string gOut;
bool gFailed = false;

void Set(cairo_t* cr, const CColour& c, double alpha = 1.0) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

CColour Mix(const CColour& a, const CColour& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
  cairo_close_path(cr);
}

// Text centred on (cx, cy), in "Sans".
void Text(cairo_t* cr, const char* text, double cx, double cy, double size, bool bold, const CColour& c,
          int align = 0) {
  cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text, &ext);
  double x = cx - ext.width / 2 - ext.x_bearing;
  if (align < 0) x = cx - ext.x_bearing;
  if (align > 0) x = cx - ext.width - ext.x_bearing;
  const double y = cy - ext.height / 2 - ext.y_bearing;
  Set(cr, c);
  cairo_move_to(cr, std::round(x), std::round(y));
  cairo_show_text(cr, text);
}

// One picture of the given size, drawn by draw(cr) and written as OUTDIR/name.
template <class Draw>
void Picture(const char* name, int width, int height, Draw draw, bool opaque = false) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_font_options_t* options = cairo_font_options_create();
  // Fixed, so that the bytes do not follow the desktop's font settings.
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  draw(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);

  Orvel::Graphics::CDIBBitmap bitmap(Orvel::Core::C2DSize(width, height), 32);
  const unsigned char* from = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  auto* to = static_cast<unsigned char*>(bitmap.GetBits());
  for (int y = 0; y < height; ++y) std::memcpy(to + y * width * 4, from + y * stride, static_cast<size_t>(width) * 4);
  cairo_surface_destroy(surface);
  const std::string path = gOut + "/" + name;
  const bool written = opaque ? Orvel::Tools::WriteOpaqueBitmapPng(bitmap, path.c_str(), kTool)
                              : Orvel::Tools::WriteBitmapPng(bitmap, path.c_str(), kTool);
  if (!written || !SkinArt::StoreUnfiltered(path)) gFailed = true;
}

// ---------------------------------------------------------------------------------------------------------------
// Knobs: a vertical strip of kKnobFrames frames, from the minimum to the maximum. Bipolar knobs light their arc
// from the top (the default of the gain and band controls), unipolar ones from the minimum.

// How a knob looks in a state: the track and rim mixed toward a colour, the pointer's brightness, the lit arc's.
struct CKnobLook {
  const char* suffix;
  double track;  // the track mixed toward white
  double rim;    // the body's rim mixed toward the accent
  double arc;    // the lit arc's width
  bool grey;     // disabled: the accent turns grey, the pointer dim
};

constexpr CKnobLook kKnobLooks[] = {{"", 0, 0, 3.0, false},
                                    {"_hover", 0.18, 0.55, 3.0, false},
                                    {"_pushed", 0.18, 1.0, 4.0, false},
                                    {"_focus", 0, 0.35, 3.0, false},
                                    {"_disabled", 0, 0, 3.0, true}};

void KnobFrame(cairo_t* cr, double size, double t, bool bipolar, const CColour& accent, const CKnobLook& look) {
  const double c = size / 2.0;
  const double ring = c - 2.5;
  const double start = 0.75 * kPi;  // lower left, in cairo's clockwise angles
  const double angle = start + kSweep * t;
  const CColour lit = look.grey ? Hex(0x4E5660) : accent;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);

  cairo_set_line_width(cr, 3.0);
  Set(cr, Mix(kKnobTrack, Hex(0xFFFFFF), look.track));
  cairo_arc(cr, c, c, ring, start, start + kSweep);
  cairo_stroke(cr);

  const double from = bipolar ? 1.5 * kPi : start;
  double a0 = std::min(from, angle), a1 = std::max(from, angle);
  if (a1 - a0 > 0.01) {
    cairo_set_line_width(cr, look.arc);
    Set(cr, lit);
    cairo_arc(cr, c, c, ring, a0, a1);
    cairo_stroke(cr);
  }

  // The body: a soft drop shadow, a dome lit from above, a fine rim.
  const double body = ring - 5.5;
  Set(cr, Hex(0x000000), 0.45);
  cairo_arc(cr, c, c + 1.2, body + 0.8, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_t* dome = cairo_pattern_create_linear(0, c - body, 0, c + body);
  const double dim = look.grey ? 0.6 : 1.0;
  cairo_pattern_add_color_stop_rgb(dome, 0, 0.28 * dim, 0.30 * dim, 0.34 * dim);
  cairo_pattern_add_color_stop_rgb(dome, 1, 0.13, 0.145, 0.165);
  cairo_set_source(cr, dome);
  cairo_arc(cr, c, c, body, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(dome);
  cairo_set_line_width(cr, 1.0);
  Set(cr, Mix(Hex(0x4A525B), accent, look.rim));
  cairo_arc(cr, c, c, body - 0.5, 0, 2 * kPi);
  cairo_stroke(cr);

  // The pointer.
  cairo_set_line_width(cr, 2.2);
  Set(cr, look.grey ? Hex(0x6A737D) : Hex(0xF0F3F6));
  cairo_move_to(cr, c + std::cos(angle) * body * 0.28, c + std::sin(angle) * body * 0.28);
  cairo_line_to(cr, c + std::cos(angle) * (body - 2.5), c + std::sin(angle) * (body - 2.5));
  cairo_stroke(cr);
}

// One strip per look, named by its suffix after base.
void Knob(const std::string& base, int size, bool bipolar, const CColour& accent) {
  for (const CKnobLook& look : kKnobLooks) {
    const std::string file = base + look.suffix + ".png";
    Picture(file.c_str(), size, size * kKnobFrames, [&](cairo_t* cr) {
      for (int i = 0; i < kKnobFrames; ++i) {
        cairo_save(cr);
        cairo_translate(cr, 0, static_cast<double>(i) * size);
        cairo_rectangle(cr, 0, 0, size, size);
        cairo_clip(cr);
        KnobFrame(cr, size, static_cast<double>(i) / (kKnobFrames - 1), bipolar, accent, look);
        cairo_restore(cr);
      }
    });
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Every clickable control comes in the looks of the states the pointer and the host bring it: normal, hover (a
// lighter face and an edge in the accent), pushed (a sunk face, the content one pixel down), focus (normal with a
// faint ring) and disabled (faded). Each look is a picture of its own, named by the state's suffix.

struct CLook {
  const char* suffix;
  double lift;   // the face mixed toward white (above 0) or black (below)
  double edge;   // the edge mixed toward the accent
  double fade;   // the content mixed toward the face
  double press;  // the content moved down, in pixels
  bool ring;     // a faint accent ring inside the edge
};

constexpr CLook kLooks[] = {{"", 0, 0, 0, 0, false},
                            {"_hover", 0.07, 0.75, 0, 0, false},
                            {"_pushed", -0.35, 0.9, 0, 1, false},
                            {"_focus", 0, 0, 0, 0, true},
                            {"_disabled", -0.15, 0, 0.6, 0, false}};

CColour Face(const CColour& face, const CLook& look) {
  return look.lift >= 0 ? Mix(face, Hex(0xFFFFFF), look.lift) : Mix(face, Hex(0x000000), -look.lift);
}

// The rounded frame of a control of w x h at its top-left, in the look: face filled, edge stroked, the focus ring.
void Frame(cairo_t* cr, double w, double h, const CColour& face, const CColour& accent, const CLook& look,
           double radius = 4) {
  RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, radius);
  Set(cr, Face(face, look));
  cairo_fill_preserve(cr);
  Set(cr, Mix(kSectionEdge, accent, look.edge));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  if (look.ring) {
    RoundedRect(cr, 1.5, 1.5, w - 3, h - 3, radius - 1);
    Set(cr, accent, 0.35);
    cairo_stroke(cr);
  }
}

// A content colour in the look: faded toward the face when disabled.
CColour Ink(const CColour& ink, const CColour& face, const CLook& look) {
  return Mix(ink, Face(face, look), look.fade);
}

// One picture per look, each a strip of frames frames of w x h drawn by frame(cr, index, look).
template <class DrawFrame>
void Looks(const std::string& base, int w, int h, int frames, DrawFrame frame) {
  for (const CLook& look : kLooks) {
    const std::string file = base + look.suffix + ".png";
    Picture(file.c_str(), w, frames * h, [&](cairo_t* cr) {
      for (int f = 0; f < frames; ++f) {
        cairo_save(cr);
        cairo_translate(cr, 0, f * h);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_clip(cr);
        frame(cr, f, look);
        cairo_restore(cr);
      }
    });
  }
}

// Two-way switches, drawn as two segments that are pictures of their own (base_left, base_right), so that each
// half is a button that selects its word. Frame 0 of a segment is its word dark, frame 1 its word lit.
void Switch(const char* base, int w, int h, const char* left, const char* right, const CColour& accent) {
  const int half = w / 2;
  for (int side = 0; side < 2; ++side) {
    const std::string name = std::string(base) + (side == 0 ? "_left" : "_right");
    Looks(name, half, h, 2, [&](cairo_t* cr, int f, const CLook& look) {
      // The whole switch, lit on this side (frame 1) or the other, seen through this side's half.
      const int lit = f == 1 ? side : 1 - side;
      cairo_translate(cr, -side * half, 0);
      const CColour face = Hex(0x111417);
      Frame(cr, w, h, face, accent, look);
      cairo_translate(cr, 0, look.press);
      const double inner = (w - 4) / 2.0;
      RoundedRect(cr, 2 + lit * inner, 2, inner, h - 4, 3);
      Set(cr, Ink(Mix(kSection, accent, look.lift > 0 ? 0.5 : 0.38), face, look));
      cairo_fill(cr);
      const CColour bright = Ink(kTextBright, face, look), faint = Ink(kTextFaint, face, look);
      Text(cr, left, 2 + inner / 2, h / 2.0, 8.5, true, lit == 0 ? bright : faint);
      Text(cr, right, 2 + inner * 1.5, h / 2.0, 8.5, true, lit == 1 ? bright : faint);
    });
  }
}

// An on/off button with a lamp: frame 0 off, frame 1 on.
void LampButton(const char* base, int w, int h, const char* label, const CColour& accent) {
  Looks(base, w, h, 2, [&](cairo_t* cr, int f, const CLook& look) {
    const CColour face = f == 1 ? Mix(kButtonFace, accent, 0.18) : kButtonFace;
    CLook lit = look;
    if (f == 1) lit.edge = std::max(lit.edge, 0.5);
    Frame(cr, w, h, face, accent, lit);
    cairo_translate(cr, 0, look.press);
    const double lx = 10, ly = h / 2.0;
    if (f == 1 && look.fade == 0) {
      cairo_pattern_t* glow = cairo_pattern_create_radial(lx, ly, 0, lx, ly, 7);
      cairo_pattern_add_color_stop_rgba(glow, 0, accent.r, accent.g, accent.b, 0.6);
      cairo_pattern_add_color_stop_rgba(glow, 1, accent.r, accent.g, accent.b, 0);
      cairo_set_source(cr, glow);
      cairo_arc(cr, lx, ly, 7, 0, 2 * kPi);
      cairo_fill(cr);
      cairo_pattern_destroy(glow);
    }
    Set(cr, Ink(f == 1 ? accent : Hex(0x3A4149), face, look));
    cairo_arc(cr, lx, ly, 3, 0, 2 * kPi);
    cairo_fill(cr);
    Text(cr, label, 18 + (w - 18) / 2.0, h / 2.0, 9.5, true,
         Ink(f == 1 || look.lift > 0 ? kTextBright : kTextDim, face, look));
  });
}

// ---------------------------------------------------------------------------------------------------------------
// Action buttons: one picture per look, the glyph drawn by glyph(cr, w, h, ink).

template <class Glyph>
void ActionButton(const std::string& name, int w, int h, Glyph glyph) {
  Looks(name, w, h, 1, [&](cairo_t* cr, int, const CLook& look) {
    Frame(cr, w, h, kButtonFace, kAccentA, look);
    cairo_translate(cr, 0, look.press);
    const CColour ink =
        look.press > 0 ? kAccentA : Ink(look.lift > 0 ? Hex(0xFFFFFF) : Hex(0xC3CAD1), kButtonFace, look);
    Set(cr, ink);
    cairo_set_line_width(cr, 1.8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    glyph(cr, w, h, ink);
  });
}

void Triangle(cairo_t* cr, double cx, double cy, double s, bool right) {
  const double d = right ? 1 : -1;
  cairo_move_to(cr, cx - d * s * 0.45, cy - s * 0.6);
  cairo_line_to(cr, cx + d * s * 0.55, cy);
  cairo_line_to(cr, cx - d * s * 0.45, cy + s * 0.6);
  cairo_close_path(cr);
  cairo_fill(cr);
}

// A curved arrow for undo (left) and redo (right).
void TurnArrow(cairo_t* cr, double w, double h, bool redo) {
  const double cx = w / 2, cy = h / 2 + 1.5, r = 5.5;
  cairo_save(cr);
  if (redo) {
    cairo_translate(cr, w, 0);
    cairo_scale(cr, -1, 1);
  }
  cairo_arc(cr, cx, cy, r, 1.1 * kPi, 2.25 * kPi);
  cairo_stroke(cr);
  const double ax = cx + r * std::cos(1.1 * kPi), ay = cy + r * std::sin(1.1 * kPi);
  cairo_move_to(cr, ax - 3.5, ay - 3.0);
  cairo_line_to(cr, ax, ay + 0.5);
  cairo_line_to(cr, ax + 4.0, ay - 1.5);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// The bypass switch: frame 0 processing (a lit power sign), frame 1 bypassed (a dark one).
void PowerSwitch(const char* base, int size) {
  Looks(base, size, size, 2, [&](cairo_t* cr, int f, const CLook& look) {
    Frame(cr, size, size, kButtonFace, kAccentA, look);
    cairo_translate(cr, 0, look.press);
    const double c = size / 2.0;
    Set(cr, Ink(f == 0 ? kAccentA : (look.lift > 0 ? Hex(0x8A949E) : Hex(0x59626C)), kButtonFace, look));
    cairo_set_line_width(cr, 1.8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_arc(cr, c, c + 0.5, 6, -0.3 * kPi, 1.3 * kPi);
    cairo_stroke(cr);
    cairo_move_to(cr, c, c - 6.5);
    cairo_line_to(cr, c, c - 0.5);
    cairo_stroke(cr);
  });
}

void Buttons() {
  PowerSwitch("switch_bypass", 22);
  ActionButton("button_prev", 22, 22,
               [](cairo_t* cr, int w, int h, const CColour&) { Triangle(cr, w / 2.0, h / 2.0, 8, false); });
  ActionButton("button_next", 22, 22,
               [](cairo_t* cr, int w, int h, const CColour&) { Triangle(cr, w / 2.0, h / 2.0, 8, true); });
  ActionButton("button_undo", 26, 22, [](cairo_t* cr, int w, int h, const CColour&) { TurnArrow(cr, w, h, false); });
  ActionButton("button_redo", 26, 22, [](cairo_t* cr, int w, int h, const CColour&) { TurnArrow(cr, w, h, true); });
  ActionButton("button_menu", 26, 22, [](cairo_t* cr, int w, int h, const CColour&) {
    for (int i = -1; i <= 1; ++i) {
      cairo_move_to(cr, w / 2.0 - 6, h / 2.0 + i * 4.5);
      cairo_line_to(cr, w / 2.0 + 6, h / 2.0 + i * 4.5);
    }
    cairo_stroke(cr);
  });
  ActionButton("button_ok", 72, 22,
               [](cairo_t* cr, int w, int h, const CColour& ink) { Text(cr, "OK", w / 2.0, h / 2.0, 10, true, ink); });
  // Beside a control's name: the way to its MIDI and automation menu.
  ActionButton("button_setup", 12, 12, [](cairo_t* cr, int w, int h, const CColour&) {
    cairo_move_to(cr, w / 2.0 - 2.5, h / 2.0 - 1.2);
    cairo_line_to(cr, w / 2.0, h / 2.0 + 1.3);
    cairo_line_to(cr, w / 2.0 + 2.5, h / 2.0 - 1.2);
    cairo_stroke(cr);
  });
  ActionButton("button_presets", 78, 22, [](cairo_t* cr, int w, int h, const CColour& ink) {
    Text(cr, "PRESETS", w / 2.0 - 6, h / 2.0, 9.5, true, ink);
    cairo_move_to(cr, w - 17, h / 2.0 - 2);
    cairo_line_to(cr, w - 13, h / 2.0 + 2);
    cairo_line_to(cr, w - 9, h / 2.0 - 2);
    cairo_stroke(cr);
  });
}

// ---------------------------------------------------------------------------------------------------------------
// Meters: segments of 3 pixels with a gap of 1, green to amber to red by level; a dark and a lit picture of the
// same track, the peak-hold line, the clip lamp and the preset's modified mark.

CColour SegmentColour(double level) {
  if (level >= -3) return Hex(0xFF4238);
  if (level >= -12) return Hex(0xF2C23A);
  return Hex(0x3DDC84);
}

void MeterTrack(const char* name, int w, int h, bool lit) {
  Picture(name, w, h, [&](cairo_t* cr) {
    Set(cr, Hex(0x0B0D10));
    cairo_paint(cr);
    for (int y = h - 1; y >= 2; y -= 4) {
      // The level at the segment's middle: the meter maps kMeterMinDb..kMeterMaxDb over the height.
      const double t = (h - 1 - (y - 1)) / static_cast<double>(h - 1);
      const double level = kMeterMinDb + t * (kMeterMaxDb - kMeterMinDb);
      const CColour colour = SegmentColour(level);
      if (lit)
        Set(cr, colour);
      else
        Set(cr, Mix(Hex(0x0B0D10), colour, 0.16));
      cairo_rectangle(cr, 1, y - 2, w - 2, 3);
      cairo_fill(cr);
    }
  });
}

void MeterParts() {
  for (int h : {180, 124}) {
    const std::string off = "meter_off_" + std::to_string(h) + ".png";
    const std::string on = "meter_on_" + std::to_string(h) + ".png";
    MeterTrack(off.c_str(), 10, h, false);
    MeterTrack(on.c_str(), 10, h, true);
  }
  Picture("meter_hold.png", 10, 2, [](cairo_t* cr) {
    Set(cr, Hex(0xF4F6F8));
    cairo_paint(cr);
  });
  // The clip lamp follows the held peak: of its 61 frames over -60..0 dB only the last, the top half decibel, is lit.
  Picture("clip_lamp.png", 10, kClipFrames * 6, [](cairo_t* cr) {
    for (int f = 0; f < kClipFrames; ++f) {
      RoundedRect(cr, 0, f * 6, 10, 6, 1.5);
      Set(cr, f == kClipFrames - 1 ? Hex(0xFF3B30) : Hex(0x3A2224));
      cairo_fill(cr);
    }
  });
  Picture("modified_mark.png", 10, 2 * 10, [](cairo_t* cr) {
    cairo_arc(cr, 5, 10 + 5, 3.2, 0, 2 * kPi);
    Set(cr, kAccentB);
    cairo_fill(cr);
  });
}

// ---------------------------------------------------------------------------------------------------------------
// Panels: the whole window behind the controls, one per build.

double HzPosition(double hz) {
  return std::log(hz / kMinHz) / std::log(kMaxHz / kMinHz);
}

void Section(cairo_t* cr, const CRect& r) {
  RoundedRect(cr, r.x + 0.5, r.y + 0.5, r.w - 1, r.h - 1, 6);
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, r.y, 0, r.y + r.h);
  cairo_pattern_add_color_stop_rgb(fill, 0, 0.128, 0.145, 0.165);
  cairo_pattern_add_color_stop_rgb(fill, 1, kSection.r, kSection.g, kSection.b);
  cairo_set_source(cr, fill);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(fill);
  Set(cr, kSectionEdge);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void HLine(cairo_t* cr, double x0, double x1, double y, const CColour& c) {
  Set(cr, c);
  cairo_rectangle(cr, x0, y, x1 - x0, 1);
  cairo_fill(cr);
}

void VLine(cairo_t* cr, double x, double y0, double y1, const CColour& c) {
  Set(cr, c);
  cairo_rectangle(cr, x, y0, 1, y1 - y0);
  cairo_fill(cr);
}

void Graph(cairo_t* cr, const CPanelLayout& layout) {
  const CRect& g = layout.graph;
  // A frame one pixel outside the graph.
  RoundedRect(cr, g.x - 3.5, g.y - 3.5, g.w + 7, g.h + 7, 4);
  Set(cr, Hex(0x0A0C0E));
  cairo_fill_preserve(cr);
  Set(cr, kSectionEdge);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_pattern_t* back = cairo_pattern_create_linear(0, g.y, 0, g.y + g.h);
  cairo_pattern_add_color_stop_rgb(back, 0, 0.070, 0.082, 0.098);
  cairo_pattern_add_color_stop_rgb(back, 1, kGraphBack.r, kGraphBack.g, kGraphBack.b);
  cairo_set_source(cr, back);
  cairo_rectangle(cr, g.x, g.y, g.w, g.h);
  cairo_fill(cr);
  cairo_pattern_destroy(back);

  // The curve graph puts position p at x + p (W - 1) and y + (H - 1) - p (H - 1).
  auto X = [&](double hz) { return g.x + std::floor(HzPosition(hz) * (g.w - 1) + 0.5); };
  auto Y = [&](double db) { return g.y + (g.h - 1) - std::floor((db - kMinDb) / (kMaxDb - kMinDb) * (g.h - 1) + 0.5); };
  for (double decade = 10; decade <= 10000; decade *= 10) {
    for (int k = 2; k <= 10; ++k) {
      const double hz = decade * k;
      if (hz < kMinHz || hz > kMaxHz) continue;
      VLine(cr, X(hz), g.y, g.y + g.h, k == 10 ? kGridMajor : kGridMinor);
    }
  }
  for (int db = -30; db <= 30; db += 10) HLine(cr, g.x, g.x + g.w, Y(db), db == 0 ? kGridZero : kGridMajor);

  // The eight bands: a faint line and a mark along the top.
  for (double hz : kBandHz) {
    const double x = X(hz);
    Set(cr, kAccentA, 0.10);
    cairo_rectangle(cr, x, g.y, 1, g.h);
    cairo_fill(cr);
    Set(cr, kAccentA, 0.85);
    cairo_move_to(cr, x - 3.5, g.y);
    cairo_line_to(cr, x + 4.5, g.y);
    cairo_line_to(cr, x + 0.5, g.y + 5);
    cairo_close_path(cr);
    cairo_fill(cr);
  }

  // Frequencies under the graph.
  struct Label {
    double hz;
    const char* text;
  };
  const Label labels[] = {{20, "20"},   {50, "50"},   {100, "100"}, {200, "200"},   {500, "500"},
                          {1000, "1k"}, {2000, "2k"}, {5000, "5k"}, {10000, "10k"}, {20000, "20k"}};
  for (const Label& label : labels) {
    double x = X(label.hz) + 0.5;
    int align = 0;
    if (label.hz == 20) align = -1, x = g.x + 2;
    if (label.hz == 20000) align = 0;
    Text(cr, label.text, x, g.y + g.h + 11, 9.5, false, kTextDim, align);
  }
  Text(cr, "dB", g.x - 22, g.y - 9, 9, false, kTextFaint);
}

void Meters(cairo_t* cr, const CPanelLayout& layout) {
  const CRect& m = layout.meters;
  Section(cr, m);
  const int top = m.y + 22;  // the meters' top; the clip lamps sit above
  const int h = layout.meterHeight;
  // The scale between or beside the meters: -60 .. 0 dB.
  const double scaleX = layout.meterCount == 2 ? m.x + m.w / 2.0 + 0.5 : m.x + m.w / 2.0 + 14;
  for (int db = 0; db >= -60; db -= (h > 150 ? 6 : 12)) {
    const double y = top + (h - 1) - std::floor((db - kMeterMinDb) / (kMeterMaxDb - kMeterMinDb) * (h - 1) + 0.5);
    Text(cr, std::to_string(db).c_str(), scaleX, y + 0.5, 8, false, kTextDim);
  }
  const char* names[2] = {layout.channels == 2 ? "1" : "L", layout.channels == 2 ? "2" : "R"};
  if (layout.meterCount == 1) names[0] = "OUT";
  for (int i = 0; i < layout.meterCount; ++i) {
    const double x = layout.meterCount == 2 ? m.x + 10 + i * (m.w - 30) + 5 : m.x + m.w / 2.0 - 14 + 5;
    Text(cr, names[i], x, top + h + 9, 8.5, true, kTextDim);
  }
}

void Header(cairo_t* cr, const CRect& well) {
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, 44);
  cairo_pattern_add_color_stop_rgb(fill, 0, kHeaderTop.r, kHeaderTop.g, kHeaderTop.b);
  cairo_pattern_add_color_stop_rgb(fill, 1, kHeaderBottom.r, kHeaderBottom.g, kHeaderBottom.b);
  cairo_set_source(cr, fill);
  cairo_rectangle(cr, 0, 0, kPanelWidth, 44);
  cairo_fill(cr);
  cairo_pattern_destroy(fill);
  HLine(cr, 0, kPanelWidth, 44, Hex(0x0C0E10));
  HLine(cr, 0, kPanelWidth, 45, Hex(0x2A3037));
  // The preset name's well.
  RoundedRect(cr, well.x + 0.5, well.y + 0.5, well.w, well.h, 4);
  Set(cr, Hex(0x0F1215));
  cairo_fill_preserve(cr);
  Set(cr, kSectionEdge);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// The fixed words of a panel: the product and build, and the names over the controls.
void Labels(cairo_t* cr, const CPanelLayout& layout) {
  Text(cr, "TOVRA EQ", 18, 23, 15, true, kTextBright, -1);
  cairo_text_extents_t title;
  cairo_text_extents(cr, "TOVRA EQ", &title);
  Text(cr, layout.buildName, 18 + title.x_advance + 8, 24, 10, true, kAccentA, -1);
  static const char* const kBands[8] = {"120 Hz",  "330 Hz", "640 Hz", "1.2 kHz",
                                        "2.5 kHz", "5 kHz",  "10 kHz", "16 kHz"};
  for (int c = 0; c < layout.channels; ++c) {
    const CRect& r = layout.controls[c];
    const double y = r.y + layout.labelOffset;
    for (int i = 0; i < 8; ++i) Text(cr, kBands[i], r.x + 12 + 60 * i + 30, y, 9.5, false, kTextDim);
    Text(cr, "GAIN", 546, y, 9.5, false, kTextDim);
    Text(cr, "MIX", 610, y, 9.5, false, kTextDim);
    // The switches' column also holds the analyzer's button, under the two named switches.
    if (layout.channels == 1) {
      Text(cr, "SHAPE", 693, r.y + 14, 9.5, false, kTextDim);
      Text(cr, "MODE", 693, r.y + 54, 9.5, false, kTextDim);
    }
  }
}

void Panel(const CPanelLayout& layout) {
  const std::string name = std::string("panel_") + layout.name + ".png";
  Picture(
      name.c_str(), kPanelWidth, kPanelHeight,
      [&](cairo_t* cr) {
        Set(cr, kBackground);
        cairo_paint(cr);
        Header(cr, layout.presetWell);
        Graph(cr, layout);
        Meters(cr, layout);
        for (int c = 0; c < layout.channels; ++c) {
          const CRect& r = layout.controls[c];
          Section(cr, r);
          // A coloured edge tells the Dual's two channels apart.
          if (layout.channels == 2) {
            Set(cr, c == 0 ? kAccentA : kAccentB);
            RoundedRect(cr, r.x + 1, r.y + 8, 3, r.h - 16, 1.5);
            cairo_fill(cr);
          }
          // Dividers between the bands, the gain and mix knobs and the switches.
          const int bandsEnd = r.x + 12 + 8 * 60 + 6;
          VLine(cr, bandsEnd, r.y + 10, r.y + r.h - 10, kSectionEdge);
          VLine(cr, bandsEnd + 128, r.y + 10, r.y + r.h - 10, kSectionEdge);
        }
        Labels(cr, layout);
      },
      true);
}

}  // namespace
}  // namespace SkinArt

int main(int argc, char** argv) {
  using namespace SkinArt;
  if (argc != 2 || std::strcmp(argv[1], "--help") == 0) {
    std::fprintf(argc == 2 ? stdout : stderr, "usage: skinart OUTDIR\n");
    return argc == 2 ? 0 : 2;
  }
  gOut = argv[1];
  Knob("knob_bi_44_a", 44, true, kAccentA);
  Knob("knob_uni_44_a", 44, false, kAccentA);
  Knob("knob_bi_38_a", 38, true, kAccentA);
  Knob("knob_uni_38_a", 38, false, kAccentA);
  Knob("knob_bi_38_b", 38, true, kAccentB);
  Knob("knob_uni_38_b", 38, false, kAccentB);
  Switch("switch_shape", 96, 20, "NORMAL", "NOTCH", kAccentA);
  Switch("switch_mode", 96, 20, "SMOOTH", "SHARP", kAccentA);
  Switch("switch_shape_b", 96, 20, "NORMAL", "NOTCH", kAccentB);
  Switch("switch_mode_b", 96, 20, "SMOOTH", "SHARP", kAccentB);
  Switch("switch_stereo", 120, 20, "STEREO", "MID-SIDE", kAccentA);
  LampButton("lamp_analysis", 96, 20, "ANALYZER", kAccentA);
  LampButton("lamp_analysis_b", 96, 20, "ANALYZER", kAccentB);
  Buttons();
  MeterParts();
  Panel(kStereo);
  Panel(kMono);
  Panel(kDual);
  // The font caches go before exit, so that a leak check of the build's tools stays quiet.
  cairo_debug_reset_static_data();
  FcFini();
  return gFailed ? 1 : 0;
}
