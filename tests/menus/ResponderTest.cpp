// The scripted responder: answers taken in order, each by the kind of question it fits; without one
// installed the question is the caller's to show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/responder/CScriptedResponder.h"

namespace {

using Orvel::GUI::CScriptedResponder;

TEST(Responder, WithoutOneInstalledNothingIsAnswered) {
  int button = 7;
  std::string path = "kept";
  bool cancelled = false;
  std::vector<int> menu{1};
  EXPECT_FALSE(CScriptedResponder::TakeButton(button));
  EXPECT_FALSE(CScriptedResponder::TakePath(path, cancelled));
  EXPECT_FALSE(CScriptedResponder::TakeMenuPath(menu));
  EXPECT_EQ(button, 7);
  EXPECT_EQ(path, "kept");
  {
    CScriptedResponder responder;
    responder.Install();
    EXPECT_EQ(CScriptedResponder::GetInstalled(), &responder);
  }
  EXPECT_EQ(CScriptedResponder::GetInstalled(), nullptr);
}

TEST(Responder, AnswersGoInOrderAndMisfitsCancel) {
  CScriptedResponder responder;
  responder.Install();
  responder.AnswerButton(2);
  responder.AnswerPath("/tmp/a.preset");
  responder.AnswerCancel();
  responder.AnswerMenuItem(1);
  responder.AnswerPath(nullptr);

  int button = -5;
  std::string path;
  bool cancelled = true;
  std::vector<int> menu;
  ASSERT_TRUE(CScriptedResponder::TakeButton(button));
  EXPECT_EQ(button, 2);
  ASSERT_TRUE(CScriptedResponder::TakePath(path, cancelled));
  EXPECT_FALSE(cancelled);
  EXPECT_EQ(path, "/tmp/a.preset");
  ASSERT_TRUE(CScriptedResponder::TakePath(path, cancelled));
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(path, "");
  // A menu answer where a button is asked for: the message box counts as cancelled.
  ASSERT_TRUE(CScriptedResponder::TakeButton(button));
  EXPECT_EQ(button, -1);
  ASSERT_TRUE(CScriptedResponder::TakePath(path, cancelled));
  EXPECT_FALSE(cancelled);
  EXPECT_EQ(path, "");
  // Nothing left: every question is cancelled rather than waiting.
  ASSERT_TRUE(CScriptedResponder::TakeMenuPath(menu));
  EXPECT_TRUE(menu.empty());
  EXPECT_EQ(responder.GetAskedCount(), 6);

  CScriptedResponder other;
  other.Install();
  responder.Uninstall();  // not the installed one: changes nothing
  EXPECT_EQ(CScriptedResponder::GetInstalled(), &other);
}

}  // namespace
