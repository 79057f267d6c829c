#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "core/containers/ValueVector.h"
#include "core/threads/CCriticalSection.h"
#include "math/functions/CConstant.h"
#include "plugin/mtobjects/MTObjects.h"
#include "tests/engine-values/MTObjectsTestAccess.h"

namespace Orvel::Audio::Plugin {
namespace {

// A writer (the editor), an audio thread (the processing cycle) and a purge thread (the engine's
// timer) share one input curve and one input text for two seconds. The audio side must only ever
// see values in the order they were written, and every item must be freed in the end.
TEST(InputObjectThreads, WriterAudioAndPurgeShareObjects) {
  System::CCriticalSection inputLock;
  CMTInputCurve curve;
  CMTInputString text;
  curve.SetLock(&inputLock);
  text.SetLock(&inputLock);
  curve.SetValue(Math::CConstantFunction(0.0));
  text.SetValue("0");

  std::atomic<bool> stop{false};
  std::atomic<int> written{0};
  std::thread writer([&] {
    char buffer[16];
    for (int i = 1; !stop.load(); ++i) {
      curve.SetValue(Math::CConstantFunction(i));
      std::snprintf(buffer, sizeof buffer, "%d", i);
      text.SetValue(buffer);
      written.store(i);
      if (i % 64 == 0) std::unique_ptr<Math::IFunction> copy(curve.CreateValue());
    }
  });

  int blocks = 0;
  int backwards = 0;
  std::thread audio([&] {
    Containers::ValueVector<CMTInputCurve::Item&, Core::RefCountItemPtr<const Math::IFunction&>> curves;
    Containers::ValueVector<CMTInputString::Item&, Core::RefCountItemPtr<const char*>> texts;
    curves.SetCount(1);
    texts.SetCount(1);
    double last = -1;
    while (!stop.load()) {
      {
        Core::CAutoLock lock(&inputLock);
        if (auto* item = curve.TakeChangedItem()) curves.Set(0, *item);
        if (auto* item = text.TakeChangedItem()) texts.Set(0, *item);
      }
      const double seen = curves.Get(0).Get().GetValue(0.0);
      if (seen < last) ++backwards;
      last = seen;
      (void)texts.Get(0).Get()[0];
      ++blocks;
      std::this_thread::yield();
    }
    curves.SetCount(0);
    texts.SetCount(0);
  });

  std::thread purger([&] {
    while (!stop.load()) {
      curve.PurgeRetiredItems();
      text.PurgeRetiredItems();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });

  std::this_thread::sleep_for(std::chrono::seconds(2));
  stop.store(true);
  writer.join();
  audio.join();
  purger.join();

  EXPECT_EQ(backwards, 0);
  EXPECT_GT(blocks, 0);
  EXPECT_GT(written.load(), 0);
  curve.PurgeRetiredItems();
  text.PurgeRetiredItems();
  EXPECT_EQ(MTObjectsTestAccess::GetRetiredCount(curve), 0);
  EXPECT_EQ(MTObjectsTestAccess::GetRetiredCount(text), 0);
}

// The audio thread changes the filter's own output curve in place under the output objects lock (a
// try-lock, as after a block) and announces it; an editor thread reads copies under the same lock.
// A copy must never show a half-published value.
TEST(OutputObjectThreads, AudioPublishesWhileTheEditorCopies) {
  System::CCriticalSection outputLock;
  Math::CConstantFunction filterCurve(0.0);
  CMTOutputCurve curve;
  curve.SetLock(&outputLock);
  curve.SetValueReference(filterCurve);

  std::atomic<bool> stop{false};
  std::atomic<int> notifications{0};
  struct CCount : Core::ICommand {
    explicit CCount(std::atomic<int>& n) : count(n) {}
    void Execute() override { count.fetch_add(1); }
    std::atomic<int>& count;
  } listener(notifications);
  curve.GetValueChangedEvent().AddListener(&listener);

  int published = 0;
  std::thread audio([&] {
    for (int i = 1; !stop.load(); ++i) {
      if (outputLock.TryLock()) {
        filterCurve.SetValue(i);
        curve.SetValueReference(filterCurve);
        outputLock.Unlock();
        if (curve.NotifyIfChanged()) ++published;
      }
      std::this_thread::yield();
    }
  });
  int backwards = 0;
  std::thread editor([&] {
    double last = 0;
    while (!stop.load()) {
      std::unique_ptr<Math::IFunction> copy(curve.CreateValue());
      const double seen = copy->GetValue(0.0);
      if (seen < last) ++backwards;
      last = seen;
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  stop.store(true);
  audio.join();
  editor.join();
  curve.GetValueChangedEvent().RemoveAllListener(&listener);
  EXPECT_EQ(backwards, 0);
  EXPECT_GT(published, 0);
  EXPECT_EQ(notifications.load(), published);
}

}  // namespace
}  // namespace Orvel::Audio::Plugin
