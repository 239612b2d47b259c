// The link router: any address in any context gives an action, never a
// crash; an address handed to the browser is a piece of what the page gave,
// and a scene shown is one the router knows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "articles/linkRouter.hpp"
#include "shell/sceneNames.hpp"

namespace {

const std::set<std::string>& knownScenes() {
  static const std::set<std::string> s = [] {
    std::set<std::string> out = {app::scene::kPreopVideos, app::scene::kContact,      app::scene::kSafeTravel,
                                 app::scene::kCourseVideo, app::scene::kInstructorArea, app::scene::kMemberArea};
    for (const auto& e : app::linkCodeTable())
      if (!e.scene.empty()) out.insert(e.scene);
    return out;
  }();
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  uint8_t flags = data[0];
  std::string address(reinterpret_cast<const char*>(data + 1), size - 1);
  app::LinkContext c;
  c.router = flags & 1 ? app::LinkRouterKind::Faq : app::LinkRouterKind::Article;
  c.platform = flags & 2 ? eng::Platform::Android : (flags & 4 ? eng::Platform::Ios : eng::Platform::Desktop);
  c.memberAccess = flags & 8;
  c.instructorAccess = flags & 16;
  if (flags & 32) c.initialPrevScene = "infoScene";
  c.currentScene = app::scene::kCourseArticle;
  c.previousScene = app::scene::kTraining;
  c.settings.siteHost = flags & 64 ? "" : "www.oskra.example";
  c.settings.videoDomain = flags & 128 ? "" : "video.example";
  c.settings.embedPrefix = "https://www.video.example/embed/";
  c.settings.videoIds = {{"TVSURC", flags & 128 ? "" : "RemoteC02"}, {"TVSULL", "Sull01"}};

  app::LinkAction a = app::routeLink(address, c);
  if (a.openUrl && !a.videoUrl && address.find(*a.openUrl) == std::string::npos) std::abort();
  if (a.showScene && !knownScenes().count(*a.showScene)) std::abort();
  if (a.showScene && a.loginPopup) std::abort();
  return 0;
}
