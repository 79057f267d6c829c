/*
 * Drives a small effect through the record a host sees, its dispatcher and direct function
 * pointers, and checks what the base class answers. Calls the effect makes the other way land in
 * gCalls by way of FakeHost. The fixture builds a fresh effect for each test and ends it with
 * effClose, which deletes the object, so plug must not be touched after that. A test that closes
 * the effect itself has to clear the effect pointer, or TearDown would close it a second time.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "vst/base/CEffectBase.h"

namespace {

struct HostCall {
  int32_t opcode;
  int32_t index;
  intptr_t value;
  float opt;
  std::string text;
};

// Global because the host callback is a plain function with no object to store into.
std::vector<HostCall> gCalls;

intptr_t FakeHost(Vst::AEffect*, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
  // ptr is read as text for audioMasterCanDo alone; for other opcodes it need not point to a
  // string.
  std::string text = (opcode == Vst::audioMasterCanDo && ptr) ? static_cast<const char*>(ptr) : "";
  gCalls.push_back({opcode, index, value, opt, text});
  if (opcode == Vst::audioMasterVersion) return 2400;
  if (opcode == Vst::audioMasterCanDo) return text == "sendVstTimeInfo" ? 1 : -1;
  return 0;
}

class TestEffect : public Vst::CEffectBase {
 public:
  explicit TestEffect(bool* destroyed) : CEffectBase(&FakeHost, 1, 3), mDestroyed(destroyed) {}
  ~TestEffect() override {
    // Written during deletion, so the flag must live outside the effect and outlast it, as the
    // fixture's member does.
    if (mDestroyed) *mDestroyed = true;
  }
  void setParameter(int32_t index, float value) override {
    if (index >= 0 && index < 3) params[index] = value;
  }
  float getParameter(int32_t index) override { return index >= 0 && index < 3 ? params[index] : 0.0f; }
  void processReplacing(float** in, float** out, int32_t frames) override {
    for (int32_t i = 0; i < frames; ++i) out[0][i] = 2.0f * in[0][i];
  }
  void resume() override { ++resumes; }
  void suspend() override { ++suspends; }
  float params[3] = {0, 0, 0};
  int resumes = 0, suspends = 0;

 private:
  bool* mDestroyed;
};

class SizedEditor : public Vst::CEditorBase {
 public:
  using CEditorBase::CEditorBase;
  bool getRect(Vst::ERect** rect) override {
    // The rectangle is a member because the caller keeps the pointer after the return; its fourth
    // value is the right edge, 400.
    mRect = {0, 0, 300, 400};
    *rect = &mRect;
    return true;
  }
  Vst::ERect mRect{};
};

class EffectBaseTest : public ::testing::Test {
 protected:
  // Runs after the member initialisers below, so calls made while the effect was constructed are
  // dropped too.
  void SetUp() override { gCalls.clear(); }
  void TearDown() override {
    if (effect) effect->dispatcher(effect, Vst::effClose, 0, 0, nullptr, 0.0f);
  }
  // Members are initialised in declaration order, so plug must stand before effect, which is read
  // from it.
  TestEffect* plug = new TestEffect(&destroyed);
  Vst::AEffect* effect = plug->GetAEffect();
  bool destroyed = false;
};

TEST_F(EffectBaseTest, RecordCarriesMagicAndRoutesDirectCalls) {
  EXPECT_EQ(effect->magic, Vst::FourCC("VstP"));
  EXPECT_EQ(effect->numParams, 3);
  EXPECT_EQ(Vst::CEffectBase::FromAEffect(effect), plug);
  effect->setParameter(effect, 1, 0.25f);
  EXPECT_FLOAT_EQ(effect->getParameter(effect, 1), 0.25f);
  float in[4] = {1, 2, 3, 4}, out[4] = {};
  float* ins[] = {in};
  float* outs[] = {out};
  effect->processReplacing(effect, ins, outs, 4);
  EXPECT_FLOAT_EQ(out[3], 8.0f);
}

TEST_F(EffectBaseTest, DefaultAnswers) {
  struct Case {
    int32_t opcode;
    intptr_t value;
    intptr_t expected;
  };
  const Case cases[] = {
      {Vst::effGetVstVersion, 0, 2400},
      {Vst::effCanBeAutomated, 0, 1},
      {Vst::effGetProgram, 0, 0},
      {Vst::effCanDo, 0, 0},
      {Vst::effGetTailSize, 0, 0},
      {Vst::effEditOpen, 0, 0},
      {Vst::effSetBypass, 1, 0},
      {Vst::effGetChunk, 0, 0},
      {12345, 0, 0},
  };
  // Every row is sent with a null pointer, so effCanDo answers 0 here without having been given a
  // text.
  for (const Case& c : cases) EXPECT_EQ(effect->dispatcher(effect, c.opcode, 0, c.value, nullptr, 0), c.expected);
}

TEST_F(EffectBaseTest, NullTextPointersAreSafe) {
  for (int32_t op : {Vst::effGetParamName, Vst::effGetParamLabel, Vst::effGetParamDisplay, Vst::effGetProgramName,
                     Vst::effGetEffectName, Vst::effGetVendorString, Vst::effCanDo, Vst::effProcessEvents,
                     Vst::effGetInputProperties, Vst::effEditGetRect})
    EXPECT_EQ(effect->dispatcher(effect, op, 0, 0, nullptr, 0), 0) << op;
}

TEST_F(EffectBaseTest, MainsChangedResumesAndSuspends) {
  effect->dispatcher(effect, Vst::effMainsChanged, 0, 1, nullptr, 0);
  effect->dispatcher(effect, Vst::effMainsChanged, 0, 0, nullptr, 0);
  EXPECT_EQ(plug->resumes, 1);
  EXPECT_EQ(plug->suspends, 1);
  // The rate travels in the float argument, the block size in the integer value.
  effect->dispatcher(effect, Vst::effSetSampleRate, 0, 0, nullptr, 96000.0f);
  effect->dispatcher(effect, Vst::effSetBlockSize, 0, 256, nullptr, 0);
  EXPECT_FLOAT_EQ(plug->getSampleRate(), 96000.0f);
  EXPECT_EQ(plug->getBlockSize(), 256);
}

TEST_F(EffectBaseTest, AutomationReachesHostWithIndexAndValue) {
  plug->setParameterAutomated(2, 0.75f);
  // One call to the host, while the parameter itself is set as well; the canHostDo queries come
  // later because they may add entries.
  ASSERT_EQ(gCalls.size(), 1u);
  EXPECT_EQ(gCalls[0].opcode, Vst::audioMasterAutomate);
  EXPECT_EQ(gCalls[0].index, 2);
  EXPECT_FLOAT_EQ(gCalls[0].opt, 0.75f);
  EXPECT_FLOAT_EQ(plug->params[2], 0.75f);
  EXPECT_EQ(plug->canHostDo("sendVstTimeInfo"), 1);
  EXPECT_EQ(plug->canHostDo("somethingElse"), -1);
  // FakeHost would answer -1 to an empty text, so 0 shows that its answer is not what a null query
  // returns.
  EXPECT_EQ(plug->canHostDo(nullptr), 0);
}

TEST_F(EffectBaseTest, EditorFlagFollowsAttachedEditor) {
  plug->setEditor(new SizedEditor(plug));
  EXPECT_TRUE(effect->flags & Vst::effFlagsHasEditor);
  Vst::ERect* rect = nullptr;
  EXPECT_EQ(effect->dispatcher(effect, Vst::effEditGetRect, 0, 0, &rect, 0), 1);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->right, 400);
  plug->setEditor(nullptr);
  EXPECT_FALSE(effect->flags & Vst::effFlagsHasEditor);
}

TEST_F(EffectBaseTest, CloseDeletesTheEffect) {
  EXPECT_EQ(effect->dispatcher(effect, Vst::effClose, 0, 0, nullptr, 0), 1);
  EXPECT_TRUE(destroyed);
  effect = nullptr;
}

}  // namespace
