// The settings file's request limits, and the word at start about addresses
// that are not https.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app_fixture.hpp"
#include "settings.hpp"

namespace {

bool printed(eng::headless::Headless& h, const std::string& line) {
  auto& c = h.console();
  return std::find(c.begin(), c.end(), line) != c.end();
}

}  // namespace

TEST(Settings, RequestLimitsFromTheFileTakeOnlyPositiveNumbers) {
  std::string dir = eng::headless::makeTempDir("oskra-settings");
  std::string file = dir + "/settings.json";
  std::ofstream(file) << R"({"replyLimitBytes":1000,"thumbnailLimitBytes":-5,"idleLimitMs":"fast",)"
                         R"("deadlineMs":1e300})";
  app::Settings s = app::Settings::load(file);
  EXPECT_EQ(s.replyLimitBytes, 1000);
  EXPECT_EQ(s.thumbnailLimitBytes, app::Settings{}.thumbnailLimitBytes);
  EXPECT_EQ(s.idleLimitMs, app::Settings{}.idleLimitMs);
  EXPECT_EQ(s.deadlineMs, app::Settings{}.deadlineMs);
  eng::HttpRequest r = s.request("https://x.example/a", 77);
  EXPECT_EQ(r.maxBytes, 77);
  EXPECT_EQ(r.timeoutMs, s.idleLimitMs);
  EXPECT_EQ(r.deadlineMs, s.deadlineMs);
  std::filesystem::remove_all(dir);
}

TEST(Settings, ContactTextsFromTheFileTakeOnlyTexts) {
  std::string dir = eng::headless::makeTempDir("oskra-settings");
  std::string file = dir + "/settings.json";
  std::ofstream(file) << R"({"email":"office@oskra.example","phoneDialled":"0121-496-0999","fax":5,)"
                         R"("linkedinPage":null})";
  app::Settings s = app::Settings::load(file);
  EXPECT_EQ(s.email, "office@oskra.example");
  EXPECT_EQ(s.phoneDialled, "0121-496-0999");
  EXPECT_EQ(s.fax, app::Settings{}.fax);
  EXPECT_EQ(s.linkedinPage, app::Settings{}.linkedinPage);
  std::filesystem::remove_all(dir);
}

TEST(Settings, AStartWithAPlainHttpAddressSaysSo) {
  testing_app::Booted quiet;
  EXPECT_TRUE(std::none_of(quiet->console().begin(), quiet->console().end(),
                           [](const std::string& l) { return l.rfind("Warning:", 0) == 0; }));

  testing_app::Booted b(testing_app::simulatorDevice(), false);
  b.g().settings.serverBase = "http://app.oskra.example";
  b.g().settings.postcodeBase = "HTTPS://postcodes.example";
  b.a->start();
  EXPECT_TRUE(printed(*b, "Warning: the server address is not https: http://app.oskra.example"));
  EXPECT_FALSE(printed(*b, "Warning: the postcode address is not https: HTTPS://postcodes.example"));
}
