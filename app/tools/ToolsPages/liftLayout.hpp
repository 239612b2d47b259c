// Layout helpers shared by the lift-planning tool pages.
#pragma once

#include <memory>
#include <string>

#include "engine/core/display.hpp"
#include "engine/core/runtime.hpp"
#include "shell/globals.hpp"
#include "shell/bottomBar.hpp"
#include "shell/skeleton.hpp"
#include "tools/ToolsPages/kit.hpp"

namespace app::lift {

inline bool onIos() { return eng::rt().services().device.platform == eng::Platform::Ios; }

// Left margin of row labels and the centre of the field at the row's right.
inline constexpr double kLabelX = 8;
inline double fieldX(double totalWidth, double fieldWidth = 70) { return totalWidth - 6 - fieldWidth / 2; }

// A step of a tool with free scrolling content (sail effect of wind, sling selector).
class ScrollStepPage : public kit::ToolPage {
 protected:
  // The frame with its title and back target, and the scroll view's content.
  eng::Group* openScrolling(const std::string& title, const std::string& backTo) {
    buildFrame(title, [backTo] { kit::goBack(backTo); });
    return &makeScrollingContent(kit::Scrolling::Free)->content();
  }
  // A margin under the last content, so that it can scroll clear of the bar.
  void endMargin(double height = 16) {
    auto spacer = newRect(&scrollView->content(), centreX(), scrollView->contentHeight() + height / 2, 1, height);
    spacer->isVisible = false;
  }
  // Left edge of the 230-point text column, centred on the screen.
  double leftColumn() const { return (m.totalWidth - 230) / 2; }
  // Restart (FirstPageMarked, handing a drag to the scroll view) 10 points under `above`,
  // over an invisible strip from `above` down that lengthens the scrollable content.
  void addRestartOverStrip(eng::Group* c, double above, double stripHeight, const std::string& firstPage) {
    auto strip = newRect(c, centreX(), above + stripHeight / 2, m.totalWidth, stripHeight);
    strip->isVisible = false;
    addRestartButton(
        c, {.form = kit::RestartForm::FirstPageMarked, .x = centreX(), .y = above + 10 + 14.5, .firstPage = firstPage});
  }
};

}  // namespace app::lift
