// The course booking list: the courses booked on the server for the logged-in
// training provider or instructor, page by page, each with its state bar; an
// editable course opens in the course form, and "Add Course" opens it empty.
#include "shell/bottomBar.hpp"
#include "bookings/courseBooking.hpp"
#include "engine/core/guard.hpp"
#include "shell/globalHelpers.hpp"
#include "shell/listRows.hpp"
#include "shell/pindleLib_store.hpp"
#include "shell/sceneNames.hpp"
#include "shell/skeleton.hpp"
#include "shell/webService.hpp"

namespace app {

namespace {

using eng::rt;

constexpr double kStateBarWidth = 7;
// Serves twice: the limit grows by this much for each further page, and a reply that adds at least
// this many rows is taken as a sign that more may follow.
constexpr double kPageStep = 5;
// The 29-point button with 10 points above and below it; drawAddCourse centres the button by the
// same numbers.
constexpr double kAddCourseRowHeight = 10 + 29 + 10;

// Both variables must be set before the scene changes, because the form reads them in its create.
// An empty course object opens the form as a new course.
void openForm(const Json& instructors, const Json& course) {
  rt().scenes().setVariable("insdata", instructors);
  rt().scenes().setVariable("courseData", course);
  gotoScene(scene::kCourseEditAdd);
}

// Paging works by a growing limit rather than an offset: a further request asks for a longer list
// from the start, and addMore takes only what lies beyond the rows shown. reply_ keeps the latest
// accepted reply, whose instructors name the rows and are handed to the form.
class CourseBookingList : public Screen {
 public:
  void create(const eng::SceneEvent&) override {
    overlay_ = showMessage("Loading Courses");
    buildFrame({.title = "Courses",
                .left = LeftButton::Back,
                .right = RightButton{"IMG/TPDirectoryScene/searchButton.png", 21, 21,
                                     [this] {
                                       changePage("training");
                                       rt().scenes().setVariable("insdata", replyInstructors(reply_));
                                       gotoScene(scene::kCourseInstructorsList);
                                     }},
                .back =
                    [] {
                      // Only this way out resets the limit. Coming back from the course form, the
                      // list therefore asks for as many courses as it had reached before.
                      G().coursesTotalLimit = nullptr;
                      gotoScene(scene::kTraining);
                      changePage("training");
                    },
                .content = Content::None});

    reply_ = nullptr;
    shown_.clear();
    more_ = false;
    // The filter lasts for this visit only, and only when it was just chosen.
    const Json& chosen = G().instInsid;
    // A filter left by another route is ignored; false then stands for no chosen instructor. The
    // value is copied, since onHide clears the global one while "Load More" still needs it.
    filter_ = rt().scenes().previousName() == scene::kCourseInstructorsList && !chosen.is_null() ? chosen : Json(false);
    request_ = webService::retrieveCourseList(
        filter_, eng::guard(container, [this](const Json& reply) { firstReply(reply); }), G().coursesTotalLimit,
        eng::guard(container, [this] {
          // "Add Course" does not depend on the reply: it stays, above the word.
          firstReply(Json::object(), false);
          showNoReply(container.get(), m.leftSide + m.totalWidth / 2, headerBottom() + kAddCourseRowHeight);
        }));
  }

 protected:
  void onHide() override {
    request_.cancel();
    more_request_.cancel();
    dropOverlay();
    G().instInsid = nullptr;
    list_.reset();
  }

 private:
  void dropOverlay() {
    if (overlay_) overlay_->destroy();
    overlay_.reset();
  }

  // An empty object stands in when no reply came. It has no status, which courseListError reads as
  // "0", so replied must be false there or an empty error alert would show. A reported error still
  // builds the list, so that "Add Course" can be reached.
  void firstReply(const Json& reply, bool replied = true) {
    if (replied && courseListError(reply)) {
      auto msg = reply.find("msg");
      std::string text = msg == reply.end() ? "" : webService::valueText(*msg);
      if (auto* alerts = rt().services().alerts) alerts->show("Error", text, {"Ok"}, nullptr);
    }
    reply_ = reply;
    double top = headerBottom();
    list_ = newBarList(*container, m.leftSide, top, m.totalWidth, G().bottomBarTopY + m.topSide - top);
    header->toFront();
    list_->buildRow = [this](eng::Group& row, size_t i) {
      // With five courses and more_ set, rows 0 to 4 are courses, row 5 is "Load More" and row 6
      // "Add Course". Without more_, "Add Course" is row 5. The tap handler below must split the
      // rows the same way.
      if (i < shown_.size())
        drawRow(row, shown_[i]);
      else if (more_ && i == shown_.size())
        drawLoadMore(row);
      else
        drawAddCourse(row);
    };
    list_->onRowTap = [this](size_t i) {
      if (i < shown_.size()) {
        // A tap on a course that is not editable does nothing. The "Add Course" row has no branch
        // here, because its button carries its own release handler.
        if (shown_[i].editable) openForm(replyInstructors(reply_), shown_[i].course);
      } else if (more_ && i == shown_.size()) {
        pressLoadMore();
      }
    };
    addMore(courseRows(reply));
    dropOverlay();
  }

