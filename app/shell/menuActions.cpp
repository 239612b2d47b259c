/*
 * Turns a tap on a menu entry into a page mark, scene variables and a scene change. Variables are
 * stored before gotoScene is called, so the scene that opens can read them. showOnPage only packs
 * its arguments; nothing happens until the returned function runs.
 */
#include "shell/menuActions.hpp"

#include "shell/bottomBar.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "shell/sceneChange.hpp"
#include "shell/sceneNames.hpp"

namespace app {

void openArticle(const std::string& page, const std::string& title, const std::string& id) {
  changePage(page);
  auto& scenes = eng::rt().scenes();
  scenes.setVariable("trainingCourseTitle", title);
  scenes.setVariable("trainingCourseID", id);
  gotoScene(scene::kCourseArticle);
}

void backToParent(const char* parent, const char* page, std::initializer_list<const char*> children) {
  std::string prev = eng::rt().scenes().previousName();
  // This matches anywhere in the scene name, while a child must match in full. An empty previous
  // name does not match here.
  bool up = prev.find("CoursesPages") != std::string::npos;
  for (const char* c : children) up = up || prev == c;
  if (up) {
    gotoScene(parent);
    changePage(page);
  } else {
    gotoScene(prev.empty() ? scene::kHome : prev);
  }
}

void openExternal(const std::string& url) {
  if (auto* sys = eng::rt().services().system) sys->openUrl(url);
}

std::function<void()> showOnPage(std::string page, std::string scene, std::string key, nlohmann::json value) {
  return [page = std::move(page), scene = std::move(scene), key = std::move(key), value = std::move(value)] {
    changePage(page);
    if (!key.empty()) eng::rt().scenes().setVariable(key, value);
    gotoScene(scene);
  };
}

}  // namespace app
