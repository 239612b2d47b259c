// The contact page: the registered office and the ways to reach the
// association; the telephone, e-mail and web site open at the touch.
#include <algorithm>

#include "shell/bottomBar.hpp"
#include "engine/core/runtime.hpp"
#include "shell/menuActions.hpp"
#include "shell/sceneNames.hpp"
#include "shell/settings.hpp"
#include "shell/skeleton.hpp"

namespace app {
namespace {

constexpr double kLeft = 12;
constexpr double kLineSize = 13;
constexpr eng::Color kLinkBlue{0, 122.0 / 255, 1, 1};

std::string hostName(const std::string& address) {
  auto start = address.find("://");
  start = start == std::string::npos ? 0 : start + 3;
  return address.substr(start, address.find('/', start) - start);
}

// A text that hands the address to the system as soon as a touch begins on it.
void openOnTouch(eng::Text& value, std::string url) {
  value.touch = [url = std::move(url)](const eng::TouchEvent& e) {
    if (e.phase == eng::TouchPhase::Began) openExternal(url);
    return true;
  };
}

struct ContactScene : Screen {
  void create(const eng::SceneEvent&) override {
    buildFrame({.title = "Contact Us", .left = LeftButton::Back, .settings = true, .back = [] {
                  std::string prev = eng::rt().scenes().previousName();
                  // The FAQ page was opened from here: not back into it.
                  gotoScene(prev == scene::kFaqs || prev.empty() ? scene::kHome : prev);
                  changePage("home");
                }, .content = Content::Fixed});
    const Settings& s = settings();
    auto* g = content.get();
    auto office = placeText(g, "Registered Office:", kLeft, 14, kTopLeft, kInk, {G().font1, kLineSize});
    auto address = placeText(g, s.officeAddress, kLeft, bottomOf(*office) + 3, kTopLeft, grey(0.4),
                             {G().font1, 11});

    struct Line {
      const char* label;
      std::string value;
      std::optional<std::string> url;  // none: not tappable
    };
    const Line lines[] = {{"Telephone:", s.phoneShown, "tel:" + s.phoneDialled},
                          {"Fax:", s.fax, std::nullopt},
                          {"Email:", s.email, "mailto:" + s.email},
                          {"Website:", hostName(s.siteBase), s.siteBase}};
    double y = bottomOf(*address) + 12;
    std::vector<TextPtr> labels;
    for (const auto& l : lines) {
      labels.push_back(placeText(g, l.label, kLeft, y, kTopLeft, kInk, {G().font1, kLineSize}));
      y = bottomOf(*labels.back()) + 4;
    }
    // One column of values beside the widest label.
    double valueX = kLeft + 6;
    for (auto& t : labels) valueX = std::max(valueX, kLeft + t->width() * t->xScale + 6);
    for (size_t i = 0; i < labels.size(); ++i) {
      const auto& l = lines[i];
      auto value = placeText(g, l.value, valueX, topOf(*labels[i]), kTopLeft, l.url ? kLinkBlue : grey(0.4),
                             {G().font1, kLineSize});
      value->debugName = l.label;
      if (l.url) openOnTouch(*value, *l.url);
    }

    pindleLib::newLabelButton(g, {.width = 243, .height = 26.1, .text = "Frequently Asked Questions",
                                  .x = m.totalWidth / 2, .y = bottomOf(*labels.back()) + 30,
                                  .onRelease = [] { gotoScene(scene::kFaqs); }});
  }

  void show(const eng::SceneEvent& e) override {
    if (e.phase == eng::ScenePhase::Did) changePage("contact");
  }
};
ENG_REGISTER_SCENE(scene::kContact, ContactScene);

}  // namespace
}  // namespace app