  void pressLoadMore() {
    Json& limit = G().coursesTotalLimit;
    // A null limit counts as one page of 5, so the first press asks for 10 and the next for 15.
    // limit is a reference to the global value, which is how the new size outlives this screen.
    limit = (limit.is_null() ? kPageStep : pindleLib::numericValue(limit)) + kPageStep;
    more_request_.cancel();
    // A failed page changes nothing: the rows shown stay, and so does the button.
    more_request_ = webService::retrieveCourseList(filter_, eng::guard(container, [this](const Json& reply) {
                                                     if (courseListError(reply)) return;
                                                     reply_ = reply;
                                                     addMore(courseRows(reply));
                                                   }),
                                                   limit);
  }

  // Adds the courses beyond those already shown. A row keeps the course it
  // shows, whatever later replies hold at its position.
  void addMore(std::vector<CourseRow> rows) {
    // The sizes are unsigned, so a reply shorter than the list must give 0 here and not wrap round
    // to a huge number. With 5 shown, a reply of 10 adds 5 and keeps "Load More"; a following
    // reply of 13 adds 3 and drops it.
    size_t added = rows.size() > shown_.size() ? rows.size() - shown_.size() : 0;
    for (size_t i = shown_.size(); i < rows.size(); ++i) shown_.push_back(std::move(rows[i]));
    more_ = added >= kPageStep;
    std::vector<double> heights(shown_.size() + (more_ ? 1 : 0), kBarRowHeight);
    heights.push_back(kAddCourseRowHeight);
    list_->setRows(heights);
  }

  void drawRow(eng::Group& row, const CourseRow& course) {
    double w = m.totalWidth, y = kBarRowHeight / 2;
    addBarTile(row, w);
    const auto& g = G();
    // The first line runs from the left, each text after the one before it.
    double x = 8, right = w - kStateBarWidth - 4;
    struct Piece {
      std::string text;
      bool bold;
    } pieces[] = {{course.id, true},
                  {courseDateText(course.startDate), false},
                  {course.courseCode, false},
                  {instructorName(replyInstructors(reply_), course.insId), true}};
    for (auto& p : pieces) {
      auto t = placeText(&row, p.text, x, y - 7, kMiddleLeft, kInk, {p.bold ? g.boldedFont : g.font1, 11});
      // Each text may use what is left up to the state bar, so a long one shrinks instead of
      // running under it. An empty text takes neither width nor gap.
      shrinkToWidth(*t, right - x);
      if (!p.text.empty()) x += t->contentBounds().width() + 6;
    }
    auto place = placeText(&row, course.placeText(), 8, y + 8, kMiddleLeft, kInk, {g.font1, 9});
    place->setFillColor(0.45);
    shrinkToWidth(*place, right - 8);
    auto bar = newRect(&row, w - kStateBarWidth / 2, y, kStateBarWidth, kBarRowHeight);
    bar->fill = courseStateColour(course.completed);
  }

  void drawLoadMore(eng::Group& row) {
    addBarTile(row, m.totalWidth);
    placeText(&row, "Load More", m.totalWidth / 2, kBarRowHeight / 2 + G().buttonsOffsetY, kCentre, kInk,
              {G().buttonsFont, 15, 0, eng::Align::Center});
  }

  void drawAddCourse(eng::Group& row) {
    pindleLib::newLabelButton(&row, {.text = "Add Course",
                                     .x = m.totalWidth / 2,
                                     .y = 10 + 29.0 / 2,
                                     .onRelease = [this] { openForm(replyInstructors(reply_), Json::object()); },
                                     .handOverTo = list_});
  }

  std::shared_ptr<LoadingOverlay> overlay_;
  webService::Request request_, more_request_;
  Json reply_, filter_;
  std::vector<CourseRow> shown_;  // the rows drawn, in order
  bool more_ = false;             // "Load More" stands under them
  std::shared_ptr<eng::ListView> list_;
};

ENG_REGISTER_SCENE(scene::kCourseBookingList, CourseBookingList);

}  // namespace

}  // namespace app
