/*
 * Keeps scene objects by name and moves the app from one to the next. gotoScene hides the old
 * scene and discards its view, then finds or builds the new scene, gives it an empty view on the
 * scene layer and runs create and show. Scene objects stay in loaded_ between visits, so create
 * runs on every visit while the object keeps its state.
 */
#include "engine/core/scene.hpp"

#include "engine/core/runtime.hpp"

namespace eng {

SceneRegistry& SceneRegistry::instance() {
  // Built on first use, so registrars in other files can add to it during static initialisation,
  // whatever their order.
  static SceneRegistry r;
  return r;
}

const SceneFactory* SceneRegistry::find(const std::string& name) const {
  auto it = factories_.find(name);
  return it == factories_.end() ? nullptr : &it->second;
}

std::vector<std::string> SceneRegistry::names() const {
  std::vector<std::string> out;
  for (auto& [k, v] : factories_) out.push_back(k);
  return out;
}

SceneManager::~SceneManager() {
  for (auto& [name, sc] : loaded_) {
    if (sc->view) sc->view->removeSelf();
  }
  loaded_.clear();
}

Scene* SceneManager::find(const std::string& name) {
  auto it = loaded_.find(name);
  return it == loaded_.end() ? nullptr : it->second.get();
}

Scene* SceneManager::currentScene() { return find(current_); }

Scene* SceneManager::load(const std::string& name) {
  if (auto* s = find(name)) return s;
  auto* f = SceneRegistry::instance().find(name);
  if (!f) return nullptr;
  auto sc = (*f)();
  sc->name = name;
  Scene* raw = sc.get();
  loaded_[name] = std::move(sc);
  return raw;
}

bool SceneManager::gotoScene(const std::string& name) {
  if (changing_) {
    // A change asked for during a change runs right after it.
    rt_.post([this, name] { gotoScene(name); });
    return true;
  }
  // Checked before anything changes, so an unknown name leaves the current scene untouched.
  if (!SceneRegistry::instance().find(name) && !find(name)) {
    rt_.print("ERROR: scene not found: " + name);
    return false;
  }
  changing_ = true;
  if (beforeChange) beforeChange(name);
  // Going to the scene already shown hides it and runs create again on the same object with a new
  // view.
  if (Scene* old = currentScene()) {
    old->hide({ScenePhase::Will});
    old->hide({ScenePhase::Did});
    if (old->view) {
      old->view->removeSelf();
      old->view.reset();
    }
  }
  Scene* next = load(name);
  previous_ = current_;
  current_ = name;
  next->view = std::make_shared<Group>();
  next->view->debugName = "view:" + name;
  rt_.sceneLayer().insert(next->view);
  next->create({});
  next->show({ScenePhase::Will});
  next->show({ScenePhase::Did});
  changing_ = false;
  return true;
}

void SceneManager::removeScene(const std::string& name) {
  auto it = loaded_.find(name);
  if (it == loaded_.end()) return;
  // current_ keeps the name, but currentScene then finds nothing, so the next change skips the
  // hide calls.
  if (name == current_) {
    // Removing the shown scene: its view goes too.
    if (it->second->view) it->second->view->removeSelf();
  }
  it->second->destroy({});
  if (changing_) {
    // The scene may be running its own hide: free it after the frame.
    auto holder = std::make_shared<std::unique_ptr<Scene>>(std::move(it->second));
    loaded_.erase(it);
    // std::function needs a copyable callable, so a shared_ptr carries the unique_ptr.
    rt_.post([holder] {});
    return;
  }
  loaded_.erase(it);
}

Json SceneManager::getVariable(const std::string& key) const {
  auto it = vars_.find(key);
  return it == vars_.end() ? Json() : it->second;
}

bool SceneManager::hasVariable(const std::string& key) const {
  auto it = vars_.find(key);
  return it != vars_.end() && !it->second.is_null();
}

void SceneManager::setVariable(const std::string& key, Json value) {
  // Null means unset, so vars_ holds no null values.
  if (value.is_null())
    vars_.erase(key);
  else
    vars_[key] = std::move(value);
}

void SceneManager::clearVariable(const std::string& key) { vars_.erase(key); }

}  // namespace eng
