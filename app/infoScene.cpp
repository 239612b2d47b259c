#include "sectionStub.hpp"

namespace app {
namespace {
struct InfoScene : SectionStub {
  InfoScene() : SectionStub({.title = "Info & Guidance", .left = Left::Home, .settings = true}) {}
};
ENG_REGISTER_SCENE("infoScene", InfoScene);
}  // namespace
}  // namespace app
