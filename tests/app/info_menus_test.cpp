// The information hub, the guidance documents, about and membership menus,
// the about page, and the contact and social media pages.
#include <gtest/gtest.h>

#include <fstream>

#include "app_fixture.hpp"
#include "shell/pindleLib_store.hpp"
#include "shell/sceneNames.hpp"
#include "shell/settings.hpp"
#include "shell/skeleton.hpp"

using namespace eng;
using testing_app::Booted;
using Json = nlohmann::json;
namespace scene = app::scene;

namespace {

constexpr const char* kUnmarked = "unmarked";  // no screen marks this page

// Holds a booted app for one test and wraps the steps the tests share. Each Rig starts on the home
// scene with its own app, so tests that need a clean state make a new one.
struct Rig {
  Booted b;
  // Shows the scene once the last page's loading overlay has faded out.
  void go(const std::string& name) {
    app::gotoScene(name);
    b->advance(450);
  }
  // Scrolls the tile's scroll view to bring it into view, then taps it.
  void tapTile(const std::string& title) {
    auto t = b->findText(title);
    // ASSERT leaves only this helper, not the test that called it, so the checks after a failed
    // tap still run.
    ASSERT_TRUE(t) << title;
    // Walks up from the title to the nearest enclosing scroll view; a title outside any scroll
    // view is tapped where it stands.
    for (Group* p = t->parent(); p; p = p->parent()) {
      if (p->kind() != Kind::ScrollView) continue;
      auto* sv = static_cast<ScrollView*>(p);
      // Moves the content so that the title's centre lands half way down the space above the
      // bottom bar, clear of the bar. With the bar's top at 400 and the title at 500, the content
      // moves by 200 - 500 = -300.
      sv->setContentY(sv->contentY() + app::bottomBarTop() / 2 - t->contentBounds().centerY());
      break;
    }
    b->frame();
    b->tapObject(t);
  }
  void back() { ASSERT_TRUE(b->tapImage("IMG/ToolsScene/back.png")); }
  std::string page() { return app::currentPageId(); }
  // A text comes back without quotes, anything else as its JSON form, so an unset variable that is
  // null reads "null". The number 93 and the text "93" look the same here.
  std::string variable(const char* key) {
    auto v = rt().scenes().getVariable(key);
    return v.is_string() ? v.get<std::string>() : v.dump();
  }
  // The popup is looked for among the stage's direct children, not within the scene's view.
  bool popupOpen() {
    for (auto& c : rt().stage().children())
      if (c->debugName == "loginPopup") return true;
    return false;
  }
  void closePopup() {
    auto kids = rt().stage().children();
    for (auto& c : kids)
      if (c->debugName == "loginPopup") c->removeSelf();
    b.g().webViewInvisible = false;
  }
  // Stores the record the app looks up for a logged-in member; the access rights are read from its
  // "data" part.
  void signIn(const Json& data) { pindleLib::setSaveValue("userDetails", Json{{"username", "member1"}, {"data", data}}); }
};

}  // namespace

