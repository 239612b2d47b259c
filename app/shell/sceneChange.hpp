// The one way screens change scene.
#pragma once

#include <string>

namespace app {

// Clears the keyboard focus, then shows the scene at once; the effect is dropped.
void gotoScene(const std::string& name, const std::string& effect = "");

}  // namespace app
