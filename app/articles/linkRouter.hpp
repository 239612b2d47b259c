// The in-app link router of the article and FAQ pages. Deciding what a link
// does is a pure function of its address and a context; carrying the
// decision out (globals, scene variables, screens, the browser, a further
// article) is apart, so the decision can be tested on its own.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/services.hpp"

namespace app {

// What a code does before its scene is shown.
enum class LinkAct {
  None,
  TrainingFirstTitle,  // scene variable "trainingFirstTitle" := value
  MemberDirectory,     // scene variable "MemberDirectory" := value
  MarkInfo,            // changePage "info"
  InstructorGate,      // instructorAreaScene, or the instructor login popup
  MemberGate,          // memberAreaScene, or the member login popup
  VideoByPlatform,     // the system opens it on Android, else the app's player
  VideoInPlayer,       // the app's player everywhere
};

struct LinkCodeEntry {
  std::string code;   // upper case
  std::string scene;  // shown after the act; empty when the act moves on itself
  LinkAct act = LinkAct::None;
  std::string value;  // the scene variable's value, or the video's title
  std::string video;  // key of the video's identifier in the settings
};

// The 29 codes, in order.
const std::vector<LinkCodeEntry>& linkCodeTable();

struct LinkSettings {
  std::string siteHost;     // the association's web host name, as the articles write it
  std::string videoDomain;  // the video service's domain name, without a host prefix
  std::string embedPrefix;  // the video embed address up to the identifier
  std::map<std::string, std::string> videoIds;  // by the code of the video
};

enum class LinkRouterKind { Article, Faq };

struct LinkContext {
  LinkRouterKind router = LinkRouterKind::Article;
  eng::Platform platform = eng::Platform::Desktop;
  std::string currentScene, previousScene;
  std::optional<std::string> initialPrevScene;
  bool memberAccess = false, instructorAccess = false;
  LinkSettings settings;
};

// The decision: every member that is set is carried out, in this order:
// initialPrevScene, sceneToSave2, scene variable, mark, video globals, then
// one of login popup, opened address, article fetch, scene shown.
struct LinkAction {
  std::optional<std::string> initialPrevScene;
  std::optional<std::string> sceneToSave2;
  std::optional<std::pair<std::string, std::string>> sceneVariable;
  std::optional<std::string> markPage;
  std::optional<std::string> videoUrl, videoTitle;
  std::optional<bool> loginPopup;  // true: the instructor popup
  std::optional<std::string> openUrl;
  std::optional<std::string> articleId;
  std::optional<std::string> showScene;
  bool nothing() const;
  bool operator==(const LinkAction&) const = default;
};

LinkAction routeLink(const std::string& address, const LinkContext& ctx);

// The context of the running app for the scene showing now.
LinkContext currentLinkContext(LinkRouterKind router);
LinkSettings linkSettings();

// Carries a decision out, except the article fetch, which the page does.
void runLinkAction(const LinkAction& a);

// Routes a tapped link for the scene showing now: an article link goes to
// the page's fetch, anything else is carried out.
void followLink(const std::string& address, LinkRouterKind router,
                const std::function<void(const std::string&)>& fetchArticle);

}  // namespace app