// Walks the menus tile by tile and checks four things after each tap: the scene, the marked bar
// page, the article variables and the addresses handed to the system. Tiles that only open an
// address must leave the scene as it is.
TEST(InfoMenus, EveryTileShowsItsSceneWithItsArticleAndMarksItsPage) {
  Rig r;
  // Without member access, Member Area and Guidance Notes would open the popup instead of their
  // scenes.
  r.signIn({{"access_mem", 1}});
  const std::string site = app::settings().siteBase;
  const auto& s = app::settings();
  struct Case {
    const char* menu;
    const char* tile;
    std::string shows;               // the scene after the tap
    std::string title, id;           // the article named, when it is one
    std::string page = "info";       // the bar page marked
    std::string opened = "";         // the address handed to the system
  };
  const std::string article = scene::kCourseArticle;
  // The same title can lead to different articles depending on the menu: "Ancillary Equipment" is
  // 45 under Why Join and 47 under Applying. In the Applying menu two tiles share article 46.
  const Case cases[] = {
      {scene::kInfo, "Member Directory", scene::kMemberDirectory, "", ""},
      {scene::kInfo, "Member Area", scene::kMemberArea, "", ""},
      {scene::kInfo, "Guidance Documents", scene::kGuidanceDocsMenu, "", ""},
      {scene::kInfo, "About OSKRA", scene::kAboutOskra, "", ""},
      {scene::kGuidanceDocsMenu, "Guidance Notes", scene::kGuidanceNotes, "", ""},
      {scene::kGuidanceDocsMenu, "Safe Use of Lorry Loaders", article, "Safe Use of Lorry Loaders", "93"},
      {scene::kGuidanceDocsMenu, "Safe Use of Remote Controls", article, "Safe Use of Remote Controls", "201"},
      {scene::kGuidanceDocsMenu, "Pre-Operational Checks", article, "Pre-Operational Checks", "216"},
      {scene::kGuidanceDocsMenu, "Swing-Up Stabilisers", article, "Swing-Up Stabilisers", "567"},
      {scene::kGuidanceDocsMenu, "Operator Competence", article, "Operator Competence", "261"},
      {scene::kGuidanceDocsMenu, "Ground Conditions", article, "Ground Conditions", "262"},
      {scene::kGuidanceDocsMenu, "Information for Sites", article, "Information for Sites", "314"},
      {scene::kGuidanceDocsMenu, "Overhead Power Lines", article, "Overhead Power Lines", "429"},
      {scene::kGuidanceDocsMenu, "Safe Lifting of Hot Tubs", article, "Safe Lifting of Hot Tubs", "548"},
      {scene::kGuidanceDocsMenu, "Strap Down Your Loader Crane", article, "Strap Down Your Loader Crane", "563"},
      {scene::kGuidanceDocsMenu, "British Standards", article, "British Standards", "486"},
      {scene::kAboutOskra, "About OSKRA", scene::kAboutOskraPage, "", ""},
      {scene::kAboutOskra, "Why Join OSKRA", scene::kWhyJoin, "", ""},
      {scene::kAboutOskra, "Applying for Membership", scene::kApplying, "", ""},
      {scene::kAboutOskra, "Visit Our Website", scene::kAboutOskra, "", "", "info", site},
      {scene::kAboutOskra, "Social Media", scene::kSocialMedia, "", ""},
      {scene::kWhyJoin, "Manufacturer / Importer", article, "Manufacturer / Importer", "43"},
      {scene::kWhyJoin, "Service and / or Fitting Agent", article, "Service and / or Fitting Agent", "246"},
      {scene::kWhyJoin, "Ancillary Equipment", article, "Ancillary Equipment", "45"},
      {scene::kWhyJoin, "Owners & Operators", article, "Owners & Operators", "9"},
      {scene::kWhyJoin, "Provisional Membership", article, "Provisional Membership", "59"},
      {scene::kApplying, "Manufacturer / Importer", article, "Manufacturer / Importer", "46"},
      {scene::kApplying, "Service and / or Fitting Agent", article, "Service and / or Fitting Agent", "46"},
      {scene::kApplying, "Ancillary Equipment", article, "Ancillary Equipment", "47"},
      {scene::kApplying, "Owners & Operators", article, "Owners & Operators", "48"},
      {scene::kApplying, "Provisional Membership", article, "Provisional Membership", "60"},
      {scene::kSocialMedia, "Facebook", scene::kSocialMedia, "", "", kUnmarked, s.facebookPage},
      {scene::kSocialMedia, "Twitter", scene::kSocialMedia, "", "", kUnmarked, s.twitterPage},
      {scene::kSocialMedia, "LinkedIn", scene::kSocialMedia, "", "", kUnmarked, s.linkedinPage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.menu) + " / " + c.tile);
    // Clearing both variables keeps an article chosen by an earlier case from passing for this
    // one's, and lets tiles without an article be checked for null.
    rt().scenes().setVariable("trainingCourseTitle", nullptr);
    rt().scenes().setVariable("trainingCourseID", nullptr);
    r.go(c.menu);
    // Set after the menu is shown, so that whatever mark is found later comes from the tap. The
    // social media tiles are expected to leave it untouched.
    app::currentPageId() = kUnmarked;
    auto& opened = r.b->system().openedUrls;
    opened.clear();
    r.tapTile(c.tile);
    EXPECT_EQ(r.b.scene(), c.shows);
    EXPECT_EQ(r.page(), c.page);
    if (!c.id.empty()) {
      EXPECT_EQ(r.variable("trainingCourseTitle"), c.title);
      // Compared as JSON and not through variable(), because a number 93 must fail here where the
      // text "93" passes.
      EXPECT_EQ(rt().scenes().getVariable("trainingCourseID"), c.id) << "a text of digits";
    } else {
      EXPECT_EQ(rt().scenes().getVariable("trainingCourseID"), nullptr);
    }
    // The whole list is compared, so a tile that opens nothing must leave it empty and a link tile
    // must open its address exactly once.
    EXPECT_EQ(opened, c.opened.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.opened});
  }
}

