// The instructor filter of the course booking list: "ALL" and the
// instructors of the list's latest reply; a choice filters the list's next
// visit.
#include "shell/bottomBar.hpp"
#include "shell/listRows.hpp"
#include "shell/sceneNames.hpp"
#include "shell/skeleton.hpp"
#include "shell/webService.hpp"

namespace app {

namespace {

using eng::rt;

// One line of the filter. The raw id is what a choice hands back to the booking list, while idText
// is its printable form for the row.
struct Choice {
  Json id;  // null for "ALL"
  std::string idText, name;
};

// Builds the rows in reply order behind a fixed first row, so index 0 is "ALL" and a reply that is
// not a list leaves just that row. An id that is neither text nor number is stored as null, and a
// name that is not text as an empty string.
std::vector<Choice> choices(const Json& insdata) {
  std::vector<Choice> out{{nullptr, "", "ALL"}};
  if (!insdata.is_array()) return out;
  for (auto& entry : insdata) {
    if (!entry.is_object()) continue;
    Json id = entry.value("ins_id", Json());
    if (!id.is_string() && !id.is_number()) id = nullptr;
    Json name = entry.value("ins_name", Json());
    out.push_back({id, webService::valueText(id), name.is_string() ? name.get<std::string>() : ""});
  }
  return out;
}

class CourseInstructorsList : public Screen {
 public:
  void create(const eng::SceneEvent&) override {
    buildFrame({.title = "Instructors",
                .left = LeftButton::Back,
                .back = showAndMark(scene::kCourseBookingList, "training"),
                .content = Content::None});

    double w = m.totalWidth, top = headerBottom();
    // Shared between the two callbacks below, which run after create has returned and so cannot
    // refer to a local vector.
    auto shown = std::make_shared<std::vector<Choice>>(choices(rt().scenes().getVariable("insdata")));
    auto list = newBarList(*container, m.leftSide, top, w, G().bottomBarTopY + m.topSide - top);
    // The list was added after the header, so the header is raised again to stay above rows that
    // scroll under it.
    header->toFront();
    list->buildRow = [shown, w](eng::Group& row, size_t i) {
      double y = kBarRowHeight / 2;
      addBarTile(row, w);
      placeText(&row, (*shown)[i].idText, 10, y, kMiddleLeft, kInk, {G().boldedFont, 11});
      // The name starts at 50 and leaves 30 at the right for the arrow: a width of 320 gives it
      // 240.
      placeText(&row, (*shown)[i].name, 50, y, kMiddleLeft, kInk, {G().boldedFont, 11, w - 50 - 30});
      addRowArrow(row, w);
    };
    list->onRowTap = [shown](size_t i) {
      // Set before the scene change, so that the booking list finds the new filter when it is
      // entered.
      G().instInsid = (*shown)[i].id;
      gotoScene(scene::kCourseBookingList);
    };
    list->setRows(shown->size(), kBarRowHeight);
  }
};

ENG_REGISTER_SCENE(scene::kCourseInstructorsList, CourseInstructorsList);

}  // namespace

}  // namespace app
