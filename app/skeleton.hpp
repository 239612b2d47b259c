// What every screen is built from: the scroll-view wrapper, the listener
// sweep, and the page skeleton with its header (texts, images and scene
// changes come from drawing.hpp and sceneChange.hpp).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "drawing.hpp"
#include "engine/core/controls.hpp"
#include "engine/core/display.hpp"
#include "engine/core/guard.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "globals.hpp"
#include "pindleLib.hpp"
#include "sceneChange.hpp"

namespace app {

// --- scroll-view wrapper and listener sweep -----------------------------------------

// Every scroll view of the app scrolls vertically only.
std::shared_ptr<eng::ScrollView> newScrollView(eng::ScrollViewOptions opt);

// Removes every per-frame and touch listener found in the tree.
void listenerSweep(eng::Object& root);

// --- page skeleton ---------------------------------------------------------------------

// The metrics a screen module copies when it is first loaded.
struct ScreenCopy {
  double totalWidth, totalHeight, leftSide, rightSide, topSide, bottomSide, centerX, centerY;
  static ScreenCopy take();
};

// Base of every screen: module state lives on between visits; the view is
// rebuilt by create on every visit.
class Screen : public eng::Scene {
 public:
  Screen();
  void hide(const eng::SceneEvent& e) override;

 protected:
  // Override for the screen's own extras in hide "will" (after the sweep).
  virtual void onHide() {}

  // 1. the clipping container inside the view
  std::shared_ptr<eng::Container> makeContainer();
  // 2. the full-screen background; with clearsFocus a touch on it closes the keyboard
  std::shared_ptr<eng::Image> addBackground(bool clearsFocus = false, bool handlesTouch = false);
  // 3. the header bar with an optional title
  std::shared_ptr<eng::Group> makeHeader(const std::string& title, double titleSize = 15);
  pindleLib::TouchAreaButtonPtr addBackButton(std::function<void()> action, double w = 21, double h = 18);
  pindleLib::TouchAreaButtonPtr addHomeButton();
  pindleLib::TouchAreaButtonPtr addSettingsButton(double side = 20);
  // A right-corner button with its own action.
  pindleLib::TouchAreaButtonPtr addRightButton(const std::string& path, double w, double h,
                                               std::function<void()> action);
  // Places the header group at the top of the visible screen.
  void placeHeader();
  // 4. the shared bottom bar
  eng::GroupPtr addBottomBar();
  // 5. the content scroll view between header and bar (extraWidth 40 on tool screens)
  // (showBackground: the scroll view's own background shows, as on the tool instructions page)
  std::shared_ptr<eng::ScrollView> makeContentScrollView(double extraWidth = 0, bool locked = false,
                                                         bool showBackground = false);
  double headerBottom() const;

  ScreenCopy m;
  std::shared_ptr<eng::Container> container;
  std::shared_ptr<eng::Group> header;
  std::shared_ptr<eng::Text> titleText;
  eng::GroupPtr bar;
  std::shared_ptr<eng::Group> content;
  std::shared_ptr<eng::ScrollView> scrollView;

 private:
  pindleLib::TouchAreaButtonPtr cornerButton(bool left, const std::string& path, double w, double h,
                                             std::function<void()> action);
};

// Font globals per platform (set at start-up).
void setFonts();

}  // namespace app
