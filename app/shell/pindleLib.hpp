// The app's UI library: touch buttons, label buttons and menu tiles.
// (Saved data, the spinner and downloaded images live in their own files
// under the same namespace.)
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/controls.hpp"
#include "engine/core/display.hpp"

namespace pindleLib {

// An image that keeps a touch to its end once it began on it.
class SimpleButton : public eng::Image {
 public:
  SimpleButton(std::string path, double w, double h) : eng::Image(std::move(path), w, h) {}
  std::function<void(SimpleButton&)> touchBegan;
  std::function<void(SimpleButton&, const eng::TouchEvent&)> touchMoved;
  // cancelled is never true for a simple button.
  std::function<void(SimpleButton&, bool cancelled)> touchEnded;
  bool isFocus = false;
  bool notRemoveTouch = true;
};

// An image inside a larger invisible touch area; the touch is cancelled when
// the finger leaves the area.
class TouchAreaButton : public eng::Group {
 public:
  std::shared_ptr<eng::Image> image() const;       // element 1
  std::shared_ptr<eng::RectObj> area() const;      // element 2
  std::function<void(TouchAreaButton&, const eng::TouchEvent&)> touchBegan;
  std::function<void(TouchAreaButton&, const eng::TouchEvent&)> touchMoved;
  std::function<void(TouchAreaButton&, bool cancelled)> touchEnded;
  bool isFocus = false;
  // Set by the bottom bar.
  std::string id;
  std::weak_ptr<eng::Group> page;
};

using SimpleButtonPtr = std::shared_ptr<SimpleButton>;
using TouchAreaButtonPtr = std::shared_ptr<TouchAreaButton>;

// parent may be null: the button goes to the top level of the display.
SimpleButtonPtr newSimpleButton(eng::Group* parent, const std::string& path, double w, double h);
TouchAreaButtonPtr newTouchAreaButton(eng::Group* parent, const std::string& path, double w, double h,
                                      double touchW, double touchH);

// The last back or home corner button made; what the back key presses.
TouchAreaButtonPtr back();
void resetBack();

// Hands a touch over to the scroll view after a vertical slide of more than
// 10 points. Returns true when it did (restore the button's colour first).
bool scrollHandOver(const eng::TouchEvent& ev, const std::shared_ptr<eng::ScrollView>& sv);
// A simple button's touchMoved that does the hand-over: restores the colour
// and gives the touch to the scroll view after a slide of more than 10 points.
std::function<void(SimpleButton&, const eng::TouchEvent&)> handOverOnSlide(std::weak_ptr<eng::ScrollView> sv);

// A simple button on a blank button image with a text laid over its centre.
struct LabelButton {
  SimpleButtonPtr button;
  std::shared_ptr<eng::Text> label;
  void setPosition(double x, double y);
  void removeSelf();
};
struct LabelButtonOptions {
  std::string image = "IMG/ToolsScene/emptyButton.png";
  double width = 232, height = 29;
  std::string text;
  std::string font;   // empty: buttonsFont
  double fontSize = 15;
  double x = 0, y = 0;
  std::function<void()> onRelease;
  // Where the screen gives the hand-over: the scroll view that takes a vertical drag.
  std::shared_ptr<eng::ScrollView> handOverTo;
};
LabelButton newLabelButton(eng::Group* parent, const LabelButtonOptions& opt);

// One row of a menu table.
struct MenuRow {
  std::string iconPath;
  double iconWidth = 90, iconHeight = 90;
  std::string title;
  std::string description;
  std::function<void()> callback;
  // Lists of the tools add these.
  std::string category;
  bool isIconVisible = true;
  bool isMultipleVideos = false;
};

struct TileStyle {
  bool twoLine = true;
  double titleSize = 13;
  double descriptionWrap = 180;
  double oneLineWrap = 140;
  double iconSide = 77.5;
  bool arrowOnlyForMultipleVideos = false;
  bool arrow = true;
  // The square at the tile's left that the icon is centred in and the title
  // starts beside; 0: the icon's own side.
  double iconSlot = 0;
};

struct Tile {
  SimpleButtonPtr block;
  std::shared_ptr<eng::Image> icon, arrow;
  std::shared_ptr<eng::Text> title, description;
};

// Builds one 78-point tile per row into the scroll view, 77 points apart.
std::vector<Tile> buildMenuTiles(const std::shared_ptr<eng::ScrollView>& sv, const std::vector<MenuRow>& rows,
                                 const TileStyle& style = {});

}  // namespace pindleLib
