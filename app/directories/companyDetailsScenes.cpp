// The member and training-provider details pages: one company fetched from
// the server and shown as stacked rows; the phone, e-mail and web rows hand
// their text to the system.
#include "shell/bottomBar.hpp"
#include "directories/companyDirectory.hpp"
#include "engine/core/guard.hpp"
#include "shell/listRows.hpp"
#include "shell/sceneNames.hpp"
#include "shell/skeleton.hpp"
#include "shell/webService.hpp"

namespace app {
namespace {

using namespace eng;
using directory::DetailRow;
using Kind = DetailRow::Kind;

constexpr double kRow = 39;
constexpr double kTextLeft = 20;
constexpr double kGrey = 0.4;

// One page for both kinds of company; member_ is fixed at construction and picks the title, query,
// scene variables, rows and way back. create sends the query, and its reply reaches build, which
// stacks the rows.
class DetailsPage : public Screen {
 public:
  explicit DetailsPage(bool member) : member_(member) {}

  void create(const SceneEvent&) override {
    buildFrame({.title = member_ ? "Member Details" : "TP Details",
                .left = LeftButton::Back,
                .right = RightButton{"IMG/TPDirectoryScene/searchButton.png", 21, 21, [this] { search(); }},
                .back = [this] { back(); }});

    auto& scenes = rt().scenes();
    webService::CompanyDetailsQuery q;
    q.ctype = member_ ? Json(directory::currentMemberCategory()) : Json("tp");
    Json id = scenes.getVariable(member_ ? "MemberDetails" : "TPDetails");
    // The list or search page leaves the chosen company's id in a scene variable; when none was
    // set, 0 is sent.
    q.id = id.is_null() ? Json(0) : id;
    // Only the view of this visit is built into; a reply after leaving does nothing.
    webService::retrieveCompanyDetails(q, guard(scrollView, [this](ScrollView& sv, const Json& data) {
                                         // The reply is a list of which only the first record is
                                         // shown; an empty list leaves the page blank below its
                                         // header.
                                         if (data.is_array() && !data.empty()) build(sv, data[0]);
                                       }),
                                       guard(scrollView, [this](ScrollView& sv) {
                                         showNoReply(&sv.content(), m.totalWidth / 2, 0);
                                       }));
  }

 protected:
  // Clears the search mark however the page is left, so that a later visit from the directory list
  // is not taken for one from the search.
  void onHide() override { rt().scenes().setVariable(fromKey(), false); }

 private:
  const char* fromKey() const { return member_ ? "fromMemberSearch" : "fromTPSearch"; }

  void back() {
    auto& scenes = rt().scenes();
    // Read before the scene change, since leaving the page clears the mark. An unset variable
    // compares unequal to true and so counts as coming from the directory list.
    bool fromSearch = scenes.getVariable(fromKey()) == Json(true);
    if (fromSearch) scenes.setVariable(fromKey(), false);
    if (member_) {
      gotoScene(fromSearch ? scene::kMemberSearchList : scene::kMemberDirectoryList);
    } else {
      gotoScene(fromSearch ? scene::kTPSearchResult : scene::kTPDirectoryList);
      changePage("training");
    }
  }

  void search() {
    changePage(member_ ? "info" : "training");
    gotoScene(member_ ? scene::kSearchMember : scene::kSearchTP);
  }

  // Stacks the rows downwards: each addRow call returns the height it used, which becomes the
  // offset of the next. The services section is left out while affiliates are being looked at.
  void build(ScrollView& sv, const Json& record) {
    auto rows = member_ ? directory::memberDetailRows(record, !G().isLookingAffiliates)
                        : directory::tpDetailRows(record);
    double top = 0;
    for (auto& r : rows) top += addRow(sv, r, top);
  }

  std::shared_ptr<Text> text(Group& g, const std::string& s, double x, double y, double wrap, bool bold,
                             double size, double grey) {
    // The function needs its namespace here because the parameter of the same name hides it.
    return placeText(&g, s, x, y, kMiddleLeft, app::grey(grey), {bold ? G().boldedFont : G().font1, size, wrap});
  }

  // Takes the top edge and converts it to the centre by which images are placed: top 78 with
  // height 39 gives y 97.5.
  std::shared_ptr<Image> bar(Group& g, double top, double h) {
    auto b = newImage(&g, "IMG/ToolsScene/smallBar.png", m.totalWidth, h);
    b->x = m.totalWidth / 2;
    b->y = top + h / 2;
    return b;
  }

