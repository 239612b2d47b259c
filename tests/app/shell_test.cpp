// Start-up, metrics, page skeleton, buttons, back key, bottom bar and home screen.
#include <gtest/gtest.h>

#include "app_fixture.hpp"
#include "shell/bottomBar.hpp"
#include "shell/config.hpp"
#include "shell/pindleLib.hpp"
#include "shell/skeleton.hpp"

using namespace eng;
using testing_app::Booted;

namespace {

// Returns null for an unknown id, and the tests dereference the result at once, so a renamed
// button shows up as a crash and not as a failed expectation.
std::shared_ptr<pindleLib::TouchAreaButton> barButton(const std::string& id) {
  for (auto& b : app::bottomBarButtons())
    if (b->id == id) return b;
  return nullptr;
}

// A button counts as lit when the red part of its picture's fill is exactly 1; a pressed one has
// 0.3. The ids come in the order of the bar's own list.
std::vector<std::string> litButtons() {
  std::vector<std::string> out;
  for (auto& b : app::bottomBarButtons())
    if (b->image()->fill.r == 1) out.push_back(b->id);
  return out;
}

// Children count from 0, and the two pages stand at 1 and 2, so the page number is used directly
// as the index.
bool pageShown(int page) { return app::bottomBarGroup()->child(page)->isVisible; }

}  // namespace

TEST(StartUp, ContentAreaByScreenRatio) {
  struct Case {
    double w, h, cw, ch;
  } cases[] = {{1000, 1340, 272, 408}, {10000, 13399, 320, 480}, {768, 1024, 320, 480}, {1080, 1920, 272, 408}};
  // The first two sizes lie just either side of the limit: 1000 / 1340 is about 0.74627 and gives
  // 272 x 408, 10000 / 13399 is about 0.74632 and gives 320 x 480. Both areas have the ratio 2:3.
  for (auto c : cases) {
    auto a = config::contentArea(c.w, c.h);
    EXPECT_EQ(a.width, c.cw) << c.w << "x" << c.h;
    EXPECT_EQ(a.height, c.ch) << c.w << "x" << c.h;
  }
}

TEST(StartUp, MetricsAtStartAndAfterResizeOnceCallbackIsInstalled) {
  auto dev = testing_app::androidDevice();
  dev.pixelWidth = 1080;
  dev.pixelHeight = 2160;  // taller than 2:3: spare height above and below
  Booted b(dev);
  auto& g = b.g();
  const auto& m = b->runtime().metrics();
  EXPECT_EQ(m.contentWidth, 272);
  EXPECT_DOUBLE_EQ(g.totalWidth, 272);
  // 2160 pixels at 272 / 1080 units each are 544 units. That is 136 more than the content height
  // of 408, split into 68 above and 68 below, so the sides lie at -68 and 476.
  EXPECT_DOUBLE_EQ(g.totalHeight, 544);
  EXPECT_DOUBLE_EQ(g.topSide, -68);
  EXPECT_DOUBLE_EQ(g.bottomSide, 476);
  EXPECT_DOUBLE_EQ(g.bottomBarTopY, 501);

  // During the splash a resize reaches the screen record but not the globals.
  b->runtime().setPixelSize(1080, 2160, 0, 100);
  EXPECT_DOUBLE_EQ(g.bottomSide, 476);
  b->advance(1600);
  ASSERT_EQ(b.scene(), "homeScene");
  // After it, bottomSide follows the safe area; bottomBarTopY stays.
  b->runtime().setPixelSize(1080, 2160, 0, 108);
  // The inset of 108 pixels is 27.2 units, which moves the bottom side from 476 to 448.8.
  EXPECT_DOUBLE_EQ(g.bottomSide, 476 - 108 * 272.0 / 1080);
  EXPECT_DOUBLE_EQ(g.bottomBarTopY, 501);
  b->runtime().setPixelSize(1500, 2160);
  // 1500 x 2160 is wider than 2:3, so now the height sets the scale: 2160 / 408 pixels per unit
  // make the width about 283.3 units.
  EXPECT_NEAR(g.totalWidth, 1500 / (2160 / 408.0), 1e-9);
  EXPECT_DOUBLE_EQ(g.bottomBarTopY, 501);
}

