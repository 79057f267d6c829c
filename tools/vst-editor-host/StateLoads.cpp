// The plug-in's state under host orders: states made and compared field by field, two threads' loads at once
// (--chunk-race) and the orders of loads, saves, opens and closes (--state-order).
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tools/vst-render/HostedEffect.h"

#include "EditorHostSupport.h"

namespace VstEditorHost {

namespace {

std::string GuiText(const WantedState& wanted) {
  std::string text = "<GUI version=\"1\" useDefault=\"" + std::string(wanted.skin.empty() ? "1" : "0") + "\"";
  if (!wanted.skin.empty()) text += " skinFile=\"" + wanted.skin + "\"";
  text += " changedSincePresetLoaded=\"0\"><skin version=\"2\"><state version=\"3\">";
  auto list = [&](const char* key, const char* count, const char* item, const std::map<std::string, std::string>& m,
                  int extra) {
    // Appended piece by piece: GCC 12's 32-bit -O3 misreads chains of temporaries here as overlapping copies.
    auto entry = [&](int index, const std::string& name, const std::string& value) {
      text.append("<").append(item).append(std::to_string(index));
      text.append(" name=\"").append(name).append("\" value=\"").append(value).append("\" />");
    };
    text.append("<").append(key).append(" ").append(count).append("=\"");
    text.append(std::to_string(m.size() + extra)).append("\">");
    int i = 0;
    for (int e = 0; e < extra; ++e)
      entry(i++, std::string("z").append(std::to_string(100000 + e)), std::to_string(e % 97));
    for (const auto& [name, value] : m) entry(i++, name, value);
    text.append("</").append(key).append(">");
  };
  list("params", "pCount", "p", wanted.params, wanted.extraParams);
  text += "<curves cCount=\"0\" /><surfaces sCount=\"0\" />";
  list("strings", "sCount", "s", wanted.strings, 0);
  list("collectionCounts", "cCount", "c", wanted.counts, 0);
  text += "<properties pCount=\"0\" /></state></skin></GUI>";
  return text;
}

std::string Attribute(const std::string& tag, const char* name) {
  const std::string key = std::string(" ") + name + "=\"";
  const std::size_t at = tag.find(key);
  if (at == std::string::npos) return "(none)";
  const std::size_t from = at + key.size();
  return tag.substr(from, tag.find('"', from) - from);
}

// The fields a save holds: the engine's value, the editor's skin choice and flag, each stored entry by list.
std::map<std::string, std::string> ChunkFields(const std::vector<char>& chunk) {
  std::map<std::string, std::string> fields;
  const std::string text(chunk.data(), strnlen(chunk.data(), chunk.size()));
  const std::size_t engine = text.find("<inputParams");
  if (engine != std::string::npos)
    fields["engine p1"] = Attribute(text.substr(engine, text.find('>', engine) - engine), "p1");
  const std::size_t gui = text.find("<GUI");
  if (gui == std::string::npos) return fields;
  const std::string tag = text.substr(gui, text.find('>', gui) - gui);
  for (const char* name : {"useDefault", "skinFile", "changedSincePresetLoaded"}) fields[name] = Attribute(tag, name);
  for (const char* list : {"params", "strings", "collectionCounts", "properties"}) {
    // Built piece by piece: GCC 12's 32-bit -O3 misreads chains of temporaries here as overlapping copies.
    const std::size_t from = text.find(std::string("<").append(list), gui);
    const std::size_t to = text.find(std::string("</").append(list).append(">"), gui);
    if (from == std::string::npos || to == std::string::npos) continue;
    std::size_t at = from;
    while ((at = text.find(" name=\"", at)) != std::string::npos && at < to) {
      const std::size_t itemEnd = text.find("/>", at);
      const std::string item = text.substr(at - 1, itemEnd - at + 1);
      fields[std::string(list).append(" ").append(Attribute(item, "name"))] = Attribute(item, "value");
      at = itemEnd;
    }
  }
  return fields;
}

// Every field of the state loaded, as the save holds it; the save may hold more (defaults of objects it named not).
bool CompareSave(const std::string& order, const std::string& when, const std::vector<char>& saved,
                 const std::vector<char>& loaded) {
  const auto expected = ChunkFields(loaded);
  const auto got = ChunkFields(saved);
  int differ = 0;
  for (const auto& [field, value] : expected) {
    const auto it = got.find(field);
    const std::string have = it != got.end() ? it->second : "(missing)";
    if (have == value) continue;
    if (++differ <= 5)
      std::printf("%s: %s: field %s saved %s, loaded %s\n", order.c_str(), when.c_str(), field.c_str(), have.c_str(),
                  value.c_str());
  }
  if (differ == 0)
    std::printf("%s: %s: the save holds the newest state whole (%zu fields)\n", order.c_str(), when.c_str(),
                expected.size());
  else
    std::printf("%s: %s: %d fields differ from the newest state\n", order.c_str(), when.c_str(), differ);
  return differ == 0;
}

void PressReturn(Display* display, Window window) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, window, &attributes);
  PressKeyAt(display, window, attributes.width / 2, attributes.height / 2, XK_Return);
}

