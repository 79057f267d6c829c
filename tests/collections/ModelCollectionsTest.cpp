// COLLECTION and FOREACH in small model files: items built from the recorded content, their objects in the model,
// count parameters, the pre-parse requests, FOREACH bindings and a saved state that holds a collection.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "SkinEngine/model/CSkinModel.h"
#include "SkinEngine/model/CSkinModelState.h"
#include "SkinEngine/model/CollectionCount.h"
#include "SkinEngine/model/FindSkinModelObject.h"
#include "SkinEngine/model/factory/CSkinModelCollectionItemFactory.h"
#include "SkinEngine/model/factory/CSkinModelFactory.h"
#include "SkinEngine/parser/CSkinParser.h"
#include "core/commands/TCommand.h"
#include "core/files/FileSystem.h"
#include "core/log/CMemMessageLog.h"
#include "core/serialization/CMemDataObject.h"
#include "tests/collections/CSkinModelCollectionItemFactoryTestAccess.h"
#include "tests/support/AllocCounter.h"

namespace {

using namespace Orvel;
using AppEngine::CSkinModel;
using AppEngine::CSkinModelCollectionItemFactoryTestAccess;
using AppEngine::CSkinModelFactory;
using AppEngine::CSkinParser;
using Param = AppEngine::SkinObject::Param;

// A model, its parser and factory; files are written per test into a folder of their own.
class ModelCollections : public ::testing::Test {
 public:
  ModelCollections() {
    char pattern[] = "/tmp/orvel-collections-XXXXXX";
    const char* made = mkdtemp(pattern);
    mFolder = made != nullptr ? made : "/tmp";
  }
  ~ModelCollections() override {
    factory.reset();
    model.Clear();
    for (const std::string& path : mFiles) std::remove(path.c_str());
    rmdir(mFolder.c_str());
  }

  std::string Write(const std::string& body) {
    const std::string path = mFolder + "/m" + std::to_string(mFiles.size()) + ".xml";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "<MODEL>" << body << "</MODEL>";
    mFiles.push_back(path);
    return path;
  }
  bool Parse(CSkinModelFactory& with, const std::string& body, bool prePass = false) {
    return with.ParseModel(Write(body).c_str(), prePass);
  }
  bool Parse(const std::string& body, bool prePass = false) { return Parse(*factory, body, prePass); }

  template <class Interface>
  Interface* Find(CSkinModel& in, const char* id) {
    return AppEngine::FindSkinModelObject<Interface>(&in.GetObjects(), id, false);
  }
  template <class Interface>
  Interface* Find(const char* id) {
    return Find<Interface>(model, id);
  }
  const std::string& Folder() const { return mFolder; }
  bool Has(const std::string& id) { return model.GetObjects().Find(id.c_str()) != nullptr; }
  // Which of "<prefix>[0]<suffix>" .. "<prefix>[n-1]<suffix>" the model holds, as a text of 0 and 1.
  std::string Present(const std::string& prefix, const std::string& suffix, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += Has(prefix + "[" + std::to_string(i) + "]" + suffix) ? '1' : '0';
    return text;
  }
  std::string Dump() const {
    std::string text;
    for (int i = 0; i < log.GetEntryCount(); ++i) text += std::string("\n") + log.GetEntry(i).text.GetText();
    return text;
  }
  bool Logged(const std::string& text) const {
    for (int i = 0; i < log.GetEntryCount(); ++i)
      if (text == log.GetEntry(i).text.GetText()) return true;
    return false;
  }

  CoreUtilities::CMemMessageLog log;
  CSkinParser parser{&log};
  CSkinModel model{nullptr, nullptr, &log};
  std::unique_ptr<CSkinModelFactory> factory =
      std::make_unique<CSkinModelFactory>(&log, &parser, &model, nullptr, nullptr);

