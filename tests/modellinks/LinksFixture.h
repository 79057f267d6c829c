#pragma once
// A model on a timer the test ticks by hand (with a clock it advances), its parser and factory, and small model
// files written for one test.
#include "SkinEngine/model/CSkinModelExposure.h"
#include "tests/modelfactory/ModelFactoryFixture.h"
#include "tests/timed/TimedFakes.h"

namespace OrvelTest {

// The clock the test advances, installed for the test's life, and the timer it drives.
struct CHandTickedModelTimer {
  CFakeClock clock;
  CClockScope clockScope{clock};
  CTickingTimerProvider timer{clock};
  Orvel::System::ITimerProvider* ModelTimer() { return &timer; }
};

class LinksTest : public TModelFileTest<CHandTickedModelTimer> {
 protected:
  LinksTest() : TModelFileTest("/tmp/orvel-modellinks-XXXXXX") {}

  Orvel::AppEngine::SkinObject::Param& P(const char* id) {
    auto* param = Find<Orvel::AppEngine::SkinObject::Param>(id);
    EXPECT_NE(param, nullptr) << id;
    return param != nullptr ? *param : model.GetParamNotFound();
  }
};

}  // namespace OrvelTest
