// The home screen: the logo, the settings button and one tile per section.
#include "shell/bottomBar.hpp"
#include "shell/menuActions.hpp"
#include "shell/skeleton.hpp"
#include "shell/sceneNames.hpp"

namespace app {
namespace {

// The page name and scene constant of a tile go together into showOnPage, which supplies the row's
// callback, so a new section needs a matching pair, such as "tools" with scene::kTools. The order
// of the entries is the order handed to buildMenuTiles.
std::vector<pindleLib::MenuRow> tiles() {
  auto tile = [](const char* icon, const char* title, const char* description, const char* page, const char* scene) {
    return pindleLib::MenuRow{
        .iconPath = icon, .title = title, .description = description, .callback = showOnPage(page, scene)};
  };
  return {
      tile("IMG/HomeScene/home-tools.jpg", "Tools", "Industry calculator tools", "tools", scene::kTools),
      tile("IMG/HomeScene/home_training.jpg", "Training", "Course info, TP directory & more", "training",
           scene::kTraining),
      tile("IMG/HomeScene/home-info.jpg", "Info & Guidance", "Guidance & member information", "info", scene::kInfo),
      tile("IMG/HomeScene/home_oskra-tv.jpg", "OSKRA TV", "Good practice / safe use videos", "oskratv",
           scene::kOskratv),
      tile("IMG/HomeScene/home-news.jpg", "News", "The latest industry news", "news", scene::kNews),
      tile("IMG/HomeScene/home-contact.jpg", "Contact Us", "Contact details & FAQs", "contact", scene::kContact),
  };
}

class HomeScene : public Screen {
 public:
  // Sets up the frame with the logo and settings button before the tiles go into scrollView.
  void create(const eng::SceneEvent&) override {
    buildFrame({.logo = true, .settings = true});
    pindleLib::buildMenuTiles(scrollView, tiles());
    changePage("tools");
    // This call has to come last, so that home and not tools is the page left set.
    changePage("home");
  }
};

ENG_REGISTER_SCENE(scene::kHome, HomeScene);

}  // namespace
}  // namespace app