 private:
  std::string mFolder;
  std::vector<std::string> mFiles;
};

constexpr const char* kBands =
    "<COLLECTION id='bands' max_count='8'><PARAM id='$item_id$.gain' max='10'/></COLLECTION>";

TEST_F(ModelCollections, ItemsAreMadeForEveryCountChangeAndTheirObjectsListedInTheModel) {
  ASSERT_TRUE(Parse(kBands));
  auto* bands = Find<DataModel::ICollection>("bands");
  ASSERT_NE(bands, nullptr);
  EXPECT_EQ(Present("bands", ".gain", 1), "0");

  // Seen from the model: nothing at the count event, all three items at the items event.
  struct Probe {
    ModelCollections& test;
    std::string seen;
    void Count(int count) { seen += "count " + std::to_string(count) + " " + test.Present("bands", ".gain", 3); }
    void Items() { seen += ", items " + test.Present("bands", ".gain", 3); }
  } probe{*this, ""};
  Core::TArgCommand<Probe, int> count(&probe, &Probe::Count);
  Core::TCommand<Probe> items(&probe, &Probe::Items);
  bands->GetCountChangedEvent().Subscribe(&count);
  bands->GetItemsChangedEvent().AddListener(&items);
  bands->SetCount(3);
  EXPECT_EQ(probe.seen, "count 3 000, items 111");

  probe.seen.clear();
  bands->SetCount(1);
  EXPECT_EQ(probe.seen, "count 1 111, items 100");
  bands->GetCountChangedEvent().Unsubscribe(&count);
  bands->GetItemsChangedEvent().RemoveAllListener(&items);

  // Each item's object is its own.
  Find<Param>("bands[0].gain")->SetValue(4);
  bands->SetCount(2);
  EXPECT_EQ(Find<Param>("bands[0].gain")->GetValue(), 4);
  EXPECT_EQ(Find<Param>("bands[1].gain")->GetValue(), 0);
}

TEST_F(ModelCollections, TheSkinsCountIsClampedToItsRangeAndTheItemCap) {
  const struct {
    const char* attributes;
    int expected;
  } cases[] = {
      {"count='5' min_count='2' max_count='3'", 3},
      {"min_count='2'", 2},
      {"min_count='4' max_count='3'", 3},
      {"count='-5'", 0},
      {"count='2' max_count='-1'", 0},
  };
  for (const auto& c : cases) {
    CSkinModel one(nullptr, nullptr, &log);
    CSkinModelFactory reader(&log, &parser, &one, nullptr, nullptr);
    ASSERT_TRUE(Parse(reader, std::string("<COLLECTION id='c' ") + c.attributes + "/>")) << c.attributes;
    EXPECT_EQ(Find<DataModel::ICollection>(one, "c")->GetCount(), c.expected) << c.attributes;
  }
}

TEST_F(ModelCollections, ASkinAskingForMoreItemsThanTheCapGetsAnError) {
  EXPECT_FALSE(Parse("<COLLECTION id='big' count='2000000000'/>"));
  EXPECT_TRUE(Logged("COLLECTION, 'big' : more than 4096 items asked for, limited to 4096."));
  EXPECT_EQ(Find<DataModel::ICollection>("big")->GetCount(), AppEngine::kMaxCollectionCount);
}

// Collections inside items count against the file's one budget: a file whose counts ask for more is refused
// before any item is made, and counts raised later stay within the same bound.
TEST_F(ModelCollections, NestedCollectionsShareOneBoundOnItems) {
  using AppEngine::CSkinModelCollectionItemFactory;
  EXPECT_FALSE(Parse("<COLLECTION id='outer' count='100'><COLLECTION id='$item_id$.inner' count='100'/></COLLECTION>"));
  EXPECT_EQ(factory->GetDeclaredItems(), 100 * 101);
  EXPECT_TRUE(
      Logged("COLLECTION, 'outer' : the file's collections ask for more than 8192 items or 200000 elements, "
             "nested ones included; the file is not read further."))
      << Dump();
  EXPECT_EQ(CSkinModelCollectionItemFactoryTestAccess::GetItemCount(&model), 0);
  EXPECT_FALSE(Has("outer[0].inner"));

  factory.reset();
  model.Clear();
  factory = std::make_unique<CSkinModelFactory>(&log, &parser, &model, nullptr, nullptr);
  ASSERT_TRUE(Parse("<COLLECTION id='outer' count='1'><COLLECTION id='$item_id$.inner' count='100'/></COLLECTION>"));
  EXPECT_EQ(Find<DataModel::ICollection>("outer[0].inner")->GetCount(), 100);
  EXPECT_EQ(CSkinModelCollectionItemFactoryTestAccess::GetItemCount(&model), 101);
  // A state may raise the outer count: the inner items of every level still count against this model.
  Find<DataModel::ICollection>("outer")->SetCount(100);
  EXPECT_EQ(CSkinModelCollectionItemFactoryTestAccess::GetItemCount(&model),
            CSkinModelCollectionItemFactory::kMaxItemsPerModel);
  Find<DataModel::ICollection>("outer")->SetCount(1);
  EXPECT_EQ(CSkinModelCollectionItemFactoryTestAccess::GetItemCount(&model), 101);
  model.Clear();
  EXPECT_EQ(CSkinModelCollectionItemFactoryTestAccess::GetItemCount(&model), 0);
}

// Large content is bounded as a whole: a file whose items would replay more elements than the bound is refused,
// and a count raised later makes no more than the bound allows.
TEST_F(ModelCollections, ItemsWithLargeContentShareOneBoundOnElements) {
  using AppEngine::CSkinModelCollectionItemFactory;
  std::string content;
  for (int i = 0; i < 1000; ++i) content += "<X/>";
  EXPECT_FALSE(Parse("<COLLECTION id='c' count='4096'>" + content + "</COLLECTION>"));
  EXPECT_EQ(factory->GetDeclaredElements(), 4096LL * 1000);
  EXPECT_EQ(CSkinModelCollectionItemFactoryTestAccess::GetItemCount(&model), 0);

  factory.reset();
  model.Clear();
  factory = std::make_unique<CSkinModelFactory>(&log, &parser, &model, nullptr, nullptr);
  ASSERT_TRUE(Parse("<COLLECTION id='c' count='1'>" + content + "</COLLECTION>"));
  Find<DataModel::ICollection>("c")->SetCount(4096);
  const int items = CSkinModelCollectionItemFactoryTestAccess::GetItemCount(&model);
  EXPECT_GT(items, 100);
  EXPECT_LT(items, 4096);
  EXPECT_LE(CSkinModelCollectionItemFactoryTestAccess::GetElementCount(&model),
            CSkinModelCollectionItemFactory::kMaxElementsPerModel + 1001);
  Find<DataModel::ICollection>("c")->SetCount(10);
  EXPECT_EQ(CSkinModelCollectionItemFactoryTestAccess::GetItemCount(&model), 10);
}

// The small file that once made a million items: refused from its counts, having made none and kept little.
TEST_F(ModelCollections, AThousandCollectionsOfAThousandAreRefusedBeforeAnyItemIsMade) {
  using AppEngine::CSkinModelCollectionItemFactory;
  const std::string body =
      "<COLLECTION id='a' count='1000'><COLLECTION id='$item_id$.b' count='1000'><PARAM id='$item_id$.p'/>"
      "</COLLECTION></COLLECTION>";
  std::size_t peak = 0;
  {
    const OrvelTest::AllocScope allocations;
    EXPECT_FALSE(Parse(body));
    peak = allocations.PeakLiveBytes();
  }
  EXPECT_EQ(factory->GetDeclaredItems(), 1000LL * 1001);
  EXPECT_EQ(CSkinModelCollectionItemFactoryTestAccess::GetItemCount(&model), 0);
  EXPECT_EQ(CSkinModelCollectionItemFactoryTestAccess::GetRetainedBytes(&model), 0);
  EXPECT_FALSE(Has("a[0].b"));
  EXPECT_LT(peak, static_cast<std::size_t>(1) << 20) << "peak bytes";
  // Raised by a state afterwards, it stays empty: the refused collection has nothing to make items from.
  Find<DataModel::ICollection>("a")->SetCount(1000);
  EXPECT_EQ(CSkinModelCollectionItemFactoryTestAccess::GetItemCount(&model), 0);
}

// Collections nested hundreds deep are refused at the nesting bound as the file is read, before any item is made.
TEST_F(ModelCollections, CollectionsNestedHundredsDeepAreRefusedBeforeAnyItemIsMade) {
  using AppEngine::CSkinModelCollectionItemFactory;
  std::string body;
  for (int i = 0; i < 300; ++i) body += "<COLLECTION id='$item_id$.n' count='1'>";
  for (int i = 0; i < 300; ++i) body += "</COLLECTION>";
  std::size_t peak = 0;
  {
    const OrvelTest::AllocScope allocations;
    EXPECT_FALSE(Parse(body));
    peak = allocations.PeakLiveBytes();
  }
  EXPECT_TRUE(Logged("COLLECTION: items nested more than 16 deep are not made")) << Dump();
  EXPECT_EQ(CSkinModelCollectionItemFactoryTestAccess::GetItemCount(&model), 0);
  EXPECT_LT(peak, static_cast<std::size_t>(4) << 20) << "peak bytes";
}

// The pre-parse replays each level's content to request the names of its items: a thousand levels cost about what
// the file does, refused at once (COLLECTION) or not replayed below the depth where items are never made (FOREACH).
TEST_F(ModelCollections, APreParseOfCollectionsNestedAThousandDeepCostsAboutTheFile) {
  using AppEngine::CSkinModelCollectionItemFactory;
  const int depth = 1000;
  const struct {
    const char* open;
    const char* close;
    bool read;
    long long elementsPerLevel;  // dispatched elements at most, per element of the file
  } cases[] = {
      {"<COLLECTION id='n@' count='1'>", "</COLLECTION>", false, 2},
      {"<FOREACH id='n@' collection_id='src'>", "</FOREACH>", true, CSkinModelCollectionItemFactory::kMaxNesting + 1},
  };
  for (const auto& c : cases) {
    std::string body = "<COLLECTION id='src' count='1'/>";
    for (int i = 0; i < depth; ++i) {
      std::string open = c.open;
      body += open.replace(open.find('@'), 1, std::to_string(i));
    }
    body += "<PARAM id='$item_id$.leaf'/>";
    for (int i = 0; i < depth; ++i) body += c.close;
    log.Clear();
    CSkinModel one(nullptr, nullptr, &log);
    CSkinModelFactory reader(&log, &parser, &one, nullptr, nullptr);
    std::size_t peak = 0;
    {
      const OrvelTest::AllocScope allocations;
      EXPECT_EQ(reader.PreParseModel(Write(body).c_str()), c.read) << c.open << Dump();
      peak = allocations.PeakLiveBytes();
    }
    const long long fileElements = depth + 3;
    EXPECT_LE(parser.GetDispatchedElementCount(), c.elementsPerLevel * fileElements) << c.open;
    EXPECT_LE(parser.GetRetainedBytes(), 2 * c.elementsPerLevel * static_cast<long long>(body.size())) << c.open;
    EXPECT_LT(peak, static_cast<std::size_t>(c.elementsPerLevel) * (body.size() << 6)) << c.open << " peak bytes";
    EXPECT_EQ(Logged("COLLECTION: items nested more than 16 deep are not made"), !c.read) << c.open << Dump();
  }
}

// Collections inside items keep the content they were recorded from, with the item names of the levels around
// them filled in at each replay in the order copies would have had them.
TEST_F(ModelCollections, NestedItemsFillInTheNamesOfEveryLevel) {
  const struct {
    const char* body;
    std::vector<const char*> present;
  } cases[] = {
      {"<COLLECTION id='a' item_name='x' count='2'><COLLECTION id='$x$.b' item_name='y' count='2'>"
       "<PARAM id='$y$.p'/></COLLECTION></COLLECTION>",
       {"a[0].b[0].p", "a[0].b[1].p", "a[1].b[1].p"}},
      // The outer replay fills in every inner use of its own name first.
      {"<COLLECTION id='a' count='2'><COLLECTION id='$item_id$.b' count='2'><PARAM id='$item_id$.p'/>"
       "</COLLECTION></COLLECTION>",
       {"a[0].b", "a[1].b", "a[0].p", "a[1].p"}},
      // A variable of the item's own is applied where the inner content is recorded.
      {"<COLLECTION id='a' item_name='x' count='1'><VARIABLE id='w' value='7'/>"
       "<COLLECTION id='$x$.b' item_name='y' count='1'><PARAM id='$y$.p$w$'/></COLLECTION></COLLECTION>",
       {"a[0].b[0].p7"}},
      {"<COLLECTION id='a' item_name='x' count='1'><COLLECTION id='$x$.b' item_name='y' count='1'>"
       "<REPEAT count='2'><PARAM id='$y$.p$index$'/></REPEAT></COLLECTION></COLLECTION>",
       {"a[0].b[0].p0", "a[0].b[0].p1"}},
      {"<COLLECTION id='a' item_name='x' count='1'><COLLECTION id='$x$.b' item_name='y' count='1'>"
       "<COLLECTION id='$y$.c' item_name='z' count='1'><PARAM id='$z$.$x$.$y$'/></COLLECTION>"
       "</COLLECTION></COLLECTION>",
       {"a[0].b[0].c[0].a[0].a[0].b[0]"}},
  };
  for (const auto& c : cases) {
    CSkinModel one(nullptr, nullptr, &log);
    {
      CSkinModelFactory reader(&log, &parser, &one, nullptr, nullptr);
      ASSERT_TRUE(Parse(reader, c.body)) << c.body << Dump();
    }
    for (const char* id : c.present) EXPECT_NE(one.GetObjects().Find(id), nullptr) << c.body << ": " << id;
    one.Clear();
  }
}

// Each level of nesting keeps what it records without copying the content inside it: sixteen levels around
// nearly a megabyte of content hold less than one more copy of it, and their parsers keep almost no text.
TEST_F(ModelCollections, NestedItemsShareTheirRecordedContent) {
  std::string leaf = "<PARAM id='leaf'";
  for (int i = 0; i < 16; ++i) leaf += " a" + std::to_string(i) + "='" + std::string(60000, 'w') + "'";
  leaf += "/>";
  const auto nest = [&leaf](int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i)
      text += "<COLLECTION id='" + (i == 0 ? std::string("n") : "$i" + std::to_string(i - 1) + "$.n") +
              "' item_name='i" + std::to_string(i) + "' count='1'>";
    text += leaf;
    for (int i = 0; i < depth; ++i) text += "</COLLECTION>";
    return text;
  };
  std::size_t peaks[2] = {0, 0};
  long long kept[2] = {0, 0};
  const int depths[2] = {1, 16};
  for (int i = 0; i < 2; ++i) {
    CSkinModel one(nullptr, nullptr, &log);
    {
      CSkinModelFactory reader(&log, &parser, &one, nullptr, nullptr);
      const OrvelTest::AllocScope allocations;
      ASSERT_TRUE(Parse(reader, nest(depths[i]))) << Dump();
      peaks[i] = allocations.PeakLiveBytes();
    }
    EXPECT_NE(one.GetObjects().Find("leaf"), nullptr) << depths[i];
    kept[i] = AppEngine::CSkinModelCollectionItemFactoryTestAccess::GetRetainedBytes(&one);
    one.Clear();
  }
  EXPECT_LT(peaks[1], peaks[0] + leaf.size()) << peaks[0] << " " << peaks[1];
  EXPECT_LT(kept[1], static_cast<long long>(leaf.size()) / 16) << kept[1];
}

