#pragma once
// What the editor host's command line asks for: the options and the steps in their order.

#include <string>
#include <utility>
#include <vector>

#include "EditorHostSupport.h"

namespace VstEditorHost {

extern const char kUsage[];

// A step after the first click, run in the order the command line gives them.
struct Step {
  enum Kind {
    kClick,
    kDragHosted,
    kMoveHosted,
    kWheel,
    kHandKey,
    kHandClick,  // from here on, the steps HandStep runs
    kHandHover,
    kKeys,
    kEditor,
    kEdits,
    kShot,
    kRepaintCheck,
    kReopenCheck,
    kRest,
    kAudio,
    kAutomate,
    kHandDrag
  } kind;
  int x, y, pickX = 0, pickY = 0, submenuX = -1, submenuY = -1;
  std::string text = {};
};

// What the command line asks for.
struct Options {
  std::string plugin, png;
  std::vector<std::pair<std::string, float>> params;
  int cycles = 0, idleCalls = 100;
  long maxGrowth = -1;
  long colour = -1;
  int dragX = -1, dragY = -1, dragDY = 0;
  int graphX = -1, graphY = 0, graphW = 0, graphH = 0;
  int clickX = -1, clickY = -1, menuHoverX = 40, menuHoverY = 16;
  bool menuPick = false;
  int secondClickX = -1, secondClickY = -1, secondPickX = 0, secondPickY = 0;
  std::string secondPlugin;
  bool fileDialogOk = false;
  bool dialogReturn = false;
  bool boxEscape = false;
  bool reportUnload = false;
  int chunkRounds = 0, instances = 1;
  int guiThreadSeconds = 0;
  std::string guiThreadSkin;
  std::string stateOrder;
  std::string dialogPrefix;
  int timeoutSeconds = 0;
  std::vector<Step> steps;
  std::string hostedTitle;
  bool restoreFresh = false;
  std::vector<std::string> chunkTexts;
  std::string loadChunk, saveChunk;
  bool noAudio = false;
  bool hostActive = false;
  bool reportWindows = false;
  int followIdle = 0;
  std::vector<int> followRect;  // x, y, width, height, ...
  std::string whileOpenKind, whileOpenOp;
};

// The options after the plug-in; 0, or the exit status of a command line refused.
int ParseCommandLine(int argc, char** argv, Options& options);

}  // namespace VstEditorHost
