// The home screen: the logo, the settings button and one tile per section.
#include "shell/bottomBar.hpp"
#include "shell/skeleton.hpp"
#include "shell/sceneNames.hpp"

namespace app {
namespace {

struct HomeTile {
  const char* icon;
  const char* title;
  const char* description;
  const char* page;
  const char* scene;
};

const HomeTile kTiles[] = {
    {"IMG/HomeScene/home-tools.jpg", "Tools", "Industry calculator tools", "tools", scene::kTools},
    {"IMG/HomeScene/home_training.jpg", "Training", "Course info, TP directory & more", "training", scene::kTraining},
    {"IMG/HomeScene/home-info.jpg", "Info & Guidance", "Guidance & member information", "info", scene::kInfo},
    {"IMG/HomeScene/home_oskra-tv.jpg", "OSKRA TV", "Good practice / safe use videos", "oskratv", scene::kOskratv},
    {"IMG/HomeScene/home-news.jpg", "News", "The latest industry news", "news", scene::kNews},
    {"IMG/HomeScene/home-contact.jpg", "Contact Us", "Contact details & FAQs", "contact", scene::kContact},
};

class HomeScene : public Screen {
 public:
  void create(const eng::SceneEvent&) override {
    buildFrame({.logo = true, .settings = true});
    std::vector<pindleLib::MenuRow> rows;
    for (const auto& t : kTiles) {
      pindleLib::MenuRow r;
      r.iconPath = t.icon;
      r.title = t.title;
      r.description = t.description;
      std::string page = t.page, scene = t.scene;
      r.callback = [page, scene] {
        changePage(page);
        gotoScene(scene);
      };
      rows.push_back(std::move(r));
    }
    pindleLib::buildMenuTiles(scrollView, rows);
    changePage("tools");
    changePage("home");
  }
};

ENG_REGISTER_SCENE(scene::kHome, HomeScene);

}  // namespace
}  // namespace app
