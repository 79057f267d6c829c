// editor-sweep: opens and closes a plug-in's editor many times in one process, or many editors at once, as a host
// does (effEditGetRect, effEditOpen in a window of the host's, effEditIdle, effEditClose), and prints what the
// process and the X server hold along the way: a leak shows as a figure that grows with the cycles.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tools/common/ProcessFigures.h"
#include "tools/common/ToolUsage.h"
#include "tools/vst-render/HostedEffect.h"

// Last: Xlib's macros clash with names of the headers above.
#include <X11/Xlib.h>

namespace {

const char kUsage[] =
    "usage: editor-sweep PLUGIN.so [--cycles N] [--every K] [--instances M] [--idle I] [--idle-closed J]\n"
    "  Loads M instances (default 1) and N times (default 300) opens the editor of each in a window of its own\n"
    "  (effEditGetRect, effEditOpen), makes I idle calls (default 10), closes them (effEditClose) and makes J idle\n"
    "  calls (default 0: hosts stop idling an editor they closed).\n"
    "  Prints the resident size, the open descriptors, the threads and the X server's windows other than the\n"
    "  host's: before the first open, with the editors open and closed every K cycles (default 50) and after the\n"
    "  instances were closed and unloaded. Where xrestop is installed, each row adds the X clients and what they\n"
    "  hold (windows, pixmaps, graphics contexts, pictures, cursors, bytes), this tool's own connection left out.\n"
    "  HOME is pointed at a fresh temporary folder unless EDITOR_SWEEP_KEEP_HOME is set.\n";

int gXErrors = 0;

// Replaces Xlib's default handler, which would end the process at the first protocol error. The
// handler holds for the whole process, so errors on other connections made through the same Xlib
// are counted too.
int CountXError(Display*, XErrorEvent*) {
  ++gXErrors;
  return 0;
}

// Counts all descendants, not the window itself: a window with two children, one of which has
// three of its own, gives 2 + 3 = 5. A window that vanishes during the walk fails its query and
// adds 0 below it.
long WindowsBelow(Display* display, Window window) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
  long total = count;
  for (unsigned i = 0; i < count; ++i) total += WindowsBelow(display, children[i]);
  if (children) XFree(children);
  return total;
}

// The X clients other than the server's own, xrestop's and the sampler's, and their resources summed, as xrestop
// reports them.
struct ServerFigures {
  // True only when xrestop ended with status 0 and printed at least one client line.
  bool known = false;
  long clients = 0;
  std::map<std::string, long> held;
};

// Both the column headings and the keys looked up in ServerFigures::held, so the spelling has to
// match xrestop's labels; a label that was not read shows as 0.
const char* const kResources[] = {"windows", "pixmaps", "GCs", "pictures", "cursors", "total bytes"};

// Runs xrestop for one batch report and reads it as a small state machine: a line without a
// leading tab starts a client, and the tabbed "key : value" lines after it belong to that client.
ServerFigures AskXrestop(Display* display) {
  // An id of this connection's own range tells its entry.
  const unsigned long own = XAllocID(display);
  ServerFigures figures;
  FILE* pipe = popen("xrestop -b -m 1 2>/dev/null", "r");
  if (!pipe) return figures;
  char buffer[512];
  // counted says whether the current client's lines are summed; base keeps its res_base until the
  // res_mask line is read, since the test below needs both.
  bool counted = false, any = false;
  unsigned long base = 0;
  while (std::fgets(buffer, sizeof buffer, pipe)) {
    const std::string line = buffer;
    if (line[0] != '\t') {
      // "N - NAME ( PID: P ):" starts a client; the server's own (res_base 0) and the sampler's are skipped below.
      counted = line.find(" - xrestop ") == std::string::npos;
      if (counted) ++figures.clients;
      any = true;
      continue;
    }
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    // Drops the leading tab, then the padding before the colon, so "\tpixmaps   : 12" gives the
    // key "pixmaps".
    std::string key = line.substr(1, colon - 1);
    key.erase(key.find_last_not_of(' ') + 1);
    const char* value = line.c_str() + colon + 1;
    while (*value == ' ' || *value == '~') ++value;
    if (key == "res_base") base = std::strtoul(value, nullptr, 0);
    // An X id is the client's base plus bits inside its mask, so clearing the mask bits of our own
    // id gives our base: 0x2600001 with mask 0x1fffff gives 0x2600000. The client was counted at
    // its first line and is taken back here.
    if (key == "res_mask" && counted && (base == 0 || (own & ~std::strtoul(value, nullptr, 0)) == base)) {
      --figures.clients;
      counted = false;
    }
    if (counted) figures.held[key] += std::strtol(value, nullptr, 0);
  }
  // popen succeeds even where xrestop is not installed, because it only starts a shell; the exit
  // status tells the difference.
  figures.known = pclose(pipe) == 0 && any;
  return figures;
}

