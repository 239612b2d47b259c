// The safe travel videos, a sub-list of the TV list.
#include "shell/sceneNames.hpp"
#include "training/videoLists.hpp"

namespace app {
namespace {

// Passes its header title and three rows to VideoSubList and overrides nothing. The values in a
// row go by position, picture path first, then title, then a string of its own, so their order
// matters.
struct SafeTravelScene : VideoSubList {
  SafeTravelScene()
      : VideoSubList("Safe Travel",
                     {{"IMG/OSKRATVScene/tv-safe-travel-hook.jpg", "Safe Travel Hook", "safeTravelHook"},
                      {"IMG/OSKRATVScene/tv-safe-travel-hook-blue.jpg", "Safe Travel Builders' Merchants",
                       "safeTravelBuildersMerchants"},
                      {"IMG/OSKRATVScene/tv-safe-travel-hook-grey.jpg", "Safe Travel Utilities",
                       "safeTravelUtilities"}}) {}
};
ENG_REGISTER_SCENE(scene::kSafeTravel, SafeTravelScene);

}  // namespace
}  // namespace app
