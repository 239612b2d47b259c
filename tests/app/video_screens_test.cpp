// The video lists and the player page on the headless backend: what every
// row plays and where, the player document, the overlay, and where the
// sub-lists go back to.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app_fixture.hpp"
#include "shell/bottomBar.hpp"
#include "engine/core/webview.hpp"
#include "shell/sceneNames.hpp"
#include "shell/skeleton.hpp"

using testing_app::Booted;
namespace scene = app::scene;

namespace {

// Follows a video from the tapped row to the screen that plays it. The tap puts address and title
// into the app's globals; off Android the player page writes them into an HTML document and opens
// it in a web view, while on Android the system gets the address. The view stays hidden under an
// overlay until its document reports that it has loaded. Two origin flags in the same globals
// decide where back leads from a sub-list. The device is picked at construction, before the app
// boots.
struct Videos {
  explicit Videos(eng::DeviceInfo d = testing_app::simulatorDevice()) : b(d) {
    auto& s = b.g().settings;
    s.videoEmbedPrefix = "https://video.example/embed/";
    s.videoIds["legislation"] = "Legis09";
    s.videoIds["TVGUID"] = "Guid07";
  }
  void go(const char* name) { b.go(name); }
  void tap(const std::string& title) {
    ASSERT_TRUE(testing_app::tapInList(*b, title)) << title;
    b->frame();
  }
  void back() { b.pressBack(); }
  // Uses the id held in the settings at the time of the call, so a test that changes an id must do
  // so before it taps.
  std::string embed(const std::string& key) { return "https://video.example/embed/" + b.g().settings.videoIds[key]; }
  // A file that can't be opened gives an empty string, so a document that was not written shows up
  // as a failed comparison.
  std::string file(const std::string& name) {
    std::ifstream in(b->documentsDir() + "/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Takes the last web view in the list, or null if there is none. The shared pointer lets a test
  // keep the view after its page has gone.
  std::shared_ptr<eng::WebView> view() {
    auto all = b->webViews();
    return all.empty() ? nullptr : all.back();
  }
  // Counts overlays instead of asking whether one exists, so a second one stacked on the first
  // would be noticed.
  size_t overlays() {
    size_t n = 0;
    b->walk([&](const eng::ObjectPtr& o) { n += o->debugName == "loadingOverlay"; }, false);
    return n;
  }
  std::shared_ptr<eng::Text> title() { return b.headerTitle(); }
  // The TV flag comes first and the link flag second: (true, false) means the list was opened from
  // the TV list.
  std::pair<bool, bool> flags() { return {b.g().cameFromTV, b.g().cameFromInternalLink}; }

  Booted b;
};

// Row text and player title are separate because they can differ: the long "Guidance on
// Legislation" row plays under "Lifting Team Hierarchy". Both device tests walk this one table.
struct VideoCase {
  const char* list;
  const char* row;
  const char* video;  // settings key
  const char* playerTitle;
};
const VideoCase kVideoRows[] = {
    {scene::kOskratv, "The Safe Use of Lorry Loaders", "TVSULL", "The Safe Use of Lorry Loaders"},
    {scene::kOskratv, "The Safe Use of Remote Controls", "TVSURC", "The Safe Use of Remote Controls"},
    {scene::kOskratv, "Why Choose OSKRA Training?", "TVWCAT", "Why Choose OSKRA Training?"},
    {scene::kOskratv, "Guidance on Legislation, Standards & Lifting Team Hierarchy", "legislation",
     "Lifting Team Hierarchy"},
    {scene::kOskratv, "Swing-Up Stabiliser Safety", "swingUpStabiliser", "Swing-Up Stabiliser Safety"},
    {scene::kPreopVideos, "Pre-Operational Checks Hook", "TVPOCH", "Pre-Operational Checks Hook"},
    {scene::kPreopVideos, "Pre-Operational Checks Builders' Merchants", "TVPOCBM",
     "Pre-Operational Checks Builders' Merchants"},
    {scene::kPreopVideos, "Pre-Operational Checks Utilities", "TVPOCU", "Pre-Operational Checks Utilities"},
    {scene::kSafeTravel, "Safe Travel Hook", "safeTravelHook", "Safe Travel Hook"},
    {scene::kSafeTravel, "Safe Travel Builders' Merchants", "safeTravelBuildersMerchants",
     "Safe Travel Builders' Merchants"},
    {scene::kSafeTravel, "Safe Travel Utilities", "safeTravelUtilities", "Safe Travel Utilities"},
};

TEST(VideoLists, EveryVideoRowPlaysInThePlayerOffAndroid) {
  for (const auto& c : kVideoRows) {
    Videos v;
    v.go(c.list);
    v.tap(c.row);
    EXPECT_EQ(v.b.scene(), scene::kCourseVideo) << c.row;
    EXPECT_EQ(v.b.g().youtubeVideoURL, v.embed(c.video)) << c.row;
    EXPECT_EQ(v.b.g().youtubeVideoTitle, c.playerTitle);
    EXPECT_EQ(v.title()->text(), c.playerTitle);
    // Off Android nothing may go to the system, or the video would play twice.
    EXPECT_TRUE(v.b->system().openedUrls.empty());
  }
  Videos v;
  // The player title can't tell these two apart, so the address check above has to. It can do so
  // only while their ids differ, here "Legis09" and "Guid07".
  EXPECT_NE(v.embed("legislation"), v.embed("TVGUID")) << "two videos share the player title";
}

// The globals are filled on Android as well, although the player page never opens there.
TEST(VideoLists, OnAndroidTheSystemPlaysAndTheListStays) {
  for (const auto& c : kVideoRows) {
    Videos v(testing_app::androidDevice());
    v.go(c.list);
    v.tap(c.row);
    EXPECT_EQ(v.b.scene(), c.list) << c.row;
    // The system gets the bare embed address; the "?rel=0" ending belongs to the player's
    // document. One entry in the list also means one opening per tap.
    EXPECT_EQ(v.b->system().openedUrls, std::vector<std::string>{v.embed(c.video)}) << "no ?rel=0";
    EXPECT_EQ(v.b.g().youtubeVideoURL, v.embed(c.video));
    EXPECT_EQ(v.b.g().youtubeVideoTitle, c.playerTitle);
  }
}

TEST(VideoLists, TilesAndMarks) {
  Videos v;
  app::currentPageId() = "home";
  v.go(scene::kOskratv);
  EXPECT_EQ(app::currentPageId(), "home") << "the TV list marks nothing";
  EXPECT_EQ(v.title()->text(), "OSKRA TV");
  EXPECT_TRUE(v.b->findImage("IMG/HomeScene/homeButton.png"));
  EXPECT_EQ(v.b->findImages("IMG/HomeScene/arrow.png").size(), 2u) << "only the rows that open a list";
  for (auto [row, list, header] : {std::tuple{"Pre-Operational Checks", scene::kPreopVideos, "Pre-Operational Checks"},
                                   std::tuple{"Safe Travel", scene::kSafeTravel, "Safe Travel"}}) {
    // The first pass ends inside a sub-list, so the second has to return to the TV list before it
    // can tap.
    v.go(scene::kOskratv);
    // Opening a sub-list marks "oskratv" while the TV list itself marks nothing, so the id starts
    // from another value.
    app::currentPageId() = "home";
    v.tap(row);
    EXPECT_EQ(v.b.scene(), list);
    EXPECT_EQ(v.title()->text(), header);
    EXPECT_EQ(app::currentPageId(), "oskratv");
    EXPECT_TRUE(v.b->findImages("IMG/HomeScene/arrow.png").empty());
    EXPECT_TRUE(v.b->findImage("IMG/HomeScene/settingButton.png"));
  }
}

TEST(VideoPlayer, DocumentOverlayAndView) {
  Videos v;
  v.b.g().settings.videoIds["TVSULL"] = "a&b\"c";  // whatever the settings hold stays inside the attribute
  v.go(scene::kOskratv);
  app::currentPageId() = "home";
  v.tap("The Safe Use of Lorry Loaders");
  // The full text is compared, so a change to the player's markup has to be repeated here. The id
  // a&b"c must arrive as a&amp;b&quot;c; a raw quote would end the src attribute early.
  EXPECT_EQ(v.file("youtubevideo.html"),
            "<!DOCTYPE html>\n"
            "<html style=\"width:100%\"><head><meta charset=\"UTF-8\"></head>\n"
            "<body style=\"width:100%; margin:0; padding:0; height:100%; overflow:hidden;\">\n"
            "<div style=\"position:absolute; left: 0; right: 0; bottom: 0; top: 0px;\">"
            "<iframe id=\"ytplayer\" type=\"text/html\" width=\"66.66%\" height=\"100%\" "
            "src=\"https://video.example/embed/a&amp;b&quot;c?rel=0\" frameborder=\"0\" allowfullscreen></iframe></div>\n"
            "</body></html>\n");
  EXPECT_EQ(app::currentPageId(), "oskratv");
  auto view = v.view();
  ASSERT_TRUE(view);
  EXPECT_EQ(view->file(), "youtubevideo.html");
  EXPECT_TRUE(view->options().fileAccess);
  EXPECT_FALSE(view->options().inlineMedia);
  EXPECT_FALSE(view->isVisible);
  EXPECT_EQ(v.overlays(), 1u);
  // One point into the header and one into the bar; the right third off screen.
  auto header = v.title()->parent();
  auto band = view->contentBounds();
  // Child 0 of the title's parent is measured as the header's area, so adding a child before it
  // would break this check.
  EXPECT_NEAR(band.yMin, header->child(0)->contentBounds().yMax - 1, 1e-6);
  EXPECT_NEAR(band.yMax, app::bottomBarTop() + 1, 1e-6);
  EXPECT_NEAR(band.xMin, v.b.g().leftSide, 1e-6);
  // The frame takes 66.66% of a view 1.5 times the band's width, which is about 100% of the
  // visible band. With a totalWidth of 320 the view is 1.5 * 322 = 483 wide.
  EXPECT_NEAR(band.width(), 1.5 * (v.b.g().totalWidth + 2), 1e-6);

  // Neither a report of another type nor a link may reveal the view, even when the link looks like
  // a menu command.
  view->report({"about:blank", "other"});
  view->report({"file:///x#menu:tv", "link"});
  v.b->frame();
  EXPECT_FALSE(view->isVisible);
  EXPECT_EQ(v.b.scene(), scene::kCourseVideo) << "no link is routed";
  view->report({"youtubevideo.html", "loaded"});
  // The half second gives the overlay time to go after the document has loaded.
  v.b->advance(500);
  EXPECT_TRUE(view->isVisible);
  EXPECT_EQ(v.overlays(), 0u);
  // A further load from the embedded page must not hide the video again.
  view->report({"https://video.example/embed/x", "loaded"});
  EXPECT_TRUE(view->isVisible);

  // A second video overwrites the document.
  v.back();
  EXPECT_EQ(v.b.scene(), scene::kOskratv);
  v.tap("Why Choose OSKRA Training?");
  // Both videos use the same file name, so the new address must be in the document itself.
  EXPECT_NE(v.file("youtubevideo.html").find("src=\"" + v.embed("TVWCAT") + "?rel=0\""), std::string::npos);
}

TEST(VideoPlayer, LeavingBeforeTheVideoLoadedLeavesNoOverlay) {
  for (bool byBar : {true, false}) {
    Videos v(byBar ? testing_app::simulatorDevice() : testing_app::androidDevice());
    // The globals are filled by hand and the page opened directly, because on Android a row tap
    // goes to the system and never reaches the player.
    v.b.g().youtubeVideoURL = "https://video.example/embed/x";
    v.b.g().youtubeVideoTitle = "Safe Travel Hook";
    v.go(scene::kSafeTravel);
    v.go(scene::kCourseVideo);
    EXPECT_EQ(v.overlays(), 1u);
    // Fetched while the page is up; the late report below needs this view after the scene has
    // changed.
    auto view = v.view();
    if (byBar) {
      ASSERT_TRUE(v.b->tapObject(testing_app::barButton("tools")->image()));
      v.b->frame();
      EXPECT_EQ(v.b.scene(), scene::kTools);
    } else {
      v.b->key("back");
      EXPECT_EQ(v.b.scene(), scene::kSafeTravel);
    }
    v.b->advance(500);
    EXPECT_EQ(v.overlays(), 0u);
    view->report({"youtubevideo.html", "loaded"});  // late: the page has gone
    v.b->frame();
  }
}

TEST(VideoPlayer, LongTitlesShrinkEvenlyShortOnesKeepTheirSize) {
  // A long title is scaled down until it fits 200 points but stays above 195. A short one keeps
  // exactly 0.5, and both axes match so that the letters aren't distorted.
  for (auto [title, shrinks] : {std::pair{"Pre-Operational Checks Builders' Merchants", true},
                                std::pair{"Safe Travel Hook", false}}) {
    Videos v;
    v.b.g().youtubeVideoTitle = title;
    v.go(scene::kCourseVideo);
    auto t = v.title();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->xScale, t->yScale);
    if (shrinks) {
      EXPECT_LT(t->xScale, 0.5);
      EXPECT_LE(t->contentBounds().width(), 200);
      EXPECT_GT(t->contentBounds().width(), 195) << "no smaller than it needs";
    } else {
      EXPECT_EQ(t->xScale, 0.5);
    }
  }
}

// Back from a sub-list leads to the article that opened it, otherwise to the TV list, also after
// the FAQs or the tool information. Leaving by the bar can strand a flag, so opening a list must
// replace the old origin: TV, Safe Travel, News, article, list, back has to end on the article.
TEST(VideoLists, OriginFlagsDecideTheBackOfASubList) {
  struct Case {
    const char* what;
    std::vector<const char*> road;  // scenes shown in turn; "back" presses the back button
    const char* endsOn;
  } cases[] = {
      {"TV, list, player, back twice", {scene::kOskratv, scene::kSafeTravel, scene::kCourseVideo, "back", "back"},
       scene::kOskratv},
      {"article, list, back", {scene::kCourseArticle, scene::kPreopVideos, "back"}, scene::kCourseArticle},
      {"article, list, player, back twice",
       {scene::kCourseArticle, scene::kPreopVideos, scene::kCourseVideo, "back", "back"}, scene::kCourseArticle},
      {"FAQ page, list, back", {scene::kFaqs, scene::kPreopVideos, "back"}, scene::kOskratv},
      {"tool information, list, back", {scene::kToolsInfo, scene::kPreopVideos, "back"}, scene::kOskratv},
      {"a flag left by a visit ended by the bar",
       {scene::kOskratv, scene::kSafeTravel, scene::kNews, scene::kCourseArticle, scene::kPreopVideos, "back"},
       scene::kCourseArticle},
      {"a flag left by a player page left by the bar",
       {scene::kCourseArticle, scene::kPreopVideos, scene::kCourseVideo, scene::kHome, scene::kOskratv,
        scene::kSafeTravel, "back"},
       scene::kOskratv},
  };
  for (const auto& c : cases) {
    Videos v;
    for (const char* s : c.road) {
      // The texts are compared as strings, since comparing two char pointers would compare
      // addresses.
      if (std::string(s) == "back") v.back();
      else v.go(s);
    }
    EXPECT_EQ(v.b.scene(), c.endsOn) << c.what;
    // The finished back clears both flags, so nothing is carried into the next visit.
    EXPECT_EQ(v.flags(), std::pair(false, false)) << c.what;
  }
  // The flags themselves along the first road.
  Videos v;
  v.go(scene::kOskratv);
  v.go(scene::kSafeTravel);
  EXPECT_EQ(v.flags(), std::pair(true, false));
  v.go(scene::kCourseVideo);
  v.back();
  // The list is shown again with the player as the previous scene. If that reset the origin, the
  // second back would lose its way.
  EXPECT_EQ(v.flags(), std::pair(true, false)) << "a return from the player keeps the origin";
  app::currentPageId() = "home";
  v.back();
  EXPECT_EQ(v.b.scene(), scene::kOskratv);
  EXPECT_EQ(app::currentPageId(), "home") << "the back marks nothing";
  v.go(scene::kCourseArticle);
  v.go(scene::kPreopVideos);
  // The article sets the link flag and leaves the TV flag clear, so the two are not set together.
  EXPECT_EQ(v.flags(), std::pair(false, true));
}

}  // namespace