TEST(StartUp, PlatformSwitches) {
  struct Case {
    std::string maker;
    std::optional<int> api;
    std::string visibility;
  } cases[] = {{"samsung", 18, "lowProfile"}, {"samsung", 19, "immersiveSticky"},
               {"samsung", std::nullopt, "immersiveSticky"}, {"google", 18, ""}};
  // For this maker the switch lies between api 18 and 19, and an unknown level is treated like the
  // newer ones. Another maker gets no visibility setting at all.
  for (auto& c : cases) {
    Booted b(testing_app::androidDevice(c.maker, c.api));
    EXPECT_EQ(b->system().systemUiVisibility, c.visibility) << c.maker;
    EXPECT_EQ(b.g().keyboardTypeDecimal, "phone");
    EXPECT_EQ(b.g().buttonsOffsetY, -0.5);
  }
  Booted sim;
  EXPECT_EQ(sim.g().keyboardTypeDecimal, "decimal");
  EXPECT_EQ(sim.g().buttonsOffsetY, 1);
  EXPECT_TRUE(sim.g().IS_DEBUG);
  EXPECT_EQ(sim->system().statusBar, "translucent");
  EXPECT_EQ(sim->system().audioMix, "ambient");
  EXPECT_EQ(sim.g().font1, "HelveticaNeueCyr-Roman.otf");
}

TEST(StartUp, SplashOnDeviceForFirst1500msSimulatorAtOnce) {
  Booted dev(testing_app::androidDevice());
  EXPECT_EQ(dev.scene(), "");
  ASSERT_TRUE(dev->findImage("splash.png"));
  // The picture has faded out by 960 ms and is almost fully back at 1460 ms; the step after that
  // passes 1500 ms, where the home scene replaces it.
  dev->advance(960);
  EXPECT_DOUBLE_EQ(dev->findImage("splash.png")->alpha, 0);
  dev->advance(500);
  EXPECT_EQ(dev.scene(), "");
  EXPECT_GT(dev->findImage("splash.png")->alpha, 0.9);
  dev->advance(50);
  EXPECT_EQ(dev.scene(), "homeScene");
  EXPECT_EQ(dev->findImage("splash.png"), nullptr);

  Booted sim;
  EXPECT_EQ(sim.scene(), "homeScene");
}

TEST(StartUp, KeyAWritesNumberedPictures) {
  Booted b;
  // The key takes a picture yet reports false, so it is not marked as handled. The numbers start
  // at 1, so the third press writes screen3.png.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(b->key("a"));
  ASSERT_EQ(b->system().pictures.size(), 3u);
  EXPECT_EQ(b->system().pictures[2], b->documentsDir() + "/screen3.png");
}

TEST(Skeleton, TextWrapperForms) {
  Booted b;
  auto& g = b.g();
  auto t = app::newText("Hello", 10, 20, g.font1, 13);
  ASSERT_TRUE(t);
  // Text is made at twice the size and shown at half scale: 13 becomes 26 x 0.5. Wrap widths are
  // doubled in the same way, 230 to 460, so the shown width is still 230.
  EXPECT_EQ(t->fontSize, 26);
  EXPECT_EQ(t->xScale, 0.5);
  EXPECT_EQ(t->baseScale, 0.5);
  auto grp = std::make_shared<Group>();
  auto t8 = app::newText(grp, "A long text that wraps", 0, 0, 230, 0, g.font1, 13);
  ASSERT_TRUE(t8);
  EXPECT_EQ(t8->parent(), grp.get());
  EXPECT_EQ(t8->wrapWidth, 460);
  EXPECT_EQ(t8->contentBounds().width(), 230);
  EXPECT_TRUE(app::newText(grp, "six", 0, 0, g.font1, 13));
  EXPECT_TRUE(app::newText("seven", 0, 0, 100, 0, g.font1, 13));
  // The texts "six", "seven", "four" and "nine" name the number of arguments. A call that fits no
  // known form gives null and does not guess.
  EXPECT_FALSE(app::newText("four", 0, 0, g.font1));
  EXPECT_FALSE(app::newText(grp, "nine", 0, 0, 100, 0, g.font1, 13, 1));
  auto opt = app::newText(app::TextOptions{.text = "o", .width = 50, .font = g.font1, .fontSize = 10});
  EXPECT_EQ(opt->wrapWidth, 100);
  EXPECT_EQ(opt->fontSize, 20);
}

TEST(Skeleton, ScrollViewsAreVerticalOnlyAndSceneChangesClearFocus) {
  Booted b;
  ScrollViewOptions o;
  // Asks for sideways scrolling on purpose, to show that the wrapper overrides the option.
  o.horizontalScrollDisabled = false;
  EXPECT_TRUE(app::newScrollView(o)->horizontalScrollDisabled());

  // The field stands on the stage and not in a scene, so it is the scene change itself that must
  // clear the focus.
  auto field = TextField::make(&b->runtime().stage(), 50, 50, 100, 30);
  b->runtime().setKeyboardFocus(field);
  app::gotoScene("toolsScene", "slideLeft");
  EXPECT_EQ(b.scene(), "toolsScene");  // immediate, no transition
  EXPECT_EQ(b->runtime().keyboardFocus(), nullptr);
}

