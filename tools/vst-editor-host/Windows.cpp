// The host's X side: the X errors it counts, the windows it finds on screen (the plug-in's menus, dialogs and hosted
// editors) and their pictures as PNG.
#include <cairo.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "EditorHostSupport.h"

namespace VstEditorHost {

namespace {

// The first value of a 32-bit property, or -1 when the window has none.
long Property32(Display* display, Window window, const char* name, int index = 0) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long value = -1;
  // Up to eight items are asked for, of whatever type the property has. Xlib hands format-32 data
  // back as an array of long whatever the width of long, hence the cast. An absent property also
  // returns Success, but with format 0, so the format test is what keeps the -1; an index past the
  // items returned keeps it too.
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 8, False, AnyPropertyType, &type,
                         &format, &count, &after, &data) == Success &&
      format == 32 && static_cast<unsigned long>(index) < count)
    value = reinterpret_cast<long*>(data)[index];
  if (data) XFree(data);
  return value;
}

// The windows inside window made by another X client than window itself (a hosted plug-in's own view). A client's
// ids share the bits above the server's resource mask, 0x1FFFFF unless the server takes more clients (then two
// clients may look like one here, never one like two).
int ForeignWindowsInside(Display* display, Window window, XID owner = 0) {
  constexpr XID mask = 0x1FFFFF;
  // Only the outermost call derives the owner; the recursion passes it on, so deeper windows are
  // still compared with the top window's client. For window 0x2400005 the owner is 0x2400000; a
  // child 0x2600001 masks to 0x2600000 and counts as foreign.
  if (owner == 0) owner = window & ~mask;
  int count = 0;
  for (const Window child : ChildrenOf(display, window))
    count += ((child & ~mask) != owner ? 1 : 0) + ForeignWindowsInside(display, child, owner);
  return count;
}

}  // namespace

std::atomic<int> gXErrors{0};

const char kHostWindowName[] = "vst-editor-host";

std::atomic<Display*> gAnswererDisplay{nullptr};

// An Xlib error handler that returns lets the program go on, where Xlib's default one would end
// it. Errors on the connection held in gAnswererDisplay are left out of the count. Errors arrive
// asynchronously, so gXErrors covers a request only after a later round trip on its connection.
int CountXError(Display* display, XErrorEvent*) {
  if (display != gAnswererDisplay.load()) ++gXErrors;
  return 0;
}

// A title prefix: managed windows whose title starts with it are not taken for the plug-in's own
// boxes. Empty turns that test off.
std::string gHostedTitle;

// Takes a snapshot of the root's direct children, so callers poll it. Override-redirect windows,
// as menus are, count whatever their title; a managed window counts only with a title that is
// neither the host's nor a hosted editor's. A window destroyed since the query fails its attribute
// call and is skipped.
std::set<Window> PluginModalWindows(Display* display) {
  std::set<Window> found;
  for (const Window window : ChildrenOf(display, DefaultRootWindow(display))) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) continue;
    if (!attributes.override_redirect) {
      char* name = nullptr;
      const std::string title = XFetchName(display, window, &name) && name ? name : "";
      if (name) XFree(name);
      // rfind at position 0 is a starts-with test. An empty prefix would match every title, hence
      // the check for empty first.
      if (title.empty() || title == kHostWindowName || (!gHostedTitle.empty() && title.rfind(gHostedTitle, 0) == 0))
        continue;
    }
    found.insert(window);
  }
  return found;
}

// Uses the same title rules as PluginModalWindows, but counts unmapped windows too and leaves out
// input-only ones. A change to the title rules belongs in both.
std::size_t PluginModalWindowsExisting(Display* display) {
  std::size_t count = 0;
  for (const Window window : ChildrenOf(display, DefaultRootWindow(display))) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.c_class == InputOnly) continue;
    if (!attributes.override_redirect) {
      char* name = nullptr;
      const std::string title = XFetchName(display, window, &name) && name ? name : "";
      if (name) XFree(name);
      if (title.empty() || title == kHostWindowName || (!gHostedTitle.empty() && title.rfind(gHostedTitle, 0) == 0))
        continue;
    }
    ++count;
  }
  return count;
}

