// What a screen keeps once it has been left. A screen's page object lives
// across visits and may hold parts of its last view until the next one; a
// web view goes at once, as its page would run on in the browser. Whatever
// a visit built is gone once the next visit has been left too, so touring
// the screens again and again keeps no more than touring them once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app_fixture.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/webview.hpp"
#include "shell/sceneNames.hpp"

using namespace testing_app;

namespace {

using Kept = std::vector<std::weak_ptr<eng::Object>>;

struct Visit {
  Kept objects;  // every object of the view, shown or hidden
  Kept webViews;
};

// Shows the screen and leaves it for home; what its view held, as it stood.
Visit visit(Booted& b, const std::string& screen) {
  b.go(screen);
  b->frames(3);
  Visit v;
  eng::forEachObject(b->runtime().scenes().currentScene()->view, [&](const eng::ObjectPtr& o) {
    v.objects.push_back(o);
    if (o->kind() == eng::Kind::WebView) v.webViews.push_back(o);
  });
  b.go(app::scene::kHome);
  b->frames(2);
  return v;
}

size_t alive(const Kept& objects) {
  return std::ranges::count_if(objects, [](auto& w) { return !w.expired(); });
}

}  // namespace

TEST(ScreenLifetime, ALeftScreenKeepsNoWebViewAndNothingOfAnEarlierVisit) {
  Booted b;
  // Every request answered at once with one article, so the pages that
  // show a server's article make their web views.
  b->http().autoRespond = [](const eng::HttpRequest&) {
    eng::Json article = {{"id", "1"}, {"title", "Title"}, {"intro", "<p>intro</p>"}, {"full", "<p>full</p>"}};
    return eng::headless::ScriptedHttp::ok(eng::Json{{"status", 1}, {"data", eng::Json::array({article})}}.dump());
  };
  // The article both article pages open.
  for (auto [key, value] : {std::pair{"articleID", "1"}, {"articleTitle", "Title"}, {"trainingCourseID", "1"},
                            {"trainingCourseTitle", "Title"}})
    b->runtime().scenes().setVariable(key, value);
  int withWebViews = 0;
  for (const char* screen : app::scene::kAll) {
    if (std::string(screen) == app::scene::kHome) continue;
    Visit first = visit(b, screen);
    withWebViews += !first.webViews.empty();
    EXPECT_EQ(alive(first.webViews), 0u) << screen << " keeps its web view once left";
    visit(b, screen);
    EXPECT_EQ(alive(first.objects), 0u) << screen << " keeps objects of a visit before its last";
  }
  EXPECT_EQ(withWebViews, 5);  // the article, FAQ, news article, about and video pages
}
