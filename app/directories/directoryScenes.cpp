// The member directory menu, the member and training-provider lists and the
// two search-result screens: each builds its company list when its reply
// comes, and only while its own view is still shown.
#include "shell/bottomBar.hpp"
#include "directories/companyDirectory.hpp"
#include "directories/companyList.hpp"
#include "engine/core/guard.hpp"
#include "shell/sceneNames.hpp"
#include "shell/skeleton.hpp"
#include "shell/webService.hpp"

namespace app {
namespace {

using namespace eng;

// --- the directory menu -----------------------------------------------------------------

class MemberDirectoryScene : public Screen {
 public:
  void create(const SceneEvent&) override {
    buildFrame({.title = "Member Directory",
                .left = LeftButton::Back,
                .settings = true,
                .back = [] { back(); },
                .backWidth = 22,
                .backHeight = 20});
    // The member list's back() goes to sceneToSave2 when that is set, so clearing it here makes a
    // list opened from this menu lead back to this menu.
    G().sceneToSave2.reset();
    std::vector<pindleLib::MenuRow> rows;
    for (auto& c : directory::memberCategories()) {
      // The callback runs long after the loop has ended, so it captures its own copy of the code.
      std::string code = c.code;
      rows.push_back({.iconPath = c.icon, .title = c.menuTitle, .callback = [code] {
                        changePage("info");
                        // The variable has to be set before the scene change, because the list
                        // screen reads its category from it in create().
                        rt().scenes().setVariable("MemberDirectory", code);
                        gotoScene(scene::kMemberDirectoryList);
                      }});
    }
    pindleLib::buildMenuTiles(scrollView, rows, {.twoLine = false, .oneLineWrap = 150, .iconSide = 77});
  }

 private:
  // A previous scene of the member list counts as info: the list's own back() leads here while
  // sceneToSave2 is unset, so returning to it would bounce the user between the two screens.
  static void back() {
    std::string prev = rt().scenes().previousName();
    if (prev == scene::kInfo || prev == scene::kMemberDirectoryList) {
      gotoScene(scene::kInfo);
      changePage("info");
    } else {
      gotoScene(prev);
    }
  }
};

// --- company lists ---------------------------------------------------------------------

// What differs between the four list screens.
struct ListKind {
  const char* title;
  bool member;
  // When true, the query is built from a stored search record; otherwise it carries the category
  // alone.
  bool results;
};

// create() sends the query, and both the reply and a failure end in show(), which builds the list.
// Until then the screen has its frame and, in the member directory, the category band.
class CompanyListScreen : public Screen {
 public:
  explicit CompanyListScreen(ListKind k) : k_(k) {}

  void create(const SceneEvent&) override {
    if (!k_.member && !k_.results) changePage("training");
    buildFrame({.title = k_.title,
                .left = LeftButton::Back,
                .right = RightButton{"IMG/TPDirectoryScene/searchButton.png", 21, 21, [this] { search(); }},
                .back = [this] { back(); },
                .content = Content::None});
    // The upper edge left for the list. The category band moves it down by 30, and the callbacks
    // below capture the final value.
    double top = headerBottom();
    std::string category = k_.member ? directory::currentMemberCategory() : "tp";
    if (k_.member && !k_.results) {
      G().isLookingAffiliates = category != "mmm";
      auto band = newRect(container.get(), m.centerX, top + 15, m.totalWidth, 30);
      band->setFillColor(0.88);
      placeText(container.get(), directory::bandText(category), m.centerX, top + 15, kCentre, kInk,
                {G().font1, 12, 0, Align::Center});
      top += 30;
    }
    header->toFront();

    webService::CompanyListQuery q;
    if (k_.results) {
      auto& scenes = rt().scenes();
      Json record = scenes.getVariable(k_.member ? "searchMemberData" : "searchTPData");
      q = k_.member ? directory::memberSearchQuery(record, category) : directory::tpSearchQuery(record);
    } else {
      q.ctype = category;
    }
    // The callbacks hold the screen as a bare pointer, so they depend on the guard on the
    // container to keep them from running after the view has gone.
    auto self = this;
    // A failed request goes through show() as well, with an empty array and the error text, so it
    // gives a list without rows that shows the message.
    request_ = webService::retrieveCompanyList(
        q, guard(container, [self, top](Container& c, const Json& data) { self->show(c, top, data); }),
        guard(container, [self, top](Container& c) { self->show(c, top, Json::array(), webService::kUnexpectedError); }));
  }

