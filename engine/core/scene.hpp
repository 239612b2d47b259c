// Scene manager: named scenes built by registered factories, a variable store
// of JSON values, and the current and previous scene names.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/display.hpp"

namespace eng {

using Json = nlohmann::json;

enum class ScenePhase { Will, Did };  // of show and hide; create and destroy have none

struct SceneEvent {
  ScenePhase phase = ScenePhase::Will;
};

// One screen module's page object. It lives across visits (module state)
// until the scene is removed; its view is discarded on every change.
class Scene {
 public:
  virtual ~Scene() = default;
  virtual void create(const SceneEvent&) {}
  virtual void show(const SceneEvent&) {}
  virtual void hide(const SceneEvent&) {}
  virtual void destroy(const SceneEvent&) {}
  GroupPtr view;
  std::string name;
};

using SceneFactory = std::function<std::unique_ptr<Scene>()>;

// Process-wide table of scene factories; screen files register themselves.
class SceneRegistry {
 public:
  static SceneRegistry& instance();
  void add(const std::string& name, SceneFactory f) { factories_[name] = std::move(f); }
  const SceneFactory* find(const std::string& name) const;
  std::vector<std::string> names() const;

 private:
  std::map<std::string, SceneFactory> factories_;
};

struct SceneRegistrar {
  SceneRegistrar(const char* name, SceneFactory f) { SceneRegistry::instance().add(name, std::move(f)); }
};

#define ENG_REGISTER_SCENE(NAME, TYPE) \
  static ::eng::SceneRegistrar ENG_CONCAT(scene_reg_, __LINE__)(NAME, [] { return std::make_unique<TYPE>(); })
#define ENG_CONCAT_(a, b) a##b
#define ENG_CONCAT(a, b) ENG_CONCAT_(a, b)

class Runtime;

class SceneManager {
 public:
  explicit SceneManager(Runtime& rt) : rt_(rt) {}
  ~SceneManager();

  // Immediate change: old hide will/did, old view discarded, new create,
  // new show will/did. Unknown names print a line and change nothing.
  bool gotoScene(const std::string& name);
  // Drops a scene's module object (its state is rebuilt on the next visit).
  void removeScene(const std::string& name);
  Scene* find(const std::string& name);
  Scene* currentScene();

  std::string currentName() const { return current_; }
  std::string previousName() const { return previous_; }

  Json getVariable(const std::string& key) const;  // null when unset
  bool hasVariable(const std::string& key) const;
  void setVariable(const std::string& key, Json value);
  void clearVariable(const std::string& key);

  // Called for every change before anything else happens (the app's wrapper hooks here).
  std::function<void(const std::string&)> beforeChange;

 private:
  Scene* load(const std::string& name);
  Runtime& rt_;
  std::map<std::string, std::unique_ptr<Scene>> loaded_;
  std::map<std::string, Json> vars_;
  std::string current_, previous_;
  bool changing_ = false;
};

}  // namespace eng
