#pragma once
// One run of the editor host, as phases; each mode's phases are in the EditorHost*.cpp files.

#include <memory>
#include <vector>

#include "tools/vst-render/HostedEffect.h"

#include "AudioThread.h"
#include "DialogAnswerer.h"
#include "EditorHostSupport.h"
#include "Options.h"

namespace VstEditorHost {

// One run of the host: the phases in the order Run takes them, each answering kGoOn or the exit status.
class EditorHost {
 public:
  explicit EditorHost(const Options& options)
      : mOptions(options), mAnswerer(options.dialogPrefix, options.fileDialogOk) {}
  int Run();

 private:
  static constexpr int kGoOn = -1;

  int Connect();
  int LoadPlugin();
  int PrepareHost();
  int AskEditorRect();
  int OpenEditor();
  int OpenSecondEditor();
  int ReportEditorChildren();
  int IdleWithAudio();
  int DragOnTheEditor();
  int ClickOnTheEditor();
  int ReportHostedWindows();
  int RunSteps();
  int ReportChunkTexts();
  int ClickOnTheSecondEditor();
  int ReportWindows();
  int FollowTheGestures();
  int ReportCosts();
  int CloseAndOpenCycles();
  int RestoreInAFreshInstance();
  int Finish();

  void RunStep(const Step& step);
  void SendWhileOpen();
  int EndAfterWhileOpen();

  const Options& mOptions;
  Display* mDisplay = nullptr;
  VstRender::HostedEffect mEffect;
  AudioThread mAudio{mEffect};
  DialogAnswerer mAnswerer;
  // Before anything of the editor: the host's own.
  long mDescriptorsBefore = 0;
  int mWidth = 0, mHeight = 0;
  Window mHost = 0;
  std::unique_ptr<VstRender::HostedEffect> mSecond;
  Window mSecondHost = 0;
  double mIdleTotal = 0;
  // The process's threads before the editor was first asked for.
  long mThreadsBeforeEditor = -1;
  int mHostedCount = 0;
  std::vector<Window> mHosted;
  // The --follow rectangles as they were before the gestures.
  std::vector<XImage*> mFollowBefore;
};

// --gui-threads: two instances of one library, each editor on a host thread of its own, as hosts that give every
// plug-in window its own thread do; a worker loads states into both meanwhile.
int GuiThreads(const Options& o);

}  // namespace VstEditorHost
