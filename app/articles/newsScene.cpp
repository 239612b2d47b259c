// The news list and the news archive, two screens of one design: the items
// six at a time, each row with its thumbnail and title, a "More" band under
// the last row that fetches the next six, and a tap that opens the news
// article page. Coming back from that page by its back button, the list is
// drawn again from the cache that leaving it filled, at the same scroll
// position, with no request.
#include "shell/bottomBar.hpp"
#include "engine/core/guard.hpp"
#include "engine/core/listView.hpp"
#include "shell/listRows.hpp"
#include "shell/localHtmlPage.hpp"
#include "articles/news.hpp"
#include "shell/pindleLib_images.hpp"
#include "shell/sceneNames.hpp"
#include "shell/skeleton.hpp"
#include "shell/webService.hpp"

namespace app {
namespace {

using eng::rt;
using Json = nlohmann::json;

constexpr double kRowStep = 77;  // 78-point tiles, each overlapping the one above by a point
constexpr double kTileHeight = 78;
constexpr double kMoreHeight = 93;
constexpr double kThumbnail = 92, kBuiltInIcon = 77;
constexpr double kTitleLeft = kThumbnail + 10, kTitleWrap = 150;
constexpr const char* kTile = "IMG/HomeScene/tableBlock.png";
// The news list's overlay stays this long after a reply.
constexpr double kOverlayLingerMs = 500;

struct ListKind {
  bool archive;
  const char* title;
  const char* loading;
};
constexpr ListKind kNewsList{false, "Latest News", "Loading News"};
constexpr ListKind kArchiveList{true, "News Archive", "Loading Archive"};

class NewsList : public Screen {
 public:
  explicit NewsList(const ListKind& kind) : kind_(kind) {}

  void create(const eng::SceneEvent&) override {
    if (kind_.archive) overlay_.show(kind_.loading);
    FrameOptions frame{.title = kind_.title, .content = Content::None};
    if (kind_.archive) {
      frame.left = LeftButton::Back;
      frame.back = showAndMark(scene::kNews, "news");
    } else {
      frame.left = LeftButton::Home;
      frame.right = RightButton{"IMG/NewsScene/boxIcon.png", 20, 20, [] {
                                  changePage("news");
                                  gotoScene(scene::kArchive);
                                }};
    }
    buildFrame(frame);

    counter_ = 0;
    rows_.clear();
    more_ = false;
    auto& vars = rt().scenes();
    const bool restore = vars.getVariable("newsScene") == true;
    vars.setVariable("newsScene", false);
    Json cached = vars.getVariable("lastNewsData");
    if (restore && cached.is_array()) {
      rows_ = newsRows(cached);
      makeList();
      drawRows();
      Json at = vars.getVariable("lastNewsPosition");
      if (at.is_number()) list_->setContentY(at.get<double>());
      if (kind_.archive) overlay_.remove();
      return;
    }
    requestPage();
  }

 protected:
  void onHide() override {
    auto& vars = rt().scenes();
    if (list_) {
      vars.setVariable("lastNewsData", newsRowsJson(rows_));
      vars.setVariable("lastNewsPosition", list_->contentY());
    }
    request_.cancel();
    stopLinger();
    overlay_.remove();
    list_.reset();
    more_ = false;
  }

 private:
  // Sends the request for the page after the rows listed; one at a time.
  void requestPage() {
    if (request_.pending()) return;
    if (!kind_.archive) {
      stopLinger();
      overlay_.show(kind_.loading);
    }
    Json start = counter_ == 0 ? Json() : Json(counter_);
    auto reply = eng::guard(container, [this](const Json& data, bool noArticles) { pageReply(data, noArticles); });
    // Without a usable reply the overlay goes and the list keeps what it has; "More" can be tried again.
    // A first page that fails says so in the list's area.
    auto none = eng::guard(container, [this] {
      overlay_.remove();
      if (!list_) showNoReply(container.get(), m.leftSide + m.totalWidth / 2, headerBottom());
    });
    request_ = kind_.archive ? webService::retrieveArchive(reply, start, none)
                             : webService::retrieveNews(reply, start, none);
  }

  void pageReply(const Json& data, bool noArticles) {
    if (kind_.archive) {
      overlay_.remove();
    } else {
      stopLinger();
      lingerTimer_ = rt().timer(kOverlayLingerMs, eng::guard(container, [this] { overlay_.remove(); }), 1, container);
    }
    if (noArticles) {
      if (list_ && more_) list_->setRowsFrom(rows_.size(), {});
      more_ = false;
      return;
    }
    for (auto& r : newsRows(data)) rows_.push_back(std::move(r));
    if (!list_) makeList();
    drawRows();
  }