// Only the element's initial count is kept within "min_count" .. "max_count"; counts written later through the
// count parameter, a link or a restored state are taken as written (truncated), within the item cap.
TEST_F(ModelCollections, TheCountParameterResizesTheCollectionToTheCountAsWritten) {
  using AppEngine::kMaxCollectionCount;
  const char* const range = "min_count='2' max_count='8'";
  ASSERT_TRUE(Parse(std::string("<COLLECTION id='bands' count='20' persistent='true' ") + range +
                    "><PARAM id='$item_id$.gain' max='10'/></COLLECTION>"));
  // A link writes through the count parameter too (its own model: a state load would transfer it again).
  CSkinModel linked(nullptr, nullptr, &log);
  CSkinModelFactory reader(&log, &parser, &linked, nullptr, nullptr);
  ASSERT_TRUE(Parse(reader, std::string("<COLLECTION id='bands' ") + range +
                                "><PARAM id='$item_id$.gain'/></COLLECTION><PARAM id='source' max='100000'/>"
                                "<PARAM_LINK from='source' to='bands.count'/>"));
  Param* count = Find<Param>("bands.count");
  Param* source = Find<Param>(linked, "source");
  ASSERT_NE(count, nullptr);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(Find<DataModel::ICollection>("bands")->GetCount(), 8) << "the initial count, lowered to max_count";
  EXPECT_EQ(count->GetInfo().GetMin(), 2);
  EXPECT_EQ(count->GetInfo().GetMax(), 8);

  const double nan = std::nan("");
  const struct {
    const char* through;
    double written;
    int expected;
  } cases[] = {
      {"count", 12, 12},
      {"count", 1, 1},
      {"count", 0, 0},
      {"count", 3.9, 3},
      {"count", -5, 0},
      {"count", 5000, kMaxCollectionCount},
      {"count", 1e300, kMaxCollectionCount},
      {"count", nan, kMaxCollectionCount},  // not a number: unchanged
      {"link", 30, 30},
      {"link", 1, 1},
      {"link", 99999, kMaxCollectionCount},
      {"state", 40, 40},
      {"state", 1, 1},
      {"state", 9000, kMaxCollectionCount},
      {"state", -3, 0},
  };
  for (const auto& c : cases) {
    const std::string through = c.through;
    CSkinModel& in = through == "link" ? linked : model;
    if (through == "count") {
      count->SetValue(c.written);
    } else if (through == "link") {
      source->SetValue(c.written);
    } else {
      CSkinModel::CState state;
      state.mCollectionCounts.emplace_back("bands.count", static_cast<int>(c.written));
      model.SetState(state, true);
    }
    const std::string label = through + " " + std::to_string(c.written);
    EXPECT_EQ(Find<DataModel::ICollection>(in, "bands")->GetCount(), c.expected) << label;
    EXPECT_EQ(Find<Param>(in, "bands.count")->GetValue(), c.expected) << label;
    const auto item = [&](int i) { return "bands[" + std::to_string(i) + "].gain"; };
    EXPECT_EQ(Find<Param>(in, item(c.expected - 1).c_str()) != nullptr, c.expected > 0) << label;
    EXPECT_EQ(Find<Param>(in, item(c.expected).c_str()), nullptr) << label;
  }
  linked.Clear();
}

