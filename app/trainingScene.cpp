#include "sectionStub.hpp"
#include "sceneNames.hpp"

namespace app {
namespace {
struct TrainingScene : SectionStub {
  TrainingScene()
      : SectionStub({.title = "Training", .left = Left::Home, .settings = true, .markOnBuild = "training"}) {}
};
ENG_REGISTER_SCENE(scene::kTraining, TrainingScene);
}  // namespace
}  // namespace app