  // Builds one row at top; returns its height.
  double addRow(ScrollView& sv, const DetailRow& r, double top) {
    Group& g = sv.content();
    const double w = m.totalWidth, mid = top + kRow / 2;
    switch (r.kind) {
      case Kind::Name:
        bar(g, top, kRow);
        text(g, r.text, kTextLeft, mid, 250, true, 13, 0);
        return kRow;
      case Kind::Address:
      case Kind::Contact:
      case Kind::Phone:
      case Kind::Email:
      case Kind::Web: {
        // The order must follow the kinds from Address to Web, because the icon is picked by the
        // kind's distance from Address. A kind added between them needs its icon at the same
        // place.
        static const char* icons[] = {"homeIcon", "faceIcon", "phoneIcon", "mailIcon", "worldIcon"};
        // The address row is taller because its text runs to two or three lines.
        double h = r.kind == Kind::Address ? 65 : kRow;
        std::shared_ptr<Image> b;
        if (r.kind == Kind::Address || r.kind == Kind::Contact) {
          b = bar(g, top, h);
        } else {
          // Phone, e-mail and web rows use the same picture as a button, so they look like the
          // plain bars but answer to touch.
          auto button = pindleLib::newSimpleButton(&g, "IMG/ToolsScene/smallBar.png", w, h);
          button->x = w / 2;
          button->y = top + h / 2;
          tappable(*button, r);
        }
        int i = static_cast<int>(r.kind) - static_cast<int>(Kind::Address);
        auto icon = newImage(&g, std::string("IMG/TPDirectoryScene/") + icons[i] + ".png", 38, 38);
        icon->x = 15 + 19;
        icon->y = top + h / 2;
        // Inside the row on a narrow screen; a long address without a break shrinks.
        const double left = 15 + 38 + 10, room = std::min(270.0, w - left - 8);
        // At a width of 320 the room is 320 - 63 - 8 = 249; from 341 upwards the cap of 270
        // applies. The same figure serves as wrap width and as the limit for shrinking.
        shrinkToWidth(*text(g, r.text, left, top + h / 2, room, false, 11, kGrey), room);
        return h;
      }
      case Kind::Heading:
        bar(g, top, kRow);
        text(g, r.text, kTextLeft, mid, r.bold ? 0 : 270, r.bold, 13, 0);
        return kRow;
      case Kind::Region:
        bar(g, top, kRow);
        text(g, r.text, kTextLeft, mid, 0, false, 11, kGrey);
        return kRow;
      case Kind::Tick: {
        bar(g, top, kRow);
        text(g, r.text, kTextLeft, mid, 0, false, 11, kGrey);
        auto icon = newImage(&g, r.ticked ? "IMG/TPDirectoryScene/trueIcon.png" : "IMG/TPDirectoryScene/falseIcon.png",
                             19, 19);
        // Keeps the icon's right edge 20 from the page edge: at a width of 320 its centre is at
        // 290.5.
        icon->x = w - 20 - 19.0 / 2;
        icon->y = mid;
        return kRow;
      }
      case Kind::ExaminerTitles: {
        auto band = newRect(&g, w / 2, top + 15, w, 30);
        band->setFillColor(0.78, 0.88, 1);
        columns(g, "ID", "Name", "Expiry Date", top + 15, 13, 0);
        return 30;
      }
      case Kind::Examiner:
        bar(g, top, kRow);
        columns(g, r.examinerId, r.text, r.expiry, mid, 11, kGrey);
        return kRow;
      case Kind::Overview: {
        // The height is known only once the text has been laid out, so it is created at y 0 and
        // moved afterwards. A text 90 high gives a row of 100 with the text centred at top + 50,
        // leaving 5 above and below.
        auto t = text(g, r.text, kTextLeft, 0, 230, false, 11, kGrey);
        double h = t->height() * t->yScale + 10;
        t->y = top + h / 2;
        return h;
      }
    }
    return kRow;
  }

  // Shared by the title band and the examiner rows, so that headings and values stand in the same
  // columns.
  void columns(Group& g, const std::string& id, const std::string& name, const std::string& expiry, double y,
               double size, double grey) {
    text(g, id, kTextLeft, y, 0, false, size, grey);
    text(g, name, m.totalWidth / 2 - 65, y, 0, false, size, grey);
    auto e = text(g, expiry, 0, y, 0, false, size, grey);
    // The expiry column is aligned by its right edge, so the x given at creation is only a
    // placeholder until the anchor is set.
    e->anchorX = 1;
    e->x = m.totalWidth - kTextLeft;
  }

  void tappable(pindleLib::SimpleButton& b, const DetailRow& r) {
    b.touchBegan = [](pindleLib::SimpleButton& self) { self.setFillColor(0.7); };
    // Lets a slide that starts on the row pass to the scroll view, so the page can still be
    // scrolled from a button.
    b.touchMoved = pindleLib::handOverOnSlide(scrollView);
    // Copies, because the row belongs to the vector in build, which is gone by the time anyone
    // taps.
    Kind kind = r.kind;
    std::string shown = r.text;
    b.touchEnded = [kind, shown](pindleLib::SimpleButton& self, bool) {
      self.setFillColor(1);
      // Only phone, e-mail and web rows get here, so the last branch is the web one. It yields no
      // address for an empty text, and the tap then does nothing more than restore the colour.
      std::optional<std::string> url = kind == Kind::Phone   ? directory::phoneUrl(shown)
                                       : kind == Kind::Email ? directory::mailUrl(shown)
                                                             : directory::webUrl(shown);
      if (url)
        if (auto* sys = rt().services().system) sys->openUrl(*url);
    };
  }

  bool member_;
};

struct MemberDetailsScene : DetailsPage {
  MemberDetailsScene() : DetailsPage(true) {}
};
struct TPDetailsScene : DetailsPage {
  TPDetailsScene() : DetailsPage(false) {}
};
ENG_REGISTER_SCENE(scene::kMemberDetails, MemberDetailsScene);
ENG_REGISTER_SCENE(scene::kTPDetails, TPDetailsScene);

}  // namespace
}  // namespace app
