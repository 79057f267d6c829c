// widget-shot FRAGMENT.xml OUT.png [--size WxH] [--param ID=MIN:MAX:VALUE]... [--skin] [--states SHEET.png]:
// builds the skin elements of the fragment (the content of a SKIN element; with --skin, a whole skin file) against
// a model holding only the named parameters, writes the window as a PNG, and prints every widget the skin built
// (type, rectangle, bound id) and the skin's messages. --states also writes a contact sheet: every knob, button and
// switch in a row per position it shows, drawn in its normal, hover, pushed, focus and disabled states, left to
// right. Exit status 2 for bad arguments, 1 when the skin or a picture fails.
#include <cxxabi.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "SkinEngine/parser/CSkinParser.h"
#include "SkinEngine/ui/CSkinUIFactory.h"
#include "core/log/CMemMessageLog.h"
#include "datamodel/objects/CCaptureParam.h"
#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/fonts/DefaultFonts.h"
#include "graphics/surface/IDrawSurface.h"
#include "tests/support/FakeSkinWindow.h"
#include "tools/common/BitmapPng.h"
#include "widgets/CGUIImageActionButton.h"
#include "widgets/CGUIImageParamButton.h"
#include "widgets/CGUIImageParamKnob.h"
#include "widgets/CGUIImageParamToggleSwitch.h"

