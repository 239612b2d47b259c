// Stands in for the FAQ page until it is built: a titled skeleton that marks
// the Contact tab when shown; its back shows the previous scene.
#include "sceneNames.hpp"
#include "sectionStub.hpp"

namespace app {
namespace {
struct FaqsScene : SectionStub {
  FaqsScene()
      : SectionStub({.title = "FAQs", .left = Left::Back, .settings = true, .back = [] {
                       auto prev = eng::rt().scenes().previousName();
                       gotoScene(prev.empty() ? scene::kHome : prev);
                     }}) {}
  void show(const eng::SceneEvent& e) override {
    if (e.phase == eng::ScenePhase::Did) changePage("contact");
  }
};
ENG_REGISTER_SCENE(scene::kFaqs, FaqsScene);
}  // namespace
}  // namespace app