// Settled once before the header is printed, so that header and rows agree on the extra columns.
bool gHaveXrestop = false;

void PrintHeader() {
  std::printf("%-8s %6s %10s %5s %7s %8s", "state", "cycle", "rss_kib", "fds", "threads", "xwindows");
  if (gHaveXrestop) {
    std::printf(" %8s", "xclients");
    for (const char* name : kResources) std::printf(" %11s", name);
  }
  std::printf("\n");
}

// Prints one row in the widths of PrintHeader. The sync makes the server carry out our pending
// window requests before they are counted, and the flush keeps the rows already printed if the
// plug-in later brings the process down.
void Sample(Display* display, const char* state, int cycle, long hostWindows) {
  XSync(display, False);
  std::printf("%-8s %6d %10ld %5ld %7ld %8ld", state, cycle, OrvelTools::StatusField("VmRSS"),
              OrvelTools::OpenDescriptors(), OrvelTools::StatusField("Threads"),
              WindowsBelow(display, DefaultRootWindow(display)) - hostWindows);
  if (gHaveXrestop) {
    ServerFigures figures = AskXrestop(display);
    std::printf(" %8ld", figures.clients);
    for (const char* name : kResources) std::printf(" %11ld", figures.held[name]);
  }
  std::printf("\n");
  std::fflush(stdout);
}

// The host window is made in the first cycle and reused in all later ones, so it does not itself
// add to the figures.
struct Instance {
  VstRender::HostedEffect effect;
  Window host = 0;
};

// Goes round all instances and then sleeps 2 ms, so 10 calls take at least 20 ms; 0 calls return
// at once.
void IdleAll(std::vector<std::unique_ptr<Instance>>& instances, int calls) {
  for (int i = 0; i < calls; ++i) {
    for (auto& instance : instances) instance->effect.Dispatch(Vst::effEditIdle);
    usleep(2000);
  }
}

