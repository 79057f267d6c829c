// render-dialogs OUT.png: draws our dialog windows' contents without a server, to look at: the message
// box in its three styles (one, two and four buttons, a long wrapped body, a body cut to fit a small
// screen), a save dialog and a folder dialog over a small folder made for the picture. Exit status 2
// for bad arguments, 1 when something cannot be made or the file cannot be written.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/region/ISimple2DRegion.h"
#include "graphics/surface/IDrawSurface.h"
#include "gui/dialogs/CFileDialogWindow.h"
#include "gui/dialogs/CMessageBoxWindow.h"
#include "gui/native/CIsolationWidget.h"
#include "gui/native/CNativeHost.h"
#include "gui/views/CViewNode.h"
#include "platform/runloop/CRunLoop.h"
#include "tools/common/BitmapPng.h"
#include "tools/common/ToolUsage.h"

namespace {

using namespace Orvel;
using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

// Also the margin: boxes start at x = 16, and the wrap test in main keeps 16 free at the right
// edge.
constexpr int kGap = 16;
constexpr int kWidth = 1400;

// A dark backdrop, so each box's edge shows.
class CBackdropGraphics final : public GUI::IWidgetGraphics {
 public:
  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion& clip) override {
    surface.SetFillColor(Graphics::CRGBColor{90, 90, 100});
    surface.FillRectangle(clip.GetBounds());
  }
  bool HitTest(const C2DPoint&) override { return true; }
  bool IsTransparent() const override { return false; }
  // Nothing to store, since Draw takes its area from the clip.
  void SetSize(const C2DSize&) override {}
};

class CBackdrop final : public GUI::CCustomWidget {
 public:
  GUI::IWidgetGraphics* GetGraphics() override { return &mGraphics; }

 private:
  CBackdropGraphics mGraphics;
};

// A folder with a few presets, a text file and two sub-folders, removed with the object.
class CSampleFolder {
 public:
  // mkdtemp replaces the X's in place, so the pattern has to be a writable array. If it fails,
  // mPath stays empty, which main tests before it builds the dialogs and the destructor tests
  // before it deletes.
  CSampleFolder() {
    char pattern[] = "/tmp/render-dialogs-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return;
    mPath = pattern;
    for (const char* folder : {"Factory", "Mine"}) mkdir((mPath + "/" + folder).c_str(), 0700);
    for (const char* file : {"Bright.preset", "Warm.preset", "Wide Mid Side.preset", "notes.txt"}) {
      // The files are created empty and closed at once; the picture needs just their names.
      const int fd = open((mPath + "/" + file).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
      if (fd >= 0) close(fd);
    }
  }
  ~CSampleFolder() {
    std::error_code error;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    if (!mPath.empty()) std::filesystem::remove_all(mPath, error);
  }
  const std::string& Path() const { return mPath; }

 private:
  std::string mPath;
};

// One message box from measuring to painting. main fills model and layout first and builds the
// panel from them later, once the picture's height is known. The panel is the last member, so it
// is destroyed before the three values it was constructed with.
struct CBox {
  GUI::CMessageBoxModel model;
  GUI::CMessageBoxLayout layout;
  GUI::CModalAnswer answer;
  std::unique_ptr<GUI::CMessageBoxPanel> panel;
};

}  // namespace

constexpr char kUsage[] = "usage: render-dialogs OUT.png\n";