namespace {
int g_creates = 0;
int g_frameRuns = 0;
// Counts its visits in a member and its frame steps in a global, so the test below can tell a
// reused scene object from a new one and a swept listener from a running one.
struct CounterScene : app::Screen {
  int visits = 0;  // module state
  void create(const SceneEvent&) override {
    ++g_creates;
    ++visits;
    buildFrame({.title = "Counter", .left = app::LeftButton::Back, .back = [] { app::gotoScene("homeScene"); }});
    auto ticker = app::newRect(&scrollView->content(), 10, 10, 5, 5);
    // Storing the id in the rectangle ties the frame step to that object, so it can be stopped
    // when the scene is hidden.
    ticker->enterFrameId = rt().addEnterFrame([] { ++g_frameRuns; });
  }
};
// Names beginning with "test." are skipped by the check that every registered scene is listed in
// sceneNames.hpp.
ENG_REGISTER_SCENE("test.counterScene", CounterScene);
}  // namespace

TEST(Skeleton, CreateRunsOnEveryVisitModuleStateStaysAndHideSweepsListeners) {
  Booted b;
  g_creates = 0;
  app::gotoScene("test.counterScene");
  b->frames(3);
  EXPECT_GT(g_frameRuns, 0);
  app::gotoScene("homeScene");
  int runs = g_frameRuns;
  // The bar's frame step hangs on the group around its picture, outside any scene, so hiding a
  // scene must not stop it.
  auto before = app::bottomBarImage()->parent()->enterFrameId;
  b->frames(5);
  EXPECT_EQ(g_frameRuns, runs);
  EXPECT_TRUE(b->runtime().hasEnterFrame(*before));  // the bar's step goes on
  app::gotoScene("test.counterScene");
  EXPECT_EQ(g_creates, 2);
  auto* sc = static_cast<CounterScene*>(b->runtime().scenes().currentScene());
  // A count of 2 shows that the second visit ran create on the same object; a new one would have
  // started again at 1.
  EXPECT_EQ(sc->visits, 2);
}

TEST(Buttons, TileKeepsTouchSidewaysAndHandsVerticalSlidesToTheScrollView) {
  // Up to 10 units of vertical movement the tile keeps the touch, and from 11 the scroll view
  // takes it over. Sideways movement, even 200, never gives it away.
  struct Case {
    double dx, dy;
    bool acts;
  } cases[] = {{200, 0, true}, {0, 10, true}, {0, -10, true}, {0, 11, false}, {0, -11, false}};
  for (auto c : cases) {
    Booted b;
    auto tile = b->findText("Tools");
    ASSERT_TRUE(tile);
    auto block = b->findImage("IMG/HomeScene/tableBlock.png", 0);
    auto bb = block->contentBounds();
    double x = bb.centerX(), y = bb.centerY();
    // The tile's parent is the content group, and that group's parent is the scroll view itself.
    auto* sv = static_cast<ScrollView*>(block->parent()->parent());
    b->touch(TouchPhase::Began, x, y);
    EXPECT_EQ(block->fill.r, 0.7);
    b->touch(TouchPhase::Moved, x + c.dx, y + c.dy);
    b->touch(TouchPhase::Ended, x + c.dx, y + c.dy);
    b->frame();
    EXPECT_EQ(b.scene() == "toolsScene", c.acts) << c.dx << "," << c.dy;
    if (!c.acts) {
      EXPECT_EQ(block->fill.r, 1);
      // Moving up by 11 scrolls the full 11, including the first 10 that the tile had held on to.
      EXPECT_DOUBLE_EQ(sv->contentY(), c.dy > 0 ? 0 : c.dy);  // down is clamped at the top
    }
  }
}

