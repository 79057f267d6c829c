#pragma once
// What the hand tests share: the builds made with this tree, one plug-in's editor opened in a host window of its
// own, the menus shown and where the skin puts an element.
#include <X11/Xlib.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/SkinDefinitions.h"
#include "tools/vst-render/HostedEffect.h"

namespace OrvelTest {
namespace {

// The builds made with this tree, as "Stereo,Mono,Dual".
std::vector<std::string> Builds() {
  std::vector<std::string> names;
  std::stringstream list(ORVEL_HAND_BUILDS);
  for (std::string name; std::getline(list, name, ',');) names.push_back(name);
  return names;
}

// One plug-in with its editor open in a host window at x, y of the screen.
struct CEditorInWindow {
  VstRender::HostedEffect effect;
  Window host = 0;
  int width = 0, height = 0;

  bool Open(Display* display, const std::string& plugin, int x, int y) {
    if (!effect.Load(plugin)) return false;
    effect.Open(44100.0, 256);
    effect.Resume();
    Vst::ERect* rect = nullptr;
    effect.Dispatch(Vst::effEditGetRect, 0, 0, &rect);
    if (rect == nullptr) return false;
    width = rect->right - rect->left;
    height = rect->bottom - rect->top;
    host = XCreateSimpleWindow(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(width),
                               static_cast<unsigned>(height), 0, 0, 0);
    XMapWindow(display, host);
    XSync(display, False);
    return effect.Dispatch(Vst::effEditOpen, 0, 0, reinterpret_cast<void*>(host)) != 0;
  }
  void Close(Display* display) {
    if (effect.IsLoaded()) effect.Dispatch(Vst::effEditClose);
    if (host != 0) XDestroyWindow(display, host);
    host = 0;
  }
  std::vector<std::string> Displays() {
    std::vector<std::string> shown;
    for (int32_t i = 0; i < effect.Effect()->numParams; ++i) shown.push_back(effect.ParamDisplay(i));
    return shown;
  }
};

// The top-level windows that stay out of the window manager's hands (menus), as shown now.
[[maybe_unused]] std::set<Window> ShownMenus(Display* display) {
  std::set<Window> shown;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return shown;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
        attributes.override_redirect)
      shown.insert(children[i]);
  }
  if (children != nullptr) XFree(children);
  return shown;
}

// Where the skin puts its first element bound so (attribute="value"), of that kind when one is named, offset into
// it; (-1, -1) when it has none. Its own attributes come first, then those of the definitions it stands on.
[[maybe_unused]] std::pair<int, int> SkinPlace(const std::string& skin, const std::string& binding, int inset,
                                               const std::string& kind = "") {
  for (const CSkinElement& element : ResolvedSkinElements(skin)) {
    if (!kind.empty() && element.name != kind) continue;
    if (element.attributes.find(binding) == std::string::npos) continue;
    const auto number = [&](const char* name) {
      std::smatch value;
      return std::regex_search(element.attributes, value, std::regex(std::string("\\b") + name + "=\"([0-9]+)\""))
                 ? std::stoi(value[1].str())
                 : -1;
    };
    return {number("h_position") + inset, number("v_position") + inset};
  }
  return {-1, -1};
}

}  // namespace
}  // namespace OrvelTest
