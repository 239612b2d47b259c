// The HTML documents the article and FAQ pages write.
#include <gtest/gtest.h>

#include "shell/htmlPages.hpp"

namespace {

using app::IntroSettings;
using app::rewriteIntro;

const IntroSettings kSettings{"www.video.example", "www.oskra.example"};
// The expected pages take the script from the same function as the real ones, so the tests check
// where it is placed and not what it says.
const std::string kScript = app::linkHashScript();

// Whole documents are compared as text, so a change of spacing, order or style shows up. Article
// content goes in as raw HTML, while titles are escaped.
TEST(HtmlPages, DocumentsInTheirOrderWithTheirStyles) {
  const std::string head = "<!DOCTYPE html>\n<html>\n<head><meta charset=\"UTF-8\"></head>\n";
  // The font name stands inside a double-quoted style attribute, so its own quotes have to be
  // written as &quot;.
  const std::string body = "<body style=\"font-size: 26px; font-family: &quot;HelveticaNeueCyr-Roman.otf&quot;, Arial;\">\n";
  const std::string block =
      "<div style=\"top: 0; left: 0; position: absolute; width: 65%; padding-left: 0px; padding-right: 0px;\">";
  // Set in from the left edge like the news article page's body.
  const std::string articleBlock =
      "<div style=\"top: 0; left: 8px; position: absolute; width: 65%; padding-left: 0px; padding-right: 0px;\">";
  EXPECT_EQ(app::articleDocument("<p>Hi & <b>bye</b></p>", "HelveticaNeueCyr-Roman.otf"),
            head + body + articleBlock + "<p>Hi & <b>bye</b></p></div>\n" + kScript + "</body>\n</html>\n");
  // The FAQ document differs from the article in three ways: its block starts at the left edge,
  // the content sits in a div with margins, and no link script follows.
  EXPECT_EQ(app::faqsDocument("<h3>Q?</h3>", "HelveticaNeueCyr-Roman.otf"),
            head + body + block + "<div style=\"margin: 1rem 2.5rem;\"><h3>Q?</h3></div></div>\n</body>\n</html>\n");
  // The title's markup and both kinds of quote are escaped, while intro and full text are joined
  // unescaped in one div. The title's div is written but hidden by display: none.
  EXPECT_EQ(app::numberedArticleDocument("A <b>\"title\"</b> & 'more'", "<p>intro</p>", "<p>full</p>"),
            head + "<body style=\"font-family: HelveticaNeueCyr-Roman; font-size: 26px;\">\n"
                   "<div style=\"display: none; width: 66.66%; font-weight: bold; text-align: center; padding-left: 0px; "
                   "padding-right: 20px;\"><br />A &lt;b&gt;&quot;title&quot;&lt;/b&gt; &amp; &#39;more&#39;</div>\n"
                   "<div style=\"width: 66.66%; padding-left: 0px; padding-right: 20px;\"><p>intro</p><p>full</p></div>\n" +
                kScript + "</body>\n</html>\n");
  // The last argument switches to the FAQ form, with a width of 65%, no right padding and no
  // script.
  std::string faqForm = app::numberedArticleDocument("T", "i", "", true);
  EXPECT_EQ(faqForm.find("66.66%"), std::string::npos);
  EXPECT_EQ(faqForm.find("20px"), std::string::npos);
  EXPECT_EQ(faqForm.find("<script>"), std::string::npos);
  EXPECT_NE(faqForm.find("<div style=\"width: 65%; padding-left: 0px; padding-right: 0px;\">i</div>"), std::string::npos);
  // The news article page's two forms: font1 then Arial, no absolute blocks.
  EXPECT_EQ(app::newsArticleDocument("News & <views>", "<p>i</p>", "<p>f</p>", "HelveticaNeueCyr-Roman.otf", false),
            head + body +
                "<div style=\"display: none; width: 65%; padding-left: 0px; padding-right: 0px; font-weight: bold; "
                "text-align: center;\"><br />News &amp; &lt;views&gt;</div>\n"
                "<div style=\"width: 65%; padding-left: 0px; padding-right: 0px;\"><p>i</p><p>f</p></div>\n" +
                kScript + "</body>\n</html>\n");
  // With the last argument true the news page takes the numbered measures, 66.66% wide with 20px
  // on the right, but keeps the font list of the plain form and the script.
  std::string numbered = app::newsArticleDocument("T", "i", "", "HelveticaNeueCyr-Roman.otf", true);
  EXPECT_NE(numbered.find(body + "<div style=\"display: none; width: 66.66%; padding-left: 0px; padding-right: 20px;"),
            std::string::npos);
  EXPECT_NE(numbered.find("<div style=\"width: 66.66%; padding-left: 0px; padding-right: 20px;\">i</div>\n" + kScript),
            std::string::npos);
  // A font name cannot end the style attribute.
  std::string odd = app::articleDocument("", "x\" onload=\"alert(1)");
  EXPECT_EQ(odd.find("\" onload"), std::string::npos);
}

// Each frame of the configured video host gets the player script in front of it and a new opening
// with fixed size and id. The parameters are inserted separately, directly before the closing text
// held in tail, which is why a frame of another host receives them too.
TEST(HtmlPages, VideoFramesAndPlayerParameters) {
  const std::string tail = "\" allowfullscreen=\"allowfullscreen\"></iframe>";
  // Two frames show that the rewrite reaches each one and not just the first.
  const std::string intro = "<p>a</p><iframe src=\"//www.video.example/embed/One\" width=\"560" + tail +
                            "<p>b</p><iframe src=\"//www.video.example/embed/Two?start=5" + tail;
  std::string out = rewriteIntro(intro, "1", kSettings);
  const std::string api = "<script src=\"https://www.video.example/iframe_api\"></script>";
  const std::string frame =
      "<iframe id=\"playerId\" type=\"text/html\" width=\"550\" height=\"366\" playsinline src=\"https://www.video.example";
  const std::string params = "?enablejsapi=1&rel=0&playsinline=1&rel=0&modestbranding=1";
  // The second search starts one character past the first hit, so it finds the next script tag and
  // not the same one again.
  size_t first = out.find(api), second = out.find(api, first + 1);
  // Both positions must exist before they are compared, since npos is the largest value and would
  // distort the order checks.
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  // The order wanted is script, first frame, script, second frame.
  EXPECT_LT(first, out.find(frame + "/embed/One"));
  EXPECT_LT(out.find(frame + "/embed/One"), second);
  EXPECT_LT(second, out.find(frame + "/embed/Two?start=5" + params + tail));
  EXPECT_NE(out.find("/embed/One\" width=\"560" + params + tail), std::string::npos);
  EXPECT_NE(out.find("onYouTubeIframeAPIReady"), std::string::npos);
  EXPECT_NE(out.find("playerVars: {playsinline: '1'}"), std::string::npos);
  // With both frames rewritten, none may still open in its original form.
  EXPECT_EQ(out.find("<iframe src="), std::string::npos);
  // Another host's frame keeps its source, but still gets the parameters.
  EXPECT_EQ(rewriteIntro("<iframe src=\"//other.example/v" + tail, "1", kSettings),
            "<iframe src=\"//other.example/v" + params + tail);
}

// Patches are chosen by comparing the identifier as text, so "0567" is not "567" and its intro
// comes back unchanged. Within the right article a patch needs its exact source text and replaces
// each occurrence.
TEST(HtmlPages, PatchesOfTheRequestedIdentifierOnly) {
  // This is the heading block that article 567 replaces as a whole. The case using substr(1) lacks
  // the first character, so nothing matches and the text stays.
  const std::string alert =
      "<h2 style=\"text-align: right;\">Safety<br />Alert</h2>\n<br />\n<h2 style=\"text-align: right;\">Guidance<br />"
      "Note</h2>\n<br /><br />\n<h2 style=\"text-align: right;\">E-Learning<br />Module</h2></h3>";
  // Articles 563 and 201 both lose target="_blank", but only 563 has the link itself exchanged;
  // 486 keeps the target. A patch for one article must therefore not leak into another.
  struct Case {
    const char* id;
    std::string intro, want;
  } cases[] = {
      {"567", "x" + alert + "y" + alert, "x<h2 style=\"text-align: left;\">Guidance & Learning</h2>y<h2 style=\"text-align: left;\">Guidance & Learning</h2>"},
      {"0567", "x" + alert, "x" + alert},
      {"567", alert.substr(1), alert.substr(1)},
      {"486",
       "<div style=\"margin: 1rem 2.5rem;\"><p>British Standards</p><p>Distributor Agreement</p>when ordering through the Association.",
       "<div style=\"margin: 1rem 2.5rem;\"><div><h1>British Standards</h1></div><h2 style=\"text-align: left;\">Distributor "
       "Agreement</h2>when ordering through the Association. <br /><br />"},
      {"563", "<a href=\"https://www.oskra.example/index.php?Itemid=908\" target=\"_blank\">v</a> <a target=\"_blank\">w</a>",
       "<a href=\"https://www.oskra.example/oskra-tv/safe-travel\" >v</a> <a >w</a>"},
      {"201", "<a href=\"https://www.oskra.example/index.php?Itemid=908\" target=\"_blank\">v</a>",
       "<a href=\"https://www.oskra.example/index.php?Itemid=908\" >v</a>"},
      {"486", "<a target=\"_blank\">w</a>", "<a target=\"_blank\">w</a>"},
  };
  for (const auto& c : cases) EXPECT_EQ(rewriteIntro(c.intro, c.id, kSettings), c.want) << c.id << ": " << c.intro;
}

}  // namespace
