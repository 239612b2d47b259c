/*
 * Registers, under scene::kOskratv, a titled skeleton with a home button and a settings button.
 */
#include "sectionStub.hpp"
#include "sceneNames.hpp"

namespace app {
namespace {
struct OskratvScene : SectionStub {
  OskratvScene() : SectionStub({.title = "OSKRA TV", .left = LeftButton::Home, .settings = true}) {}
};
ENG_REGISTER_SCENE(scene::kOskratv, OskratvScene);
}  // namespace
}  // namespace app
