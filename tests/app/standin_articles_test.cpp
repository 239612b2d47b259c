// The stand-in server's articles and FAQ document carry every link form the
// pages route, and the articles that the page patches.
#include <gtest/gtest.h>

#include "htmlPages.hpp"
#include "linkRouter.hpp"
#include "settings.hpp"
#include "standin.hpp"

namespace {

standin::Json call(standin::Content& c, const std::string& type, const std::string& id = "") {
  standin::Params p{{"type", type}};
  if (!id.empty()) p.emplace("id", id);
  return c.reply(p, "http://127.0.0.1:1");
}

TEST(StandinArticles, LinksOfEveryFormAndThePatchedArticles) {
  standin::Content c({.fixturesDir = STANDIN_FIXTURES, .checkConstant = app::Settings{}.checkConstant});
  const app::Settings s;
  app::LinkContext ctx;
  ctx.settings = {"www.oskra.example", s.videoDomain, s.videoEmbedPrefix, s.videoIds};

  std::string intro = call(c, "article", "700")["data"][0]["intro"];
  // Every href of the intro, as the page would report it, routed.
  int codes = 0, articles = 0, screens = 0, browser = 0, nothing = 0;
  for (size_t at = intro.find("href=\""); at != std::string::npos; at = intro.find("href=\"", at + 1)) {
    std::string href = intro.substr(at + 6, intro.find('"', at + 6) - at - 6);
    auto a = app::routeLink("file:///d/article.html#" + href, ctx);
    codes += a.sceneToSave2.has_value();
    articles += a.articleId.has_value();
    screens += a.showScene && !a.sceneToSave2;
    browser += a.openUrl.has_value();
    nothing += a.nothing();
  }
  EXPECT_GE(codes, 7);
  EXPECT_EQ(articles, 2);
  EXPECT_EQ(screens, 4);   // the four site pages
  EXPECT_GE(browser, 2);   // a PDF and the news pages
  EXPECT_GE(nothing, 2);   // the retired code and the e-mail link
  EXPECT_NE(intro.find("target=\"_blank\""), std::string::npos);
  EXPECT_NE(intro.find("<iframe src=\"//video.example/embed/"), intro.rfind("<iframe src=\"//video.example/embed/"));

  // Each patch finds its text in the stand-in's article.
  app::IntroSettings is{"video.example", "www.oskra.example"};
  for (const char* id : {"567", "486", "563", "201"}) {
    std::string text = call(c, "article", id)["data"][0]["intro"];
    EXPECT_NE(app::rewriteIntro(text, id, is), text) << id;
  }
  // "0567" is article 567 with its own identifier; the page leaves it unpatched.
  EXPECT_EQ(call(c, "article", "0567")["data"][0]["id"], "567");

  std::string faq = call(c, "faq")["data"][0]["content"];
  EXPECT_NE(faq.find("href=\"MENU:"), std::string::npos);
  EXPECT_NE(faq.find("href=\"http://www.oskra.example/contact-us/oskra.html\""), std::string::npos);
  EXPECT_NE(faq.find("href=\"https://"), std::string::npos);
}

}  // namespace