  // Empty until show() has run, and again after onHide().
  std::shared_ptr<CompanyList> list() const { return list_; }

 protected:
  void onHide() override {
    // The directory lists cancel their own request; the results let it run and drop its reply.
    if (!k_.results) request_.cancel();
    request_ = {};
    list_.reset();
  }

 private:
  void show(Container& c, double top, const Json& data, const char* noReply = nullptr) {
    CompanyListOptions o;
    o.parent = &c;
    o.top = top;
    o.rows = directory::companyRows(data);
    // The text appears only when there are no rows. An error text takes precedence over the "no
    // matches" text, and a directory whose reply is empty shows no message, because emptyText
    // stays empty.
    if (noReply)
      o.emptyText = noReply;
    else if (k_.results)
      o.emptyText = "No matching results";
    // The row buttons keep this handler, so it captures a copy of the kind and not the screen.
    ListKind k = k_;
    o.onInfo = [k](const directory::CompanyRow& row) {
      auto& scenes = rt().scenes();
      if (k.results) scenes.setVariable(k.member ? "fromMemberSearch" : "fromTPSearch", true);
      if (!k.member && !k.results) changePage("training");
      // The id is passed on as the JSON value the server sent, and before the scene change, so
      // that it is in place when the details scene starts.
      scenes.setVariable(k.member ? "MemberDetails" : "TPDetails", row.id);
      gotoScene(k.member ? scene::kMemberDetails : scene::kTPDetails);
    };
    list_ = buildCompanyList(std::move(o));
    // The list has just been inserted into the container, so the header is raised again to stay
    // above it.
    header->toFront();
  }

  void search() {
    if (k_.member) {
      if (!k_.results) changePage("info");
      gotoScene(scene::kSearchMember);
    } else {
      changePage("training");
      gotoScene(scene::kSearchTP);
    }
  }

  void back() {
    auto& g = G();
    if (k_.results) {
      gotoScene(k_.member ? scene::kMemberDirectoryList : scene::kTPDirectoryList);
      if (!k_.member) changePage("training");
    } else if (k_.member) {
      gotoScene(g.sceneToSave2 ? *g.sceneToSave2 : std::string(scene::kMemberDirectory));
      changePage("info");
    } else {
      // Three of these scenes, details, search form and results, can be reached from this list.
      // For example, after list, details and back to the list, the previous scene is the details
      // page, and returning to it would loop; training is the way out.
      std::string prev = rt().scenes().previousName();
      if (prev == scene::kTraining || prev == scene::kTPDetails || prev == scene::kSearchTP ||
          prev == scene::kTPSearchResult) {
        gotoScene(scene::kTraining);
        changePage("training");
      } else {
        gotoScene(prev);
      }
    }
  }

  ListKind k_;
  webService::Request request_;
  std::shared_ptr<CompanyList> list_;
};

// The values are title, member and results, in the order of ListKind.
struct MemberDirectoryListScene : CompanyListScreen {
  MemberDirectoryListScene() : CompanyListScreen({"Member Directory", true, false}) {}
};
struct TPDirectoryListScene : CompanyListScreen {
  TPDirectoryListScene() : CompanyListScreen({"TP Directory", false, false}) {}
};
struct MemberSearchListScene : CompanyListScreen {
  MemberSearchListScene() : CompanyListScreen({"Member Search Results", true, true}) {}
};
struct TPSearchResultScene : CompanyListScreen {
  TPSearchResultScene() : CompanyListScreen({"TP Search Results", false, true}) {}
};

ENG_REGISTER_SCENE(scene::kMemberDirectory, MemberDirectoryScene);
ENG_REGISTER_SCENE(scene::kMemberDirectoryList, MemberDirectoryListScene);
ENG_REGISTER_SCENE(scene::kTPDirectoryList, TPDirectoryListScene);
ENG_REGISTER_SCENE(scene::kMemberSearchList, MemberSearchListScene);
ENG_REGISTER_SCENE(scene::kTPSearchResult, TPSearchResultScene);

}  // namespace
}  // namespace app
