// The web view as the headless backend keeps it, and which local files a
// page may read.
#include <gtest/gtest.h>

#include "engine/core/webview.hpp"
#include "engine/headless/headless.hpp"
#include "engine/services/webpolicy.hpp"

namespace {

// Each row is judged for a page at /docs/article.html. Subfolders count as its own folder and
// pic.PNG passes despite its capitals, while /docsx shares only the leading characters and is
// refused.
TEST(WebPolicy, APageReadsOnlyPageFilesOfItsOwnFolder) {
  struct Case {
    const char* file;
    bool allowed;
  } cases[] = {
      {"/docs/article2.html", true},   {"/docs/pic.PNG", true},           {"/docs/thumbs/a.jpg", true},
      {"/docs/style.css", true},       {"/docs/savedData.json", false},   {"/docs/../etc/passwd", false},
      {"/docs/sub/../savedData.json", false}, {"/other/page.html", false}, {"/docs", false},
      {"/docsx/page.html", false},     {"/docs/notes", false},            {"docs/page.html", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(eng::webPageMayRead("/docs/article.html", c.file), c.allowed) << c.file;
  // Without a page path there is no folder to belong to, so even an .html file is refused.
  EXPECT_FALSE(eng::webPageMayRead("", "/docs/a.html"));
}

TEST(WebViewModel, RecordsCommandsAndReportsOnlyWhileInTheTree) {
  eng::headless::Headless h;
  auto v = eng::WebView::make(&h.runtime().stage(), 10, 20, 300, 200, {.fileAccess = true, .inlineMedia = true});
  ASSERT_EQ(h.webViews().size(), 1u);
  ASSERT_EQ(h.natives().attached.size(), 1u);
  EXPECT_EQ(h.natives().attached[0].lock(), v);
  EXPECT_TRUE(v->options().fileAccess);
  EXPECT_FALSE(v->options().zoomControls);

  v->request("article.html");
  v->request("about.html", "resource");
  v->stop();
  v->back();
  v->back();
  EXPECT_EQ(v->file(), "about.html");
  EXPECT_EQ(v->fullPath(), h.services().files->resourceDir() + "/about.html");
  EXPECT_EQ(v->loadCount(), 2);
  EXPECT_EQ(v->stopCount(), 1);
  EXPECT_EQ(v->backCount(), 2);

  std::vector<std::string> heard;
  v->listener = [&](const eng::WebViewEvent& e) { heard.push_back(e.kind + " " + e.url); };
  v->report({"file:///d/a.html#menu:TR", "link"});
  // The view takes the touches over its rectangle.
  bool below = false;
  auto under = std::make_shared<eng::RectObj>(400, 400);
  under->touch = [&](const eng::TouchEvent&) { return below = true; };
  h.runtime().stage().insertAt(0, under);
  h.tap(20, 30);
  EXPECT_FALSE(below);
  v->removeSelf();
  v->report({"file:///d/a.html", "loaded"});
  EXPECT_EQ(heard, std::vector<std::string>{"link file:///d/a.html#menu:TR"});

  // A freed view is forgotten once the next one comes: the backend's list
  // holds no more than the views that live.
  v.reset();
  h.frame();
  auto next = eng::WebView::make(&h.runtime().stage(), 10, 20, 300, 200);
  ASSERT_EQ(h.natives().attached.size(), 1u);
  EXPECT_EQ(h.natives().attached[0].lock(), next);
}

}  // namespace