  void stopLinger() {
    if (lingerTimer_) rt().cancelTimer(lingerTimer_);
    lingerTimer_ = 0;
  }

  void makeList() {
    double top = headerBottom();
    list_ = eng::ListView::make({.width = m.totalWidth, .height = bottomBarTop() - top, .hideBackground = true});
    list_->setAnchor(0, 0);
    list_->x = m.leftSide;
    list_->y = top;
    list_->debugName = "newsList";
    container->insert(list_);
    header->toFront();
    list_->buildRow = [this](eng::Group& row, size_t i) {
      if (i < rows_.size())
        drawRow(row, rows_[i]);
      else
        drawMore(row);
    };
    list_->onRowPress = [this](eng::Group& row, size_t i, bool down) { press(row, i < rows_.size(), down); };
    list_->onRowTap = [this](size_t i) {
      if (i < rows_.size())
        open(rows_[i]);
      else if (more_)
        requestPage();
    };
  }

  // The rows after those drawn so far, then the "More" band under them.
  void drawRows() {
    size_t from = counter_ == 0 ? 0 : static_cast<size_t>(counter_ - 1);
    std::vector<double> heights(rows_.size() - std::min(from, rows_.size()), kRowStep);
    heights.push_back(kMoreHeight + kTileHeight - kRowStep);
    list_->setRowsFrom(from, heights);
    more_ = true;
    counter_ = static_cast<int>(rows_.size()) + 1;
  }

  void drawRow(eng::Group& row, const NewsRow& r) {
    const double w = m.totalWidth, mid = kTileHeight / 2;
    auto tile = newImage(&row, kTile, w, kTileHeight);
    tile->x = w / 2;
    tile->y = mid;
    if (r.thumbnail.empty()) {
      auto icon = newImage(&row, "IMG/Icons/oskra.jpg", kBuiltInIcon, kBuiltInIcon);
      icon->x = kBuiltInIcon / 2;
      icon->y = mid;
    } else {
      auto icon = pindleLib::loadDownloadedImage(r.thumbnail, r.thumbnail, nullptr, kThumbnail, kThumbnail);
      row.insert(icon);
      icon->x = kThumbnail / 2;
      icon->y = mid;
    }
    // The title keeps clear of the arrow (9.5 wide, 11 from the edge) on a narrow screen.
    const double room = std::min(kTitleWrap, w - kTitleLeft - 11 - 9.52 - 8);
    shrinkToWidth(*placeText(&row, r.title, kTitleLeft, mid, kMiddleLeft, kInk, {G().font1, 13, room}), room);
    addRowArrow(row, w, mid);
  }

  void drawMore(eng::Group& row) {
    const double w = m.totalWidth, top = kTileHeight - kRowStep;
    auto band = newRect(&row, w / 2, top + kMoreHeight / 2, w, kMoreHeight);
    band->fill = {0, 0, 0, 0};
    band->debugName = "moreBand";
    placeText(&row, "More", w / 2, top + kMoreHeight / 2, kCentre, kInk, {G().font1, 13, 0, eng::Align::Center});
  }

  static void press(eng::Group& row, bool newsRow, bool down) {
    for (auto& c : row.children()) {
      if (newsRow && c->kind() == eng::Kind::Image && static_cast<eng::Image&>(*c).path == kTile)
        c->setFillColor(down ? 0.7 : 1);
      if (!newsRow && c->debugName == "moreBand") static_cast<eng::RectObj&>(*c).fill = {0, 0, 0, down ? 0.3 : 0.0};
    }
  }

  void open(const NewsRow& r) {
    auto& vars = rt().scenes();
    if (kind_.archive) vars.setVariable("isArchive", true);
    vars.setVariable("articleTitle", r.title);
    vars.setVariable("articleID", r.id);
    gotoScene(scene::kNewsArticle);
  }

  const ListKind kind_;
  int counter_ = 0;  // 0 until the first page is drawn, then the rows listed plus 1
  std::vector<NewsRow> rows_;
  bool more_ = false;  // the band stands under the rows
  std::shared_ptr<eng::ListView> list_;
  PageOverlay overlay_;
  int lingerTimer_ = 0;
  webService::Request request_;
};

struct NewsScene : NewsList {
  NewsScene() : NewsList(kNewsList) {}
};
struct ArchiveScene : NewsList {
  ArchiveScene() : NewsList(kArchiveList) {}
};
ENG_REGISTER_SCENE(scene::kNews, NewsScene);
ENG_REGISTER_SCENE(scene::kArchive, ArchiveScene);

}  // namespace
}  // namespace app