// Idle calls until a box of the plug-in shows (true) or calls run out.
bool IdleUntilBox(VstRender::HostedEffect& effect, Display* display, int calls) {
  for (int i = 0; i < calls; ++i) {
    IdleFor(effect, display, 1);
    if (!PluginModalWindows(display).empty()) return true;
    usleep(5000);
  }
  return false;
}

// Answers every box that shows until none has for a while; returns how many were answered.
int AnswerBoxes(VstRender::HostedEffect& effect, Display* display) {
  std::set<Window> seen;
  int quiet = 0;
  while (quiet < 60) {
    IdleFor(effect, display, 1);
    const std::set<Window> shown = PluginModalWindows(display);
    if (shown.empty()) {
      ++quiet;
      usleep(5000);
      continue;
    }
    quiet = 0;
    for (const Window window : shown) {
      if (seen.insert(window).second) PressReturn(display, window);
    }
  }
  return static_cast<int>(seen.size());
}

// The chunk without the first element from open to close (its end included); unchanged when it has none.
std::vector<char> Without(const std::vector<char>& chunk, const char* open, const char* close) {
  std::string text(chunk.data(), strnlen(chunk.data(), chunk.size()));
  const std::size_t at = text.find(open);
  const std::size_t end = at != std::string::npos ? text.find(close, at) : std::string::npos;
  if (end != std::string::npos) text.erase(at, end + std::strlen(close) - at);
  return std::vector<char>(text.begin(), text.end() + 1);
}

// A worker's save while the host's thread goes on idling; one stuck behind a box is freed after 5 s by answering
// it. Returns the save's time in seconds.
double TimedWorkerSave(VstRender::HostedEffect& effect, Display* display, std::vector<char>& saved) {
  std::atomic<bool> done{false};
  double took = 0;
  std::thread worker([&] {
    const auto start = std::chrono::steady_clock::now();
    saved = effect.GetChunk();
    took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    done = true;
  });
  const auto start = std::chrono::steady_clock::now();
  while (!done && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
    IdleFor(effect, display, 1);
    usleep(2000);
  }
  if (!done) AnswerBoxes(effect, display);
  worker.join();
  return took;
}

// Every value the save holds for the skin's objects is its default (and there is one at least).
bool SkinValuesAtDefaults(const std::string& order, const std::string& when, const std::vector<char>& saved) {
  int values = 0, others = 0;
  for (const auto& [field, value] : ChunkFields(saved)) {
    const bool param = field.rfind("params ", 0) == 0, text = field.rfind("strings ", 0) == 0;
    if (!param && !text) continue;
    ++values;
    if (param ? std::strtod(value.c_str(), nullptr) != 0 : !value.empty()) {
      if (++others <= 5)
        std::printf("%s: %s: field %s saved %s\n", order.c_str(), when.c_str(), field.c_str(), value.c_str());
    }
  }
  std::printf("%s: %s: %d skin values saved, %d of them not at the default\n", order.c_str(), when.c_str(), values,
              others);
  return values > 0 && others == 0;
}

}  // namespace

