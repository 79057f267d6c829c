// vst-editor-host: opens a VST 2.4 plug-in's editor inside an X11 window of its own, as a Linux host does
// (effEditGetRect, effEditOpen with the window id, effEditIdle from the host's thread while audio runs), and
// reports what it saw: the editor's place and size, a PNG of it, open/close cycles with the X errors and the
// resident size, and the costs of opening and idling and the audio thread's allocations.
// Its parts, one subject a file: Options (the command line), EditorHost (a run's phases; its modes in EditorHost*.cpp),
// DialogAnswerer, AudioThread, and the helpers EditorHostSupport.h declares: Windows, Idle, Hand, StateLoads,
// HostFigures; GuiThreads (--gui-threads).
#include <cstdio>
#include <cstring>

#include "EditorHost.h"
#include "EditorHostSupport.h"
#include "Options.h"

int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0) {
    std::fputs(VstEditorHost::kUsage, argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  VstEditorHost::Options options;
  if (const int refused = VstEditorHost::ParseCommandLine(argc, argv, options); refused != 0) return refused;
  VstEditorHost::StartTimeout(options.timeoutSeconds);
  if (options.guiThreadSeconds > 0) return VstEditorHost::GuiThreads(options);
  VstEditorHost::EditorHost host(options);
  return host.Run();
}