TEST_F(ModelCollections, ForEachFollowsItsSourcesAndLinksItsItemsToThem) {
  ASSERT_TRUE(
      Parse("<FOREACH id='rows' collection_id='a;b'><PARAM id='$item_id$.y' max='1'/>"
            "<PARAM_LINK from='$a_item_id$.x' to='$item_id$.y'/></FOREACH>"
            "<COLLECTION id='a' count='3'><PARAM id='$item_id$.x' max='1'/></COLLECTION>"
            "<COLLECTION id='b' count='5'/>"));
  auto* rows = Find<DataModel::IConstCollection>("rows");
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(Find<DataModel::ICollection>("rows"), nullptr) << "read-only";
  EXPECT_EQ(rows->GetCount(), 3);
  EXPECT_EQ(Present("rows", ".y", 4), "1110");
  Find<Param>("a[1].x")->SetValue(0.5);
  EXPECT_EQ(Find<Param>("rows[1].y")->GetValue(), 0.5);

  Find<Param>("a.count")->SetValue(1);
  EXPECT_EQ(rows->GetCount(), 1);
  EXPECT_EQ(Present("rows", ".y", 3), "100");
  auto* rowsCount = Find<AppEngine::SkinObject::ConstParam>("rows.count");
  ASSERT_NE(rowsCount, nullptr);
  EXPECT_EQ(rowsCount->GetValue(), 1);
  EXPECT_EQ(Find<Param>("rows.count"), nullptr) << "read-only";
}

