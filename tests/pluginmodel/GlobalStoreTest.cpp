/*
 * Checks the store that keeps a model's persistent values in an XML file: it loads them when
 * constructed, and saves them after changes and at its end. The held invoker puts the test in
 * charge of time, since a posted save runs when RunPosted is called. Each test writes with one
 * model and store, then reads the file with new ones.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "SkinEngine/model/CSkinModel.h"
#include "plugin/model/CGlobalModelAutoLoadSaveUtility.h"
#include "tests/pluginmodel/PluginModelFixture.h"

namespace OrvelTest {
namespace {

using Orvel::AppEngine::CSkinModel;
using Orvel::DataModel::Objects::CCaptureParam;

// Keeps posted calls until the test runs them, as a busy model thread would.
class CHeldInvoker : public Orvel::System::IThreadInvoker {
 public:
  bool InvokeSync(Orvel::Core::ICommand* command, bool owned) override {
    command->Execute();
    if (owned) delete command;
    return true;
  }
  bool InvokeAsync(Orvel::Core::ICommand* command, bool owned) override {
    // The list holds plain pointers and RunPosted deletes nothing, so an owned command would leak
    // here.
    EXPECT_FALSE(owned);
    posted.push_back(command);
    return true;
  }
  void RunPosted() {
    std::vector<Orvel::Core::ICommand*> calls;
    // Swapping first lets a command post again while the calls run: the new one waits for the next
    // RunPosted and does not disturb this loop.
    calls.swap(posted);
    for (Orvel::Core::ICommand* call : calls) call->Execute();
  }
  std::vector<Orvel::Core::ICommand*> posted;
};

class GlobalStore : public PluginModelFolder {
 protected:
  // A model with one persistent parameter on the held invoker.
  std::unique_ptr<CSkinModel> MakeModel(CCaptureParam*& volume) {
    auto model = std::make_unique<CSkinModel>(nullptr, &invoker, nullptr);
    volume = new CCaptureParam;
    // The values the tests set, 1 to 7, lie inside this range.
    volume->GetInfo().SetMax(10);
    model->AddParam("volume", volume, 7, 1);
    model->MakePersistent("volume", false);
    return model;
  }

  // A fixture member outlives the models and stores, which are locals of the test bodies.
  CHeldInvoker invoker;
  std::string file = folder + "/store.xml";
};

TEST_F(GlobalStore, ChangesSaveOnceOnTheModelThreadAndNothingWaitingIsLost) {
  CCaptureParam* volume = nullptr;
  std::unique_ptr<CSkinModel> model = MakeModel(volume);
  {
    CGlobalModelAutoLoadSaveUtility store(model.get(), file.c_str(), "store");
    // Three changes before the model thread gets a turn leave one posted save, not three.
    for (double value : {1.0, 2.0, 3.0}) volume->SetValue(value);
    // The changing thread only posts, once for the burst.
    EXPECT_EQ(invoker.posted.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(file));
    invoker.RunPosted();
    EXPECT_TRUE(std::filesystem::exists(file));
    // The earlier save has run, so this change has to post a new one.
    volume->SetValue(4);
    EXPECT_EQ(invoker.posted.size(), 1u);
  }
  // The store ended with that save still posted: it wrote it itself, and the late call finds no store.
  invoker.RunPosted();

  CCaptureParam* restored = nullptr;
  std::unique_ptr<CSkinModel> later = MakeModel(restored);
  CGlobalModelAutoLoadSaveUtility store(later.get(), file.c_str(), "store");
  // 4 was set after the last RunPosted inside the block, so it can have reached the file just
  // through the store's end.
  EXPECT_EQ(restored->GetValue(), 4);
  // Loading the value back must not count as a change that needs saving.
  EXPECT_TRUE(invoker.posted.empty());
}

// Saves 7 once, then offers altered copies of that file to new stores. A parameter still at 0
// shows that nothing was taken from the copy.
TEST_F(GlobalStore, OnlyItsOwnDocumentAndKeyAreRead) {
  {
    CCaptureParam* volume = nullptr;
    std::unique_ptr<CSkinModel> model = MakeModel(volume);
    CGlobalModelAutoLoadSaveUtility store(model.get(), file.c_str(), "store");
    volume->SetValue(7);
    invoker.RunPosted();
  }
  std::ifstream in(file, std::ios::binary);
  const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_NE(saved.find("<Global"), std::string::npos);
  auto replaced = [&saved](const std::string& from, const std::string& to) {
    std::string text = saved;
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text cannot loop forever.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
      text.replace(at, from.size(), to);
    }
    return text;
  };
  const struct {
    const char* what;
    std::string text;
    double value;
  } rows[] = {
      {"its own", saved, 7},
      {"another root", replaced("Global", "Preset"), 0},
      {"another key", replaced("<store", "<other"), 0},
      {"not XML", "volume=7", 0},
      {"cut short", saved.substr(0, saved.size() / 2), 0},
  };
  for (const auto& row : rows) {
    Write("store.xml", row.text, "", true);
    CCaptureParam* volume = nullptr;
    // A new model for each row keeps a value read by one row from passing for the next row's
    // result.
    std::unique_ptr<CSkinModel> model = MakeModel(volume);
    CGlobalModelAutoLoadSaveUtility store(model.get(), file.c_str(), "store");
    EXPECT_EQ(volume->GetValue(), row.value) << row.what;
  }
}

}  // namespace
}  // namespace OrvelTest
