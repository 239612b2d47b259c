/*
 * Registers a section stub as "toolsScene", with a Home button and settings.
 */
#include "sectionStub.hpp"

namespace app {
namespace {
struct ToolsScene : SectionStub {
  ToolsScene() : SectionStub({.title = "Tools", .left = Left::Home, .settings = true}) {}
};
ENG_REGISTER_SCENE("toolsScene", ToolsScene);
}  // namespace
}  // namespace app
