// The stand-in server's reading of numeric query values: any text, however
// large, gives an answer (the sanitizer build traps on an overflowing cast).
#include <gtest/gtest.h>

#include "settings.hpp"
#include "standin.hpp"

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