// Both gated tiles are tried with each kind of user. Without access the menu stays on show with
// the popup over it, and the page is marked "info" whether or not the gate lets the user through.
TEST(InfoMenus, TheMemberGateWithoutAccessOpensTheMemberPopupOverTheMenuAndMarksInfo) {
  struct Gate {
    const char* menu;
    const char* tile;
    const char* list;
  } gates[] = {{scene::kInfo, "Member Area", scene::kMemberArea},
               {scene::kGuidanceDocsMenu, "Guidance Notes", scene::kGuidanceNotes}};
  // Access needs a positive number, which may be given as text: "2" passes, while 0, a missing
  // entry and the word "none" are refused like a user who never logged in.
  const struct {
    std::optional<Json> user;  // none: nobody has logged in
    bool passes;
  } users[] = {{std::nullopt, false},
               {Json{{"access_mem", 0}}, false},
               {Json::object(), false},
               {Json{{"access_mem", "none"}}, false},
               {Json{{"access_mem", "2"}}, true}};
  for (const auto& g : gates) {
    for (const auto& [user, passes] : users) {
      SCOPED_TRACE(std::string(g.tile) + " with " + (user ? user->dump() : "no user"));
      // A new app per combination, so neither a popup nor a stored login carries over to the next
      // one.
      Rig r;
      if (user) r.signIn(*user);
      r.go(g.menu);
      app::currentPageId() = kUnmarked;
      r.tapTile(g.tile);
      // Gives the app a frame to finish the tap's work before the scene and the popup are checked.
      r.b->frame();
      EXPECT_EQ(r.b.scene(), passes ? g.list : g.menu);
      EXPECT_EQ(r.popupOpen(), !passes);
      if (!passes) EXPECT_TRUE(r.b->findImage("IMG/HomeScene/memberOnlyPopup.png"));
      EXPECT_EQ(r.page(), "info");
    }
  }
}

