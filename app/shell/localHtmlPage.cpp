/*
 * Puts server text on screen as local HTML pages: a document is written to the documents folder,
 * loaded into a web view that stays hidden until the page reports itself loaded, and headed by a
 * title shrunk to fit. Opening a numbered article writes a fresh file and pushes it with its title
 * on the shared page history. Stepping back reloads the entry below, and leaving the visit changes
 * scene and clears the history.
 */
#include "shell/localHtmlPage.hpp"

#include <algorithm>
#include <fstream>

#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "shell/globals.hpp"
#include "shell/htmlPages.hpp"
#include "shell/sceneChange.hpp"
#include "shell/sceneNames.hpp"

namespace app {

namespace {
// Below these a title would vanish rather than fit.
constexpr double kMinScale = 0.05;
constexpr double kMinFontSize = 2;
}  // namespace

bool writeDocument(const std::string& name, const std::string& html) {
  auto* files = eng::rt().services().files;
  if (!files) return false;
  std::ofstream out(files->path(name), std::ios::binary | std::ios::trunc);
  out << html;
  return static_cast<bool>(out);
}

// The view is half as wide again as the screen plus 2 points and starts at its left edge, so about
// a third hangs off the right: a total width of 320 gives 483. Page layouts allow for this with
// narrower blocks.
void LocalHtmlPage::make(eng::Group& parent, double top, double bottom, eng::WebViewOptions options) {
  const auto& g = G();
  double w = 1.5 * (g.totalWidth + 2), h = std::max(0.0, bottom - top);
  view_ = eng::WebView::make(&parent, g.leftSide + w / 2, top + h / 2, w, h, options);
  view_->debugName = "webView";
  hide();
}

void LocalHtmlPage::load(const std::string& file) {
  if (!view_) return;
  hide();
  view_->request(file, "documents");
}

void LocalHtmlPage::hide() {
  loaded_ = false;
  sync();
}

void LocalHtmlPage::pageLoaded() {
  loaded_ = true;
  sync();
}

// Visibility needs both a finished load and a clear webViewInvisible flag. Changing the flag alone
// does nothing until this runs again.
void LocalHtmlPage::sync() {
  if (view_) view_->isVisible = loaded_ && !G().webViewInvisible;
}

void PageOverlay::show(const std::string& text) {
  remove();
  overlay_ = showMessage(text);
}

void PageOverlay::remove() {
  if (overlay_) overlay_->destroy();
  overlay_.reset();
}

void HeaderTitleFit::step1AtCreation(eng::Text& title, double w) {
  while (title.contentBounds().width() > w && title.xScale - 0.01 > kMinScale) {
    title.xScale -= 0.01;
    title.yScale -= 0.01;
  }
}

// Leaves the title alone until its text first differs from the one it had here. Each change then
// starts again from the base scale and the original font size, so a short title after a long one
// returns to full size.
void HeaderTitleFit::step2OnEveryChange(const std::shared_ptr<eng::Text>& title, double w) {
  struct Seen {
    std::string text;
    double fontSize;
  };
  auto seen = std::make_shared<Seen>(Seen{title->text(), title->fontSize});
  std::weak_ptr<eng::Text> weak = title;
  // The id is shared because the closure is built before addWatcher returns the number it needs to
  // remove itself.
  auto id = std::make_shared<int>(0);
  *id = eng::rt().addWatcher(
      [weak, seen, w, id] {
        auto t = weak.lock();
        if (!t || t->removed()) {
          eng::rt().removeEnterFrame(*id);
          return;
        }
        if (t->text() == seen->text) return;
        t->xScale = t->yScale = t->baseScale;
        t->fontSize = seen->fontSize;
        t->relayout();
        seen->text = t->text();
        while (t->contentBounds().width() > w && t->fontSize - 0.1 > kMinFontSize) {
          t->fontSize -= 0.1;
          t->relayout();
        }
      },
      title);
  title->enterFrameId = *id;
}

// Text "12" and number 12 both give "12", so ids match whichever form the server sends. Other
// kinds, null included, give an empty text.
std::string recordText(const nlohmann::json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer()) return std::to_string(v.get<long long>());
  if (v.is_number_unsigned()) return std::to_string(v.get<unsigned long long>());
  return {};
}

// The result points into list, so it is valid only while list lives unchanged.
const nlohmann::json* findRecord(const nlohmann::json& list, const std::function<bool(const nlohmann::json&)>& test) {
  if (!list.is_array()) return nullptr;
  for (const auto& r : list)
    if (r.is_object() && r.contains("id") && test(r["id"])) return &r;
  return nullptr;
}

NumberedPage writeNumberedPage(const nlohmann::json& record, int number, bool faqForm) {
  NumberedPage page{"article" + std::to_string(number) + ".html", recordText(record.value("title", nlohmann::json()))};
  writeDocument(page.file, numberedArticleDocument(page.title, recordText(record.value("intro", nlohmann::json())),
                                                   recordText(record.value("full", nlohmann::json())), faqForm));
  return page;
}

// The first call gives 2, hence "article2.html".
int nextPageNumber() {
  struct Count {
    int last = 1;
  };
  return ++moduleState<Count>().last;
}

std::optional<std::string> openNumberedArticle(LocalHtmlPage& page, eng::Text& title, const nlohmann::json& data,
                                               const std::string& id, bool faqForm) {
  const int number = nextPageNumber();
  const nlohmann::json* record = findRecord(data, [&](const nlohmann::json& rid) { return recordText(rid) == id; });
  if (!record || !page.view()) return std::nullopt;
  NumberedPage next = writeNumberedPage(*record, number, faqForm);
  title.setText(next.title);
  page.load(next.file);
  G().pageHistory.push_back({next.file, next.title});
  return next.title;
}

// Needs at least two entries, since the one under the removed top is read.
void stepBackInHistory(LocalHtmlPage& page, eng::Text& title) {
  auto& history = G().pageHistory;
  history.pop_back();
  page.load(history.back().link);
  title.setText(history.back().title);
}

std::string visitStart() { return G().initialPrevScene.value_or(eng::rt().scenes().previousName()); }

void leaveVisit() {
  auto& g = G();
  // Read before the scene change and the reset, as both can alter the answer.
  std::string target = visitStart();
  gotoScene(target.empty() ? scene::kHome : target);
  g.initialPrevScene.reset();
  g.pageHistory.clear();
}

// Only text is lowered, so words must be given in lower case.
bool mentions(const std::string& text, std::initializer_list<const char*> words) {
  std::string l = text;
  std::transform(l.begin(), l.end(), l.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::any_of(words.begin(), words.end(), [&](const char* w) { return l.find(w) != std::string::npos; });
}

}  // namespace app
