#include "sectionStub.hpp"

namespace app {
namespace {
struct NewsScene : SectionStub {
  NewsScene() : SectionStub({.title = "Latest News", .left = Left::Home, .rightImage = "IMG/NewsScene/boxIcon.png"}) {}
};
ENG_REGISTER_SCENE("newsScene", NewsScene);
}  // namespace
}  // namespace app
