// Process-wide state of the app: the globals that the start-up module sets
// and that every screen reads. One instance lives in the running App.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/display.hpp"
#include "settings.hpp"

namespace app {

using Json = nlohmann::json;
struct SaveStore;        // the saved-data table (pindleLib_store.cpp)
struct WebServiceState;  // the server client's request slot (webService.cpp)
class OverlayWheel;

// One page of the article and FAQ pages' stack of local HTML pages.
struct PageEntry {
  std::string link;   // file name in the documents folder, e.g. "article.html"
  std::string title;  // header text shown with it
};

// The screen module's metrics record.
struct ScreenRecord {
  double minX = 0, maxX = 0, minY = 0;
  double width = 0, height = 0;
  struct {
    double maxY = 0;
  } safe;
};

struct Globals {
  Settings settings;  // replaced by the desktop program from its settings file

  // Screen metrics, in content points.
  double totalWidth = 0, totalHeight = 0;
  double leftSide = 0, rightSide = 0, topSide = 0, bottomSide = 0;
  double bottomBarTopY = 0;

  bool IS_DEBUG = false;
  std::vector<PageEntry> pageHistory;
  double buttonsOffsetY = 1;
  std::string keyboardTypeDecimal = "decimal";

  // Fonts and per-platform text offsets.
  std::string font1, headerFont, boldedFont, italicFont, buttonsFont;
  double fontOffsetY = 0, boldOffsetY = 0;

  // Where the article pages go back to, and what the video page plays.
  std::optional<std::string> initialPrevScene;
  std::optional<std::string> sceneToSave2;
  std::optional<std::string> youtubeVideoURL, youtubeVideoTitle;
  Json instInsid;           // the booking list's instructor filter
  Json coursesTotalLimit;   // and its length
  bool webViewInvisible = false;
  // Set by the member list: the member details page shows services only when false.
  bool isLookingAffiliates = false;
  bool cameFromTV = false, cameFromInternalLink = false, cameFromVideo = false;
  // Where the contract-lift and site-visit questionnaires last ended (1 to 6).
  std::optional<int> lastContractQuestion, lastLiftQuestion;

  // Module state of the start-up module.
  ScreenRecord screen;
  std::function<void()> screenCallback;
  std::string currentPageId = "home";
  eng::GroupPtr bottomBarGroup;
  int screenshotCount = 0;
  bool textWrapperInstalled = false;
  std::weak_ptr<eng::Group> backButton;  // the library's back: last back or home corner button
  std::vector<std::weak_ptr<eng::Group>> barButtons;
  // Module state of the saved-data store and of the server client.
  std::shared_ptr<SaveStore> saveStore;
  std::shared_ptr<WebServiceState> webService;
  // The picker wheel that is open (or one already removed); at most one.
  std::shared_ptr<OverlayWheel> picker;
};

Globals& G();

}  // namespace app
