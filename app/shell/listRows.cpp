/*
 * Supplies the shared pieces of bar-row lists and the messages shown when a reply is missing. A
 * screen makes the list with newBarList and gives each row a tile through addBarTile; a press then
 * reaches pressBarRow, which finds that tile again by its image path. Both therefore use kTile.
 */
#include "shell/listRows.hpp"

#include "shell/bottomBar.hpp"
#include "shell/skeleton.hpp"
#include "shell/webService.hpp"

namespace app {

namespace {
constexpr const char* kTile = "IMG/ToolsScene/smallBar.png";
}

std::shared_ptr<eng::ListView> newBarList(eng::Group& parent, double x, double top, double width, double height) {
  auto list = eng::ListView::make({.width = width, .height = height, .hideBackground = true});
  list->setAnchor(0, 0);
  list->x = x;
  list->y = top;
  list->onRowPress = [](eng::Group& row, size_t, bool down) { pressBarRow(row, down); };
  parent.insert(list);
  return list;
}

void addBarTile(eng::Group& row, double width) {
  auto tile = newImage(&row, kTile, width, kBarRowHeight);
  tile->x = width / 2;
  tile->y = kBarRowHeight / 2;
}

void pressBarRow(eng::Group& row, bool down) {
  // The kind is checked before the cast, since a row also holds other objects. Only the first tile
  // is tinted, and a row without one is left alone.
  for (auto& c : row.children())
    if (c->kind() == eng::Kind::Image && static_cast<eng::Image&>(*c).path == kTile) {
      c->setFillColor(down ? 0.7 : 1);
      return;
    }
}

void addRowArrow(eng::Group& row, double width, double y) {
  auto arrow = newImage(&row, "IMG/HomeScene/arrow.png", 9.52, 13.09);
  // The arrow is placed by its centre: in a row 320 wide that is 304.24, leaving 11 points to the
  // right edge.
  arrow->x = width - 11 - 9.52 / 2;
  arrow->y = y;
}

std::function<void()> showAndMark(const char* scene, const char* page) {
  // The closure keeps the two pointers, not copies of the text, so pass strings that outlive it,
  // such as literals.
  return [scene, page] {
    gotoScene(scene);
    changePage(page);
  };
}

std::shared_ptr<eng::Text> placeListMessage(eng::Group* parent, const std::string& text, double x, double top) {
  const auto& g = G();
  auto t = placeText(parent, text, x, top + 24, kCentre, kInk, {g.font1, 14, g.totalWidth - 40, eng::Align::Center});
  t->debugName = "listMessage";
  return t;
}

std::shared_ptr<eng::Text> showNoReply(eng::Group* parent, double x, double top) {
  return placeListMessage(parent, webService::kUnexpectedError, x, top);
}

void alertNoReply() {
  if (auto* a = eng::rt().services().alerts) a->show("Error", webService::kUnexpectedError, {"Ok"}, nullptr);
}

}  // namespace app