// Back does not simply return to the previous scene. Each menu sends certain previous scenes, such
// as its own children, to its parent menu, and returns to others directly. The page mark also
// depends on the way taken, and "unmarked" in a row means that back sets none.
TEST(InfoMenus, EachBackRuleByPreviousScene) {
  Rig r;
  const std::string unmarked = kUnmarked;
  // Read a row as: open previous, then screen, press back, and expect shows with page marked. For
  // example, Why Join after a course article goes to the about menu and marks "info", but after
  // the hub it returns to the hub and marks nothing.
  struct Case {
    const char* screen;
    const char* previous;
    const char* shows;
    std::string page;
  } cases[] = {
      // The hub's child menus go up to the hub.
      {scene::kGuidanceDocsMenu, scene::kInfo, scene::kInfo, "info"},
      {scene::kGuidanceDocsMenu, scene::kGuidanceNotes, scene::kInfo, "info"},
      {scene::kGuidanceDocsMenu, scene::kCourseArticle, scene::kInfo, "info"},
      {scene::kGuidanceDocsMenu, scene::kNewsArticle, scene::kNewsArticle, unmarked},
      {scene::kGuidanceDocsMenu, scene::kFaqs, scene::kFaqs, "contact"},  // the FAQ page marks itself
      {scene::kAboutOskra, scene::kInfo, scene::kInfo, "info"},
      {scene::kAboutOskra, scene::kCourseArticle, scene::kInfo, "info"},
      {scene::kAboutOskra, scene::kFaqs, scene::kInfo, "info"},
      {scene::kAboutOskraPage, scene::kAboutOskra, scene::kAboutOskra, "info"},
      {scene::kAboutOskraPage, scene::kHome, scene::kAboutOskra, "info"},
      // The membership menus go up to the about menu.
      {scene::kWhyJoin, scene::kAboutOskra, scene::kAboutOskra, "info"},
      {scene::kWhyJoin, scene::kCourseArticle, scene::kAboutOskra, "info"},
      {scene::kWhyJoin, scene::kGuidanceDocsMenu, scene::kAboutOskra, "info"},
      {scene::kWhyJoin, scene::kInfo, scene::kInfo, unmarked},
      {scene::kWhyJoin, scene::kFaqs, scene::kFaqs, "contact"},
      {scene::kApplying, scene::kAboutOskra, scene::kAboutOskra, "info"},
      {scene::kApplying, scene::kCourseArticle, scene::kAboutOskra, "info"},
      {scene::kApplying, scene::kNews, scene::kNews, unmarked},
      {scene::kSocialMedia, scene::kAboutOskra, scene::kAboutOskra, unmarked},
      // The contact page never returns into the FAQ page, and marks "home".
      {scene::kContact, scene::kFaqs, scene::kHome, "home"},
      {scene::kContact, scene::kHome, scene::kHome, "home"},
      {scene::kContact, scene::kNews, scene::kNews, "home"},
      {scene::kContact, scene::kCourseArticle, scene::kCourseArticle, "home"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.screen) + " after " + c.previous);
    // The visit to previous comes first only to make it the previous scene of the screen under
    // test.
    r.go(c.previous);
    r.go(c.screen);
    // Reset after both scenes have opened, because a scene may mark a page itself while opening,
    // as the FAQ page does.
    app::currentPageId() = kUnmarked;
    r.back();
    r.b->frame();
    EXPECT_EQ(r.b.scene(), c.shows);
    EXPECT_EQ(r.page(), c.page);
  }
  // The hub has a home button and no back.
  r.go(scene::kInfo);
  EXPECT_FALSE(r.b->findImage("IMG/ToolsScene/back.png"));
  ASSERT_TRUE(r.b->tapImage("IMG/HomeScene/homeButton.png"));
  EXPECT_EQ(r.b.scene(), scene::kHome);
}

