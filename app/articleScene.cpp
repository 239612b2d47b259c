#include "sectionStub.hpp"

namespace app {
namespace {
struct ArticleScene : SectionStub {
  ArticleScene() : SectionStub({.left = Left::Back, .back = [] { gotoScene("newsScene"); }}) {}
};
ENG_REGISTER_SCENE("articleScene", ArticleScene);
}  // namespace
}  // namespace app