int main(int argc, char** argv) {
  // Comes before the count test, since a lone help argument also makes argc 2 and would pass as
  // the output name.
  if (OrvelTools::AnswerHelp(argc, argv, kUsage)) return 0;
  if (argc != 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  GUI::CRunLoop loop;
  loop.BindToCurrentThread();

  // text is a bare pointer, so longBody and hugeBody must be complete before specs is filled and
  // must live as long as it is used.
  struct CSpec {
    int style;
    const char* caption;
    const char* text;
    std::vector<const char*> buttons;
    C2DSize screen;
  };
  std::string longBody;
  for (int i = 0; i < 12; ++i)
    longBody += "The preset file could not be read completely; some values keep their defaults. ";
  // The sentence is 60 characters long, so the loop stops after 334 copies, at 20040.
  std::string hugeBody;
  while (hugeBody.size() < 20000) hugeBody += "A body far too long for the screen is cut with an ellipsis. ";
  const std::vector<CSpec> specs = {
      {1, "Preset saved", "The preset was saved.", {}, C2DSize(1280, 1024)},
      {3,
       "Save changes to the preset?",
       "Your changes are lost if you don't save them.",
       {"Save", "Cancel"},
       C2DSize(1280, 1024)},
      {2,
       "The skin could not be loaded",
       longBody.c_str(),
       {"Retry", "Default Skin", "Details", "Cancel"},
       C2DSize(1280, 1024)},
      {0, "A small screen", hugeBody.c_str(), {"OK"}, C2DSize(640, 360)},
  };

  const GUI::CFontTextMeasure heading(GUI::GetMessageBoxHeadingFont());
  const GUI::CFontTextMeasure body(GUI::GetMessageBoxBodyFont());
  std::vector<std::unique_ptr<CBox>> boxes;
  int x = kGap;
  int y = kGap;
  int rowHeight = 0;
  int height = 0;
  std::vector<C2DPoint> places;
  // First pass: measure each box and choose its place, left to right in rows. No panel is built
  // yet, because the backdrop they go into needs the final height.
  for (const CSpec& spec : specs) {
    auto box = std::make_unique<CBox>();
    GUI::CMessageBoxInfo info;
    info.style = spec.style;
    info.caption = spec.caption;
    info.text = spec.text;
    for (std::size_t i = 0; i < spec.buttons.size(); ++i) info.buttons[i] = spec.buttons[i];
    info.buttonsCount = static_cast<std::int32_t>(spec.buttons.size());
    box->model = GUI::CMessageBoxModel::FromInfo(info);
    box->layout = GUI::LayOutMessageBox(box->model, heading, body, spec.screen);
    const C2DSize size = box->layout.size;
    // A box that would leave less than the gap at the right edge starts a new row. With boxes 500
    // wide, x goes 16, 532, 1048; the third needs 1048 + 500 + 16 = 1564 > 1400 and wraps. The x >
    // kGap test keeps a box wider than the picture from leaving an empty row above it.
    if (x + size.width + kGap > kWidth && x > kGap) {
      x = kGap;
      y += rowHeight + kGap;
      rowHeight = 0;
    }
    places.emplace_back(x, y);
    x += size.width + kGap;
    rowHeight = std::max(rowHeight, size.height);
    // Taken as a maximum, as a later box in the row may be shorter. After the loop it is the y at
    // which the file dialogs start.
    height = std::max(height, y + size.height + kGap);
    boxes.push_back(std::move(box));
  }

  // The save and folder dialogs in a row below the boxes.
  CSampleFolder sample;
  if (sample.Path().empty()) {
    std::fputs("render-dialogs: no folder for the dialogs\n", stderr);
    return 1;
  }
  GUI::Dialogs::CFileDialogRequest request;
  request.kind = GUI::Dialogs::CFileDialogRequest::EKind::kSave;
  request.folder = sample.Path();
  request.file = "Warm.preset";
  request.types = std::vector<std::string>{"preset"};
  GUI::Dialogs::CChooserAnswer answers[2];
  // Both panels are declared after sample and answers, so they are destroyed before the answers
  // and before the folder is deleted.
  GUI::Dialogs::CChooserPanel save(request, GUI::Dialogs::CChooserPanel::EMode::kFile, answers[0]);
  GUI::Dialogs::CChooserPanel folder(request, GUI::Dialogs::CChooserPanel::EMode::kFolder, answers[1]);
  const C2DPoint savePlace(kGap, height);
  const C2DPoint folderPlace(kGap * 2 + save.GetSize().width, height);
  height += std::max(save.GetSize().height, folder.GetSize().height) + kGap;

  GUI::CViewNode root(C2DRectangle(0, 0, kWidth, height));
  CBackdrop backdrop;
  backdrop.SetSize(C2DSize(kWidth, height));
  backdrop.Create(&root);
  // Second pass: places[i] belongs to boxes[i], as the first pass appended one of each per spec.
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    CBox& box = *boxes[i];
    box.panel = std::make_unique<GUI::CMessageBoxPanel>(box.model, box.layout, box.answer);
    box.panel->SetPosition(places[i]);
    if (!box.panel->Build(backdrop.GetNativeHandle())) {
      std::fputs("render-dialogs: a message box could not be built\n", stderr);
      return 1;
    }
  }

  save.SetPosition(savePlace);
  folder.SetPosition(folderPlace);
  if (!save.Build(backdrop.GetNativeHandle()) || !folder.Build(backdrop.GetNativeHandle())) {
    std::fputs("render-dialogs: a file dialog could not be built\n", stderr);
    return 1;
  }
  save.GetList().Select(3);
  save.GetModel().SelectEntry(3);
  folder.GetList().Select(1);
  // Has to precede PaintViewTree, which draws the whole tree once in the state it has then.
  folder.GetList().SetFocus(true);

  Graphics::CDIBBitmap bitmap(C2DSize(kWidth, height), 32);
  GUI::PaintViewTree(&root, bitmap, C2DRectangle(0, 0, kWidth, height));
  if (!Orvel::Tools::WriteBitmapPng(bitmap, argv[1], "render-dialogs")) {
    return 1;
  }
  return 0;
}