void ChunkRace(VstRender::HostedEffect& effect, Display* display, int rounds) {
  Vst::AEffect* e = effect.Effect();
  e->setParameter(e, 1, 0.2f);
  const std::vector<char> a = effect.GetChunk();
  e->setParameter(e, 1, 0.8f);
  const std::vector<char> b = effect.GetChunk();
  effect.SetChunk(a);
  const float valueA = e->getParameter(e, 1);
  effect.SetChunk(b);
  const float valueB = e->getParameter(e, 1);
  for (int i = 0; i < rounds; ++i) {
    std::atomic<int> ready{0};
    auto load = [&](const std::vector<char>& chunk) {
      ++ready;
      while (ready.load() < 2) {
      }
      effect.SetChunk(chunk);
    };
    std::thread first(load, std::cref(a)), second(load, std::cref(b));
    first.join();
    second.join();
    IdleFor(effect, display, 1);
  }
  const float value = e->getParameter(e, 1);
  const std::vector<char> after = effect.GetChunk();
  std::printf("chunk race: %d rounds, %s is %s, the saved state is %s\n", rounds, effect.ParamName(1).c_str(),
              value == valueA   ? "the first state's"
              : value == valueB ? "the second state's"
                                : "neither state's",
              after == a   ? "the first"
              : after == b ? "the second"
                           : "neither");
}

std::vector<char> MakeChunk(VstRender::HostedEffect& effect, const WantedState& wanted) {
  Vst::AEffect* e = effect.Effect();
  const float before = e->getParameter(e, 1);
  e->setParameter(e, 1, wanted.engine);
  const std::vector<char> base = effect.GetChunk();
  e->setParameter(e, 1, before);
  std::string text(base.data(), strnlen(base.data(), base.size()));
  const std::size_t at = text.find("<GUI");
  const std::size_t end = text.find("</GUI>");
  if (at != std::string::npos && end != std::string::npos) text.replace(at, end + 6 - at, GuiText(wanted));
  return std::vector<char>(text.begin(), text.end() + 1);
}

