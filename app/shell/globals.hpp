// Process-wide state of the app: the globals that the start-up module sets
// and that every screen reads. One instance lives in the running App.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/display.hpp"
#include "shell/settings.hpp"

namespace app {

using Json = nlohmann::json;
struct SaveStore;        // the saved-data table (pindleLib_store.cpp)
struct WebServiceState;  // the server client's request slot (webService.cpp)

// One page of the article and FAQ pages' stack of local HTML pages.
struct PageEntry {
  std::string link;   // file name in the documents folder, e.g. "article.html"
  std::string title;  // header text shown with it
};

// The state modules keep for the running app, by type (see moduleState).
using ModuleStates = std::map<std::type_index, std::shared_ptr<void>>;

struct Globals {
  Globals();  // (screen.cpp) binds the metric names below
  Globals(const Globals&) = delete;
  Globals& operator=(const Globals&) = delete;

  Settings settings;  // replaced by the desktop program from its settings file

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
  // Where the video sub-list on screen was opened from.
  bool cameFromTV = false, cameFromInternalLink = false;
  // Where the contract-lift and site-visit questionnaires last ended (1 to 6).
  std::optional<int> lastContractQuestion, lastLiftQuestion;

  // Module state of the saved-data store and of the server client.
  std::shared_ptr<SaveStore> saveStore;
  std::shared_ptr<WebServiceState> webService;

  // The state other modules keep for the running app (see moduleState).
  ModuleStates modules;

  // Screen metrics, in content points: names for the fields of the screen
  // module's one record (screen.hpp), which lives in modules above.
  const double &totalWidth, &totalHeight;
  const double &leftSide, &rightSide, &topSide, &bottomSide;
  const double &bottomBarTopY;
};

Globals& G();

// The state a module keeps for the running app: a type of the module's own,
// made on first use and gone with the app.
template <class T> T& moduleStateIn(ModuleStates& states) {
  auto& slot = states[std::type_index(typeid(T))];
  if (!slot) slot = std::make_shared<T>();
  return *static_cast<T*>(slot.get());
}
template <class T> T& moduleState() { return moduleStateIn<T>(G().modules); }

}  // namespace app
