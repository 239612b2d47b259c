// What every screen is built from: the text wrapper (texts made at twice
// their size and shown at half scale), the scroll-view and scene-change
// wrappers, the listener sweep, and the page skeleton with its header.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/controls.hpp"
#include "engine/core/display.hpp"
#include "engine/core/guard.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "globals.hpp"
#include "pindleLib.hpp"

namespace app {

// --- text wrapper ----------------------------------------------------------------

struct TextOptions {
  eng::Group* parent = nullptr;
  std::string text;
  double x = 0, y = 0;
  double width = 0;   // wrap width (required by every caller)
  double height = 0;  // 0: as high as the text needs
  std::string font;
  double fontSize = 14;
  eng::Align align = eng::Align::Left;
};

using TextPtr = std::shared_ptr<eng::Text>;

// Makes the text at twice the size (and wrap width) and scales it by 0.5.
TextPtr makeText(eng::Group* parent, const std::string& text, double x, double y, double width, double height,
                 const std::string& font, double size, eng::Align align = eng::Align::Left);
TextPtr newTextFromOptions(const TextOptions& o);
// The same for a text object the caller made (a kind of text with more state).
void placeText(const TextPtr& t, eng::Group* parent, const std::string& text, double x, double y, double width,
               double height, const std::string& font, double size, eng::Align align = eng::Align::Left);

namespace detail {
template <class T> eng::Group* asGroup(T&& p) {
  using D = std::decay_t<T>;
  if constexpr (std::is_pointer_v<D>) {
    return p;
  } else {
    return p.get();
  }
}
template <class T> constexpr bool isParent() {
  using D = std::decay_t<T>;
  if constexpr (std::is_pointer_v<D>) {
    return std::is_base_of_v<eng::Group, std::remove_pointer_t<D>>;
  } else if constexpr (requires(D d) { d.get(); }) {
    return std::is_base_of_v<eng::Group, std::remove_pointer_t<decltype(std::declval<D>().get())>>;
  } else {
    return false;
  }
}
}  // namespace detail

// The positional forms: (text, x, y, font, size), (parent, text, x, y, font,
// size), (text, x, y, width, height, font, size) and (parent, text, x, y,
// width, height, font, size). Any other count makes nothing.
template <class... A> TextPtr newText(A&&... a) {
  constexpr size_t n = sizeof...(A);
  auto t = std::forward_as_tuple(std::forward<A>(a)...);
  if constexpr (n == 1) {
    if constexpr (std::is_same_v<std::decay_t<decltype(std::get<0>(t))>, TextOptions>)
      return newTextFromOptions(std::get<0>(t));
    else
      return nullptr;
  } else if constexpr (n == 5) {
    return makeText(nullptr, std::get<0>(t), std::get<1>(t), std::get<2>(t), 0, 0, std::get<3>(t), std::get<4>(t));
  } else if constexpr (n == 6) {
    if constexpr (detail::isParent<decltype(std::get<0>(t))>())
      return makeText(detail::asGroup(std::get<0>(t)), std::get<1>(t), std::get<2>(t), std::get<3>(t), 0, 0,
                      std::get<4>(t), std::get<5>(t));
    else
      return nullptr;
  } else if constexpr (n == 7) {
    return makeText(nullptr, std::get<0>(t), std::get<1>(t), std::get<2>(t), std::get<3>(t), std::get<4>(t),
                    std::get<5>(t), std::get<6>(t));
  } else if constexpr (n == 8) {
    if constexpr (detail::isParent<decltype(std::get<0>(t))>())
      return makeText(detail::asGroup(std::get<0>(t)), std::get<1>(t), std::get<2>(t), std::get<3>(t),
                      std::get<4>(t), std::get<5>(t), std::get<6>(t), std::get<7>(t));
    else
      return nullptr;
  } else {
    return nullptr;
  }
}

// --- scroll-view and scene-change wrappers -----------------------------------------

// Every scroll view of the app scrolls vertically only.
std::shared_ptr<eng::ScrollView> newScrollView(eng::ScrollViewOptions opt);

// Clears the keyboard focus, then shows the scene at once; the effect is dropped.
void gotoScene(const std::string& name, const std::string& effect = "");

// Removes every per-frame and touch listener found in the tree.
void listenerSweep(eng::Object& root);

// --- images and rectangles ------------------------------------------------------------

std::shared_ptr<eng::Image> newImage(eng::Group* parent, const std::string& path, double w, double h);
std::shared_ptr<eng::RectObj> newRect(eng::Group* parent, double x, double y, double w, double h);
std::shared_ptr<eng::Group> newGroup(eng::Group* parent);
// Places an object so that the centre of its content bounds lands at (x, y).
void placeByCentre(eng::Object& o, double x, double y);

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
