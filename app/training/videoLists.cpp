/*
 * Turns video rows into menu tiles and routes their taps, either to a sub-list scene or through
 * the settings' address lookup to the player. The player page gets its address and title from the
 * shared globals, which are filled before the scene changes. Sub-lists keep their origin in two
 * flags of the same globals, written on build and read by the back button.
 */
#include "training/videoLists.hpp"

#include "shell/bottomBar.hpp"
#include "engine/core/runtime.hpp"
#include "shell/sceneNames.hpp"
#include "shell/settings.hpp"

namespace app {

// An unknown key is not an error: the result is then the prefix alone, with no video id.
std::string videoEmbedAddress(const std::string& videoKey) {
  const Settings& s = settings();
  auto id = s.videoIds.find(videoKey);
  return s.videoEmbedPrefix + (id == s.videoIds.end() ? std::string() : id->second);
}

void VideoLaunch(const std::string& embedAddress, const std::string& title) {
  auto& g = G();
  g.youtubeVideoURL = embedAddress;
  g.youtubeVideoTitle = title;
  auto& services = eng::rt().services();
  if (services.device.platform == eng::Platform::Android) {
    // Without a system service nothing opens, yet the globals are set and the screen stays.
    if (services.system) services.system->openUrl(embedAddress);
    return;
  }
  gotoScene(scene::kCourseVideo);
}

void buildVideoTiles(const std::shared_ptr<eng::ScrollView>& sv, const std::vector<VideoRow>& rows) {
  std::vector<pindleLib::MenuRow> tiles;
  for (const auto& r : rows) {
    pindleLib::MenuRow t{.iconPath = r.icon, .title = r.title, .isMultipleVideos = r.subList != nullptr};
    if (r.subList) {
      // Copied into a string the callback owns, so the tap does not depend on the caller's rows.
      std::string list = r.subList;
      t.callback = [list] {
        changePage("oskratv");
        gotoScene(list);
      };
    } else {
      // A row without a sub-list must have a video key, as building a string from null is
      // undefined.
      std::string video = r.video, title = r.playerTitle ? r.playerTitle : r.title;
      t.callback = [video, title] { VideoLaunch(videoEmbedAddress(video), title); };
    }
    tiles.push_back(std::move(t));
  }
  pindleLib::buildMenuTiles(sv, tiles, {.twoLine = false, .arrowOnlyForMultipleVideos = true});
}

namespace {

void recordOrigin() {
  auto& g = G();
  const std::string prev = eng::rt().scenes().previousName();
  if (prev == scene::kCourseVideo) return;
  g.cameFromInternalLink = prev == scene::kCourseArticle;
  g.cameFromTV = prev == scene::kOskratv;
}

void backByOrigin() {
  auto& g = G();
  // Both flags are cleared before leaving, so the next visit starts without an origin. With
  // neither set, back goes to the TV list.
  if (g.cameFromTV) {
    g.cameFromTV = g.cameFromInternalLink = false;
    gotoScene(scene::kOskratv);
  } else if (g.cameFromInternalLink) {
    g.cameFromTV = g.cameFromInternalLink = false;
    gotoScene(scene::kCourseArticle);
  } else {
    gotoScene(scene::kOskratv);
  }
}

}  // namespace

void VideoSubList::create(const eng::SceneEvent&) {
  changePage("oskratv");
  recordOrigin();
  buildFrame({.title = title_, .left = LeftButton::Back, .settings = true, .back = backByOrigin});
  buildVideoTiles(scrollView, rows_);
}

}  // namespace app
