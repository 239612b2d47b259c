// What every screen is built from: the scroll-view wrapper, the listener
// sweep, and the page skeleton with its header (texts, images and scene
// changes come from drawing.hpp and sceneChange.hpp).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "shell/drawing.hpp"
#include "engine/core/controls.hpp"
#include "engine/core/display.hpp"
#include "engine/core/guard.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "shell/globals.hpp"
#include "shell/pindleLib.hpp"
#include "shell/sceneChange.hpp"
#include "shell/screen.hpp"

namespace app {

// --- scroll-view wrapper and listener sweep -----------------------------------------

// Every scroll view of the app scrolls vertically only.
std::shared_ptr<eng::ScrollView> newScrollView(eng::ScrollViewOptions opt);

// Removes every per-frame and touch listener found in the tree.
void listenerSweep(eng::Object& root);

// --- page skeleton ---------------------------------------------------------------------

// The full-screen background image and what a touch on it does.
enum class Background {
  Plain,                   // no touch handler
  ClearsFocus,             // a touch that begins on it clears the keyboard focus and is handled
  ClearsFocusPassThrough,  // clears the focus but lets the touch go on below
};
enum class LeftButton { None, Home, Back };
// What fills the band between the header and the bar.
enum class Content {
  None,    // the screen builds its own
  Group,   // a plain group in screen coordinates
  Fixed,   // a group with its origin at the screen's left edge and the header image's bottom edge
  Scroll,  // a vertical scroll view from the header image's bottom edge down to the bar
};
// A right-corner button with its own action (in place of the settings button).
struct RightButton {
  std::string image;
  double width = 20, height = 20;
  std::function<void()> action;  // none: the button is inert
};

struct FrameOptions {
  std::string title;  // none: no title
  double titleSize = 15;
  bool logo = false;  // the association's logo in the header (the home screen)
  Background background = Background::Plain;
  LeftButton left = LeftButton::None;
  bool settings = false;  // the settings button at the right
  std::optional<RightButton> right;
  std::function<void()> back;  // what Back does
  double backWidth = 21, backHeight = 18;
  bool bar = true;  // the shared bottom bar
  Content content = Content::Scroll;
  double extraWidth = 0;          // Scroll: this much wider than the screen (40 on the tool pages)
  bool locked = false;            // Scroll: does not scroll
  bool scrollBackground = false;  // Scroll: its own background shows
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

  // The frame of the screen, in the order that matters: the clipping
  // container, the background, the header with its title or logo and corner
  // buttons, the bar, then the content (the header is raised above it).
  void buildFrame(const FrameOptions& o);
  // The content part alone, for screens that choose it after the frame.
  void buildContent(Content kind, double extraWidth = 0, bool locked = false, bool scrollBackground = false);
  // The bottom edge of the header image, in content coordinates.
  double headerBottom() const;
  // A new scrolling content from top (under a band of the screen's own below
  // the header) down to the bar, in place of the frame's.
  void buildScrollContentFrom(double top);

  const Metrics& m;  // the screen metrics (screen.hpp)
  std::shared_ptr<eng::Container> container;
  std::shared_ptr<eng::Group> header;
  std::shared_ptr<eng::Text> titleText;
  eng::GroupPtr bar;
  std::shared_ptr<eng::Group> content;
  std::shared_ptr<eng::ScrollView> scrollView;

 private:
  void addBackground(Background kind);
  void makeHeader(const std::string& title, double titleSize);
  pindleLib::TouchAreaButtonPtr cornerButton(bool left, const std::string& path, double w, double h,
                                             std::function<void()> action);
  void addHomeButton();
  void addSettingsButton();
  void makeContentScrollView(double extraWidth, bool locked, bool showBackground, std::optional<double> top = {});
};

// Font globals per platform (set at start-up).
void setFonts();

}  // namespace app