// A FOREACH inside one collection's item follows a collection inside another's item, which goes first.
TEST_F(ModelCollections, ForEachOutlivesASourceInsideAnItem) {
  ASSERT_TRUE(
      Parse("<COLLECTION id='y' count='1'><COLLECTION id='$item_id$.sub' count='3'/></COLLECTION>"
            "<COLLECTION id='x' count='1'><FOREACH id='$item_id$.f' collection_id='y[0].sub'/></COLLECTION>"));
  auto* follower = Find<DataModel::IConstCollection>("x[0].f");
  ASSERT_NE(follower, nullptr);
  EXPECT_EQ(follower->GetCount(), 3);
  Find<DataModel::ICollection>("y")->SetCount(0);
  EXPECT_EQ(follower->GetCount(), 0);
  Find<DataModel::ICollection>("x")->SetCount(0);
}

TEST_F(ModelCollections, TheElementsNeedTheirIds) {
  EXPECT_FALSE(
      Parse("<COLLECTION count='2'><PARAM id='$item_id$.p'/></COLLECTION>"
            "<FOREACH id='rows'><PARAM id='$item_id$.q'/></FOREACH>"));
  EXPECT_TRUE(Logged("Cannot create collection, id field is empty."));
  EXPECT_TRUE(Logged("Cannot create \"foreach\" collection, collection_id field is empty."));
  EXPECT_FALSE(Has("[0].p"));
  EXPECT_FALSE(Has("rows"));

  EXPECT_FALSE(Parse("<FOREACH id='rows' collection_id='missing'/>")) << "an unknown source";
}