// Measures the first tile of each menu, and counts arrows against tiles for the whole menu.
TEST(InfoMenus, TilesAreDrawnInTheirMenusShape) {
  Rig r;
  // An image's x is its centre, so the arrow, 9.52 wide and 11 from the right edge, sits half its
  // width further in. For a total width of 320 that is 320 - 11 - 4.76 = 304.24.
  const double kArrowX = app::G().totalWidth - 11 - 9.52 / 2;
  // iconCentreX is measured from the tile's left edge. The hub's titleWrap of 0 is a filler: the
  // wrap is checked only for menus without descriptions.
  struct Case {
    const char* menu;
    double iconSide, iconCentreX, titleWrap;
    bool arrow, description;
  } cases[] = {{scene::kInfo, 77.5, 77.5 / 2, 0, true, true},
               {scene::kGuidanceDocsMenu, 77, 38.5, 140, true, false},
               {scene::kAboutOskra, 77, 38.5, 180, true, false},
               {scene::kWhyJoin, 77, 38.5, 140, true, false},
               {scene::kApplying, 77, 38.5, 140, true, false},
               {scene::kSocialMedia, 46.8, 39, 150, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.menu);
    r.go(c.menu);
    auto tiles = r.b->findImages("IMG/HomeScene/tableBlock.png");
    ASSERT_FALSE(tiles.empty());
    auto arrows = r.b->findImages("IMG/HomeScene/arrow.png");
    // Either each tile has an arrow or the menu has none, as on the social media page.
    EXPECT_EQ(arrows.size(), c.arrow ? tiles.size() : 0u);
    if (!arrows.empty()) EXPECT_NEAR(arrows[0]->x, kArrowX, 0.01);
    // The first tile's icon: the image left of the title.
    std::shared_ptr<Image> icon;
    std::vector<std::shared_ptr<Text>> texts;
    // A tile's parts are siblings of its background in one shared group, so they are picked out by
    // position: the icon is level with the background and left of 100, and the texts lie within 20
    // of its centre.
    for (auto& o : tiles[0]->parent()->children()) {
      if (o->kind() == Kind::Image && !icon && o != tiles[0] && std::abs(o->y - tiles[0]->y) < 1 && o->x < 100)
        icon = std::static_pointer_cast<Image>(o);
      if (o->kind() == Kind::Text && std::abs(o->y - tiles[0]->y) < 20) texts.push_back(std::static_pointer_cast<Text>(o));
    }
    ASSERT_TRUE(icon);
    EXPECT_NEAR(icon->width(), c.iconSide, 0.01);
    // Half the width is taken off the background's centre to get its left edge, from which the
    // icon's centre is measured.
    EXPECT_NEAR(icon->x - (tiles[0]->x - tiles[0]->width() / 2), c.iconCentreX, 0.01);
    EXPECT_EQ(texts.size(), c.description ? 2u : 1u) << "title, and the description where drawn";
    // The wrap width is set in unscaled units, so it is multiplied by the scale to get the width
    // on screen: 280 at a scale of 0.5 would be 140.
    if (!c.description) EXPECT_NEAR(texts[0]->wrapWidth * texts[0]->xScale, c.titleWrap, 0.01);
  }
}

// The page comes from a file shipped with the app, so the view is visible at once and no reply has
// to be played before the checks.
TEST(AboutPage, ShowsTheShippedPageInAVisibleViewThatFollowsItsLinks) {
  Rig r;
  r.go(scene::kAboutOskra);
  r.tapTile("About OSKRA");
  ASSERT_EQ(r.b.scene(), scene::kAboutOskraPage);
  auto views = r.b->webViews();
  ASSERT_EQ(views.size(), 1u);
  auto& v = *views[0];
  EXPECT_EQ(v.file(), "WEB/about.html");
  EXPECT_EQ(v.baseDir(), "resource");
  EXPECT_TRUE(v.isVisible) << "no loading overlay, no wait for the load";
  EXPECT_TRUE(v.options().followLinks);
  EXPECT_FALSE(v.listener);
  const auto& g = app::G();
  // The view starts at the left side and fills the height between the top bar and the bottom bar.
  // It is wider than the screen by half: for a total width of 320 it measures 1.5 * 322 = 483.
  auto box = v.contentBounds();
  EXPECT_NEAR(box.xMin, g.leftSide, 0.01);
  EXPECT_NEAR(box.xMax - box.xMin, 1.5 * (g.totalWidth + 2), 0.01);
  EXPECT_NEAR(box.yMin, r.b->findImage("IMG/HomeScene/topbar.png")->contentBounds().yMax, 0.01);
  EXPECT_NEAR(box.yMax, app::bottomBarImage()->contentBounds().yMin, 0.01);
  // Opens the file through the app's own path lookup, so a page missing from the resources fails
  // here even though the view was given a name.
  EXPECT_TRUE(std::ifstream(rt().services().files->path("WEB/about.html", "resource")).good());
  // Each visit loads the page afresh.
  r.back();
  EXPECT_EQ(r.b.scene(), scene::kAboutOskra);
  r.tapTile("About OSKRA");
  // A count of 1 on the second visit shows a new view that has loaded once; a view kept from the
  // first visit would have counted 2.
  EXPECT_EQ(r.b->webViews().at(0)->loadCount(), 1);
}

