// The settings file's request limits, the word at start about addresses
// that are not https, and plain http only to this machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app_fixture.hpp"
#include "engine/services/netpolicy.hpp"
#include "shell/globalHelpers.hpp"
#include "shell/pindleLib_images.hpp"
#include "shell/sceneNames.hpp"
#include "shell/settings.hpp"

namespace {

// Looks for the whole console line, not a part of it, so callers pass the exact text.
bool printed(eng::headless::Headless& h, const std::string& line) {
  auto& c = h.console();
  return std::find(c.begin(), c.end(), line) != c.end();
}

}  // namespace

TEST(Settings, RequestLimitsFromTheFileTakeOnlyPositiveNumbers) {
  std::string dir = eng::headless::makeTempDir("oskra-settings");
  std::string file = dir + "/settings.json";
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before load() reads it. The values are one good number, a negative one, a text, and 1e300,
  // which is positive but larger than any 64-bit integer.
  std::ofstream(file) << R"({"replyLimitBytes":1000,"thumbnailLimitBytes":-5,"idleLimitMs":"fast",)"
                         R"("deadlineMs":1e300})";
  app::Settings s = app::Settings::load(file);
  EXPECT_EQ(s.replyLimitBytes, 1000);
  EXPECT_EQ(s.thumbnailLimitBytes, app::Settings{}.thumbnailLimitBytes);
  EXPECT_EQ(s.idleLimitMs, app::Settings{}.idleLimitMs);
  EXPECT_EQ(s.deadlineMs, app::Settings{}.deadlineMs);
  // The size limit comes from the argument, 77, and not from the loaded replyLimitBytes of 1000;
  // the two time limits come from the settings.
  eng::HttpRequest r = s.request("https://x.example/a", 77);
  EXPECT_EQ(r.maxBytes, 77);
  EXPECT_EQ(r.timeoutMs, s.idleLimitMs);
  EXPECT_EQ(r.deadlineMs, s.deadlineMs);
  std::filesystem::remove_all(dir);
}

TEST(Settings, ContactTextsFromTheFileTakeOnlyTexts) {
  std::string dir = eng::headless::makeTempDir("oskra-settings");
  std::string file = dir + "/settings.json";
  // A number and a null stand where texts belong; each falls back to its own default without
  // spoiling the good entries beside it.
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
  // rfind with position 0 can only match at the start of the line, so this is a test for the
  // prefix.
  EXPECT_TRUE(std::none_of(quiet->console().begin(), quiet->console().end(),
                           [](const std::string& l) { return l.rfind("Warning:", 0) == 0; }));

  // The false leaves the app unstarted, so the addresses can be replaced before start() looks at
  // them.
  testing_app::Booted b(testing_app::simulatorDevice(), false);
  b.g().settings.serverBase = "http://app.oskra.example";
  b.g().settings.postcodeBase = "HTTPS://postcodes.example";
  b.a->start();
  EXPECT_TRUE(printed(*b, "Warning: the server address is not https: http://app.oskra.example"));
  EXPECT_FALSE(printed(*b, "Warning: the postcode address is not https: HTTPS://postcodes.example"));
}

TEST(NetPolicy, PlainHttpGoesOnlyToThisMachine) {
  struct Case {
    const char* url;
    bool refused;
  } cases[] = {
      {"http://app.oskra.example/api", true},
      {"HTTP://App.Oskra.Example", true},
      {"http://127.0.0.1:8080/api", false},
      {"http://127.255.3.9/", false},
      {"http://localhost:1/x", false},
      {"http://LOCALHOST/x", false},
      {"http://[::1]:80/x", false},
      {"http://127.0.0.1.evil.example/", true},  // a name that starts like a loopback address
      {"http://localhost.evil.example/", true},
      {"http://127.0.0.1@evil.example/", true},   // a user part, then the host
      {"http://evil.example#@127.0.0.1/", true},
      {"http://evil.example\\@127.0.0.1/", true},
      {"http://128.0.0.1/", true},
      {"http://127.0.0.256/", true},
      {"http://127.1/", true},                    // short forms are not taken
      {"http://0177.0.0.1/", true},
      {"http:evil.example", true},
      {"http://", true},
      {"https://app.oskra.example/api", false},  // not in the clear
      {"ftp://evil.example/", false},
  };
  for (auto& c : cases) EXPECT_EQ(eng::plainHttpElsewhere(c.url), c.refused) << c.url;
}

TEST(Settings, PlainHttpToAnotherMachineSendsNothingAndSaysSoOnce) {
  testing_app::Booted b(testing_app::simulatorDevice(), false);
  b.g().settings.serverBase = "http://app.oskra.example";
  b.g().settings.postcodeBase = "http://postcodes.example";
  b.a->start();
  b->frame();
  // Three kinds of request follow, the news list, a postcode check and a picture, each to a plain
  // http address elsewhere.
  b.go(app::scene::kNews);  // the server
  app::checkPostCode("AB1 2CD", nullptr);
  auto spinner = pindleLib::loadDownloadedImage("t.png", "http://cdn.example/t.png", nullptr, 10, 10);
  b->advance(1000);
  // front() is only evaluated when the expectation fails, which means that the list is not empty.
  EXPECT_TRUE(b->http().sent().empty()) << b->http().sent().front().req.url;
  // Counts afresh at each call, so it can be asked again after later requests.
  auto told = [&] {
    return std::count_if(b->alerts().all().begin(), b->alerts().all().end(),
                         [](const eng::headless::ShownAlert& a) { return a.title == "Not Secure"; });
  };
  EXPECT_EQ(told(), 1) << "told once, whatever was refused";
  EXPECT_EQ(b.scene(), app::scene::kNews) << "the screen took it as no reply";

  // The stand-in on this machine is reached as ever.
  b.g().settings.serverBase = "http://127.0.0.1:9";
  // Only the server address has changed so far, so this check is still refused. That is why one
  // request, not two, is expected below.
  app::checkPostCode("AB1 2CD", nullptr);
  b.g().settings.postcodeBase = "http://127.0.0.1:9";
  app::checkPostCode("AB1 2CD", nullptr);
  ASSERT_EQ(b->http().sent().size(), 1u);
  // The space is taken out of the postcode before it goes into the path: "AB1 2CD" becomes
  // "AB12CD".
  EXPECT_EQ(b->http().sent()[0].req.url, "http://127.0.0.1:9/postcodes/AB12CD/validate");
  EXPECT_EQ(told(), 1);
}
