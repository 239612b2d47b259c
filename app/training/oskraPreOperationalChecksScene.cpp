// The pre-operational checks videos, a sub-list of the TV list.
#include "shell/sceneNames.hpp"
#include "training/videoLists.hpp"

namespace app {
namespace {

// The list is only constructor data: a header title and three rows, each with a picture path, a
// shown title and a third string that differs from row to row. VideoSubList is given nothing else.
struct PreOpVideosScene : VideoSubList {
  PreOpVideosScene()
      : VideoSubList("Pre-Operational Checks",
                     {{"IMG/OSKRATVScene/tv-preop-checks.jpg", "Pre-Operational Checks Hook", "TVPOCH"},
                      {"IMG/OSKRATVScene/tv-preop-checks-blue.jpg", "Pre-Operational Checks Builders' Merchants",
                       "TVPOCBM"},
                      {"IMG/OSKRATVScene/tv-preop-checks-grey.jpg", "Pre-Operational Checks Utilities", "TVPOCU"}}) {}
};
ENG_REGISTER_SCENE(scene::kPreopVideos, PreOpVideosScene);

}  // namespace
}  // namespace app
