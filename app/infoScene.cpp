/*
 * Registers, under scene::kInfo, a titled skeleton with a home button and a settings button.
 */
#include "sectionStub.hpp"
#include "sceneNames.hpp"

namespace app {
namespace {
struct InfoScene : SectionStub {
  InfoScene() : SectionStub({.title = "Info & Guidance", .left = LeftButton::Home, .settings = true}) {}
};
ENG_REGISTER_SCENE(scene::kInfo, InfoScene);
}  // namespace
}  // namespace app