TEST_F(ModelCollections, AnEmptyIdStillMakesItsItems) {
  ASSERT_TRUE(Parse("<COLLECTION id='' count='2'><PARAM id='$item_id$.p'/></COLLECTION>"));
  EXPECT_TRUE(Has("[1].p"));
  EXPECT_FALSE(Has(".count"));
}

TEST_F(ModelCollections, ThePreParseRequestsTheNamesOfAllItemsWithoutMakingThem) {
  const std::string path = Write(
      "<COLLECTION id='bank' count='2'><PARAM id='$item_id$.gain' max='1' persistent='true'/></COLLECTION>"
      "<COLLECTION id='other' count='2'><PARAM id='$item_id$.gain'/></COLLECTION>"
      "<FOREACH id='rows' collection_id='bank' item_name='row'>"
      "<PARAM_LINK from='$bank_row$.gain' to='$row$.y'/><PARAM id='$row$.y' max='1'/></FOREACH>");
  ASSERT_TRUE(factory->PreParseModel(path.c_str()));
  EXPECT_TRUE(model.GetExposure().IsRequested("bank[7].gain"));
  EXPECT_TRUE(model.GetExposure().IsRequested("rows[3].y"));
  EXPECT_FALSE(model.GetExposure().IsRequested("other[0].gain"));
  EXPECT_FALSE(Has("bank"));

  // Both passes on a fresh model.
  CSkinModel both(nullptr, nullptr, &log);
  CSkinModelFactory reader(&log, &parser, &both, nullptr, nullptr);
  ASSERT_TRUE(reader.ParseModel(path.c_str(), true));
  EXPECT_NE(Find<Param>(both, "bank[1].gain"), nullptr);
  EXPECT_EQ(Find<Param>(both, "other[0].gain"), nullptr) << "nothing asked for them";
  EXPECT_NE(both.GetPersistentObjects().Find("bank[1].gain"), nullptr);
  Find<Param>(both, "bank[1].gain")->SetValue(0.25);
  EXPECT_EQ(Find<Param>(both, "rows[1].y")->GetValue(), 0.25);
}