// Returns -1 for an empty text, trailing characters ("12x") or a value out of range. This works as
// an error mark because the callers pass a least of 0 or 1.
int Number(const char* text, int least, int most) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  return end != text && *end == '\0' && value >= least && value <= most ? static_cast<int>(value) : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (OrvelTools::AnswerHelp(argc, argv, kUsage)) return 0;
  std::string plugin;
  int cycles = 300, every = 50, count = 1, idleCalls = 10, closedIdleCalls = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    int* target = arg == "--cycles"        ? &cycles
                  : arg == "--every"       ? &every
                  : arg == "--instances"   ? &count
                  : arg == "--idle"        ? &idleCalls
                  : arg == "--idle-closed" ? &closedIdleCalls
                                           : nullptr;
    // An option without a value after it falls through to the usage message, as it starts with
    // '-'. --every and --instances start at 1; a zero would make cycle % every divide by zero.
    if (target && i + 1 < argc) {
      *target = Number(argv[++i], target == &count || target == &every ? 1 : 0, 100000);
      if (*target < 0) {
        std::fputs(kUsage, stderr);
        return 2;
      }
    } else if (plugin.empty() && !arg.empty() && arg[0] != '-') {
      plugin = arg;
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  if (plugin.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // Removes the temporary folder on every return from main. It is declared before the instances
  // and so destroyed after them, when they can no longer write there. The path stays empty, and
  // nothing is removed, when the user's HOME is kept.
  struct Home {
    std::string path;
    ~Home() {
      std::error_code ignored;
      if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
  } home;
  if (!std::getenv("EDITOR_SWEEP_KEEP_HOME")) {
    // The instances read and write their preferences and presets below HOME; a run must not touch the user's.
    char folder[] = "/tmp/editor-sweep-XXXXXX";
    if (!mkdtemp(folder)) {
      std::perror("mkdtemp");
      return 1;
    }
    home.path = folder;
    // Set before any plug-in is loaded, so that its code finds the new values from the start. The
    // XDG variables are set as well because they would take precedence over HOME.
    setenv("HOME", folder, 1);
    setenv("XDG_CONFIG_HOME", (home.path + "/.config").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (home.path + "/Documents").c_str(), 1);
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "editor-sweep: no X display\n");
    return 77;
  }
  XSetErrorHandler(&CountXError);
  gHaveXrestop = AskXrestop(display).known;

  std::vector<std::unique_ptr<Instance>> instances;
  for (int i = 0; i < count; ++i) {
    auto instance = std::make_unique<Instance>();
    if (!instance->effect.Load(plugin)) {
      std::fprintf(stderr, "editor-sweep: %s\n", instance->effect.Error().c_str());
      return 1;
    }
    if (!(instance->effect.Effect()->flags & Vst::effFlagsHasEditor)) {
      std::fprintf(stderr, "editor-sweep: the plug-in has no editor\n");
      return 1;
    }
    instance->effect.Open(44100.0, 256);
    instance->effect.Resume();
    instances.push_back(std::move(instance));
  }
  PrintHeader();
  // The baseline: instances loaded and resumed, no editor opened yet and no host window to
  // subtract.
  Sample(display, "start", 0, 0);
  long hostWindows = 0;
  for (int cycle = 1; cycle <= cycles; ++cycle) {
    for (size_t i = 0; i < instances.size(); ++i) {
      Instance& instance = *instances[i];
      Vst::ERect* rect = nullptr;
      instance.effect.Dispatch(Vst::effEditGetRect, 0, 0, &rect);
      if (!instance.host) {
        // A missing or empty rectangle falls back to 400 x 300, as X refuses windows of zero size.
        const unsigned width = rect && rect->right > rect->left ? static_cast<unsigned>(rect->right - rect->left) : 400;
        const unsigned height =
            rect && rect->bottom > rect->top ? static_cast<unsigned>(rect->bottom - rect->top) : 300;
        const int place = static_cast<int>(i) * 40;
        instance.host =
            XCreateSimpleWindow(display, DefaultRootWindow(display), place, place, width, height, 0, 0, 0x000000);
        XMapWindow(display, instance.host);
        // The window must exist on the server before its id is handed over: a plug-in with a
        // connection of its own could otherwise use the id before our buffered request arrives.
        XSync(display, False);
        ++hostWindows;
      }
      instance.effect.Dispatch(Vst::effEditOpen, 0, 0, reinterpret_cast<void*>(instance.host));
    }
    IdleAll(instances, idleCalls);
    // Decided once for both rows, so open and closed come in pairs. The last cycle is always
    // sampled: 120 cycles with every 50 give rows at 50, 100 and 120.
    const bool sampled = cycle % every == 0 || cycle == cycles;
    if (sampled) Sample(display, "open", cycle, hostWindows);
    for (auto& instance : instances) instance->effect.Dispatch(Vst::effEditClose);
    IdleAll(instances, closedIdleCalls);
    if (sampled) Sample(display, "closed", cycle, hostWindows);
  }
  // The plug-ins go first, while the windows their editors were opened in still exist. With
  // --cycles 0 no host window was made, hence the test below.
  for (auto& instance : instances) instance->effect.Unload();
  for (auto& instance : instances) {
    if (instance->host) XDestroyWindow(display, instance->host);
  }
  instances.clear();
  // The host windows are destroyed by now, so nothing is subtracted.
  Sample(display, "end", cycles, 0);
  std::printf("X errors: %d\n", gXErrors);
  XCloseDisplay(display);
  return 0;
}