// Links act on the Began phase, so each touch is played phase by phase instead of as a tap. Lines
// that are only information, such as the fax number and the headings, must open nothing.
TEST(ContactPage, TheTelephoneEmailAndSiteOpenAsATouchBeginsAndNothingElseDoes) {
  Rig r;
  // No scene has to be opened first, since the app starts on home; going in through the tile is
  // what marks "contact".
  r.tapTile("Contact Us");  // the home tile
  ASSERT_EQ(r.b.scene(), scene::kContact);
  EXPECT_EQ(r.page(), "contact");
  const auto& s = app::settings();
  auto& opened = r.b->system().openedUrls;
  struct Case {
    std::string text;
    std::vector<std::string> opens;
  } cases[] = {{s.phoneShown, {"tel:" + s.phoneDialled}},
               {s.email, {"mailto:" + s.email}},
               {s.siteBase.substr(s.siteBase.find("://") + 3), {s.siteBase}},
               {s.fax, {}},
               {"Telephone:", {}},
               {"Registered Office:", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    opened.clear();
    auto t = r.b->findText(c.text);
    ASSERT_TRUE(t);
    auto at = t->contentBounds();
    r.b->touch(TouchPhase::Began, at.centerX(), at.centerY());
    // Checked before any release, so a link that waited for the end of the touch would fail here.
    EXPECT_EQ(opened, c.opens) << "at the touch's beginning";
    // The finger slides 60 down and off the line before it lifts, which must neither open a second
    // address nor change the scene.
    r.b->touch(TouchPhase::Moved, at.centerX(), at.centerY() + 60);
    r.b->touch(TouchPhase::Ended, at.centerX(), at.centerY() + 60);
    EXPECT_EQ(opened, c.opens) << "the slide and the release add nothing";
    EXPECT_EQ(r.b.scene(), scene::kContact);
  }
  // Each touch opens again.
  opened.clear();
  r.b->tapText(s.phoneShown);
  r.b->tapText(s.phoneShown);
  EXPECT_EQ(opened.size(), 2u);

  // The FAQ page and back to here; back from here then goes home.
  ASSERT_TRUE(r.b->tapText("Frequently Asked Questions"));
  ASSERT_EQ(r.b.scene(), scene::kFaqs);
  // Answers the page's request so that the way back starts from a FAQ page that has its content.
  r.b->http().respondLast(headless::ScriptedHttp::ok(R"({"data": [{"content": "<p>Questions</p>"}]})"));
  r.b->frame();
  // Calls the back handler directly, as the cover would swallow a tap on the button.
  pindleLib::back()->touchEnded(*pindleLib::back(), false);  // the back key: its loading cover is up
  // Waits until the loading overlay has faded and gone, since it outlives the scene and would
  // still block the back button on the contact page.
  r.b->advance(450);
  ASSERT_EQ(r.b.scene(), scene::kContact);
  EXPECT_EQ(r.page(), "contact");
  // The previous scene is now the FAQ page, so returning there would send the user round in a
  // circle; back has to lead home and mark "home".
  r.back();
  EXPECT_EQ(r.b.scene(), scene::kHome);
  EXPECT_EQ(r.page(), "home");
}