// An id that every item uses names the first item's object in the model; dropping later items leaves it named.
TEST_F(ModelCollections, DroppingAnItemLeavesNamesItCouldNotClaim) {
  ASSERT_TRUE(Parse("<COLLECTION id='c' count='2'><PARAM id='shared' max='9'/></COLLECTION>"));
  Find<Param>("shared")->SetValue(3);
  Find<DataModel::ICollection>("c")->SetCount(1);
  ASSERT_TRUE(Has("shared"));
  EXPECT_EQ(Find<Param>("shared")->GetValue(), 3);
}

TEST_F(ModelCollections, AStateRestoresTheCountBeforeTheValuesInsideItems) {
  const std::string body =
      "<COLLECTION id='bank' count='1' persistent='true'><PARAM id='$item_id$.gain' max='10' "
      "persistent='true'/></COLLECTION>";
  ASSERT_TRUE(Parse(body));
  Find<DataModel::ICollection>("bank")->SetCount(3);
  Find<Param>("bank[2].gain")->SetValue(7);
  Serialization::CMemDataObject saved;
  ASSERT_TRUE(model.Serialize(saved));

  CSkinModel restored(nullptr, nullptr, &log);
  {
    CSkinModelFactory reader(&log, &parser, &restored, nullptr, nullptr);
    ASSERT_TRUE(Parse(reader, body));
  }
  for (const bool enabled : {false, true}) {
    restored.SetEnabled(enabled);
    Find<DataModel::ICollection>(restored, "bank")->SetCount(0);
    ASSERT_TRUE(restored.DeSerialize(saved));
    EXPECT_EQ(Find<DataModel::ICollection>(restored, "bank")->GetCount(), 3);
    ASSERT_NE(Find<Param>(restored, "bank[2].gain"), nullptr);
    EXPECT_EQ(Find<Param>(restored, "bank[2].gain")->GetValue(), 7);
    EXPECT_EQ(restored.IsEnabled(), enabled);
  }
  restored.Clear();
}

// Every file opened through the files layer while a model is read.
std::vector<std::string> gOpened;
void CountOpen(const char* path) {
  gOpened.emplace_back(path);
}

std::string RealPathOf(const std::string& path) {
  char buffer[PATH_MAX];
  return ::realpath(path.c_str(), buffer) != nullptr ? buffer : path;
}

// Item content is untrusted like the rest of the file: its includes stay inside the skin's folder tree, and
// nesting stops at a small depth with its message. No file outside the folder is ever opened.
struct HostileItemCase {
  const char* label;
  std::string body;  // "@" stands for the folder outside the skin's tree
  const char* present;
  const char* absent;
  const char* message;
  bool prePass = false;  // the names are requested by a pre-parse first
};

class HostileModelFiles : public ModelCollections, public ::testing::WithParamInterface<HostileItemCase> {};

std::string Nested(int depth) {
  std::string text;
  // Each level names its items for itself: an outer replay fills in every inner use of its own name.
  for (int i = 0; i < depth; ++i)
    text += "<COLLECTION id='" + (i == 0 ? std::string("n") : "$i" + std::to_string(i - 1) + "$.n") + "' item_name='i" +
            std::to_string(i) + "' count='1'>";
  text += "<PARAM id='$i" + std::to_string(depth - 1) + "$.leaf'/>";
  for (int i = 0; i < depth; ++i) text += "</COLLECTION>";
  return text;
}

const std::string kLongVariable = "<VARIABLE id='v' value='" + std::string(60000, 'x') + "'/>";

