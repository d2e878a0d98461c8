// JSON records read through the field reflection: absent keys leave fields as they were,
// unknown keys are skipped, a wrong type or a document that is not an object is a failure the
// caller sees. Also the layer-name table.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "engine/reflect/record.h"
#include "engine/scene/layer_table.h"

namespace nr::test {
namespace {

struct Network {
  NR_RECORD(Network)
  NR_FIELD(std::string, app_id, "the network's application id") = "default-app";
  NR_FIELD(std::string, banner_id, "banner placement") = "default-banner";
  NR_FIELD(bool, is_ads, "ads on") = true;
  NR_REQUIRED_AS("retryCount", int, retries, "attempts before giving up") = 3;
  NR_FIELD(std::vector<std::string>, placements, "");
};

// The declaration beside the member is the whole contract: data name, order, need and note.
TEST(FieldDeclarations, CarryNameOrderNeedAndNote) {
  const auto& f = record_fields<Network>();
  ASSERT_EQ(f.size(), 5u);
  EXPECT_EQ(f[0].name, "app_id");
  EXPECT_STREQ(f[0].note, "the network's application id");
  EXPECT_FALSE(f[0].required());
  EXPECT_EQ(f[3].name, "retryCount");
  EXPECT_TRUE(f[3].required());
  Network n;
  *static_cast<int*>(f[3].in(&n)) = 7;
  EXPECT_EQ(n.retries, 7);
  EXPECT_EQ(n.app_id, "default-app");
}

struct RecordCase {
  const char* doc;
  const char* problem;  // empty: reads cleanly
  const char* app_id;   // the field afterwards
  bool is_ads;
};

TEST(JsonRecords, ReadThroughReflection) {
  const RecordCase cases[] = {
      {R"({"app_id": "x1", "is_ads": false, "retryCount": 5, "placements": ["a", "b"]})", "", "x1", false},
      {R"({"is_ads": false})", "", "default-app", false},                  // absent keys stay
      {R"({"app_id": "x2", "extra": {"nested": 1}})", "", "x2", true},     // unknown keys skipped
      {R"({"app_id": 7})", "app_id: expected a string, got a whole number", "default-app", true},
      {R"({"retryCount": 1.5})", "retryCount: expected a whole number", "default-app", true},
      {R"({"placements": ["a", 2]})", "placements[1]: expected a string", "default-app", true},
      {R"(["not", "an", "object"])", "expected an object, got an array", "default-app", true},
      {R"("text")", "expected an object, got a string", "default-app", true},
  };
  for (const RecordCase& c : cases) {
    Network n;
    auto doc = JsonValue::parse(c.doc);
    ASSERT_TRUE(doc) << c.doc;
    auto problems = read_record(n, *doc);
    if (*c.problem) {
      ASSERT_FALSE(problems.empty()) << c.doc;
      EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    } else {
      EXPECT_TRUE(problems.empty()) << c.doc << ": " << problems[0];
    }
    EXPECT_EQ(n.app_id, c.app_id) << c.doc;
    EXPECT_EQ(n.is_ads, c.is_ads) << c.doc;
  }
}

TEST(LayerTable, NamesFromDataAndBadEntries) {
  std::string path = ::testing::TempDir() + "layers.json";
  std::ofstream(path) << R"({"Default": 0, "Audio": 8, "Player": 10})";
  LayerTable t;
  std::string err;
  ASSERT_TRUE(t.load(path, &err)) << err;
  EXPECT_EQ(t.layer("Audio"), 8);
  EXPECT_EQ(t.layer("Nope"), -1);
  EXPECT_EQ(t.name(10), "Player");
  std::ofstream(path) << R"({"Far": 40})";
  LayerTable bad;
  EXPECT_FALSE(bad.load(path, &err));
  EXPECT_NE(err.find("\"Far\" must be a whole number in 0..31"), std::string::npos) << err;
  std::remove(path.c_str());
}

}  // namespace
}  // namespace nr::test