namespace {

constexpr const char* kTool = "widget-shot";

struct CParamSpec {
  std::string id;
  double min = 0;
  double max = 1;
  double value = 0;
};

// Reads ID=MIN:MAX:VALUE, where each strtod call must stop exactly at the next separator:
// "gain=-12:12:3" gives the id "gain", the range -12 to 12 and the value 3. The id ends at the
// first '=', so it cannot contain one, and it must not be empty. A minimum above the maximum is
// refused.
bool ReadParam(const char* text, CParamSpec& spec) {
  const char* equal = std::strchr(text, '=');
  if (equal == nullptr || equal == text) return false;
  spec.id.assign(text, equal);
  char* end = nullptr;
  spec.min = std::strtod(equal + 1, &end);
  if (*end != ':') return false;
  spec.max = std::strtod(end + 1, &end);
  if (*end != ':') return false;
  spec.value = std::strtod(end + 1, &end);
  return *end == '\0' && spec.min <= spec.max;
}

// "WxH", each 1 to 8192.
bool ReadSize(const char* text, int& width, int& height) {
  char* end = nullptr;
  const long w = std::strtol(text, &end, 10);
  if (end == text || *end != 'x') return false;
  const char* rest = end + 1;
  const long h = std::strtol(rest, &end, 10);
  if (end == rest || *end != '\0' || w < 1 || h < 1 || w > 8192 || h > 8192) return false;
  // Assigned only after both numbers have passed, so a refused text leaves the caller's size as it
  // was.
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

// The object serves only to report a null pointer; the name comes from the type. If demangling
// fails, the mangled name is used. __cxa_demangle allocates its result with malloc, so it is
// released with free, which also accepts null.
std::string TypeName(const void* object, const std::type_info& type) {
  int status = 0;
  char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && readable != nullptr ? readable : type.name();
  std::free(readable);
  return object != nullptr ? name : "(null)";
}

const char* KindOf(int type) {
  switch (type) {
    case Orvel::Core::kMessageError:
      return "error";
    case Orvel::Core::kMessageWarning:
      return "warning";
    default:
      return "info";
  }
}

// Returns the exit status for bad arguments, so that main can write "return Usage()".
int Usage() {
  std::fprintf(
      stderr,
      "usage: %s FRAGMENT.xml OUT.png [--size WxH] [--param ID=MIN:MAX:VALUE]... [--skin] [--states SHEET.png]\n",
      kTool);
  return 2;
}

namespace GW = Orvel::DataModel::GUIWidgets;

// A widget with a visual state, the state it follows, and the positions its rows show.
struct CStateful {
  // The pointers are borrowed from the window's widgets, so a record must not be used after the
  // window is gone.
  Orvel::GUI::ILightWidget* widget;
  GW::CPushableWidgetState* state;
  Orvel::DataModel::Controls::CParamControl* control;  // null for action buttons
  std::vector<double> positions;
  std::string name;
};

// Picks out the widgets whose state can be forced, trying the four types in order; the first cast
// that succeeds decides, and other widgets are left out. Knobs get a single row at 0.75, and
// parameter buttons get a row per image.
std::vector<CStateful> StatefulWidgets(OrvelTest::CFakeSkinWindow& window) {
  std::vector<CStateful> found;
  for (const auto& owned : window.GetFakeSkinUI().GetLightWidgets()) {
    Orvel::GUI::ILightWidget* widget = owned.get();
    if (auto* knob = dynamic_cast<GW::CGUIImageParamKnob*>(widget)) {
      found.push_back({widget, &knob->GetPushableState(), &knob->GetParamControl(), {0.75}, "knob"});
    } else if (auto* button = dynamic_cast<GW::CGUIImageParamButton*>(widget)) {
      const int frames = button->GetKnobGraphics().GetImagesCount();
      std::vector<double> positions;
      // Spreads the images evenly over 0 to 1: three images give 0, 0.5 and 1. A single image gets
      // position 0, which also avoids a division by zero.
      for (int f = 0; f < frames; ++f) positions.push_back(frames > 1 ? static_cast<double>(f) / (frames - 1) : 0.0);
      found.push_back({widget, &button->GetPushableState(), &button->GetParamControl(), positions, "button"});
    } else if (auto* toggle = dynamic_cast<GW::CGUIImageParamToggleSwitch*>(widget)) {
      found.push_back({widget, &toggle->GetPushableState(), nullptr, {0.0}, "switch"});
    } else if (auto* action = dynamic_cast<GW::CGUIImageActionButton*>(widget)) {
      found.push_back({widget, &action->GetPushableState(), nullptr, {0.0}, "action"});
    }
  }
  return found;
}

// The contact sheet: a header row naming the states, then a row per widget and position.
bool WriteStateSheet(OrvelTest::CFakeSkinWindow& window, const char* path) {
  // The order must match kNames, because the column number indexes both arrays.
  static constexpr GW::PushableWidget::EStateValue kStates[] = {
      GW::PushableWidget::kStateNormal, GW::PushableWidget::kStateMouseOver, GW::PushableWidget::kStatePushed,
      GW::PushableWidget::kStateFocused, GW::PushableWidget::kStateDisabled};
  static constexpr const char* kNames[] = {"normal", "hover", "pushed", "focus", "disabled"};
  constexpr int kPad = 8, kHeader = 22;
  std::vector<CStateful> widgets = StatefulWidgets(window);
  // This pass measures what the drawing loop below will use, so both must add the same height per
  // row. A button 60 wide and 20 high with three positions widens the cells to 60 + 16 = 76 and
  // adds 3 * (20 + 8) = 84 to the height.
  int cell = 72, height = kHeader;
  for (const CStateful& w : widgets) {
    cell = std::max(cell, w.widget->GetSize().width + 2 * kPad);
    height += static_cast<int>(w.positions.size()) * (w.widget->GetSize().height + kPad);
  }
  const int width = cell * 5;
  Orvel::Graphics::CDIBBitmap sheet(Orvel::Core::C2DSize(width, std::max(height + kPad, 1)), 32);
  std::unique_ptr<Orvel::Graphics::IAdaptedDrawSurface> surface(sheet.CreateSurface());
  if (surface == nullptr) return false;
  surface->SetFillColor({22, 25, 29});
  surface->FillRectangle(Orvel::Core::C2DRectangle(0, 0, width, height + kPad));
  surface->SetFont(Orvel::Graphics::GetDefaultSharedFont());
  surface->SetPenColor({200, 206, 212});
  for (int column = 0; column < 5; ++column) surface->DrawText(kNames[column], {column * cell + kPad, 3});
  int y = kHeader;
  for (const CStateful& w : widgets) {
    const Orvel::Core::C2DSize size = w.widget->GetSize();
    for (const double position : w.positions) {
      // The position is not put back afterwards, so the widgets keep the last one drawn. Switches
      // and action buttons have no control here and skip this.
      if (w.control != nullptr) w.control->SetPosition(position);
      for (int column = 0; column < 5; ++column) {
        w.state->SetValue(kStates[column]);
        // Centres the widget in its cell: with cells of 76, a widget 60 wide in column 2 starts at
        // 152 + 8 = 160.
        const Orvel::Core::C2DVector at(column * cell + (cell - size.width) / 2, y);
        surface->Translate(at);
        w.widget->GetGraphics()->Draw(*surface, nullptr);
        // Undoes the shift, since otherwise the offsets would add up from cell to cell.
        surface->Translate(Orvel::Core::C2DVector(-at.x, -at.y));
      }
      y += size.height + kPad;
    }
    w.state->Update();
  }
  // Drawing is over, so the surface is released before the bitmap is written out.
  surface.reset();
  std::printf("state sheet: %zu widgets, columns normal, hover, pushed, focus, disabled\n", widgets.size());
  return Orvel::Tools::WriteBitmapPng(sheet, path, kTool);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string fragment = argv[1];
  const char* out = argv[2];
  int width = 400, height = 300;
  std::vector<CParamSpec> params;
  bool wholeSkin = false;
  const char* sheet = nullptr;
  // An option that lacks its value fails the i + 1 < argc test, falls through to the last branch
  // and gets the usage message.
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--skin") == 0) {
      wholeSkin = true;
    } else if (std::strcmp(argv[i], "--states") == 0 && i + 1 < argc) {
      sheet = argv[++i];
    } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
      if (!ReadSize(argv[++i], width, height)) return Usage();
    } else if (std::strcmp(argv[i], "--param") == 0 && i + 1 < argc) {
      CParamSpec spec;
      if (!ReadParam(argv[++i], spec)) return Usage();
      params.push_back(spec);
    } else {
      return Usage();
    }
  }

  std::ifstream in(fragment, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read %s\n", kTool, fragment.c_str());
    return 1;
  }
  std::stringstream content;
  content << in.rdbuf();
  // Beside the fragment, so that the files it names resolve inside its folder.
  const size_t slash = fragment.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : fragment.substr(0, slash);
  // The process id keeps runs in the same folder from overwriting each other's temporary file.
  // With --skin this is the user's own file, which is only read.
  const std::string skinPath = wholeSkin ? fragment : folder + "/.widget-shot-" + std::to_string(::getpid()) + ".xml";
  if (wholeSkin) {
    // Every parameter the skin names, at its minimum, unless given.
    std::set<std::string> given;
    // The set holds the ids already taken care of. insert reports true only for a new id, so a
    // parameter named by five widgets is added once, and one given with --param keeps its range
    // and value.
    for (const CParamSpec& spec : params) given.insert(spec.id);
    const std::string text = content.str();
    const std::regex named("param_id=\"([^\"]+)\"");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), named); it != std::sregex_iterator(); ++it)
      if (given.insert((*it)[1].str()).second) params.push_back({(*it)[1].str(), 0, 1, 0});
    // Matches only when width comes before height in the SKIN tag; otherwise the size from --size
    // or the default stays. A match overrides --size, and the clamp brings each side into 1 to
    // 8192.
    const std::regex size("<SKIN[^>]*\\bwidth=\"([0-9]+)\"[^>]*\\bheight=\"([0-9]+)\"");
    std::smatch match;
    if (std::regex_search(text, match, size)) {
      width = static_cast<int>(std::clamp(std::strtol(match[1].str().c_str(), nullptr, 10), 1L, 8192L));
      height = static_cast<int>(std::clamp(std::strtol(match[2].str().c_str(), nullptr, 10), 1L, 8192L));
    }
  } else {
    std::ofstream skin(skinPath, std::ios::binary | std::ios::trunc);
    // A fragment has no SKIN element of its own, so it is wrapped in one of the requested size.
    // The stream is closed at the end of this block, which completes the file before the parser
    // opens it.
    skin << "<SKIN width=\"" << width << "\" height=\"" << height << "\">" << content.str() << "</SKIN>";
    if (!skin) {
      std::fprintf(stderr, "%s: cannot write %s\n", kTool, skinPath.c_str());
      return 1;
    }
  }

  Orvel::CoreUtilities::CMemMessageLog log;
  Orvel::AppEngine::CSkinParser parser(&log);
  OrvelTest::CFakeSkinWindow window(&log);
  // The model is filled before Parse builds the widgets that refer to these parameters by id.
  for (const CParamSpec& spec : params) {
    auto* param = new Orvel::DataModel::Objects::CCaptureParam;
    param->GetInfo().SetName(spec.id.c_str());
    param->GetInfo().SetMin(spec.min);
    param->GetInfo().SetMax(spec.max);
    param->SetValue(spec.value);
    window.GetFakeSkinUI().GetModel().AddParam(spec.id.c_str(), param, 7, 1);
  }
  // A failed build does not end the run: the widgets, messages and pictures are still produced to
  // show what went wrong, and the exit status reports it at the end.
  bool built = false;
  {
    Orvel::AppEngine::CSkinUIFactory factory(&log, &parser, &window, nullptr);
    built = factory.Parse(skinPath.c_str());
  }
  // Removed whether or not the parse succeeded, but never with --skin, where the path is the
  // user's file.
  if (!wholeSkin) std::remove(skinPath.c_str());

  Orvel::Graphics::CDIBBitmap bitmap(Orvel::Core::C2DSize(width, height), 32);
  std::unique_ptr<Orvel::Graphics::IAdaptedDrawSurface> surface(bitmap.CreateSurface());
  surface->SetFillColor({40, 40, 40});
  surface->FillRectangle(Orvel::Core::C2DRectangle(0, 0, width, height));
  const auto& widgets = window.GetFakeSkinUI().GetLightWidgets();
  std::printf("widgets: %zu\n", widgets.size());
  for (const auto& widget : widgets) {
    const Orvel::Core::C2DPoint at = widget->GetAbsolutePosition();
    const Orvel::Core::C2DSize size = widget->GetSize();
    // Through a reference to the object, typeid gives the widget's actual class instead of the
    // interface the list is declared with.
    const auto& object = *widget;
    std::printf("%s  %d,%d %dx%d  -\n", TypeName(widget.get(), typeid(object)).c_str(), at.x, at.y, size.width,
                size.height);
    // Drawing starts at widgets without a parent and goes down from there; drawing the children
    // here as well would paint them twice.
    if (widget->GetParent() == nullptr) widget->GetRecursiveGraphics()->Draw(*surface, nullptr);
  }
  surface.reset();
  std::printf("messages: %d\n", log.GetEntryCount());
  for (int i = 0; i < log.GetEntryCount(); ++i) {
    std::printf("%s: %s\n", KindOf(log.GetEntry(i).type), log.GetEntry(i).text.GetText());
  }
  if (!Orvel::Tools::WriteBitmapPng(bitmap, out, kTool)) return 1;
  // Comes last, because making the sheet changes the positions and states of the widgets that the
  // main picture shows.
  if (sheet != nullptr && !WriteStateSheet(window, sheet)) return 1;
  return built ? 0 : 1;
}
