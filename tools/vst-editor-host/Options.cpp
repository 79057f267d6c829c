// The command line: the usage text, one table entry per option, and the steps it asks for in their order.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "Options.h"

namespace VstEditorHost {

namespace {

// What a command made of its arguments: kUnknown is answered as an unknown option is, kRefused has said why.
enum class Parsed { kTaken, kUnknown, kRefused };

// One command of the command line: its name, how many arguments follow it and what it makes of them.
struct Command {
  // The whole word as typed, dashes included; it is compared in full, so --drag does not catch
  // --drag-hosted.
  const char* name;
  // ParseCommandLine checks that this many words follow before it calls parse, and skips as many
  // afterwards.
  int arguments;
  // args points at the first word after the name. An entry may read args[0] up to args[arguments -
  // 1] without a check of its own, so a count set too low would let it read past what was checked.
  Parsed (*parse)(Options& options, char** args);
};

// Lenient: reading stops at the first character that is no digit, and text without a number is 0.
// "12px" gives 12 and "abc" gives 0, so a caller with a range to keep has to test the result.
int Number(const char* text) {
  return static_cast<int>(std::strtol(text, nullptr, 10));
}

// The member is a template argument, so each option gets a function of its own with the plain
// signature the table's pointer needs. An option given twice keeps the last text.
template <auto kMember>
Parsed SetText(Options& options, char** args) {
  options.*kMember = args[0];
  return Parsed::kTaken;
}

// As SetText, for a member that takes an int. The value goes in as read, with no range test;
// ParseInstances shows the form for an option that needs one.
template <auto kMember>
Parsed SetNumber(Options& options, char** args) {
  options.*kMember = Number(args[0]);
  return Parsed::kTaken;
}

// For entries with 0 arguments: args is left unnamed because there is nothing in it for this
// option. A flag can be set but not taken back later on the line.
template <auto kMember>
Parsed SetFlag(Options& options, char**) {
  options.*kMember = true;
  return Parsed::kTaken;
}

// Steps are appended, so options.steps keeps the order of the command line across the different
// kinds. It returns kTaken so that a table entry can end with this call.
Parsed AddStep(Options& options, Step step) {
  options.steps.push_back(std::move(step));
  return Parsed::kTaken;
}

// For steps that need a point and nothing more. The kind is fixed at compile time, which lets one
// template serve several entries of the table; the fields of Step not named here keep their
// defaults.
template <Step::Kind kKind>
Parsed AddPointStep(Options& options, char** args) {
  return AddStep(options, Step{kKind, Number(args[0]), Number(args[1])});
}

// A step at a point with a distance (a drag's): the distance is kept as pickY.
template <Step::Kind kKind>
Parsed AddDragStep(Options& options, char** args) {
  Step step{kKind, Number(args[0]), Number(args[1])};
  // "--hand-drag 40 60 -25" becomes the point 40,60 with pickY -25, a drag upwards. For a
  // --click-more step the same field is the menu item's Y, so code that reads it has to look at
  // the kind first.
  step.pickY = Number(args[2]);
  return AddStep(options, std::move(step));
}

// The text is stored as typed and not examined: a wrong key name or editor step passes here and is
// reported when the step runs. The point is set to 0,0 because these steps have none.
template <Step::Kind kKind>
Parsed AddTextStep(Options& options, char** args) {
  Step step{kKind, 0, 0};
  step.text = args[0];
  return AddStep(options, std::move(step));
}

// Splits NAME=VALUE and keeps the pair for later. May be given several times; the pairs stay in
// the order given.
Parsed ParseParam(Options& options, char** args) {
  const std::string setting = args[0];
  // The last equals sign divides, so a name may hold one itself: "A=B=0.5" sets "A=B" to 0.5. With
  // no sign, or with one in first place and so no name, the option is refused.
  const size_t equal = setting.rfind('=');
  if (equal == std::string::npos || equal == 0) {
    std::fprintf(stderr, "vst-editor-host: --param wants NAME=VALUE\n");
    return Parsed::kRefused;
  }
  // Clamped to the normalised range: 1.7 becomes 1 and -0.2 becomes 0. Text that is no number
  // reads as 0.
  const double value = std::strtod(setting.c_str() + equal + 1, nullptr);
  options.params.emplace_back(setting.substr(0, equal), static_cast<float>(value < 0 ? 0 : (value > 1 ? 1 : value)));
  return Parsed::kTaken;
}

// Number turns a word into 0, so the range test refuses that as well as 0, 3 or a negative count.
// The member is already set by then, but a refusal ends the whole parse.
Parsed ParseInstances(Options& options, char** args) {
  options.instances = Number(args[0]);
  if (options.instances < 1 || options.instances > 2) {
    std::fprintf(stderr, "vst-editor-host: --instances is 1 or 2\n");
    return Parsed::kRefused;
  }
  return Parsed::kTaken;
}

// Both words are checked here, before anything is loaded, and have to match exactly, in lower
// case. Either kind goes with any of the four operations.
Parsed ParseWhileOpen(Options& options, char** args) {
  options.whileOpenKind = args[0];
  options.whileOpenOp = args[1];
  const std::string& kind = options.whileOpenKind;
  const std::string& op = options.whileOpenOp;
  if ((kind != "menu" && kind != "dialog") ||
      (op != "editclose" && op != "close" && op != "setchunk" && op != "setchunk-thread")) {
    std::fprintf(stderr, "vst-editor-host: --while-open wants menu|dialog editclose|close|setchunk|setchunk-thread\n");
    return Parsed::kRefused;
  }
  return Parsed::kTaken;
}

// In the usage's order.
const Command kCommands[] = {
    {"--png", 1, SetText<&Options::png>},
    {"--cycles", 1, SetNumber<&Options::cycles>},
    {"--idle", 1, SetNumber<&Options::idleCalls>},
    {"--expect-colour", 1,
     [](Options& o, char** a) {
       // Read as hexadecimal: FF8000 becomes 16744448, that is red 255, green 128 and blue 0 in
       // one number.
       o.colour = std::strtol(a[0], nullptr, 16);
       return Parsed::kTaken;
     }},
    {"--max-growth", 1,
     [](Options& o, char** a) {
       // Takes strtol's long as it is instead of going through Number, which would narrow it to
       // int.
       o.maxGrowth = std::strtol(a[0], nullptr, 10);
       return Parsed::kTaken;
     }},
    {"--param", 1, ParseParam},
    {"--drag", 3,
     [](Options& o, char** a) {
       // A single drag held in members of its own, not a step: a second --drag replaces the first,
       // where --hand-drag adds one more to the list.
       o.dragX = Number(a[0]), o.dragY = Number(a[1]), o.dragDY = Number(a[2]);
       return Parsed::kTaken;
     }},
    {"--chunk-race", 1, SetNumber<&Options::chunkRounds>},
    {"--gui-threads", 1, SetNumber<&Options::guiThreadSeconds>},
    {"--gui-threads-skin", 1, SetText<&Options::guiThreadSkin>},
    {"--state-order", 1, SetText<&Options::stateOrder>},
    {"--instances", 1, ParseInstances},
    {"--answer-dialogs", 1, SetText<&Options::dialogPrefix>},
    {"--click", 2,
     [](Options& o, char** a) {
       // One click, like --drag not part of the steps; further clicks come from --click-more.
       o.clickX = Number(a[0]), o.clickY = Number(a[1]);
       return Parsed::kTaken;
     }},
    {"--menu-hover", 2,
     [](Options& o, char** a) {
       // Shares its two members with --menu-pick, so of the two options the later one decides the
       // point. menuPick is left alone: a --menu-hover after a --menu-pick moves the point and
       // still picks.
       o.menuHoverX = Number(a[0]), o.menuHoverY = Number(a[1]);
       return Parsed::kTaken;
     }},
    {"--menu-pick", 2,
     [](Options& o, char** a) {
       o.menuPick = true;
       o.menuHoverX = Number(a[0]), o.menuHoverY = Number(a[1]);
       return Parsed::kTaken;
     }},
    {"--file-dialog-ok", 0, SetFlag<&Options::fileDialogOk>},
    {"--dialog-return", 0, SetFlag<&Options::dialogReturn>},
    {"--box-escape", 0, SetFlag<&Options::boxEscape>},
    {"--second", 1,
     [](Options& o, char** a) {
       // A second plug-in implies a second instance, so --instances 2 need not be given as well.
       // The options apply in order: an --instances 1 further along sets the count back to 1.
       o.secondPlugin = a[0];
       o.instances = 2;
       return Parsed::kTaken;
     }},
    {"--click-second", 4,
     [](Options& o, char** a) {
       // The first pair is the point in the second editor, the second pair the item in the menu
       // that click opens.
       o.secondClickX = Number(a[0]), o.secondClickY = Number(a[1]);
       o.secondPickX = Number(a[2]), o.secondPickY = Number(a[3]);
       return Parsed::kTaken;
     }},
    {"--graph", 4,
     [](Options& o, char** a) {
       // Left, top, width and height, in that order; --follow gives its rectangle the same way.
       o.graphX = Number(a[0]), o.graphY = Number(a[1]), o.graphW = Number(a[2]), o.graphH = Number(a[3]);
       return Parsed::kTaken;
     }},
    {"--timeout", 1, SetNumber<&Options::timeoutSeconds>},
    // Applies to the --click-more just before it.
    {"--submenu-pick", 2,
     [](Options& o, char** a) {
       // back() of an empty list is undefined, so emptiness is tested first. Another step in
       // between, as in "--click-more 10 20 30 40 --rest 100 --submenu-pick 5 6", makes the option
       // answered as an unknown one.
       if (o.steps.empty() || o.steps.back().kind != Step::kClick) return Parsed::kUnknown;
       o.steps.back().submenuX = Number(a[0]), o.steps.back().submenuY = Number(a[1]);
       return Parsed::kTaken;
     }},
    {"--click-more", 4,
     [](Options& o, char** a) {
       // The point to click and then the menu item. The submenu's point keeps its default unless a
       // --submenu-pick follows directly and fills it in on this same step.
       Step step{Step::kClick, Number(a[0]), Number(a[1])};
       step.pickX = Number(a[2]), step.pickY = Number(a[3]);
       return AddStep(o, std::move(step));
     }},
    {"--hosted-title", 1, SetText<&Options::hostedTitle>},
    {"--drag-hosted", 3, AddDragStep<Step::kDragHosted>},
    {"--move-hosted", 2, AddPointStep<Step::kMoveHosted>},
    {"--hand-click", 2, AddPointStep<Step::kHandClick>},
    {"--hand-hover", 2, AddPointStep<Step::kHandHover>},
    {"--keys", 1, AddTextStep<Step::kKeys>},
    {"--editor", 1, AddTextStep<Step::kEditor>},
    {"--edits", 1, AddTextStep<Step::kEdits>},
    {"--shot", 1, AddTextStep<Step::kShot>},
    {"--repaint-check", 1, AddTextStep<Step::kRepaintCheck>},
    {"--reopen-check", 1, AddTextStep<Step::kReopenCheck>},
    {"--audio", 1, AddTextStep<Step::kAudio>},
    {"--automate", 1, AddTextStep<Step::kAutomate>},
    {"--rest", 1,
     [](Options& o, char** a) {
       // The milliseconds travel in the step's first number, where other kinds keep X: --rest 300
       // is stored as 300,0.
       return AddStep(o, Step{Step::kRest, Number(a[0]), 0});
     }},
    {"--hand-drag", 3, AddDragStep<Step::kHandDrag>},
    {"--chunk-has", 1,
     [](Options& o, char** a) {
       // Collected in a list, so that several texts can be looked for in one run.
       o.chunkTexts.emplace_back(a[0]);
       return Parsed::kTaken;
     }},
    {"--chunk", 1, SetText<&Options::loadChunk>},
    {"--save-chunk", 1, SetText<&Options::saveChunk>},
    {"--host-active", 0, SetFlag<&Options::hostActive>},
    {"--no-audio", 0, SetFlag<&Options::noAudio>},
    {"--wheel", 2, AddPointStep<Step::kWheel>},
    {"--hand-key", 3,
     [](Options& o, char** a) {
       // The one kind here with both a point and a text. The key's name is kept as typed; HandKey
       // is where a name is turned into a key code.
       Step step{Step::kHandKey, Number(a[0]), Number(a[1])};
       step.text = a[2];
       return AddStep(o, std::move(step));
     }},
    {"--report-windows", 0, SetFlag<&Options::reportWindows>},
    {"--follow", 5,
     [](Options& o, char** a) {
       // The rectangles lie flat in one list, four numbers each: with two --follow options the
       // second's X is at index 4. The idle count is a single member, so the last one given holds
       // for every rectangle.
       o.followIdle = Number(a[0]);
       for (int k = 1; k <= 4; ++k) o.followRect.push_back(Number(a[k]));
       return Parsed::kTaken;
     }},
    {"--restore-fresh", 0, SetFlag<&Options::restoreFresh>},
    {"--report-unload", 0, SetFlag<&Options::reportUnload>},
    {"--while-open", 2, ParseWhileOpen},
};

}  // namespace

// Adjacent literals join into one string, so a piece without a newline at its end runs on into the
// next. The text is kept by hand beside kCommands: an option added, renamed or given another
// number of arguments has to be changed in both.
const char kUsage[] =
    "usage: vst-editor-host PLUGIN.so [options]\n"
    "      --png FILE      write the editor's picture (its rectangle in the host window) as PNG\n"
    "      --cycles N      close and open the editor N times, reporting X errors and the resident size\n"
    "      --idle N        effEditIdle calls while audio runs on its own thread (default 100)\n"
    "      --expect-colour RRGGBB   count the editor's pixels of another colour\n"
    "      --max-growth KIB         the resident size after the last cycle may exceed cycle 2's by this much\n"
    "                               (under AddressSanitizer, whose quarantine holds freed memory: the live heap)\n"
    "      --param NAME=V  sets a parameter (by name or index, normalised 0..1) before the editor opens\n"
    "      --drag X Y DY   press the mouse at X,Y of the editor, drag DY pixels down in steps and release (XTest);\n"
    "                      reports the host's begin-edit, automate and end-edit calls and the parameters they named\n"
    "      --chunk-race N  N times, two threads load two different states (effSetChunk) at once while the editor is\n"
    "                      open; reports whether the state that stays is one of the two\n"
    "      --gui-threads S two instances, each editor opened, idled for 10 ms and closed over and over on a host\n"
    "                      thread of its own for S seconds, while a worker loads states into both (effSetChunk; one\n"
    "                      load in fifty into the first, as a load cancels its box);\n"
    "                      reports both threads' cycles, the worker's loads and the boxes seen\n"
    "      --gui-threads-skin SKIN  with --gui-threads: the first one's states name that skin, whose box then waits\n"
    "                      unanswered for 200 ms of each of its cycles once it shows (up to 2 s for it to show)\n"
    "      --state-order ORDER  a host order of state loads, saves, opens and closes with the editor "
    "(close-then-load,\n"
    "                      save-after-load, two-quick-loads, values-of-a-skin-not-open, pending-loads,\n"
    "                      skinless-states): each save\n"
    "                      compared field by field with the newest state loaded\n"
    "      --instances 2   a second instance of the plug-in with its editor open in a window of its own throughout,\n"
    "                      closed and opened with the first in the cycles\n"
    "      --answer-dialogs PREFIX  noise plays from before effEditGetRect on; the plug-in's message boxes and file\n"
    "                      dialogs are answered as a user would (XTest clicks on their default button, on Cancel\n"
    "                      of a file dialog) and written as PREFIX-N.png; reports each one and the audio's gaps\n"
    "      --click X Y     an XTest click at X,Y of the editor; with --answer-dialogs, a menu it opens is pictured\n"
    "                      with the editor as PREFIX-menu-N.png, the pointer resting on its item at 40,16 (on each\n"
    "                      submenu's too), then closed with Escape\n"
    "      --menu-hover X Y  rest the pointer at X,Y of each menu instead\n"
    "      --menu-pick X Y  click the item at X,Y of the menu the --click opens (a disabled one: Escape closes it)\n"
    "      --file-dialog-ok  the answerer picks the first entry of a file dialog's list and presses OK instead\n"
    "      --dialog-return  the answerer presses Return in message boxes (and, with --file-dialog-ok, file dialogs)\n"
    "      --box-escape    the answerer presses Escape in message boxes (their Cancel); a file dialog still open "
    "after\n"
    "                      that is answered again, with Cancel\n"
    "      --second PLUGIN  the second instance (--instances 2) is this plug-in\n"
    "      --click-second X Y PX PY  then an XTest click at X,Y of the second editor, the item at PX,PY of the menu\n"
    "                      it opens picked; reports the parameters both instances have, equal or not\n"
    "      --graph X Y W H  with --drag: the columns of the curve graph at X,Y (W by H, 20 Hz to 20 kHz on a log\n"
    "                      scale) that the drag changed, and the picture before it as PNG.before.png\n"
    "      --timeout S     gives up (exit 3) when the host has not finished after S seconds\n"
    "      --submenu-pick X Y  with --menu-pick: the item at X,Y of each submenu that opens is clicked instead\n"
    "      --click-more X Y PX PY  after --click, one more click at X,Y of the editor, the item at PX,PY of the menu\n"
    "                      it opens picked (--submenu-pick applies); may be given again\n"
    "                      (--click-more, --drag-hosted and --move-hosted run in the order given)\n"
    "      --hosted-title PREFIX  top-level windows titled so are a hosted plug-in's editor windows: the answerer\n"
    "                      leaves them alone; after the clicks each is reported (place, size, windows of other\n"
    "                      clients inside it) and written as PREFIX-hosted-N.png (with --answer-dialogs)\n"
    "      --drag-hosted X Y DY  then a drag as --drag does at X,Y of the first hosted editor window\n"
    "      --move-hosted X Y  then that window is moved to X,Y of the screen, as a window manager would\n"
    "      --hand-click X Y  then the pointer comes to X,Y of the editor as a hand brings it (motion in steps, a "
    "rest)\n"
    "                      and clicks there\n"
    "      --hand-hover X Y  then the pointer comes to X,Y as a hand brings it and rests there\n"
    "      --keys K,K,...  then XTest keys pressed and released in turn (X keysym names: 6, comma, Return, Tab, ...)\n"
    "      --editor close|open|hide|show|cover|cover:X,Y,W,H|uncover  then effEditClose, effEditOpen in the host\n"
    "                      window, the host window unmapped or mapped again (a host hiding the editor), or another\n"
    "                      window mapped over all of it (or over W by H at X,Y of it) or taken away again; the\n"
    "                      time effEditClose took is reported\n"
    "      --edits NAME    then reports the host's begin-edit, automate and end-edit calls on the parameter NAME "
    "since\n"
    "                      the last report, its display, and how many calls named other parameters\n"
    "      --shot FILE     then the editor's picture as PNG\n"
    "      --rest MS       then idle calls for MS milliseconds\n"
    "      --repaint-check PREFIX  then the editor's picture as drawn so far is compared with the picture after all\n"
    "                      its windows were exposed whole (drawn anew); reports the pixels that differ and where, and\n"
    "                      writes both as PREFIX-drawn.png and PREFIX-full.png\n"
    "      --automate NAME=V  then the host sets a parameter (by name or index, normalised 0..1) as its automation\n"
    "                      does, the editor open\n"
    "      --audio stop|start|silent|noise  then the host stops calling process, starts again, or goes on with\n"
    "                      silence (a stopped transport) or noise in\n"
    "      --reopen-check PREFIX  then as --repaint-check, the pointer away from the editor, which is closed and\n"
    "                      opened again instead\n"
    "                      (both check the second editor of --instances 2 too, as PREFIX-second)\n"
    "      --hand-drag X Y DY  then the pointer comes to X,Y as a hand brings it and drags as --drag does\n"
    "                      (these steps run with --click-more in the order given)\n"
    "      --chunk-has TEXT  after the clicks, reports whether the plug-in's state (effGetChunk) holds TEXT; may be\n"
    "                      given again\n"
    "      --chunk FILE    loads FILE as the plug-in's state (effSetChunk) before the editor opens\n"
    "      --save-chunk FILE  at the end, after the editor's last close, writes the plug-in's state (effGetChunk)\n"
    "      --host-active   the host's window gets the keyboard focus once mapped, as a window manager gives it\n"
    "      --no-audio      no audio thread: the host never calls process\n"
    "      --wheel X Y     then the pointer comes to X,Y of the editor as a hand's does (motion steps, a rest) and "
    "the\n"
    "                      wheel turns one notch up; reports the host's calls as --drag does (may be given again)\n"
    "      --hand-key X Y KEY  then a key (a keysym name: Up, e, ...) pressed with the pointer come to X,Y as a hand\n"
    "                      brings it (no click); reports the host's calls as --drag does (may be given again)\n"
    "      --report-windows  at the end, each other top-level window: title, place, type, whether it is transient\n"
    "                      for the host's window and the frame functions it allows\n"
    "      --follow N X Y W H  at the end, with the pointer away, N idle calls, then the editor's rectangle X,Y,W,H "
    "is\n"
    "                      compared with the same rectangle of the editor closed and opened again (may be given "
    "again)\n"
    "      --restore-fresh  at the end the first instance's chunk is loaded into a fresh instance whose editor\n"
    "                      opens; reports its hosted windows and whether they look like the first instance's\n"
    "      --report-unload  at the end the plug-in is closed and unloaded (dlclose) before the host exits, and\n"
    "                      whether its library is still mapped and how many of its children were left unreaped\n"
    "                      after that are reported\n"
    "      --while-open KIND OP  once a menu (KIND menu) or dialog (KIND dialog) of the plug-in has stayed open\n"
    "                      across 10 idle calls, the host sends OP (editclose, close, setchunk, or setchunk-thread:\n"
    "                      a state loaded by another thread while this one makes no call) and ends the run,\n"
    "                      reporting the menu and dialog windows that still exist and the descriptors added since\n"
    "                      before the editor opened when the call returns, then what is left on screen\n";

// Fills options from the command line and returns 0, or 2 once something is wrong, having said why
// on stderr. The caller has to make sure that argv[1] exists, as it is read unchecked as the
// plug-in. Parsing stops at the first bad option and leaves in options what was set before it.
int ParseCommandLine(int argc, char** argv, Options& options) {
  options.plugin = argv[1];
  for (int i = 2; i < argc; ++i) {
    // Stays null for a word the table does not hold, which the next test turns into kUnknown.
    const Command* command = nullptr;
    for (const Command& candidate : kCommands)
      if (std::strcmp(candidate.name, argv[i]) == 0) command = &candidate;
    // The last argument sits at i + arguments and has to lie below argc. In "host p.so --png
    // f.png" argc is 4 and 2 + 1 passes; without the file argc is 3, the test fails and the option
    // counts as unknown. The null test has to stay in front, as the rest reads through command.
    const Parsed parsed =
        command != nullptr && i + command->arguments < argc ? command->parse(options, argv + i + 1) : Parsed::kUnknown;
    if (parsed == Parsed::kUnknown) {
      // A missing argument ends up here too, so the message names the option and the usage after
      // it shows what it wants. The usage goes in as an argument and not as the format, so a
      // percent sign in it would do no harm.
      std::fprintf(stderr, "vst-editor-host: unknown option %s\n%s", argv[i], kUsage);
      return 2;
    }
    // Whoever refused has printed the reason, so the usage is not added.
    if (parsed == Parsed::kRefused) return 2;
    // Steps over the arguments, and the loop's own increment goes to the next option: --graph at 2
    // leaves i at 6, then 7. Arguments are thus not looked up as options, which is why a negative
    // number such as -25 can be given.
    i += command->arguments;
  }
  return 0;
}

}  // namespace VstEditorHost
