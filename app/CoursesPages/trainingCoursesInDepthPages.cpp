#include "sectionStub.hpp"
#include "sceneNames.hpp"

namespace app {
namespace {
// Where the article page goes back to: the scene it was first entered from.
std::string g_enteredFrom;

struct ArticlePage : SectionStub {
  ArticlePage()
      : SectionStub({.left = Left::Back,
                     .back =
                         [] {
                           auto& g = G();
                           std::string target = g.initialPrevScene.value_or(g_enteredFrom);
                           g.initialPrevScene.reset();
                           g.pageHistory.clear();
                           gotoScene(target.empty() ? scene::kHome : target);
                         },
                     .dynamicTitle =
                         [] {
                           auto t = eng::rt().scenes().getVariable("trainingCourseTitle");
                           return t.is_string() ? t.get<std::string>() : std::string();
                         }}) {}
  void create(const eng::SceneEvent& e) override {
    if (G().pageHistory.empty()) g_enteredFrom = eng::rt().scenes().previousName();
    SectionStub::create(e);
  }
};
ENG_REGISTER_SCENE(scene::kCourseArticle, ArticlePage);
}  // namespace
}  // namespace app
