#include "sectionStub.hpp"
#include "sceneNames.hpp"

namespace app {
namespace {
struct ArticlePage : SectionStub {
  ArticlePage()
      : SectionStub({.left = Left::Back,
                     .back =
                         [this] {
                           auto& g = G();
                           std::string target = g.initialPrevScene.value_or(enteredFrom_);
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
    if (G().pageHistory.empty()) enteredFrom_ = eng::rt().scenes().previousName();
    SectionStub::create(e);
  }

 private:
  // Where back goes: the scene the page was first entered from. The page
  // object lives across visits, so this survives moves within its pages.
  std::string enteredFrom_;
};
ENG_REGISTER_SCENE(scene::kCourseArticle, ArticlePage);
}  // namespace
}  // namespace app
