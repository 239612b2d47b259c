/*
 * Turns the address of a tapped link into a LinkAction and applies it to the running app.
 * followLink takes a snapshot of the app's state, and routeLink reads the part before the first
 * colon to choose a menu code, an article id or a web address. Matching works on an upper or lower
 * case copy, while the original spelling is kept for whatever the system opens. runLinkAction then
 * writes globals and scene variables before it changes scene, so they are in place when the target
 * appears. An address that matches nothing gives an empty action, which does nothing.
 */
#include "articles/linkRouter.hpp"

#include <algorithm>

#include "shell/bottomBar.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "shell/globals.hpp"
#include "shell/loginPopup.hpp"
#include "shell/pindleLib_images.hpp"
#include "shell/pindleLib_store.hpp"
#include "shell/sceneNames.hpp"
#include "shell/settings.hpp"
#include "shell/skeleton.hpp"

namespace app {

namespace {

// The unsigned char parameter matters here and in lower: std::toupper and std::tolower are
// undefined for negative values, which a plain char can hold for UTF-8 bytes.
std::string upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The match is exact, so callers pass upper case; routeLink does so by cutting the code out of its
// upper-cased copy. Null means an unknown code.
const LinkCodeEntry* findCode(const std::string& code) {
  for (const auto& e : linkCodeTable())
    if (e.code == code) return &e;
  return nullptr;
}

std::string hostOf(const std::string& base) {
  auto p = base.find("://");
  std::string h = p == std::string::npos ? base : base.substr(p + 3);
  auto slash = h.find('/');
  return slash == std::string::npos ? h : h.substr(0, slash);
}

// A video of the table: the globals, then where it plays.
void playVideo(LinkAction& a, const LinkContext& ctx, const std::string& key, const std::string& title,
               bool byPlatform) {
  // A key with no identifier in the settings leaves the embed prefix alone as the address.
  auto id = ctx.settings.videoIds.find(key);
  a.videoUrl = ctx.settings.embedPrefix + (id == ctx.settings.videoIds.end() ? std::string() : id->second);
  a.videoTitle = title;
  if (byPlatform && ctx.platform == eng::Platform::Android)
    a.openUrl = *a.videoUrl;
  else
    a.showScene = scene::kCourseVideo;
}

// Fills the action from the code's table row. An unknown code returns before anything is set, so
// the globals stay untouched.
void code(LinkAction& a, const LinkContext& ctx, const std::string& c) {
  const LinkCodeEntry* e = findCode(c);
  if (!e) return;
  // Only the first departure is recorded; an origin already held in the context is kept through
  // further links.
  if (!ctx.initialPrevScene) a.initialPrevScene = ctx.previousScene;
  a.sceneToSave2 = ctx.router == LinkRouterKind::Faq ? std::string(scene::kFaqs) : ctx.currentScene;
  switch (e->act) {
    case LinkAct::None:
      break;
    case LinkAct::TrainingFirstTitle:
      a.sceneVariable = {{"trainingFirstTitle", e->value}};
      break;
    case LinkAct::MemberDirectory:
      a.sceneVariable = {{"MemberDirectory", e->value}};
      break;
    case LinkAct::MarkInfo:
      a.markPage = "info";
      break;
    case LinkAct::InstructorGate:
      if (ctx.instructorAccess)
        a.showScene = scene::kInstructorArea;
      else
        a.loginPopup = true;
      break;
    // The popup flag is an optional bool: false still opens a popup, the member one, while an
    // unset value opens none.
    case LinkAct::MemberGate:
      if (ctx.memberAccess)
        a.showScene = scene::kMemberArea;
      else
        a.loginPopup = false;
      break;
    case LinkAct::VideoByPlatform:
    case LinkAct::VideoInPlayer:
      playVideo(a, ctx, e->video, e->value, e->act == LinkAct::VideoByPlatform);
      break;
  }
  // Rows with an empty scene keep what the act chose: TRIA stays with the instructor area or the
  // popup, and a video row with the player or the system.
  if (!e->scene.empty()) a.showScene = e->scene;
}

// Takes the address twice: l in lower case for comparing, original for opening. The in-app pages
// match on the whole address, scheme included, so the same path under the other scheme goes on to
// the checks below.
void articleWeb(LinkAction& a, const LinkContext& ctx, const std::string& original, const std::string& l) {
  const std::string host = lower(ctx.settings.siteHost);
  auto leave = [&](const char* to, bool tv) {
    if (!ctx.initialPrevScene) a.initialPrevScene = ctx.previousScene;
    if (tv) a.markPage = "oskratv";
    a.showScene = to;
  };
  if (l == "http://" + host + "/operator-training/pre-operational-checks-videos.html") return leave(scene::kPreopVideos, false);
  if (l == "http://" + host + "/contact-us/oskra.html") return leave(scene::kContact, false);
  if (l == "https://" + host + "/oskra-tv/pre-operational-checks") return leave(scene::kPreopVideos, true);
  if (l == "https://" + host + "/oskra-tv/safe-travel") return leave(scene::kSafeTravel, true);
  auto rc = ctx.settings.videoIds.find("TVSURC");
  // An empty identifier must be ruled out first, since searching for an empty string succeeds in
  // every address.
  if (rc != ctx.settings.videoIds.end() && !rc->second.empty() && l.find(lower(rc->second)) != std::string::npos) {
    if (!ctx.initialPrevScene) a.initialPrevScene = ctx.previousScene;
    a.markPage = "oskratv";
    const LinkCodeEntry* e = findCode("TVSURC");
    playVideo(a, ctx, e->video, e->value, true);
    return;
  }
  // The page's own embedded players load these.
  if (!ctx.settings.videoDomain.empty() && l.find(lower(ctx.settings.videoDomain) + "/embed") != std::string::npos)
    return;
  // Paths can be case-sensitive, so the system gets the address as the article wrote it.
  a.openUrl = original;
}

// Knows two in-app pages and, unlike articleWeb, records the previous scene even when the context
// already holds an origin.
void faqWeb(LinkAction& a, const LinkContext& ctx, const std::string& original, const std::string& l) {
  const std::string host = lower(ctx.settings.siteHost);
  if (l == "http://" + host + "/operator-training/pre-operational-checks-videos.html") {
    a.initialPrevScene = ctx.previousScene;
    a.showScene = scene::kPreopVideos;
  } else if (l == "http://" + host + "/contact-us/oskra.html") {
    a.initialPrevScene = ctx.previousScene;
    a.showScene = scene::kContact;
  } else {
    // https too: the view never navigates on a tap, so the browser opens it.
    a.openUrl = original;
  }
}

}  // namespace

// The table is built once and lives until the program ends, so the pointers findCode returns stay
// valid. Fields left out of a row take their defaults: act None and empty text.
const std::vector<LinkCodeEntry>& linkCodeTable() {
  using A = LinkAct;
  static const std::vector<LinkCodeEntry> table = {
      {"TR", scene::kTraining},
      {"TRC", scene::kTrainingCourse},
      {"TROP", scene::kTrainingOperator, A::TrainingFirstTitle, "Operator"},
      {"TRSS", scene::kTrainingSlinger, A::TrainingFirstTitle, "Slinger / Signaller"},
      {"TRCS", scene::kTrainingCrane, A::TrainingFirstTitle, "Crane Supervisor"},
      {"TRAP", scene::kTrainingAppointed, A::TrainingFirstTitle, "Appointed Person"},
      {"TRTE", scene::kTrainingExam, A::TrainingFirstTitle, "Thorough Examiner"},
      {"TRIN", scene::kTrainingInstructor, A::TrainingFirstTitle, "Instructor"},
      {"TRMN", scene::kTrainingManager, A::TrainingFirstTitle, "Manager - PUWER 9.2"},
      {"IN", scene::kInfo, A::MarkInfo},
      {"INMD", scene::kMemberDirectoryList, A::MemberDirectory, "mop"},
      {"INGD", scene::kGuidanceDocsMenu},
      {"INAA", scene::kAboutOskra},
      {"INWJ", scene::kWhyJoin},
      {"INAP", scene::kApplying},
      {"TV", scene::kOskratv},
      {"TVPO", scene::kPreopVideos},
      {"TPD", scene::kTPDirectoryList},
      {"TRIA", "", A::InstructorGate},
      {"MEMA", "", A::MemberGate},
      {"TVSULL", "", A::VideoByPlatform, "The Safe Use of Lorry Loaders", "TVSULL"},
      {"TVSURC", "", A::VideoByPlatform, "The Safe Use of Remote Controls", "TVSURC"},
      {"TVPOCH", "", A::VideoByPlatform, "Pre-Operational Checks Hook", "TVPOCH"},
      {"TVPOCBM", "", A::VideoInPlayer, "Pre-Operational Checks Builders' Merchants", "TVPOCBM"},
      {"TVPOCU", "", A::VideoInPlayer, "Pre-Operational Checks Utilities", "TVPOCU"},
      {"TVWCAT", "", A::VideoInPlayer, "Why Choose OSKRA Training?", "TVWCAT"},
      {"TVGUID", "", A::VideoInPlayer, "Lifting Team Hierarchy", "TVGUID"},
      {"TVOOYC", "", A::VideoInPlayer, "OSKRA Operator of the Year Competition", "TVOOYC"},
      {"FAQ", scene::kFaqs},
  };
  return table;
}

// Compares whole optionals, so a member popup request, which holds false, still counts as
// something to do.
bool LinkAction::nothing() const { return *this == LinkAction{}; }

LinkAction routeLink(const std::string& address, const LinkContext& ctx) {
  LinkAction a;
  std::string A = address;
  std::string U = upper(address);
  // Article links arrive behind a "#": "article.html#page:trop" becomes "PAGE:TROP", which splits
  // into the form PAGE and the code TROP. Both copies are cut alike so that A keeps the original
  // case of the same piece. A "#" with nothing after it yields an empty action.
  if (ctx.router == LinkRouterKind::Article && U.find('#') != std::string::npos) {
    auto up = pindleLib::splitString(U, "#");
    auto as = pindleLib::splitString(A, "#");
    if (up.size() < 2 || as.size() < 2) return a;
    U = up[1];
    A = as[1];
  }
  auto pieces = pindleLib::splitString(U, ":");
  if (pieces.empty()) return a;
  const std::string& form = pieces[0];
  if (form == "MENU" || form == "PAGE") {
    if (pieces.size() >= 2) code(a, ctx, pieces[1]);
  } else if (form == "NEWS") {
    // The id is only noted here; the page does the fetching through the callback given to
    // followLink.
    if (pieces.size() >= 2) a.articleId = pieces[1];
  } else if (ctx.router == LinkRouterKind::Article && (form == "HTTP" || form == "HTTPS")) {
    // The colon split serves only to recognise the scheme; the helper receives the whole address.
    articleWeb(a, ctx, A, lower(U));
  } else if (ctx.router == LinkRouterKind::Faq && (form == "HTTP" || form == "HTTPS")) {
    faqWeb(a, ctx, A, lower(U));
  }
  return a;
}

LinkSettings linkSettings() {
  const Settings& s = settings();
  // The values follow the field order of LinkSettings. The first three are all strings, so a
  // swapped pair would still compile.
  return {hostOf(s.siteBase), s.videoDomain, s.videoEmbedPrefix, s.videoIds};
}

LinkContext currentLinkContext(LinkRouterKind router) {
  auto& sm = eng::rt().scenes();
  LinkContext c;
  c.router = router;
  c.platform = eng::rt().services().device.platform;
  c.currentScene = sm.currentName();
  c.previousScene = sm.previousName();
  c.initialPrevScene = G().initialPrevScene;
  c.memberAccess = pindleLib::hasMemberAccess();
  c.instructorAccess = pindleLib::hasInstructorAccess();
  c.settings = linkSettings();
  return c;
}

void followLink(const std::string& address, LinkRouterKind router,
                const std::function<void(const std::string&)>& fetchArticle) {
  LinkAction a = routeLink(address, currentLinkContext(router));
  // routeLink sets nothing else beside an article id, so skipping runLinkAction loses nothing. The
  // callback is called unchecked and must not be empty.
  if (a.articleId)
    fetchArticle(*a.articleId);
  else
    runLinkAction(a);
}

// Unset members leave their globals as they were. The scene change comes last because the new
// scene may read what the earlier lines store.
void runLinkAction(const LinkAction& a) {
  auto& g = G();
  if (a.initialPrevScene) g.initialPrevScene = a.initialPrevScene;
  if (a.sceneToSave2) g.sceneToSave2 = a.sceneToSave2;
  if (a.sceneVariable) eng::rt().scenes().setVariable(a.sceneVariable->first, a.sceneVariable->second);
  if (a.markPage) changePage(*a.markPage);
  if (a.videoUrl) g.youtubeVideoURL = a.videoUrl;
  if (a.videoTitle) g.youtubeVideoTitle = a.videoTitle;
  // The first test asks whether a popup is wanted, the dereferenced value which one.
  if (a.loginPopup) loginPopup(*a.loginPopup);
  if (a.openUrl && eng::rt().services().system) eng::rt().services().system->openUrl(*a.openUrl);
  if (a.showScene) gotoScene(*a.showScene);
}

}  // namespace app
