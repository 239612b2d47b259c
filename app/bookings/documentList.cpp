// The member area, the guidance notes and the instructor area: one design,
// a list of the documents the server offers at the saved access level, each
// handed to the system when tapped. The callers pass the login gates.
#include "bookings/documentList.hpp"

#include "shell/bottomBar.hpp"
#include "engine/core/guard.hpp"
#include "shell/listRows.hpp"
#include "shell/sceneNames.hpp"
#include "shell/skeleton.hpp"
#include "shell/webService.hpp"

namespace app {

namespace {

using Retrieve = webService::Request (*)(webService::DataCallback, webService::NoReply);

// What sets one of the three pages apart. The title is held as a bare pointer, so it must outlive
// the page, as a string literal does.
struct Settings {
  const char* title;
  Retrieve retrieve;
  std::function<void()> back;
  double titleWrap;
};

// Drives one visit: create draws the frame and sends the request, the reply is turned into rows
// and passed to draw, and onHide ends whatever is still open. The derived types supply settings
// and no behaviour.
class DocumentList : public Screen {
 public:
  explicit DocumentList(Settings s) : s_(std::move(s)) {}

  void create(const eng::SceneEvent&) override {
    buildFrame(
        {.title = s_.title, .left = LeftButton::Back, .settings = true, .back = s_.back, .content = Content::None});
    // Both callbacks are guarded by the container, so a reply that arrives after this view is gone
    // does not touch it. The request is kept so that onHide can cancel it.
    request_ = s_.retrieve(eng::guard(container, [this](const webService::Json& data) { draw(documentRows(data)); }),
                           eng::guard(container, [this] { showNoReply(container.get(), m.leftSide + m.totalWidth / 2, headerBottom()); }));
  }

 protected:
  void onHide() override {
    // Gives up a reply still on its way, then lets go of this page's hold on the list.
    request_.cancel();
    list_.reset();
  }

 private:
  void draw(std::vector<DocumentRow> rows) {
    double top = headerBottom(), w = m.totalWidth;
    list_ = newBarList(*container, m.leftSide, top, w, G().bottomBarTopY + m.topSide - top);
    header->toFront();
    // The row callbacks outlive this call, so they share ownership of the rows instead of pointing
    // at the parameter.
    auto shown = std::make_shared<std::vector<DocumentRow>>(std::move(rows));
    // Copied to a local so that the row builder captures the number and not the page.
    double wrap = s_.titleWrap;
    list_->buildRow = [shown, w, wrap](eng::Group& row, size_t i) {
      const DocumentRow& d = (*shown)[i];
      double y = kBarRowHeight / 2;
      addBarTile(row, w);
      auto icon = newImage(&row, d.icon, kDocumentIconSide, kDocumentIconSide);
      // Images are placed by their centre: with a side of 28 the icon is centred at 24, spans 10
      // to 38, and the title begins at 48.
      icon->x = 10 + kDocumentIconSide / 2;
      icon->y = y;
      placeText(&row, d.title, 10 + kDocumentIconSide + 10, y, kMiddleLeft, kInk, {G().font1, 12, wrap});
      addRowArrow(row, w);
    };
    list_->onRowTap = [shown](size_t i) {
      const std::string& url = (*shown)[i].url;
      // The address comes from the server, so it is tested at the tap; a row with any other kind
      // of address is still listed but does nothing.
      if (!opensInSystem(url)) return;
      // The system service may be absent, in which case the tap has no effect.
      if (auto* sys = eng::rt().services().system) sys->openUrl(url);
    };
    list_->setRows(shown->size(), kBarRowHeight);
  }

  Settings s_;
  webService::Request request_;
  std::shared_ptr<eng::ListView> list_;
};

struct MemberArea : DocumentList {
  MemberArea()
      : DocumentList({"Member Area", webService::retrieveMemberArea, showAndMark(scene::kInfo, "info"), 190}) {}
};

// This page can be entered from more than one place, so its back button asks for the previous
// scene at the moment of the tap. Only a return to the guidance menu also marks "info" in the
// bottom bar.
struct GuidanceNotes : DocumentList {
  GuidanceNotes()
      : DocumentList({"Guidance Notes", webService::retrieveGuidanceNotes,
                      [] {
                        std::string previous = eng::rt().scenes().previousName();
                        if (previous == scene::kGuidanceDocsMenu) {
                          gotoScene(previous);
                          changePage("info");
                        } else {
                          gotoScene(previous);
                        }
                      },
                      200}) {}
};

struct InstructorArea : DocumentList {
  InstructorArea()
      : DocumentList(
            {"Instructor Area", webService::retrieveInstructorArea, showAndMark(scene::kTraining, "training"), 190}) {}
};

ENG_REGISTER_SCENE(scene::kMemberArea, MemberArea);
ENG_REGISTER_SCENE(scene::kGuidanceNotes, GuidanceNotes);
ENG_REGISTER_SCENE(scene::kInstructorArea, InstructorArea);

}  // namespace

}  // namespace app