TEST(Buttons, CornerButtonLeftByTheFingerRestoresTintAndDoesNothing) {
  Booted b;
  app::gotoScene("toolsScene");
  auto home = b->findImage("IMG/HomeScene/homeButton.png");
  ASSERT_TRUE(home);
  auto bb = home->contentBounds();
  b->touch(TouchPhase::Began, bb.centerX(), bb.centerY());
  EXPECT_EQ(home->fill.r, 0.6);
  // The area reaches 20 units from its centre, so 25 is outside. Coming back does not revive the
  // press, and only a fresh tap acts.
  b->touch(TouchPhase::Moved, bb.centerX() + 25, bb.centerY());  // out of the 40 x 40 area
  EXPECT_EQ(home->fill.r, 1);
  b->touch(TouchPhase::Moved, bb.centerX(), bb.centerY());
  b->touch(TouchPhase::Ended, bb.centerX(), bb.centerY());
  b->frame();
  EXPECT_EQ(b.scene(), "toolsScene");
  b->tapObject(home);
  EXPECT_EQ(b.scene(), "homeScene");
}

TEST(Buttons, AndroidBackKeyPressesTheScreensButtonAndNothingOnHome) {
  Booted b(testing_app::androidDevice());
  // On a device the splash must be over before the first scene exists.
  b->advance(1600);
  ASSERT_EQ(b.scene(), "homeScene");
  // On Android the key is reported as handled even on the home screen, where it changes nothing.
  EXPECT_TRUE(b->key("back"));
  EXPECT_EQ(b.scene(), "homeScene");
  app::gotoScene("toolsScene");  // a home button on the left
  b->key("back");
  EXPECT_EQ(b.scene(), "homeScene");
  app::gotoScene("newsScene");
  app::gotoScene("articleScene");  // a back button
  b->key("back");
  EXPECT_EQ(b.scene(), "newsScene");
  EXPECT_TRUE(b->consoleHas("back"));
  EXPECT_FALSE(b->key("volumeUp"));

  Booted desk;  // other platforms leave the key alone
  app::gotoScene("toolsScene");
  EXPECT_FALSE(desk->key("back"));
  EXPECT_EQ(desk.scene(), "toolsScene");
}

TEST(BottomBar, HomeShowsFirstPageUnlitAndFlipsBetweenPages) {
  Booted b;
  auto bar = app::createBottomBar();
  // A second call must return the existing bar and not build another.
  EXPECT_EQ(bar, app::createBottomBar());
  b->advance(500);
  EXPECT_TRUE(pageShown(1));
  EXPECT_FALSE(pageShown(2));
  EXPECT_TRUE(litButtons().empty());
  // The bar sits at the foot of the screen.
  auto img = app::bottomBarImage()->contentBounds();
  EXPECT_NEAR(img.yMax, b.g().bottomSide + 1.5, 1e-9);

  b->tapObject(barButton("more"));
  EXPECT_FALSE(pageShown(1));
  EXPECT_TRUE(pageShown(2));
  b->frame();
  // "more" only flips the page, so it lights nothing, not even itself.
  EXPECT_TRUE(litButtons().empty());
  b->tapObject(barButton("news"));
  EXPECT_EQ(b.scene(), "newsScene");
  EXPECT_EQ(litButtons(), std::vector<std::string>{"news"});
  // Each page has its own flip button, and the one on page two leads back to page one.
  b->tapObject(barButton("more2"));
  EXPECT_TRUE(pageShown(1));
  // Marking a page also flips the bar to the side on which its button stands.
  app::changePage("contact");
  EXPECT_TRUE(pageShown(2));
  b->frame();
  EXPECT_EQ(litButtons(), std::vector<std::string>{"contact"});
  // Back home: page 1 again, nothing lit.
  app::gotoScene("homeScene");
  b->frame();
  EXPECT_TRUE(pageShown(1));
  EXPECT_TRUE(litButtons().empty());
}

TEST(BottomBar, ReleaseEmptiesPageHistoryEvenWhenCancelledAndOnlyActsWhenNot) {
  Booted b;
  b->advance(500);
  b.g().pageHistory = {{"article.html", "A"}};
  auto tools = barButton("tools");
  auto bb = tools->contentBounds();
  b->touch(TouchPhase::Began, bb.centerX(), bb.centerY());
  EXPECT_EQ(tools->image()->fill.r, 0.3);
  // Sliding off upwards cancels the press, and that alone empties the history, before the finger
  // is lifted.
  b->touch(TouchPhase::Moved, bb.centerX(), bb.yMin - 30);
  EXPECT_TRUE(b.g().pageHistory.empty());
  b->touch(TouchPhase::Ended, bb.centerX(), bb.yMin - 30);
  b->frame();
  EXPECT_EQ(b.scene(), "homeScene");
  b->tapObject(tools);
  EXPECT_EQ(b.scene(), "toolsScene");
  // Its own section's top screen shows nothing new, but still empties the history.
  b.g().pageHistory = {{"faqs.html", "F"}};
  b->tapObject(tools);
  // Had the second tap changed scene, the previous one would now be toolsScene.
  EXPECT_EQ(b->runtime().scenes().previousName(), "homeScene");
  EXPECT_TRUE(b.g().pageHistory.empty());
}

