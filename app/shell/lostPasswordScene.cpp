// The lost-password screen: sends a typed e-mail address to the password reset.
#include "shell/skeleton.hpp"
#include "shell/webService.hpp"
#include "shell/sceneNames.hpp"

namespace app {
namespace {

using namespace eng;

// Builds a form with one field, which is read only when the submit button is released, so nothing
// is checked while the user types.
class LostPasswordScene : public Screen {
 public:
  void create(const SceneEvent&) override {
    buildFrame({.title = "Lost Password",
                .background = Background::ClearsFocusPassThrough,
                .left = LeftButton::Back,
                .back = [] { gotoScene(scene::kSettings); },
                .backWidth = 20,
                .backHeight = 17,
                .content = Content::Group});
    double y = headerBottom() + 40;
    placeText(content.get(), "Email", m.leftSide + 12, y, kMiddleLeft, grey(0.1), {G().font1, 13});
    auto field = TextField::make(content.get(), m.centerX, y, 150, 30);
    field->inputType = "default";

    pindleLib::LabelButtonOptions o;
    o.image = "IMG/ToolsScene/emptyButtonSmall.png";
    o.width = 112;
    o.height = 29;
    o.text = "Submit";
    o.font = G().font1;
    o.fontSize = 15;
    o.x = m.centerX;
    // Half of the 30-point field, a gap of 10 and half of the 29-point button put the button's
    // centre 39.5 below the field's.
    o.y = y + 15 + 10 + 29.0 / 2;
    // An empty field ends in the alert, if there is an alert service, and nothing is sent.
    // Otherwise the handler is done once the text is handed over, as no callback is passed.
    o.onRelease = guard(field, [](TextField& f) {
      // Spaces count as an address; the server judges the rest.
      if (f.text().empty()) {
        if (auto* alerts = rt().services().alerts)
          alerts->show("Error", "Input a correct email address.", {"Ok"}, nullptr);
        return;
      }
      webService::lostPassword(f.text());
    });
    pindleLib::newLabelButton(content.get(), o);
  }
};

ENG_REGISTER_SCENE(scene::kLostPassword, LostPasswordScene);

}  // namespace
}  // namespace app
