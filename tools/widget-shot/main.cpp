// widget-shot FRAGMENT.xml OUT.png [--size WxH] [--param ID=MIN:MAX:VALUE]...: builds the skin elements of the
// fragment (the content of a SKIN element) against a model holding only the named parameters, writes the
// window as a PNG, and prints every widget the skin built (type, rectangle, bound id) and the skin's messages.
// Exit status 2 for bad arguments, 1 when the skin or the picture fails.
#include <cxxabi.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "SkinEngine/parser/CSkinParser.h"
#include "SkinEngine/ui/CSkinUIFactory.h"
#include "core/log/CMemMessageLog.h"
#include "datamodel/objects/CCaptureParam.h"
#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/surface/IDrawSurface.h"
#include "tests/support/FakeSkinWindow.h"
#include "tools/common/BitmapPng.h"

namespace {

constexpr const char* kTool = "widget-shot";

struct CParamSpec {
  std::string id;
  double min = 0;
  double max = 1;
  double value = 0;
};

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
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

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

int Usage() {
  std::fprintf(stderr, "usage: %s FRAGMENT.xml OUT.png [--size WxH] [--param ID=MIN:MAX:VALUE]...\n", kTool);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string fragment = argv[1];
  const char* out = argv[2];
  int width = 400, height = 300;
  std::vector<CParamSpec> params;
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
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
  const std::string skinPath = folder + "/.widget-shot-" + std::to_string(::getpid()) + ".xml";
  {
    std::ofstream skin(skinPath, std::ios::binary | std::ios::trunc);
    skin << "<SKIN width=\"" << width << "\" height=\"" << height << "\">" << content.str() << "</SKIN>";
    if (!skin) {
      std::fprintf(stderr, "%s: cannot write %s\n", kTool, skinPath.c_str());
      return 1;
    }
  }

  Orvel::CoreUtilities::CMemMessageLog log;
  Orvel::AppEngine::CSkinParser parser(&log);
  OrvelTest::CFakeSkinWindow window(&log);
  for (const CParamSpec& spec : params) {
    auto* param = new Orvel::DataModel::Objects::CCaptureParam;
    param->GetInfo().SetName(spec.id.c_str());
    param->GetInfo().SetMin(spec.min);
    param->GetInfo().SetMax(spec.max);
    param->SetValue(spec.value);
    window.GetFakeSkinUI().GetModel().AddParam(spec.id.c_str(), param, 7, 1);
  }
  bool built = false;
  {
    Orvel::AppEngine::CSkinUIFactory factory(&log, &parser, &window, nullptr);
    built = factory.Parse(skinPath.c_str());
  }
  std::remove(skinPath.c_str());

  Orvel::Graphics::CDIBBitmap bitmap(Orvel::Core::C2DSize(width, height), 32);
  std::unique_ptr<Orvel::Graphics::IAdaptedDrawSurface> surface(bitmap.CreateSurface());
  surface->SetFillColor({40, 40, 40});
  surface->FillRectangle(Orvel::Core::C2DRectangle(0, 0, width, height));
  const auto& widgets = window.GetFakeSkinUI().GetLightWidgets();
  std::printf("widgets: %zu\n", widgets.size());
  for (const auto& widget : widgets) {
    const Orvel::Core::C2DPoint at = widget->GetAbsolutePosition();
    const Orvel::Core::C2DSize size = widget->GetSize();
    const auto& object = *widget;
    std::printf("%s  %d,%d %dx%d  -\n", TypeName(widget.get(), typeid(object)).c_str(), at.x, at.y, size.width,
                size.height);
    if (widget->GetParent() == nullptr) widget->GetRecursiveGraphics()->Draw(*surface, nullptr);
  }
  surface.reset();
  std::printf("messages: %d\n", log.GetEntryCount());
  for (int i = 0; i < log.GetEntryCount(); ++i) {
    std::printf("%s: %s\n", KindOf(log.GetEntry(i).type), log.GetEntry(i).text.GetText());
  }
  if (!Orvel::Tools::WriteBitmapPng(bitmap, out, kTool)) return 1;
  return built ? 0 : 1;
}
