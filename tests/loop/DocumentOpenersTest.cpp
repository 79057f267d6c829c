/*
 * Runs real child processes through CDocumentOpeners and checks that failures are reported once
 * and that ended children are reaped. CPathScope puts a stub opener, or none, on PATH; Open starts
 * it, and pumping the run loop lets the openers object notice its end and send a message. The
 * process table is then searched for zombies of this process. The last test destroys the openers
 * object while its child is still running and leaves the reaping to SystemUtils.
 */
#include "platform/runloop/CDocumentOpeners.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/files/SystemUtils.h"
#include "tests/serialization/TempFolder.h"

namespace {

using Orvel::GUI::CDocumentOpeners;
using Orvel::GUI::CRunLoop;

// Children of this process that have ended and not been reaped, from the process table.
int ZombieChildren() {
  int zombies = 0;
  DIR* processes = opendir("/proc");
  // A failure gives -1, which differs from the expected 0, so a test cannot pass without having
  // looked.
  if (processes == nullptr) return -1;
  while (const dirent* entry = readdir(processes)) {
    // Entries that start with a digit are processes.
    if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
    std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
    std::string line;
    // A process may vanish between being listed and being read, so an unreadable entry is skipped.
    if (!std::getline(stat, line)) continue;
    // pid (name) state ppid ...: the name may hold spaces, so read after its closing parenthesis.
    const size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    const char* field = line.c_str() + close + 1;
    while (*field == ' ') ++field;
    const char state = *field;
    if (state == 0) continue;
    char* end = nullptr;
    // The state is a single letter, so the parent's id follows it. In "42 (a b) Z 17" the state is
    // Z and the parent 17. If no digits are found, end stays at field + 1 and the entry is not
    // counted.
    const long parent = std::strtol(field + 1, &end, 10);
    if (end != field + 1 && parent == getpid() && state == 'Z') ++zombies;
  }
  closedir(processes);
  return zombies;
}

// PATH holds only a folder of ours: with a stub "xdg-open" running script, or empty (no opener installed).
class CPathScope {
 public:
  explicit CPathScope(const char* script) {
    const char* path = std::getenv("PATH");
    // Copied before PATH is changed, because setenv may invalidate the string that getenv
    // returned.
    mKept = path != nullptr ? path : "/usr/bin:/bin";
    const std::string bin = mTemp / "bin";
    mkdir(bin.c_str(), 0700);
    if (script != nullptr) {
      const std::string stub = bin + "/xdg-open";
      OrvelTest::CTempFolder::Write(stub, std::string("#!/bin/sh\n") + script + "\n");
      // Without the execute permission the stub could not be started. Scripts name /bin/sleep in
      // full because PATH no longer reaches it.
      chmod(stub.c_str(), 0700);
    }
    setenv("PATH", bin.c_str(), 1);
  }
  // Runs before the members are destroyed, so PATH no longer names the temporary folder when that
  // goes away.
  ~CPathScope() { setenv("PATH", mKept.c_str(), 1); }

 private:
  OrvelTest::CTempFolder mTemp;
  std::string mKept;
};

}  // namespace

TEST(DocumentOpeners, FailuresGiveAMessageAndNoOpenerIsLeftAZombie) {
  struct Case {
    const char* what;
    const char* script;  // the stub opener; null: none installed
    const char* text;
    bool reported;
  };
  const Case cases[] = {
      {"no opener installed", nullptr, "https://example.com/manual", true},
      {"opener fails later", "/bin/sleep 0.2; exit 3", "https://example.com/manual", true},
      {"opener succeeds", "exit 0", "https://example.com/manual", false},
      {"text refused", "exit 0", "ftp://example.com/manual", true},
  };
  for (const Case& c : cases) {
    // Has to come before Open, which would otherwise look for an opener in the real PATH.
    CPathScope path(c.script);
    // Declared before the openers object, which is given a pointer to it, so the loop outlives it.
    CRunLoop loop;
    std::vector<std::string> messages;
    CDocumentOpeners openers([&messages](const std::string& message) { messages.push_back(message); });
    const bool started = openers.Open(c.text, &loop);
    // Open never waits for the opener.
    EXPECT_EQ(openers.GetRunningCount(), started ? 1 : 0) << c.what;
    // The limit turns an opener whose end goes unnoticed into a failed check instead of an endless
    // wait.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (openers.GetRunningCount() > 0 && std::chrono::steady_clock::now() < limit) loop.WaitAndPump(50);
    EXPECT_EQ(openers.GetRunningCount(), 0) << c.what;
    EXPECT_EQ(loop.GetTimerCount(), 0) << c.what;
    EXPECT_EQ(ZombieChildren(), 0) << c.what;
    // An assertion rather than an expectation, since messages[0] is read next.
    ASSERT_EQ(messages.size(), c.reported ? 1u : 0u) << c.what;
    if (c.reported) {
      EXPECT_NE(messages[0].find(c.text), std::string::npos) << messages[0];
    }
  }
}

TEST(DocumentOpeners, AnOpenerStillRunningWhenItsWatcherGoesIsReapedLater) {
  CPathScope path("/bin/sleep 0.2");
  {
    CRunLoop loop;
    CDocumentOpeners openers(nullptr);
    // The stub sleeps for 0.2 seconds, so the openers object and the loop are gone before it ends.
    ASSERT_TRUE(openers.Open("https://example.com", &loop));
  }
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // No loop is left to notice the end, so the test calls the reaper until it reports no opener
  // left.
  while (Orvel::System::SystemUtils::ReapDocumentOpeners() > 0 && std::chrono::steady_clock::now() < limit)
    usleep(10000);
  EXPECT_EQ(Orvel::System::SystemUtils::ReapDocumentOpeners(), 0);
  EXPECT_EQ(ZombieChildren(), 0);
}
