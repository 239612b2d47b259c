/*
 * Registers a Training scene that leaves all its behaviour to SectionStub, configured with a title
 * and buttons.
 */
#include "sectionStub.hpp"
#include "sceneNames.hpp"

namespace app {
namespace {
struct TrainingScene : SectionStub {
  TrainingScene() : SectionStub({.title = "Training", .left = LeftButton::Home, .settings = true}, "training") {}
};
ENG_REGISTER_SCENE(scene::kTraining, TrainingScene);
}  // namespace
}  // namespace app
