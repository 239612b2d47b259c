// The TV list: the association's safe-use videos, and two rows that open
// lists of their own.
#include "shell/sceneNames.hpp"
#include "training/videoLists.hpp"

namespace app {
namespace {

// Values go by position. The two rows that open lists have nullptr in the third and fourth places,
// which keeps the scene name in the fifth. The legislation row alone fills the fourth, with a
// shorter text than its title; the other rows stop after the third.
const std::vector<VideoRow> kRows = {
    {"IMG/OSKRATVScene/tv_safe-use-of-ll.jpg", "The Safe Use of Lorry Loaders", "TVSULL"},
    {"IMG/OSKRATVScene/tv-safe-use-of-rc.jpg", "The Safe Use of Remote Controls", "TVSURC"},
    {"IMG/OSKRATVScene/tv-preop-checks.jpg", "Pre-Operational Checks", nullptr, nullptr, scene::kPreopVideos},
    {"IMG/OSKRATVScene/tv-why-choose-oskra.jpg", "Why Choose OSKRA Training?", "TVWCAT"},
    {"IMG/OSKRATVScene/tv-guidance-on-legislation.jpg", "Guidance on Legislation, Standards & Lifting Team Hierarchy",
     "legislation", "Lifting Team Hierarchy"},
    {"IMG/OSKRATVScene/tv-safe-travel-hook.jpg", "Safe Travel", nullptr, nullptr, scene::kSafeTravel},
    {"IMG/OSKRATVScene/tv-swing-up-stabiliser.jpg", "Swing-Up Stabiliser Safety", "swingUpStabiliser"},
};

class OskratvScene : public Screen {
 public:
  void create(const eng::SceneEvent&) override {
    // The frame has to come before the tiles, because they are placed in its scrollView.
    buildFrame({.title = "OSKRA TV", .left = LeftButton::Home, .settings = true});
    buildVideoTiles(scrollView, kRows);
  }
};
ENG_REGISTER_SCENE(scene::kOskratv, OskratvScene);

}  // namespace
}  // namespace app
