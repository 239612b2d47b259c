#include "sectionStub.hpp"

namespace app {
namespace {
struct TrainingScene : SectionStub {
  TrainingScene()
      : SectionStub({.title = "Training", .left = Left::Home, .settings = true, .markOnBuild = "training"}) {}
};
ENG_REGISTER_SCENE("trainingScene", TrainingScene);
}  // namespace
}  // namespace app