void ReportTopLevels(Display* display, Window host, Window secondHost) {
  for (const Window window : ChildrenOf(display, DefaultRootWindow(display))) {
    XWindowAttributes attributes{};
    if (window == host || window == secondHost || !XGetWindowAttributes(display, window, &attributes) ||
        attributes.map_state != IsViewable)
      continue;
    char* name = nullptr;
    const std::string title = XFetchName(display, window, &name) && name ? name : "";
    if (name) XFree(name);
    const long type = Property32(display, window, "_NET_WM_WINDOW_TYPE");
    // Property32 gives -1 for a missing property, and that must not reach XGetAtomName as an atom.
    char* typeName = type > 0 ? XGetAtomName(display, static_cast<Atom>(type)) : nullptr;
    Window transient = 0;
    XGetTransientForHint(display, window, &transient);
    int x = 0, y = 0;
    Window child = 0;
    // Maps the window's origin into the host's coordinates, so a window left of or above the host
    // prints negative numbers.
    XTranslateCoordinates(display, window, host, 0, 0, &x, &y, &child);
    std::printf(
        "window: \"%s\" at %d,%d of the host, %dx%d, type %s, transient for the host: %s, frame functions %ld, "
        "decorations %ld\n",
        title.c_str(), x, y, attributes.width, attributes.height, typeName ? typeName : "none",
        transient == host ? "yes" : "no", Property32(display, window, "_MOTIF_WM_HINTS", 1),
        Property32(display, window, "_MOTIF_WM_HINTS", 2));
    if (typeName) XFree(typeName);
  }
}

// Clears the descendants, not the window itself. Zero width and height reach to the window's far
// edges, and the last argument asks for Expose events, which make the owners draw again.
void ExposeWhole(Display* display, Window window) {
  for (const Window child : ChildrenOf(display, window)) {
    XWindowAttributes attributes{};
    // An input-only window has nothing to draw (and clearing it is an error).
    if (XGetWindowAttributes(display, child, &attributes) && attributes.c_class == InputOutput)
      XClearArea(display, child, 0, 0, 0, 0, True);
    ExposeWhole(display, child);
  }
}

void CompareGraph(XImage* before, XImage* after, int width, int height) {
  // Columns lie on a logarithmic axis from 20 Hz to 20 kHz: x = 0 gives 20 Hz, half the width
  // about 632 Hz. At width 600, column 340 is the first above 1 kHz.
  auto hzAt = [&](int x) { return 20.0 * std::pow(1000.0, static_cast<double>(x) / width); };
  auto report = [&](const char* what, int threshold) {
    int changed = 0, above = 0, first = -1, last = -1;
    for (int x = 0; x < width; ++x) {
      bool differs = false;
      for (int y = 0; y < height && !differs; ++y) {
        const unsigned long a = XGetPixel(before, x, y), b = XGetPixel(after, x, y);
        for (int shift = 0; shift < 24 && !differs; shift += 8) {
          // Compares one colour byte at a time. 0x20 against 0xA0 gives -128, which passes even
          // the threshold of 127; a single such byte is enough to mark the whole column.
          const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
          differs = d > threshold || -d > threshold;
        }
      }
      if (!differs) continue;
      ++changed;
      if (hzAt(x) > 1000.0) ++above;
      if (first < 0) first = x;
      last = x;
    }
    // With no changed column, first and last are still -1 and mean nothing. Otherwise the range
    // ends at last + 1, the right edge of the last column.
    if (changed == 0)
      std::printf("graph: no column %s\n", what);
    else
      std::printf("graph: %d columns %s, from %.0f Hz to %.0f Hz; above 1 kHz: %d\n", changed, what, hzAt(first),
                  hzAt(last + 1), above);
  };
  report("changed", 0);
  report("moved", 127);
}

