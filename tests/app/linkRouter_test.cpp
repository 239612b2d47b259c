// The link router's decisions, straight from the address and a context, and
// the gates' reading of the saved user.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "app_fixture.hpp"
#include "articles/linkRouter.hpp"
#include "engine/core/scene.hpp"
#include "shell/pindleLib_store.hpp"

namespace {

using app::LinkAction;
using app::LinkContext;
using app::LinkRouterKind;
using app::routeLink;

// The article router reads what follows the hash, so tests append the link to this address. The
// FAQ router is given the bare link.
const std::string kPage = "file:///docs/article.html#";
const std::string kArticle = "CoursesPages.trainingCoursesInDepthPages";
const std::string kOpener = "CoursesPages.subMenuTrainingOperatorPage";

// A context on the desktop with no access and no way back saved yet, so a first departure has to
// record kOpener. Tests change only the fields they are about.
LinkContext context(LinkRouterKind router = LinkRouterKind::Article) {
  LinkContext c;
  c.router = router;
  c.currentScene = router == LinkRouterKind::Article ? kArticle : "faqsScene";
  c.previousScene = kOpener;
  c.settings.siteHost = "www.oskra.example";
  c.settings.videoDomain = "video.example";
  c.settings.embedPrefix = "https://www.video.example/embed/";
  // The ids mix upper and lower case, so an id copied from a lower-cased address instead of from
  // these settings would not match.
  c.settings.videoIds = {{"TVSULL", "Sull01"}, {"TVSURC", "RemoteC02"}, {"TVPOCH", "Hook03"},
                         {"TVPOCBM", "Merch04"}, {"TVPOCU", "Util05"},   {"TVWCAT", "Why06"},
                         {"TVGUID", "Team07"},  {"TVOOYC", "Year08"}};
  return c;
}

// What a code leaves behind on the desktop with no user saved.
LinkAction codeAction(std::optional<std::string> scene, std::optional<std::pair<std::string, std::string>> var = {}) {
  LinkAction a;
  a.initialPrevScene = kOpener;
  a.sceneToSave2 = kArticle;
  a.sceneVariable = var;
  a.showScene = scene;
  return a;
}
// A video code is an ordinary code that shows the player page, with the address built from the
// embed prefix and the id.
LinkAction video(const std::string& id, const std::string& title) {
  LinkAction a = codeAction("CoursesPages.embedYoutubeVideo");
  a.videoUrl = "https://www.video.example/embed/" + id;
  a.videoTitle = title;
  return a;
}

std::string lower(std::string s) {
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

TEST(LinkRouter, EveryCodeInEitherCaseAndEitherFormWord) {
  auto title = [](const char* t) { return std::make_optional(std::make_pair(std::string("trainingFirstTitle"), std::string(t))); };
  LinkAction in = codeAction("infoScene");
  in.markPage = "info";
  // loginPopup has three states: true asks for the instructor login, false for the member login,
  // and unset means no popup. False is therefore a real request and not the same as nothing. No
  // scene is shown, since the user stays on the page until logged in.
  LinkAction tria = codeAction(std::nullopt);
  tria.loginPopup = true;
  LinkAction mema = codeAction(std::nullopt);
  mema.loginPopup = false;
  // The expected action for each code, in the order of the router's own table, because the check
  // below compares the two position by position.
  const std::pair<const char*, LinkAction> want[] = {
      {"TR", codeAction("trainingScene")},
      {"TRC", codeAction("trainingCourseScene")},
      {"TROP", codeAction("CoursesPages.subMenuTrainingOperatorPage", title("Operator"))},
      {"TRSS", codeAction("CoursesPages.subMenuTrainingSlingerPage", title("Slinger / Signaller"))},
      {"TRCS", codeAction("CoursesPages.subMenuTrainingCranePage", title("Crane Supervisor"))},
      {"TRAP", codeAction("CoursesPages.subMenuTrainingAppointedPage", title("Appointed Person"))},
      {"TRTE", codeAction("CoursesPages.subMenuTrainingExamPage", title("Thorough Examiner"))},
      {"TRIN", codeAction("CoursesPages.subMenuTrainingInstructorPage", title("Instructor"))},
      {"TRMN", codeAction("CoursesPages.subMenuTrainingManagerPage", title("Manager - PUWER 9.2"))},
      {"IN", in},
      {"INMD", codeAction("MemberDirectoryListScene", std::make_pair(std::string("MemberDirectory"), std::string("mop")))},
      {"INGD", codeAction("CoursesPages.subMenuGuidanceDocs")},
      {"INAA", codeAction("aboutOSKRAScene")},
      {"INWJ", codeAction("AboutPages.whyJoinSubMenu")},
      {"INAP", codeAction("AboutPages.applyingSubMenu")},
      {"TV", codeAction("oskratvScene")},
      {"TVPO", codeAction("oskraPreOperationalChecksScene")},
      {"TPD", codeAction("TPDirectoryListScene")},
      {"TRIA", tria},
      {"MEMA", mema},
      {"TVSULL", video("Sull01", "The Safe Use of Lorry Loaders")},
      {"TVSURC", video("RemoteC02", "The Safe Use of Remote Controls")},
      {"TVPOCH", video("Hook03", "Pre-Operational Checks Hook")},
      {"TVPOCBM", video("Merch04", "Pre-Operational Checks Builders' Merchants")},
      {"TVPOCU", video("Util05", "Pre-Operational Checks Utilities")},
      {"TVWCAT", video("Why06", "Why Choose OSKRA Training?")},
      {"TVGUID", video("Team07", "Lifting Team Hierarchy")},
      {"TVOOYC", video("Year08", "OSKRA Operator of the Year Competition")},
      {"FAQ", codeAction("faqsScene")},
  };
  // This has to be an ASSERT: the next loop indexes the router's table by the length of this list,
  // so a shorter table would be read past its end.
  ASSERT_EQ(app::linkCodeTable().size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) EXPECT_EQ(app::linkCodeTable()[i].code, want[i].first);
  for (const auto& [code, action] : want) {
    std::string c = code;
    // Both form words, "menu" and "page", work in any case, as does the code, and a second hash
    // with whatever follows it is dropped.
    for (const std::string& address : {kPage + "menu:" + c, kPage + "PAGE:" + lower(c), kPage + "Menu:" + lower(c) + "#later"})
      EXPECT_EQ(routeLink(address, context()), action) << address;
    // The FAQ router reads the whole address and names its own scene.
    LinkAction faq = action;
    faq.sceneToSave2 = "faqsScene";
    EXPECT_EQ(routeLink("menu:" + c, context(LinkRouterKind::Faq)), faq) << code;
  }
}

TEST(LinkRouter, AddressesThatDoNothing) {
  // These are an unknown code, an empty code, addresses with no hash or nothing after it, mail and
  // phone links, and "news" without a number. The embed addresses are here too: a video already
  // embedded in the article must not open anything, with or without "www" and whatever its query.
  for (const std::string& address : std::vector<std::string>{
        kPage + "menu:NOPE", kPage + "menu:", std::string("file:///docs/article.html"), kPage,
        std::string("file:///docs/article.html##"), kPage + "mailto:office@oskra.example", kPage + "tel:+441234", kPage + "news",
        kPage + "https://www.video.example/embed/Other99", kPage + "http://video.example/embed/x?y=1", std::string(),
        std::string(":::"), std::string("#")}) {
    EXPECT_TRUE(routeLink(address, context()).nothing()) << address;
  }
  // Without the hash step the FAQ router reads "menu:tr" after the file address as nothing too.
  EXPECT_TRUE(routeLink(kPage + "menu:TR", context(LinkRouterKind::Faq)).nothing());
}

TEST(LinkRouter, LeavingKeepsTheFirstWayBackAndArticlesAreFetched) {
  auto c = context();
  // A way back is already recorded, so the router leaves the field unset and the first one is
  // kept. sceneToSave2 is still set on each departure.
  c.initialPrevScene = "infoScene";
  LinkAction a = routeLink(kPage + "menu:tr#x", c);
  EXPECT_FALSE(a.initialPrevScene);
  EXPECT_EQ(a.sceneToSave2, kArticle);
  EXPECT_EQ(a.showScene, "trainingScene");

  // An article link only names the article to fetch: it shows no scene and records no way back.
  LinkAction news = routeLink(kPage + "news:150", context());
  EXPECT_EQ(news.articleId, "150");
  EXPECT_FALSE(news.initialPrevScene);
  EXPECT_FALSE(news.showScene);
  // The number stays text, so its leading zero is kept.
  EXPECT_EQ(routeLink("NEWS:0150", context(LinkRouterKind::Faq)).articleId, "0150");
}

TEST(LinkRouter, SitePagesVideoAddressesAndTheBrowser) {
  // Site pages that have a screen in the app record the way back but, unlike codes, set no
  // sceneToSave2. Those under the TV section also mark that page.
  auto leave = [](const char* scene, bool tv) {
    LinkAction a;
    a.initialPrevScene = kOpener;
    if (tv) a.markPage = "oskratv";
    a.showScene = scene;
    return a;
  };
  // Opening the browser does not leave the app's page, so nothing but the address is set.
  auto browser = [](const std::string& url) {
    LinkAction a;
    a.openUrl = url;
    return a;
  };
  // Reached by address instead of by code, this video sets no sceneToSave2 and marks the TV page.
  LinkAction remote = video("RemoteC02", "The Safe Use of Remote Controls");
  remote.sceneToSave2.reset();
  remote.markPage = "oskratv";
  // On Android the player page is replaced by opening the embed address, while the video's
  // address, title and way back stay in the action.
  LinkAction remoteAndroid = remote;
  remoteAndroid.showScene.reset();
  remoteAndroid.openUrl = "https://www.video.example/embed/RemoteC02";

  // Capitals are ignored when matching, but scheme and path must fit exactly. The contact page is
  // known only under http and the TV pages only under https, and a trailing slash or a query sends
  // the link to the browser. The browser gets the address with its capitals kept but cut at the
  // second hash, as in the last case.
  struct Case {
    std::string link;
    LinkAction want;
    eng::Platform platform = eng::Platform::Desktop;
  } cases[] = {
      {"http://www.oskra.example/operator-training/pre-operational-checks-videos.html", leave("oskraPreOperationalChecksScene", false)},
      {"http://WWW.OSKRA.example/Contact-Us/OSKRA.html", leave("contactScene", false)},
      {"https://www.oskra.example/contact-us/oskra.html", browser("https://www.oskra.example/contact-us/oskra.html")},
      {"https://www.oskra.example/oskra-tv/pre-operational-checks", leave("oskraPreOperationalChecksScene", true)},
      {"https://www.oskra.example/oskra-tv/safe-travel", leave("oskraSafeTravelScene", true)},
      {"https://www.oskra.example/oskra-tv/safe-travel/", browser("https://www.oskra.example/oskra-tv/safe-travel/")},
      {"http://www.oskra.example/oskra-tv/safe-travel", browser("http://www.oskra.example/oskra-tv/safe-travel")},
      {"https://www.oskra.example/oskra-tv/safe-travel?x=1", browser("https://www.oskra.example/oskra-tv/safe-travel?x=1")},
      // The remote-controls video is played even from an embed address, before embeds are ignored.
      {"https://www.video.example/embed/remotec02?rel=0", remote},
      {"https://www.video.example/watch?v=RemoteC02", remoteAndroid, eng::Platform::Android},
      {"https://Example.org/Some/Page#part", browser("https://Example.org/Some/Page")},
  };
  for (const auto& c : cases) {
    auto ctx = context();
    // The platform comes from the case, and the cases that name none run as Desktop.
    ctx.platform = c.platform;
    EXPECT_EQ(routeLink(kPage + c.link, ctx), c.want) << c.link;
  }
}

TEST(LinkRouter, VideoCodesFollowThePlatform) {
  auto android = context();
  android.platform = eng::Platform::Android;
  // On Android this code opens the embed address outside the app, yet still records the way back.
  LinkAction sull = routeLink(kPage + "MENU:TVSULL", android);
  EXPECT_EQ(sull.openUrl, "https://www.video.example/embed/Sull01");
  EXPECT_FALSE(sull.showScene) << "the article page stays";
  EXPECT_EQ(sull.initialPrevScene, kOpener);
  // Not all video codes do this on Android: this one still uses the player page inside the app.
  LinkAction bm = routeLink(kPage + "MENU:TVPOCBM", android);
  EXPECT_EQ(bm.showScene, "CoursesPages.embedYoutubeVideo");
  EXPECT_FALSE(bm.openUrl);
  auto ios = context();
  ios.platform = eng::Platform::Ios;
  // iOS uses the player page too, so opening outside belongs to Android and not to phones in
  // general.
  EXPECT_EQ(routeLink(kPage + "MENU:TVPOCH", ios).showScene, "CoursesPages.embedYoutubeVideo");
}

TEST(LinkRouter, GatesOpenWithAccessOnly) {
  auto c = context();
  // Both flags are set together, and each code must still lead to its own area.
  c.instructorAccess = true;
  c.memberAccess = true;
  EXPECT_EQ(routeLink(kPage + "MENU:TRIA", c).showScene, "instructorAreaScene");
  EXPECT_EQ(routeLink(kPage + "MENU:MEMA", c).showScene, "memberAreaScene");
  // With access the popup has to be unset, not just false, because false would ask for the member
  // login.
  EXPECT_FALSE(routeLink(kPage + "MENU:MEMA", c).loginPopup);
}

TEST(LinkRouter, FaqWebRules) {
  auto c = context(LinkRouterKind::Faq);
  // The article router would keep this value; the FAQ router is expected to replace it with the
  // previous scene.
  c.initialPrevScene = "newsScene";
  LinkAction contact = routeLink("http://www.OSKRA.example/contact-us/oskra.html", c);
  EXPECT_EQ(contact.showScene, "contactScene");
  EXPECT_EQ(contact.initialPrevScene, kOpener) << "the FAQ page sets it even when set";
  EXPECT_EQ(routeLink("http://www.oskra.example/operator-training/pre-operational-checks-videos.html", c).showScene,
            "oskraPreOperationalChecksScene");
  // An http page of the site with no screen of its own goes to the browser, with its capitals
  // kept.
  EXPECT_EQ(routeLink("http://www.oskra.example/News/Page", c).openUrl, "http://www.oskra.example/News/Page");
  // No video rule and no site screens for https: the browser opens them.
  EXPECT_EQ(routeLink("https://www.oskra.example/contact-us/oskra.html", c).openUrl,
            "https://www.oskra.example/contact-us/oskra.html");
  // The article router plays this same address inside the app.
  EXPECT_EQ(routeLink("https://www.video.example/embed/RemoteC02", c).openUrl,
            "https://www.video.example/embed/RemoteC02");
}

TEST(LinkGates, TheSavedUserDecides) {
  testing_app::Booted b;
  // No user opens neither gate. An access_ins of "1", given as text, opens the instructor gate
  // alone. A cl_user of 1 beside an access_ins of 0 opens nothing, so cl_user is not enough by
  // itself. The last user has no access_ins at all, but with cl_user and access_mem both gates
  // open.
  struct Case {
    app::Json user;
    bool member, instructor;
  } cases[] = {
      {nullptr, false, false},
      {{{"username", "u"}, {"data", {{"access_ins", "1"}}}}, false, true},
      {{{"username", "u"}, {"data", {{"access_ins", 0}, {"cl_user", 1}}}}, false, false},
      {{{"username", "u"}, {"data", {{"cl_user", 1}, {"access_mem", "2"}}}}, true, true},
  };
  for (const auto& c : cases) {
    // The user has to be saved before the context is built, because that is when the access flags
    // are read.
    pindleLib::setSaveValue("userDetails", c.user);
    auto ctx = app::currentLinkContext(LinkRouterKind::Article);
    EXPECT_EQ(ctx.memberAccess, c.member) << c.user;
    EXPECT_EQ(ctx.instructorAccess, c.instructor) << c.user;
    // This takes the flag through to the router: the login popup is asked for exactly when
    // instructor access is lacking.
    EXPECT_EQ(routeLink(kPage + "menu:tria", ctx).loginPopup.has_value(), !c.instructor) << c.user;
  }
}

}  // namespace

namespace {

// Scenes are named by plain strings, so a misspelt name would compile and only show when a link is
// followed. This looks up each name in the registry.
TEST(LinkRouter, EveryScreenItCanShowIsRegistered) {
  // These screens are reached by the router's own rules, such as site pages, video links and open
  // gates, so they are listed by hand and the table adds the rest.
  std::vector<std::string> shown = {"oskraPreOperationalChecksScene", "contactScene", "oskraSafeTravelScene",
                                    "CoursesPages.embedYoutubeVideo", "instructorAreaScene", "memberAreaScene"};
  for (const auto& e : app::linkCodeTable())
    if (!e.scene.empty()) shown.push_back(e.scene);
  // EXPECT lets the loop go on, so one run names each missing scene.
  for (const auto& s : shown) EXPECT_TRUE(eng::SceneRegistry::instance().find(s)) << s;
}

}  // namespace
