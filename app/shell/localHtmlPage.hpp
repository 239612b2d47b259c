// What the screens that show an HTML document of their own share: the file
// written into the documents folder, the one web view between header and
// bar that shows once a page has loaded in it and hides under the login
// popup, the loading overlay, the header title's fit, and the text rule for
// the training mark.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/display.hpp"
#include "engine/core/webview.hpp"
#include "shell/globalHelpers.hpp"

namespace app {

// Writes (or replaces) a file of the documents folder. False when it cannot.
bool writeDocument(const std::string& name, const std::string& html);

// The one web view of a screen that shows an HTML document of its own.
class LocalHtmlPage {
 public:
  // The view 1.5 x (totalWidth + 2) wide from leftSide, filling the band from
  // top to bottom; hidden until a page has loaded.
  void make(eng::Group& parent, double top, double bottom, eng::WebViewOptions options);
  // Hides the view, then loads the file.
  void load(const std::string& file);
  void hide();
  void pageLoaded();
  // Shown when a page has loaded since it was last hidden and no popup is
  // open; both change only by work, so a screen calls it from a watcher.
  void sync();
  const std::shared_ptr<eng::WebView>& view() const { return view_; }

 private:
  std::shared_ptr<eng::WebView> view_;
  bool loaded_ = false;
};

// At most one loading overlay a page.
class PageOverlay {
 public:
  void show(const std::string& text);
  void remove();
  bool showing() const { return overlay_ != nullptr; }

 private:
  std::shared_ptr<LoadingOverlay> overlay_;
};

// The fit of a header title to a width limit, in two steps a page takes
// one or both of.
namespace HeaderTitleFit {
// Lowers both scales by 0.01 while the title is wider than w on screen.
void step1AtCreation(eng::Text& title, double w);
// Every frame, while the title lives: on a new text, back to the base scale
// and the font size it was made at, then the size lowered by 0.1 while wider
// than w. A watcher: a new text comes only by work.
void step2OnEveryChange(const std::shared_ptr<eng::Text>& title, double w);
}  // namespace HeaderTitleFit

// A text field of a server record: texts as they are, whole numbers in
// decimal; anything else, or nothing, the empty text.
std::string recordText(const nlohmann::json& v);
// The first object of the list whose "id" passes the test, or null.
const nlohmann::json* findRecord(const nlohmann::json& list, const std::function<bool(const nlohmann::json& id)>& test);

// The numbered page of an article record, written and shown in the view:
// the file name, "article" N ".html", and the record's title.
struct NumberedPage {
  std::string file, title;
};
NumberedPage writeNumberedPage(const nlohmann::json& record, int number, bool faqForm);
// The number for the next numbered page: 2 on the first, then one more on
// every call for as long as the app runs, across pages and visits, so a
// history entry kept from an earlier visit never finds another page in its file.
int nextPageNumber();

// The article `id` of a reply as the next numbered page of the article and
// FAQ pages: loaded into the page, its title shown and the newest entry of the
// page history. Its title, or nothing when the reply has no such article or the
// page no view (a number is taken either way).
std::optional<std::string> openNumberedArticle(LocalHtmlPage& page, eng::Text& title, const nlohmann::json& data,
                                               const std::string& id, bool faqForm);
// One step back in the page history: the entry before the newest is loaded and
// its title shown.
void stepBackInHistory(LocalHtmlPage& page, eng::Text& title);
// Where a page visit's level-1 back leads: where it began, else the previous scene.
std::string visitStart();
// Ends the visit at level 1: shows where it began (home when nothing) and
// forgets its history.
void leaveVisit();

// Whether the text in lower case holds one of the words.
bool mentions(const std::string& text, std::initializer_list<const char*> words);

}  // namespace app
