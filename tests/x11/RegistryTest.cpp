// The per-image name prefix and the registry of view kinds.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/CRuntimeClassRegistry.h"
#include "platform/runtime/ClassNamePrefix.h"

namespace {

using namespace Orvel::GUI;

// Compares the class name prefix with the load address that dladdr reports, then uses the shared
// CRuntimeClassRegistry to make, find and register kinds under prefixed names. The registry
// outlives a single test, so kinds made in one are still there in the next; the tests therefore
// use names of their own and compare the count with an earlier reading, not with a fixed number.
TEST(ClassNamePrefix, IsTheImageBaseAddressFollowedByAnUnderscore) {
  Dl_info info{};
  ASSERT_NE(dladdr(reinterpret_cast<const void*>(&PlatformGUIUtils::MakeClassNamePrefix), &info), 0);
  char expected[50];
  std::snprintf(expected, sizeof expected, "%p_", info.dli_fbase);
  EXPECT_EQ(PlatformGUIUtils::MakeClassNamePrefix(), expected);

  EXPECT_EQ(PlatformGUIUtils::GetClassNamePrefix(nullptr), nullptr);
  // The caller owns the returned array, and the char[] form of unique_ptr frees it with delete[].
  std::unique_ptr<char[]> name(PlatformGUIUtils::GetClassNamePrefix("CWidget"));
  EXPECT_EQ(std::string(name.get()), std::string(expected) + "CWidget");
}

TEST(RuntimeClassRegistry, FindsWhatItMadeAndMakesOnePerSuperclass) {
  CRuntimeClassRegistry& registry = CRuntimeClassRegistry::GetInstance();
  const CRuntimeClass* view = registry.FindOrMake("TestView");
  const CRuntimeClass* button = registry.FindOrMake("TestButton");
  const CRuntimeClass* a = registry.FindOrMake("TestWidget", view);
  EXPECT_EQ(registry.FindOrMake("TestWidget", view), a) << "made once";
  const CRuntimeClass* b = registry.FindOrMake("TestWidget", button);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->GetSuperclass(), view);
  // The superclass's full name is part of the kind's own name, which keeps the two TestWidget
  // kinds apart when they are looked up by name.
  EXPECT_EQ(a->GetName(), PlatformGUIUtils::GetPrefixedName("TestWidget_") + view->GetName());
  EXPECT_EQ(registry.Find(a->GetName().c_str()), a);
  EXPECT_EQ(registry.Find(nullptr), nullptr);
  EXPECT_EQ(registry.FindOrMake(nullptr), nullptr);
  EXPECT_FALSE(registry.Register(nullptr));
  const int count = registry.GetCount();
  // Registering a second record under a taken name still reports success, so the result alone does
  // not tell whether the record was added; the lookup and the count below do.
  EXPECT_TRUE(registry.Register(new CRuntimeClass(a->GetName(), nullptr)));
  EXPECT_EQ(registry.Find(a->GetName().c_str()), a) << "the earlier record stays";
  EXPECT_EQ(registry.GetCount(), count);
}

TEST(RuntimeClassRegistry, ThreadsMakingTheSameKindGetOne) {
  CRuntimeClassRegistry& registry = CRuntimeClassRegistry::GetInstance();
  std::vector<const CRuntimeClass*> found(4, nullptr);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      // Ten names come round twenty times per thread. The last i is 199, so each thread ends on
      // "Threaded9" and the final pointers can be compared. A thread writes only its own element
      // of found, which needs no lock.
      for (int i = 0; i < 200; ++i) found[t] = registry.FindOrMake(("Threaded" + std::to_string(i % 10)).c_str());
    });
  for (auto& thread : threads) thread.join();
  for (int t = 1; t < 4; ++t) EXPECT_EQ(found[t], found[0]);
}

}  // namespace
