// The stand-in server: its reading of numeric query values (any text, however
// large, gives an answer; the sanitizer build traps on an overflowing cast),
// and how it packs its replies.
#include <gtest/gtest.h>

#include <httplib.h>
#include <zlib.h>

#include "shell/settings.hpp"
#include "standin.hpp"

namespace {

std::string gunzip(const std::string& packed) {
  z_stream z{};
  if (inflateInit2(&z, 15 + 16) != Z_OK) return {};
  std::string out;
  char buf[65536];
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  z.avail_in = static_cast<uInt>(packed.size());
  int rc = Z_OK;
  while (rc == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(buf);
    z.avail_out = sizeof buf;
    rc = inflate(&z, Z_NO_FLUSH);
    out.append(buf, sizeof buf - z.avail_out);
  }
  inflateEnd(&z);
  return rc == Z_STREAM_END ? out : std::string();
}

}  // namespace

TEST(StandIn, NumericQueryValuesOfAnySizeAreClamped) {
  standin::Content content({.fixturesDir = STANDIN_FIXTURES, .checkConstant = app::Settings{}.checkConstant});
  for (const char* type : {"news", "news-archive", "mem-area", "ins-area", "complist", "courselist"}) {
    for (const char* value : {"1e308", "-1e308", "inf", "-inf", "nan", "1e400", "18446744073709551616"}) {
      standin::Params p{{"type", type}, {"limit", value}, {"start", value}, {"access", "1"}};
      nlohmann::json reply = content.reply(p, "http://127.0.0.1:1");
      EXPECT_TRUE(reply.is_object()) << type << " " << value;
    }
  }
  // A huge limit is every item there is.
  standin::Params all{{"type", "news"}, {"limit", "1e308"}};
  standin::Params some{{"type", "news"}, {"limit", "1000"}};
  EXPECT_EQ(content.reply(all, "")["data"], content.reply(some, "")["data"]);
}

// Replies are packed with the fastest gzip where the client takes gzip,
// whatever stronger method it offers too, and go unpacked otherwise.
TEST(StandIn, RepliesPackCheaplyOrNotAtAll) {
  standin::Server server({.fixturesDir = STANDIN_FIXTURES, .checkConstant = "x", .generatedCompanies = 2000});
  int port = server.start(0);
  ASSERT_GT(port, 0);
  httplib::Client client("127.0.0.1", port);
  client.set_decompress(false);  // the body as it came over the wire
  auto fetch = [&](const char* accept) {
    httplib::Headers h;
    if (*accept) h.emplace("Accept-Encoding", accept);
    return client.Get("/app/call.php?type=complist&ctype=mmm", h);
  };
  auto plain = fetch("");
  ASSERT_TRUE(plain);
  ASSERT_GT(plain->body.size(), 100000u);
  EXPECT_FALSE(plain->has_header("Content-Encoding"));
  nlohmann::json want = nlohmann::json::parse(plain->body);

  const std::vector<std::pair<const char*, std::string>> cases = {
      {"gzip, deflate, br", "gzip"}, {"br;q=1.0, gzip;q=0.5", "gzip"}, {"br", ""},
      {"gzip;q=0, br", ""},          {"identity", ""},                 {"*", "gzip"},
  };
  for (auto& [accept, encoding] : cases) {
    auto r = fetch(accept);
    ASSERT_TRUE(r) << accept;
    EXPECT_EQ(r->get_header_value("Content-Encoding"), encoding) << accept;
    std::string body = r->body;
    if (encoding == "gzip") {
      EXPECT_LT(body.size(), plain->body.size() / 4) << accept;
      body = gunzip(body);
    }
    EXPECT_TRUE(nlohmann::json::parse(body, nullptr, false) == want) << accept;
  }
}
