// The stand-in's company directories: every letter of the index filled in
// every directory, each query key honoured, details for every listed
// company, a list of ten thousand, and a search over loopback.
#include <gtest/gtest.h>

#include <set>

#include "app_fixture.hpp"
#include "directories/companyDirectory.hpp"
#include "loopback_http.hpp"
#include "standin.hpp"
#include "shell/webService.hpp"

using Json = nlohmann::json;

namespace {

// The default count is the one Options itself carries, so content() holds the same companies as a
// server started without a count. The requests below carry no identity keys, so the constant can
// be any text.
standin::Content content(int generated = standin::Options{}.generatedCompanies) {
  return standin::Content({.fixturesDir = STANDIN_FIXTURES, .checkConstant = "x", .generatedCompanies = generated});
}

// Expects status 1 even when no company matches: the unknown postcode area below passes through
// here with a count of 0.
Json list(standin::Content& c, standin::Params p) {
  p.emplace("type", "complist");
  Json r = c.reply(p, "http://h");
  EXPECT_EQ(r["status"], 1);
  return r["data"];
}

std::vector<std::string> names(const Json& data) {
  std::vector<std::string> out;
  for (auto& e : data) out.push_back(e.value("business_name", ""));
  return out;
}

}  // namespace

TEST(StandinCompanies, EveryDirectoryFillsTheIndexAndHasDetails) {
  auto c = content();
  for (const char* ctype : {"mmm", "mma", "mop", "tp"}) {
    Json data = list(c, {{"ctype", ctype}});
    // A set, so its size counts distinct labels: 27 is reached only if A to Z and "#" each match
    // at least one company.
    std::set<std::string> labels;
    for (auto& e : data) {
      ASSERT_EQ(e.size(), 4u) << "only id, business_name, town and tel";
      for (const char* l : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q",
                            "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "#"})
        if (app::directory::matchesLabel(e["business_name"], l)) labels.insert(l);
    }
    EXPECT_EQ(labels.size(), 27u) << ctype;
    auto n = names(data);
    // The strings come by value because the comparison lowers its own copies. The cast to unsigned
    // char is needed since tolower is undefined for negative values.
    EXPECT_TRUE(std::is_sorted(n.begin(), n.end(), [](std::string a, std::string b) {
      for (auto& ch : a) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      for (auto& ch : b) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      return a < b;
    })) << ctype;
    // Every listed company has its details, in its own directory only.
    for (auto& e : data) {
      // Request values are text, so dump() writes the numeric id as digits; an id held as a JSON
      // string would keep its quotes.
      Json d = c.reply({{"type", "compdetails"}, {"ctype", ctype}, {"id", e["id"].dump()}}, "");
      ASSERT_EQ(d["status"], 1) << e;
      EXPECT_EQ(d["data"][0]["business_name"], e["business_name"]);
      EXPECT_FALSE(d["data"][0].contains("ctype"));
    }
    // Asks a different directory for an id that exists in this one: "mmm" for "tp", "tp" for the
    // rest.
    std::string other = std::string(ctype) == "tp" ? "mmm" : "tp";
    EXPECT_EQ(c.reply({{"type", "compdetails"}, {"ctype", other}, {"id", data[0]["id"].dump()}}, "")["status"], 0);
  }
}

TEST(StandinCompanies, QueryKeys) {
  auto c = content();
  size_t all = list(c, {{"ctype", "mmm"}}).size();
  auto count = [&](standin::Params p) { return list(c, std::move(p)).size(); };
  // Every key narrows the list and yields a match; the ticks all have to be set.
  EXPECT_EQ(count({{"ctype", "mmm"}, {"company", "ANGLIA"}}), 1u);
  size_t se = count({{"ctype", "mmm"}, {"region", "SE"}});
  EXPECT_GT(se, 0u);
  EXPECT_LT(se, all);
  size_t training = count({{"ctype", "mmm"}, {"services", "100000"}});
  // Ticks go by position: "101000" adds the third to the first of "100000". The strictly smaller
  // count shows that both must be set, as either one alone would widen the list.
  size_t trainingAndService = count({{"ctype", "mmm"}, {"services", "101000"}});
  EXPECT_GT(trainingAndService, 0u);
  EXPECT_LT(trainingAndService, training);
  EXPECT_LT(training, all);
  size_t cpc = count({{"ctype", "tp"}, {"services", "001"}});
  size_t cpcSlinger = count({{"ctype", "tp"}, {"services", "001"}, {"courses", "01"}});
  EXPECT_GT(cpcSlinger, 0u);
  EXPECT_LT(cpcSlinger, cpc);
  EXPECT_EQ(count({{"ctype", "mmm"}, {"limit", "7"}}), 7u);

  // Postcode and radius: within 10 miles of Cardiff only Cardiff; within 50 Bristol too.
  Json near = list(c, {{"ctype", "mmm"}, {"postcode", "CF24 5RE"}, {"radius", "10"}});
  // Without this, an empty list would pass the loop below unchecked.
  ASSERT_FALSE(near.empty());
  for (auto& e : near) EXPECT_EQ(e["town"], "Cardiff") << e;
  std::set<std::string> towns;
  // Lower case here, so the postcode must be matched regardless of case.
  for (auto& e : list(c, {{"ctype", "mmm"}, {"postcode", "cf24 5re"}, {"radius", "50"}})) towns.insert(e["town"]);
  EXPECT_TRUE(towns.count("Bristol") && towns.count("Cardiff"));
  EXPECT_FALSE(towns.count("Glasgow") || towns.count("London"));
  EXPECT_LT(near.size(), all);
  EXPECT_EQ(count({{"ctype", "mmm"}, {"postcode", "ZZ1 1ZZ"}, {"radius", "100"}}), 0u) << "unknown area";
  EXPECT_EQ(count({{"ctype", "mmm"}, {"postcode", "CF24 5RE"}}), all) << "a postcode alone does not narrow";
  // Different districts of one area are zero miles apart, so the radius works between areas; text
  // that starts with digits has no area and gives no distance.
  EXPECT_NEAR(*standin::postcodeMiles("EC2A 4NE", "EC1 1AA"), 0, 1e-9);
  EXPECT_EQ(standin::postcodeMiles("12 3", "EC1"), std::nullopt);
}

TEST(StandinCompanies, TenThousand) {
  auto c = content(10000);
  Json data = list(c, {{"ctype", "mmm"}});
  EXPECT_EQ(data.size(), 10000u) << "the request's default limit";
  std::set<std::string> unique;
  for (auto& e : data) unique.insert(e["business_name"]);
  EXPECT_EQ(unique.size(), data.size()) << "names are distinct";
  // A higher limit lets through six more than the default limit would.
  EXPECT_EQ(list(c, {{"ctype", "tp"}, {"limit", "20000"}}).size(), 10006u);
}

// The app's own search query reaches the stand-in and is understood.
TEST(StandinCompanies, SearchOverLoopback) {
  // Static, so the server outlives the app objects below and starts once even if the test repeats.
  // It must be started before baseUrl() is read.
  static standin::Server server({.fixturesDir = STANDIN_FIXTURES, .checkConstant = app::Settings{}.checkConstant});
  static int port = server.start(0);
  ASSERT_GT(port, 0);
  testing_app::Booted b;
  testing_app::LoopbackHttp http{b->runtime()};
  b->services().http = &http;
  b.g().settings.serverBase = server.baseUrl();
  Json got;
  int calls = 0;
  // Values as the form holds them; the query must turn them into "SE", "NR6 5DP" and "50", as
  // written out in the direct request below.
  Json record = {{"company", "Crane"}, {"region", "South East"}, {"postcode", " NR6\t 5DP "}, {"radius", "50 Miles"}};
  webService::retrieveCompanyList(app::directory::memberSearchQuery(record, "mmm"), [&](const Json& d) {
    got = d;
    ++calls;
  });
  // One frame has to deliver the reply, and the counter would show a second one.
  b->frame();
  EXPECT_EQ(calls, 1);
  auto direct = content();
  Json want = list(direct, {{"ctype", "mmm"}, {"company", "Crane"}, {"region", "SE"}, {"postcode", "NR6 5DP"},
                            {"radius", "50"}});
  EXPECT_FALSE(want.empty());
  EXPECT_EQ(got, want);
  // Shows that the other keys narrow the list beyond the company name, so equal lists mean they
  // arrived too.
  EXPECT_LT(want.size(), list(direct, {{"ctype", "mmm"}, {"company", "Crane"}}).size());
}