TEST(BottomBar, StaysAboveOverlaysAndScreensAcrossSceneChanges) {
  Booted b;
  b->advance(500);
  auto overlay = std::make_shared<RectObj>(2000, 2000);
  int overlayHits = 0;
  overlay->touch = [&](const TouchEvent&) { ++overlayHits; return true; };
  b->runtime().stage().insert(overlay);
  // The new overlay was inserted last and so lies on top. One frame lets the bar's own step bring
  // it back to the front, where the last child of the stage is the topmost.
  b->frame();
  auto& stage = b->runtime().stage();
  EXPECT_EQ(stage.child(stage.numChildren() - 1), app::bottomBarGroup());
  b->tapObject(barButton("tools"));
  EXPECT_EQ(b.scene(), "toolsScene");
  b->tapObject(barButton("info"));
  EXPECT_EQ(b.scene(), "infoScene");
  EXPECT_EQ(stage.child(stage.numChildren() - 1), app::bottomBarGroup());
}

TEST(HomeScreen, SixTilesAndTheNewsTileLightsNewsOnPageTwo) {
  Booted b;
  for (auto t : {"Tools", "Training", "Info & Guidance", "OSKRA TV", "News", "Contact Us"})
    EXPECT_TRUE(b->findText(t)) << t;
  EXPECT_TRUE(b->findText("Course info, TP directory & more"));
  EXPECT_EQ(b->findImages("IMG/HomeScene/tableBlock.png").size(), 6u);
  EXPECT_TRUE(b->findImage("IMG/HomeScene/logo.png"));
  EXPECT_EQ(b->findImages("IMG/HomeScene/homeButton.png").size(), 0u);
  // The lower tiles lie under the bar until the list is scrolled.
  auto block = b->findImage("IMG/HomeScene/tableBlock.png", 4);
  // The content moves up by 200 units, which brings the News tile out from under the bar so that
  // the tap reaches it.
  static_cast<ScrollView*>(block->parent()->parent())->setContentY(-200);
  b->tapText("News");
  EXPECT_EQ(b.scene(), "newsScene");
  b->frame();
  EXPECT_TRUE(pageShown(2));
  EXPECT_EQ(litButtons(), std::vector<std::string>{"news"});
  // The list's loading cover takes every touch until its reply has come.
  b->http().respondLast(eng::headless::ScriptedHttp::ok(R"({"status":0,"msg":"No articles"})"));
  b->advance(1000);
  b->tapImage("IMG/HomeScene/homeButton.png");
  EXPECT_EQ(b.scene(), "homeScene");
  b->frame();
  EXPECT_TRUE(pageShown(1));
  EXPECT_TRUE(litButtons().empty());
  b->tapImage("IMG/HomeScene/settingButton.png");
  EXPECT_EQ(b.scene(), "settingsScene");
}

TEST(Lifetime, ButtonRemovingItsOwnScreenAndStaleHandles) {
  Booted b;
  // A tile whose callback removes the scene it lives in.
  auto block = b->findImage("IMG/HomeScene/tableBlock.png", 0);
  auto sb = std::static_pointer_cast<pindleLib::SimpleButton>(block);
  sb->touchEnded = [&](pindleLib::SimpleButton& self, bool) {
    b->runtime().scenes().removeScene("homeScene");
    self.setFillColor(1);  // still safe to touch
  };
  std::weak_ptr<Image> weak = block;
  // The test gives up its own handles, so the weak pointer can show whether anything else still
  // keeps the tile alive.
  block.reset();
  sb.reset();
  b->tapImage("IMG/HomeScene/tableBlock.png", 0);
  // The button has to live until its callback has returned; some frames later it must be gone.
  b->frames(2);
  EXPECT_TRUE(weak.expired());
  // The back handle points to a removed button after its screen is gone.
  app::gotoScene("toolsScene");
  // While this handle is held the removed button still exists and reports removed(). Once it is
  // let go, back() gives null, so the library does not keep the button alive itself.
  auto stale = pindleLib::back();
  ASSERT_TRUE(stale);
  app::gotoScene("homeScene");
  b->frame();
  EXPECT_TRUE(stale->removed());
  stale.reset();
  b->frame();
  EXPECT_EQ(pindleLib::back(), nullptr);
}