// The children come in stacking order, bottom first; a failed query gives an empty list, just as a
// childless window does.
std::vector<Window> ChildrenOf(Display* display, Window window) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  std::vector<Window> result;
  if (XQueryTree(display, window, &root, &parent, &children, &count)) {
    result.assign(children, children + count);
    if (children) XFree(children);
  }
  return result;
}

long PixelsNotOf(Display* display, Window window, int width, int height, unsigned long colour) {
  XImage* image =
      XGetImage(display, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
  // An unreadable window counts as wholly different, so a failure cannot pass for a match.
  if (!image) return static_cast<long>(width) * height;
  long differ = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if ((XGetPixel(image, x, y) & 0xFFFFFF) != colour) ++differ;
  XDestroyImage(image);
  return differ;
}

bool WritePng(Display* display, Window window, int x, int y, int width, int height, const std::string& path) {
  XImage* image =
      XGetImage(display, window, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (!image) return false;
  const bool ok = WritePng(image, width, height, path);
  XDestroyImage(image);
  return ok;
}

// The other two overloads end here. The image is read from its own 0,0, whatever part of the
// window it was taken from.
bool WritePng(XImage* image, int width, int height, const std::string& path) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    // The stride is in bytes and may exceed width * 4, so it is added before the cast.
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < width; ++x) row[x] = static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
  }
  // Cairo must be told of pixels written behind its back before it reads the surface again.
  cairo_surface_mark_dirty(surface);
  const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

bool WritePng(Display* display, Window window, int width, int height, const std::string& path) {
  return WritePng(display, window, 0, 0, width, height, path);
}

// An empty prefix matches every visible window that has a title.
std::vector<Window> HostedWindows(Display* display, const std::string& prefix) {
  std::vector<Window> found;
  for (const Window window : ChildrenOf(display, DefaultRootWindow(display))) {
    XWindowAttributes attributes{};
    char* name = nullptr;
    const bool titled =
        XFetchName(display, window, &name) && name != nullptr && std::string(name).rfind(prefix, 0) == 0;
    if (name) XFree(name);
    if (titled && XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable)
      found.push_back(window);
  }
  return found;
}

std::vector<unsigned long> PixelsOf(Display* display, Window window) {
  XWindowAttributes attributes{};
  std::vector<unsigned long> pixels;
  if (!XGetWindowAttributes(display, window, &attributes)) return pixels;
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (!image) return pixels;
  // Row by row: in a window 100 wide, pixel (5, 2) is entry 205. An empty result means the window
  // could not be read.
  for (int y = 0; y < attributes.height; ++y)
    for (int x = 0; x < attributes.width; ++x) pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
  XDestroyImage(image);
  return pixels;
}

void ReportHosted(Display* display, const std::vector<Window>& windows, const std::string& prefix, int& count) {
  for (const Window window : windows) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes)) continue;
    char* name = nullptr;
    const std::string title = XFetchName(display, window, &name) && name ? name : "";
    if (name) XFree(name);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    // The caller keeps count, so numbering goes on across calls and earlier pictures are not
    // overwritten: prefix "a" with count 2 gives "a-hosted-3.png". Without a prefix count stays as
    // it is; a failed write still uses up its number.
    const std::string png = prefix.empty() ? "" : prefix + "-hosted-" + std::to_string(++count) + ".png";
    const bool written = !png.empty() && WritePng(display, window, attributes.width, attributes.height, png);
    std::printf("hosted window: \"%s\" %dx%d at %d,%d, windows of another client inside: %d%s%s\n", title.c_str(),
                attributes.width, attributes.height, x, y, ForeignWindowsInside(display, window),
                written ? ", png: " : "", written ? png.c_str() : "");
  }
}

}  // namespace VstEditorHost
