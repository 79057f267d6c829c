/*
 * Checks how a fiber lets a modal wait give control back to its caller and carry on later. Run
 * starts the work and returns at the first park, Resume lets the parked wait look at its answer
 * again, and Cancel or destruction makes Park return false so the work still runs to its end. The
 * tests drive this from one thread through CWait, whose flags they set between resumes; a second
 * thread is used only to ask for a cancel.
 */
#include "platform/runloop/CModalFiber.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>

namespace {

using Orvel::GUI::CModalFiber;

// A modal wait as the GUI's modal loops make it on a fiber: parks until answered or cancelled.
struct CWait {
  CModalFiber& fiber;
  bool answered = false;
  int rounds = 0;
  bool Run() {
    while (!answered) {
      // A false from Park means the wait was cancelled. It returns before the count, so rounds
      // holds only the parks that ended in a normal resume.
      if (!fiber.Park()) return false;
      ++rounds;
    }
    return true;
  }
};

TEST(ModalFiber, AParkedWaitReturnsAtOnceAndEachResumeIsOneRound) {
  CModalFiber fiber;
  CWait wait{fiber};
  std::string result;
  fiber.Run([&] { result = wait.Run() ? "answered" : "cancelled"; });
  EXPECT_TRUE(fiber.IsPending());
  // Still empty because the assignment sits behind the park; Run has returned while the lambda is
  // only half done.
  EXPECT_EQ(result, "");
  EXPECT_EQ(CModalFiber::GetCurrent(), nullptr);
  for (int i = 0; i < 10; ++i) fiber.Resume();
  EXPECT_TRUE(fiber.IsPending());
  EXPECT_EQ(wait.rounds, 10);
  wait.answered = true;
  fiber.Resume();
  EXPECT_FALSE(fiber.IsPending());
  EXPECT_EQ(result, "answered");
  // Ten resumes found no answer and the eleventh found one, so the fiber's count matches the
  // wait's own.
  EXPECT_EQ(fiber.GetRounds(), 11);
  // Nothing parked: a resume does nothing.
  fiber.Resume();
  EXPECT_EQ(fiber.GetRounds(), 11);
}

TEST(ModalFiber, WorkThatNeverWaitsRunsToItsEndInsideRunAndNestedWorkRunsInline) {
  CModalFiber fiber;
  CModalFiber* inside = nullptr;
  CModalFiber* nested = nullptr;
  bool nestedRan = false;
  EXPECT_TRUE(fiber.Run([&] {
    inside = CModalFiber::GetCurrent();
    // The fiber is already running here, so the inner work runs on the spot and GetCurrent gives
    // the same fiber.
    fiber.Run([&] {
      nested = CModalFiber::GetCurrent();
      nestedRan = true;
    });
  }));
  EXPECT_FALSE(fiber.IsPending());
  EXPECT_EQ(inside, &fiber);
  EXPECT_EQ(nested, &fiber);
  EXPECT_TRUE(nestedRan);
  EXPECT_EQ(CModalFiber::GetCurrent(), nullptr);
  EXPECT_EQ(fiber.GetParks(), 0);
}

TEST(ModalFiber, CancelRunsTheContinuationOnceWithNoAnswerAndLaterWaitsEndAtOnce) {
  CModalFiber fiber;
  CWait first{fiber};
  CWait second{fiber};
  int continuations = 0;
  std::string results;
  fiber.Run([&] {
    results += first.Run() ? "answered " : "cancelled ";
    ++continuations;
    // A wait the continuation opens (the next box of a chain) gets no round either.
    results += second.Run() ? "answered" : "cancelled";
  });
  // An ordinary round before the cancel: first finds no answer and parks again.
  fiber.Resume();
  fiber.Cancel();
  EXPECT_FALSE(fiber.IsPending());
  EXPECT_EQ(continuations, 1);
  EXPECT_EQ(results, "cancelled cancelled");
  // Its Park returned false without giving up control, so Cancel could finish the whole lambda in
  // one call.
  EXPECT_EQ(second.rounds, 0);
  fiber.Cancel();
  EXPECT_EQ(continuations, 1);
  // The cancel is over: the next wait parks again.
  CWait third{fiber};
  fiber.Run([&] { third.Run(); });
  EXPECT_TRUE(fiber.IsPending());
  third.answered = true;
  fiber.Resume();
  EXPECT_FALSE(fiber.IsPending());
}

TEST(ModalFiber, ACancelFromAnotherThreadEndsTheWaitAtTheNextResume) {
  CModalFiber fiber;
  // Asked while nothing waits: no request for a later wait.
  std::thread([&] { fiber.Cancel(); }).join();
  CWait wait{fiber};
  bool answered = true;
  fiber.Run([&] { answered = wait.Run(); });
  fiber.Resume();
  EXPECT_TRUE(fiber.IsPending());
  // From another thread the cancel is only a request. The wait stays pending until the owning
  // thread resumes it, where Park returns false, so rounds stays at the 1 from the earlier resume.
  std::thread([&] { fiber.Cancel(); }).join();
  EXPECT_TRUE(fiber.IsPending());
  fiber.Resume();
  EXPECT_FALSE(fiber.IsPending());
  EXPECT_FALSE(answered);
  EXPECT_EQ(wait.rounds, 1);
}

TEST(ModalFiber, TwoFibersParkAndFinishInEitherOrder) {
  CModalFiber a;
  CModalFiber b;
  CWait waitA{a};
  CWait waitB{b};
  std::string order;
  a.Run([&] {
    waitA.Run();
    order += "a";
  });
  b.Run([&] {
    waitB.Run();
    order += "b";
  });
  waitA.answered = waitB.answered = true;
  // Resumed in the opposite order to their start, which shows that neither fiber has to finish
  // before the other.
  b.Resume();
  a.Resume();
  EXPECT_EQ(order, "ba");
  EXPECT_FALSE(a.IsPending());
  EXPECT_FALSE(b.IsPending());
}

TEST(ModalFiber, AnExceptionAfterAParkReachesTheResumingCall) {
  CModalFiber fiber;
  CWait wait{fiber};
  fiber.Run([&] {
    wait.Run();
    throw std::runtime_error("after the answer");
  });
  wait.answered = true;
  EXPECT_THROW(fiber.Resume(), std::runtime_error);
  EXPECT_FALSE(fiber.IsPending());
  EXPECT_EQ(CModalFiber::GetCurrent(), nullptr);
}

TEST(ModalFiber, DestroyingAFiberWithAParkedWaitFinishesItFirst) {
  // Both flags live outside the block because the lambda still writes them while the fiber is
  // being destroyed.
  bool finished = false;
  bool answered = true;
  {
    CModalFiber fiber;
    CWait wait{fiber};
    fiber.Run([&] {
      answered = wait.Run();
      finished = true;
    });
    ASSERT_TRUE(fiber.IsPending());
  }
  EXPECT_TRUE(finished);
  EXPECT_FALSE(answered);
}

}  // namespace
