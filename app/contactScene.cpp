/*
 * Shows the contact page as a titled stub that marks its own tab once shown and leads back to the
 * scene before it.
 */
#include "sectionStub.hpp"
#include "sceneNames.hpp"

namespace app {
namespace {
struct ContactScene : SectionStub {
  ContactScene()
      : SectionStub({.title = "Contact Us", .left = LeftButton::Back, .settings = true, .back = [] {
                       auto prev = eng::rt().scenes().previousName();
                       // Home stands in when there is no previous scene or it was kFaqs.
                       gotoScene(prev == scene::kFaqs || prev.empty() ? scene::kHome : prev);
                       changePage("home");
                     }}) {}
  void show(const eng::SceneEvent& e) override {
    if (e.phase == eng::ScenePhase::Did) changePage("contact");
  }
};
ENG_REGISTER_SCENE(scene::kContact, ContactScene);
}  // namespace
}  // namespace app