void StateOrder(VstRender::HostedEffect& effect, Display* display, Window host, const std::string& order) {
  auto open = [&] { effect.Dispatch(Vst::effEditOpen, 0, 0, reinterpret_cast<void*>(host)); };
  auto close = [&] { effect.Dispatch(Vst::effEditClose); };
  auto state = [&](const char* skin, float engine, const char* k, const char* t, int extra = 0) {
    WantedState wanted;
    wanted.skin = skin;
    wanted.engine = engine;
    const long kValue = std::strtol(k, nullptr, 10);
    wanted.params = {{"j", std::to_string(kValue / 2)}, {"k", k}, {"p", std::to_string(kValue / 3)}};
    wanted.strings = {{"t", t}};
    wanted.counts = {{"n.count", "2"}};
    wanted.extraParams = extra;
    return MakeChunk(effect, wanted);
  };
  int ok = 0, saves = 0;
  auto check = [&](const char* when, const std::vector<char>& loaded) {
    ++saves;
    if (CompareSave(order, when, effect.GetChunk(), loaded)) ++ok;
  };
  auto onWorker = [&](const std::vector<char>& chunk) { std::thread([&] { effect.SetChunk(chunk); }).join(); };
  if (order == "close-then-load") {
    const auto x = state("Skins/other.xml", 0.2f, "11", "x");
    const auto y = state("", 0.7f, "22", "y");
    effect.SetChunk(x);
    close();
    effect.SetChunk(y);
    IdleFor(effect, display, 1);
    check("closed, after one idle call", y);
    IdleFor(effect, display, 10);
    check("closed, after ten more", y);
    open();
    IdleFor(effect, display, 10);
    check("open again", y);
    close();
    check("closed again", y);
    open();
  } else if (order == "save-after-load") {
    const auto a = state("", 0.3f, "31", "a");
    effect.SetChunk(a);
    check("at once after the load", a);
    const auto b = state("Skins/other.xml", 0.4f, "32", "b");
    effect.SetChunk(b);
    close();
    check("after the load and a close", b);
    open();
    IdleFor(effect, display, 10);
    const auto w = state("Skins/warn.xml", 0.5f, "33", "w");
    effect.SetChunk(w);
    const bool box = IdleUntilBox(effect, display, 200);
    std::printf("%s: a box waits: %s\n", order.c_str(), box ? "yes" : "no");
    const auto c = state("Skins/warn.xml", 0.6f, "34", "c");
    onWorker(c);
    check("a worker's load while a box holds the editor", c);
    std::vector<char> saved;
    const double took = TimedWorkerSave(effect, display, saved);
    std::printf("%s: a worker's save while a box waits took %.1f ms, under 200 ms: %s\n", order.c_str(), took * 1000,
                took < 0.2 ? "yes" : "no");
    ++saves;
    if (CompareSave(order, "a worker's save while a box holds the editor", saved, c)) ++ok;
    AnswerBoxes(effect, display);
    check("the box answered", c);
    // "Skin Not Loaded" waits inside the skin's reload, which holds the editor.
    const auto m = state("Skins/missing.xml", 0.7f, "35", "m");
    effect.SetChunk(m);
    const bool missingBox = IdleUntilBox(effect, display, 200);
    const double tookMissing = TimedWorkerSave(effect, display, saved);
    std::printf("%s: a box for a missing skin waits: %s; a worker's save meanwhile took %.1f ms, under 200 ms: %s\n",
                order.c_str(), missingBox ? "yes" : "no", tookMissing * 1000, tookMissing < 0.2 ? "yes" : "no");
    ++saves;
    if (CompareSave(order, "a worker's save while the missing skin's box waits", saved, m)) ++ok;
    // Its answer leads on to the skin chooser: the close cancels it, as a host's does.
    close();
    effect.SetChunk(c);
    open();
    AnswerBoxes(effect, display);
  } else if (order == "two-quick-loads") {
    // The first switches to a skin whose box waits; the second, loaded meanwhile by a worker, keeps that skin.
    const auto first = state("Skins/warn.xml", 0.25f, "41", "first");
    const auto second = state("Skins/warn.xml", 0.75f, "42", "second");
    effect.SetChunk(first);
    const bool box = IdleUntilBox(effect, display, 200);
    onWorker(second);
    std::printf("%s: a worker's load while the first's box waits: box %s, boxes answered %d\n", order.c_str(),
                box ? "shown" : "not shown", AnswerBoxes(effect, display));
    check("the second load, after the boxes", second);
    // Both from the host's thread with no idle call between, the first switching to the skin whose box waits.
    const auto other = state("Skins/other.xml", 0.1f, "43", "other");
    effect.SetChunk(other);
    AnswerBoxes(effect, display);
    const auto third = state("Skins/warn.xml", 0.2f, "44", "third");
    const auto fourth = state("Skins/warn.xml", 0.9f, "45", "fourth");
    effect.SetChunk(third);
    effect.SetChunk(fourth);
    std::printf("%s: two loads in a row: boxes answered %d\n", order.c_str(), AnswerBoxes(effect, display));
    check("the second of two loads in a row, after the boxes", fourth);
  } else if (order == "values-of-a-skin-not-open") {
    close();
    // Values for objects the global skin lacks: "j", "p", "n.count" and 60,000 more params.
    const auto big = state("", 0.35f, "51", "kept", 60000);
    effect.SetChunk(big);
    check("never opened", big);
    open();
    IdleFor(effect, display, 10);
    const std::vector<char> saved = effect.GetChunk();
    std::printf("%s: chunk loaded %zu bytes, saved open %zu bytes\n", order.c_str(), big.size(), saved.size());
    check("open with a skin that has none of them", big);
    close();
    check("closed again", big);
    open();
  } else if (order == "pending-loads") {
    const auto w = state("Skins/warn.xml", 0.5f, "61", "w");
    effect.SetChunk(w);
    const bool box = IdleUntilBox(effect, display, 200);
    std::printf("%s: a box waits: %s\n", order.c_str(), box ? "yes" : "no");
    std::vector<std::vector<char>> loads;
    for (int i = 0; i < 29; ++i)
      loads.push_back(
          state("Skins/warn.xml", 0.01f * static_cast<float>(i), std::to_string(70 + i).c_str(), "many", 60000));
    const std::vector<char>& last = loads.back();
    // Counted in states: what the first load left held, then what all of them left.
    const long baseline = LiveHeapBytes();
    long afterFirst = 0;
    for (std::size_t i = 0; i < loads.size(); ++i) {
      onWorker(loads[i]);
      if (i == 0) afterFirst = LiveHeapBytes() - baseline;
    }
    const long afterAll = LiveHeapBytes() - baseline;
    if (afterFirst > 0)
      std::printf("%s: 29 loads of %zu bytes while the box waits held as %.1f states\n", order.c_str(), last.size(),
                  static_cast<double>(afterAll) / static_cast<double>(afterFirst));
    check("29 worker loads while a box waits", last);
    AnswerBoxes(effect, display);
    check("the box answered", last);
  } else if (order == "skinless-states") {
    // A full state without a skin part, without "<skin>" in "GUI" or without "GUI": from a worker with the skin
    // open it resets the skin's values, whether a box waits (the load deferred) or not; from the host's thread
    // it leaves them.
    for (const char* part : {"skin", "GUI"}) {
      const std::string open = std::string("<") + part, close = std::string("</") + part + ">";
      const std::string what = std::string("without ") + part;
      const auto b = state("", 0.3f, "71", "bee");
      effect.SetChunk(b);
      IdleFor(effect, display, 10);
      const auto bare = Without(state("", 0.4f, "72", "x"), open.c_str(), close.c_str());
      effect.SetChunk(bare);
      IdleFor(effect, display, 10);
      check((what + ", from the host's thread: the skin's values stay").c_str(), state("", 0.4f, "71", "bee"));
      onWorker(bare);
      IdleFor(effect, display, 10);
      ++saves;
      if (SkinValuesAtDefaults(order, what + ", from a worker", effect.GetChunk())) ++ok;
      effect.SetChunk(b);
      IdleFor(effect, display, 10);
      const auto w = state("Skins/warn.xml", 0.5f, "73", "w");
      effect.SetChunk(w);
      const bool box = IdleUntilBox(effect, display, 200);
      std::printf("%s: %s: a box waits: %s\n", order.c_str(), what.c_str(), box ? "yes" : "no");
      onWorker(Without(state("Skins/warn.xml", 0.6f, "74", "y"), open.c_str(), close.c_str()));
      AnswerBoxes(effect, display);
      IdleFor(effect, display, 10);
      ++saves;
      if (SkinValuesAtDefaults(order, what + ", from a worker while a box waits", effect.GetChunk())) ++ok;
    }
  } else {
    std::printf("%s: no such order\n", order.c_str());
    return;
  }
  if (ok == saves)
    std::printf("%s: every save holds the newest state whole (%d saves)\n", order.c_str(), saves);
  else
    std::printf("%s: %d of %d saves hold the newest state whole\n", order.c_str(), ok, saves);
}

}  // namespace VstEditorHost
