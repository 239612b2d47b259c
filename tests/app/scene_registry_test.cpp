// Every scene a screen can change to is registered: the named scenes, the
// targets of the menu tables and of every back rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app_fixture.hpp"
#include "engine/core/scene.hpp"
#include "shell/pindleLib.hpp"
#include "shell/sceneNames.hpp"
#include "shell/skeleton.hpp"
#include "tools/toolsInfo.hpp"

using namespace testing_app;

namespace {

bool registered(const std::string& name) { return eng::SceneRegistry::instance().find(name) != nullptr; }

// Console lines of changes to a scene that is not registered, since `from`.
std::vector<std::string> missedChanges(Booted& b, size_t from) {
  std::vector<std::string> out;
  auto& lines = b->console();
  for (size_t i = from; i < lines.size(); ++i)
    if (lines[i].find("scene not found") != std::string::npos) out.push_back(lines[i]);
  return out;
}

}  // namespace

TEST(SceneRegistry, EveryNamedSceneIsRegisteredAndEveryRegisteredSceneIsNamed) {
  for (const char* name : app::scene::kAll) EXPECT_TRUE(registered(name)) << name;
  for (const auto& name : eng::SceneRegistry::instance().names())
    if (!name.starts_with("test.") && !name.starts_with("kitTest."))  // the suite's own scenes
      EXPECT_TRUE(std::ranges::count(app::scene::kAll, name) == 1) << name << " is not named in sceneNames.hpp";
  for (const auto& tool : app::toolInfoTable()) EXPECT_TRUE(registered(tool.firstScene)) << tool.title;
}

// Each back rule, after each scene the user may come from.
TEST(SceneRegistry, EveryBackRuleLeadsToARegisteredScene) {
  Booted b;
  for (const char* screen : app::scene::kAll) {
    for (const char* from : app::scene::kAll) {
      app::gotoScene(from);
      app::gotoScene(screen);
      b->frame();
      auto back = pindleLib::back();
      if (!back || back->removed() || !back->touchEnded) continue;
      size_t mark = b->console().size();
      back->touchEnded(*back, false);
      b->frame();
      EXPECT_EQ(missedChanges(b, mark), std::vector<std::string>{}) << "back of " << screen << " after " << from;
    }
  }
  // The why-join menu after the article page goes to the about menu.
  app::gotoScene(app::scene::kCourseArticle);
  app::gotoScene(app::scene::kWhyJoin);
  b->frame();
  pindleLib::back()->touchEnded(*pindleLib::back(), false);
  b->frame();
  EXPECT_EQ(b.scene(), app::scene::kAboutOskra);
}

// Every tile of the menus that change scene by a table.
TEST(SceneRegistry, EveryMenuTileLeadsToARegisteredScene) {
  Booted b;
  struct Menu {
    const char* scene;
    eng::Json record;  // what the menu reads on entry
  } menus[] = {{app::scene::kHome, nullptr},
               {app::scene::kTools, nullptr},
               {app::scene::kToolsSelected, {{"category", "lift"}, {"title", "Lift Planning"}}},
               {app::scene::kToolsSelected, {{"category", "exam"}, {"title", "Thorough Examination"}}}};
  for (auto& menu : menus) {
    if (!menu.record.is_null()) b->runtime().scenes().setVariable(menu.scene, menu.record);
    app::gotoScene(menu.scene);
    b->frame();
    size_t tiles = b->findImages("IMG/HomeScene/tableBlock.png").size();
    EXPECT_GT(tiles, 1u) << menu.scene;
    for (size_t i = 0; i < tiles; ++i) {
      if (!menu.record.is_null()) b->runtime().scenes().setVariable(menu.scene, menu.record);
      app::gotoScene(menu.scene);
      b->frame();
      size_t mark = b->console().size();
      // Released in place: the lower tiles may lie under the bar.
      auto tile = std::static_pointer_cast<pindleLib::SimpleButton>(b->findImages("IMG/HomeScene/tableBlock.png")[i]);
      tile->touchEnded(*tile, false);
      b->frame();
      EXPECT_EQ(missedChanges(b, mark), std::vector<std::string>{}) << menu.scene << " tile " << i;
      EXPECT_NE(b.scene(), menu.scene) << menu.scene << " tile " << i;
    }
  }
}
