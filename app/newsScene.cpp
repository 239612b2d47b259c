/*
 * Registers, under scene::kNews, a titled skeleton with a home button and an image button at the
 * right.
 */
#include "sectionStub.hpp"
#include "sceneNames.hpp"

namespace app {
namespace {
struct NewsScene : SectionStub {
  NewsScene()
      : SectionStub(
            {.title = "Latest News", .left = LeftButton::Home, .right = RightButton{"IMG/NewsScene/boxIcon.png"}}) {}
};
ENG_REGISTER_SCENE(scene::kNews, NewsScene);
}  // namespace
}  // namespace app
