// The stand-in server's articles and FAQ document carry every link form the
// pages route, and the articles that the page patches.
#include <gtest/gtest.h>

#include <set>

#include "shell/htmlPages.hpp"
#include "articles/linkRouter.hpp"
#include "articles/news.hpp"
#include "shell/settings.hpp"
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

TEST(StandinNews, PagesCountedFromOneThumbnailsItServesAndANewsArticlesLinks) {
  standin::Content c({.fixturesDir = STANDIN_FIXTURES, .checkConstant = app::Settings{}.checkConstant});
  for (const char* type : {"news", "news-archive"}) {
    std::vector<std::string> ids;
    int withoutImage = 0, served = 0;
    for (std::string start : {"", "7", "13", "19"}) {
      standin::Params p{{"type", type}, {"limit", "6"}};
      if (!start.empty()) p.emplace("start", start);
      standin::Json reply = c.reply(p, "http://127.0.0.1:1");
      if (start == "19") {
        EXPECT_EQ(reply["msg"], "No articles") << type;
        continue;
      }
      auto rows = app::newsRows(reply["data"]);
      EXPECT_EQ(rows.size(), start == "13" ? rows.size() : 6u) << type << " " << start;
      for (auto& r : rows) {
        ids.push_back(r.id.get<std::string>());
        if (r.thumbnail.empty()) ++withoutImage;
        served += r.thumbnail.starts_with("http://127.0.0.1:1/thumbs/");
      }
    }
    EXPECT_GT(ids.size(), 12u) << "at least three pages";
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size()) << "no item twice, none skipped";
    EXPECT_GE(withoutImage, 2) << type;
    EXPECT_EQ(served + withoutImage, static_cast<int>(ids.size())) << type;
  }

  // The first news item's article holds every link form the news page reads.
  std::string html = call(c, "article", "501")["data"][0]["full"];
  const std::string contact = "https://www.oskra.example/contact-us/oskra.html";
  int inDepth = 0, inPlace = 0, followed = 0, pdf = 0, contactPage = 0, browser = 0, nothing = 0;
  for (size_t at = html.find("href=\""); at != std::string::npos; at = html.find("href=\"", at + 1)) {
    std::string href = html.substr(at + 6, html.find('"', at + 6) - at - 6);
    auto l = app::readNewsLink("file:///d/article.html#" + href, contact);
    if (l.articleId) (app::isInDepthArticle(*l.articleId) ? inDepth : inPlace)++;
    followed += l.followedKey.has_value();
    pdf += l.address == app::NewsLink::Address::Pdf;
    contactPage += l.address == app::NewsLink::Address::Contact;
    browser += l.address == app::NewsLink::Address::Browser;
    nothing += !l.articleId && !l.followedKey && l.address == app::NewsLink::Address::None;
  }
  EXPECT_GE(inDepth, 1);
  EXPECT_GE(inPlace, 2);
  EXPECT_GE(followed, 3);  // an http PDF, the contact page's http form, a web page
  EXPECT_EQ(pdf, 2);
  EXPECT_EQ(contactPage, 1);
  EXPECT_GE(browser, 3);
  EXPECT_GE(nothing, 3);  // telephone, e-mail and an app code
  EXPECT_NE(html.find("#autumn"), std::string::npos);
}

}  // namespace
