// The guidance documents menu: the member-only guidance notes and the
// association's guidance articles.
#include "shell/bottomBar.hpp"
#include "shell/loginPopup.hpp"
#include "shell/menuActions.hpp"
#include "shell/menuScreen.hpp"
#include "shell/pindleLib_store.hpp"
#include "shell/sceneNames.hpp"

namespace app {
namespace {

struct Article {
  const char* icon;
  const char* title;
  const char* id;
};

// The order here is the order of the tiles below Guidance Notes. The ids stay text because
// openArticle is handed them as they stand.
const Article kArticles[] = {
    {"IMG/Icons/gn-safe-use-of-ll.jpg", "Safe Use of Lorry Loaders", "93"},
    {"IMG/Icons/gn-safe-use-of-rc.jpg", "Safe Use of Remote Controls", "201"},
    {"IMG/Icons/gn-preop-checks.jpg", "Pre-Operational Checks", "216"},
    {"IMG/Icons/gn-swing-up-stabilisers.jpg", "Swing-Up Stabilisers", "567"},
    {"IMG/Icons/gn-op-competence.jpg", "Operator Competence", "261"},
    {"IMG/Icons/gn-ground-conditions.jpg", "Ground Conditions", "262"},
    {"IMG/Icons/gn-info-for-sites.jpg", "Information for Sites", "314"},
    {"IMG/Icons/gn-overhead-powerlines.jpg", "Overhead Power Lines", "429"},
    {"IMG/Icons/gn-hot-tubs.jpg", "Safe Lifting of Hot Tubs", "548"},
    {"IMG/Icons/gn-strap-down-crane.jpg", "Strap Down Your Loader Crane", "563"},
    {"IMG/Icons/gn-british-standards.jpg", "British Standards", "486"},
};

// Puts the member-only row first, then appends one row for each table entry, so a new article
// needs only a new line in kArticles.
std::vector<pindleLib::MenuRow> rows() {
  std::vector<pindleLib::MenuRow> out = {
      {.iconPath = "IMG/Icons/guidance-notes.jpg", .title = "Guidance Notes", .callback = [] {
         // Access is tested at each tap, not when the menu is built, so a change in it counts from
         // the next tap.
         if (pindleLib::hasMemberAccess())
           gotoScene(scene::kGuidanceNotes);
         else
           loginPopup();
         // Runs on both branches, so Info is marked even when the tap only led to the login popup.
         changePage("info");
       }}};
  // Each callback keeps its own copy of the entry: the first one calls openArticle("info", "Safe
  // Use of Lorry Loaders", "93").
  for (const auto& a : kArticles)
    out.push_back({.iconPath = a.icon, .title = a.title, .callback = [a] { openArticle("info", a.title, a.id); }});
  return out;
}

struct GuidanceDocs : MenuScreen {
  GuidanceDocs()
      : MenuScreen({.title = "Guidance Documents", .left = LeftButton::Back, .settings = true, .back = [] {
                      backToParent(scene::kInfo, "info", {scene::kInfo, scene::kGuidanceNotes});
                    }, .backWidth = 20, .backHeight = 17},
                   rows(), oneLineTiles(140)) {}
};
ENG_REGISTER_SCENE(scene::kGuidanceDocsMenu, GuidanceDocs);

}  // namespace
}  // namespace app