TEST_P(HostileModelFiles, StayInsideTheSkinAndWithinTheirBounds) {
  const HostileItemCase& c = GetParam();
  char pattern[] = "/tmp/orvel-outside-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string outside = pattern;
  std::ofstream(outside + "/evil.xml") << "<PARAM id='stolen'/>";
  std::ofstream(Folder() + "/part.xml") << "<PARAM id='part'/>";
  std::filesystem::create_symlink(outside + "/evil.xml", Folder() + "/link.xml");
  std::string body = c.body;
  for (std::size_t at = body.find('@'); at != std::string::npos; at = body.find('@')) body.replace(at, 1, outside);

  // A sixteenth of the retained-text budget: the floods reach it at a sixteenth of the copying under sanitizers.
  const long long bound = CSkinParser::kMaxRetainedBytes / 16;
  parser.SetRetainedBound(bound);
  gOpened.clear();
  Orvel::System::SetFileOpenHook(&CountOpen);
  std::size_t peak = 0;
  {
    const OrvelTest::AllocScope allocations;
    Parse(body, c.prePass);
    peak = allocations.PeakLiveBytes();
  }
  Orvel::System::SetFileOpenHook(nullptr);
  // What the model keeps is charged as it grows: one element (here under 200 KB) past the budget at most.
  const long long slack = 1 << 20;
  EXPECT_LE(parser.GetRetainedBytes(), bound + slack);
  EXPECT_LE(factory->GetRetainedBytes(), bound + slack);
  EXPECT_LE(AppEngine::CSkinModelCollectionItemFactoryTestAccess::GetRetainedBytes(&model), bound + slack);
  // The parse's peak memory follows from the budget, not from what the file asks for (the floods would hold
  // 120 MB to 500 MB unbounded; 1,000 nested collections hold about 36 MB of recorded content).
  EXPECT_LE(peak, static_cast<std::size_t>(16 * bound)) << "peak bytes";

  if (*c.present != '\0') {
    EXPECT_TRUE(Has(c.present)) << c.present << Dump();
  }
  EXPECT_FALSE(Has(c.absent)) << c.absent;
  if (*c.message != '\0') {
    EXPECT_TRUE(Logged(c.message)) << c.message;
  }
  EXPECT_LE(AppEngine::CSkinModelCollectionItemFactoryTestAccess::GetDeepestNesting(),
            AppEngine::CSkinModelCollectionItemFactory::kMaxNesting);
  const std::string inside = RealPathOf(Folder()) + "/";
  EXPECT_FALSE(gOpened.empty());
  for (const std::string& path : gOpened) EXPECT_EQ(RealPathOf(path).rfind(inside, 0), 0u) << path;
  factory.reset();
  model.Clear();
  std::filesystem::remove_all(outside);
  std::filesystem::remove(Folder() + "/part.xml");
  std::filesystem::remove(Folder() + "/link.xml");
}

INSTANTIATE_TEST_SUITE_P(
    Hostile, HostileModelFiles,
    ::testing::Values(
        HostileItemCase{"IncludeInsideTheSkin", "<COLLECTION id='c' count='1'><INCLUDE file='part.xml'/></COLLECTION>",
                        "part", "stolen", ""},
        HostileItemCase{"IncludeUpwards",
                        "<COLLECTION id='c' count='1'><INCLUDE file='../../../../../../../../../../@/evil.xml'/>"
                        "<PARAM id='$item_id$.p'/></COLLECTION>",
                        "c[0].p", "stolen", ""},
        HostileItemCase{"IncludeThroughASymlink",
                        "<COLLECTION id='c' count='1'><INCLUDE file='link.xml'/><PARAM id='$item_id$.p'/></COLLECTION>",
                        "c[0].p", "stolen", ""},
        HostileItemCase{"IncludeOfANestedItem",
                        "<COLLECTION id='c' count='1'><COLLECTION id='$item_id$.d' count='1'>"
                        "<INCLUDE file='link.xml'/><INCLUDE file='part.xml'/></COLLECTION></COLLECTION>",
                        "part", "stolen", ""},
        HostileItemCase{"Nested16", Nested(16),
                        "n[0].n[0].n[0].n[0].n[0].n[0].n[0].n[0].n[0].n[0].n[0].n[0].n[0].n[0].n[0].n[0].leaf", "x",
                        ""},
        HostileItemCase{"Nested17", Nested(17), "",
                        "n[0].n[0].n[0].n[0].n[0].n[0].n[0].n[0].n[0].n[0].n[0].n[0].n[0].n[0].n[0].n[0].n[0].leaf",
                        "COLLECTION: items nested more than 16 deep are not made"},
        HostileItemCase{"Nested1000", Nested(1000), "n", "x",
                        "COLLECTION: items nested more than 16 deep are not made"},
        // Text the model would keep: object ids, ids of queued connections, requested names, ids inside items.
        HostileItemCase{"ObjectIdFlood", kLongVariable + "<REPEAT count='1000'><PARAM id='$v$$index$'/></REPEAT>", "",
                        "x", "PARAM: the model keeps too much text, it is not read further"},
        HostileItemCase{
            "LinkIdFlood",
            kLongVariable + "<REPEAT count='1000'><PARAM_LINK from='$v$a$index$' to='$v$b$index$'/></REPEAT>", "", "x",
            "PARAM_LINK: the model keeps too much text, it is not read further"},
        HostileItemCase{
            "RequestFlood",
            kLongVariable + "<REPEAT count='1000'><PARAM_LINK from='$v$a$index$' to='$v$b$index$'/></REPEAT>", "", "x",
            "PARAM_LINK: the model keeps too much text, it is not read further", true},
        HostileItemCase{
            "ItemIdFlood",
            "<COLLECTION id='c' count='4096'><PARAM id='$item_id$." + std::string(60000, 'x') + "'/></COLLECTION>", "",
            "x", ""}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
