// The display objects every screen is made of: texts, images, rectangles and
// groups, and where their edges lie.
//
// Texts are made at twice their size and wrap width and shown at half scale,
// so that they stay sharp on dense screens.
#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/display.hpp"

namespace app {

using TextPtr = std::shared_ptr<eng::Text>;

// The point of an object that its (x, y) gives: 0 is the left or top edge,
// 0.5 the middle, 1 the right or bottom edge.
struct Anchor {
  double x, y;
};
inline constexpr Anchor kTopLeft{0, 0};
inline constexpr Anchor kTopCentre{0.5, 0};
inline constexpr Anchor kMiddleLeft{0, 0.5};
inline constexpr Anchor kCentre{0.5, 0.5};
inline constexpr Anchor kMiddleRight{1, 0.5};

inline constexpr eng::Color kInk{0, 0, 0, 1};  // on the light page backgrounds
inline constexpr eng::Color kWhite{1, 1, 1, 1};
inline constexpr eng::Color grey(double v) { return {v, v, v, 1}; }

struct TextStyle {
  std::string font;
  double size = 14;
  double wrap = 0;  // wrap width; 0: one line as wide as the text
  eng::Align align = eng::Align::Left;
  double height = 0;  // 0: as high as the text needs
};

namespace detail {
void setUpText(const TextPtr& t, eng::Group* parent, const std::string& text, double x, double y, Anchor anchor,
               const eng::Color& colour, const TextStyle& style);
}

// The one way to place a text: its anchor point at (x, y) in parent (the
// stage when none), in the colour. T is a kind of text with more state.
template <class T = eng::Text>
std::shared_ptr<T> placeText(eng::Group* parent, const std::string& text, double x, double y, Anchor anchor,
                             const eng::Color& colour, const TextStyle& style) {
  auto t = std::make_shared<T>();
  detail::setUpText(t, parent, text, x, y, anchor, colour, style);
  return t;
}

// Shrinks a text wider than room (a word too long to wrap, a one-line text)
// until it fits, down to a quarter of its size.
void shrinkToWidth(eng::Text& t, double room);

// --- the text wrapper's positional forms ----------------------------------------------
// White texts placed by their centre: (text, x, y, font, size), (parent, text,
// x, y, font, size), (text, x, y, width, height, font, size) and (parent,
// text, x, y, width, height, font, size). Any other count makes nothing.

struct TextOptions {
  eng::Group* parent = nullptr;
  std::string text;
  double x = 0, y = 0;
  double width = 0;   // wrap width
  double height = 0;  // 0: as high as the text needs
  std::string font;
  double fontSize = 14;
  eng::Align align = eng::Align::Left;
};
TextPtr newTextFromOptions(const TextOptions& o);

namespace detail {
template <class T>
eng::Group* asGroup(T&& p) {
  using D = std::decay_t<T>;
  if constexpr (std::is_pointer_v<D>) {
    return p;
  } else {
    return p.get();
  }
}
template <class T>
constexpr bool isParent() {
  using D = std::decay_t<T>;
  if constexpr (std::is_pointer_v<D>) {
    return std::is_base_of_v<eng::Group, std::remove_pointer_t<D>>;
  } else if constexpr (requires(D d) { d.get(); }) {
    return std::is_base_of_v<eng::Group, std::remove_pointer_t<decltype(std::declval<D>().get())>>;
  } else {
    return false;
  }
}
inline TextPtr wrapperText(eng::Group* parent, const std::string& text, double x, double y, double width, double height,
                           const std::string& font, double size) {
  return placeText(parent, text, x, y, kCentre, kWhite, {font, size, width, eng::Align::Left, height});
}
}  // namespace detail

template <class... A>
TextPtr newText(A&&... a) {
  constexpr size_t n = sizeof...(A);
  auto t = std::forward_as_tuple(std::forward<A>(a)...);
  if constexpr (n == 1) {
    if constexpr (std::is_same_v<std::decay_t<decltype(std::get<0>(t))>, TextOptions>)
      return newTextFromOptions(std::get<0>(t));
    else
      return nullptr;
  } else if constexpr (n == 5) {
    return detail::wrapperText(nullptr, std::get<0>(t), std::get<1>(t), std::get<2>(t), 0, 0, std::get<3>(t),
                               std::get<4>(t));
  } else if constexpr (n == 6) {
    if constexpr (detail::isParent<decltype(std::get<0>(t))>())
      return detail::wrapperText(detail::asGroup(std::get<0>(t)), std::get<1>(t), std::get<2>(t), std::get<3>(t), 0, 0,
                                 std::get<4>(t), std::get<5>(t));
    else
      return nullptr;
  } else if constexpr (n == 7) {
    return detail::wrapperText(nullptr, std::get<0>(t), std::get<1>(t), std::get<2>(t), std::get<3>(t), std::get<4>(t),
                               std::get<5>(t), std::get<6>(t));
  } else if constexpr (n == 8) {
    if constexpr (detail::isParent<decltype(std::get<0>(t))>())
      return detail::wrapperText(detail::asGroup(std::get<0>(t)), std::get<1>(t), std::get<2>(t), std::get<3>(t),
                                 std::get<4>(t), std::get<5>(t), std::get<6>(t), std::get<7>(t));
    else
      return nullptr;
  } else {
    return nullptr;
  }
}

// --- images, rectangles, groups --------------------------------------------------------

std::shared_ptr<eng::Image> newImage(eng::Group* parent, const std::string& path, double w, double h);
std::shared_ptr<eng::RectObj> newRect(eng::Group* parent, double x, double y, double w, double h);
std::shared_ptr<eng::Group> newGroup(eng::Group* parent);

// --- edges and placement -----------------------------------------------------------------

// The height a text shows at.
inline double shownHeight(const eng::Object& o) { return o.height() * o.yScale; }
// Edges of an object in its parent's coordinates, by its anchor.
inline double topOf(const eng::Object& o) { return o.y - shownHeight(o) * o.anchorY; }
inline double bottomOf(const eng::Object& o) { return o.y + shownHeight(o) * (1 - o.anchorY); }
// Moves an object so that its top edge lies at top.
inline void setTop(eng::Object& o, double top) { o.y = top + shownHeight(o) * o.anchorY; }
// Places an object so that the centre of its content bounds lands at (x, y).
void placeByCentre(eng::Object& o, double x, double y);

}  // namespace app
