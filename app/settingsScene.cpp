/*
 * Registers a settings screen that adds only a title and Left::Home to SectionStub.
 */
#include "sectionStub.hpp"

namespace app {
namespace {
struct SettingsScene : SectionStub {
  SettingsScene() : SectionStub({.title = "Settings", .left = Left::Home}) {}
};
ENG_REGISTER_SCENE("settingsScene", SettingsScene);
}  // namespace
}  // namespace app
