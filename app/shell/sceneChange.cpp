/*
 * Hands scene changes to the engine, dropping keyboard focus first; the second argument is
 * ignored.
 */
#include "shell/sceneChange.hpp"

#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"

namespace app {

void gotoScene(const std::string& name, const std::string&) {
  eng::rt().setKeyboardFocus(nullptr);
  eng::rt().scenes().gotoScene(name);
}

}  // namespace app
