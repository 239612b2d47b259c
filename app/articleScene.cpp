/*
 * Registers an untitled page with a back button that leads to the news scene.
 */
#include "sectionStub.hpp"
#include "sceneNames.hpp"

namespace app {
namespace {
struct ArticleScene : SectionStub {
  ArticleScene() : SectionStub({.left = LeftButton::Back, .back = [] { gotoScene(scene::kNews); }}) {}
};
ENG_REGISTER_SCENE(scene::kNewsArticle, ArticleScene);
}  // namespace
}  // namespace app
