// Layout pieces shared by the examination tools' pages: labelled input rows
// whose height follows their text, and the fields a live result reads.
#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/controls.hpp"
#include "engine/core/display.hpp"
#include "tools/ToolsPages/kit.hpp"

namespace app::exam {

// Margins of the labels from the screen's left edge and of the inputs from
// its right edge; the pages must fit a 272 x 408 content area.
inline constexpr double kLeft = 15, kRight = 10;
inline constexpr double kRowGap = 8;
inline constexpr double kFieldWidth = 70, kFieldHeight = 30;

// Centre y of a 29-point button whose top lies 12 points below bottom.
inline double buttonBelow(double bottom) { return bottom + 12 + 29 / 2.0; }

// A result page's Restart centred at x under bottom: removes the tool's keys
// and shows its first page.
inline kit::RestartOptions restartWithoutKeys(double x, double bottom, std::string firstPage,
                                              std::vector<std::string> keys) {
  return {.form = kit::RestartForm::FirstPageWithoutKeys,
          .x = x,
          .y = buttonBelow(bottom),
          .firstPage = std::move(firstPage),
          .keys = std::move(keys)};
}

// A label (font1 11) with optional small print (size 7) lines under it; the
// row is as tall as that text or an input, whichever is taller.
struct Row {
  std::shared_ptr<eng::Text> label;
  double centreY = 0;  // where the input at the right is centred
  double bottom = 0;
};
Row labelRow(eng::Group* parent, const std::string& label, const std::vector<std::string>& smallPrint, double top,
             double wrap);

// Centre x of an input whose right edge lies kRight in from the screen's right,
// and the wrap width of a label that ends just left of it.
double inputCentreX(double totalWidth);
double labelWrap(double totalWidth);

// The fields a page's live result reads (kit::readFields), held weakly by
// their own edit handlers.
using FieldList = std::shared_ptr<std::vector<std::weak_ptr<eng::TextField>>>;
inline FieldList newFieldList() { return std::make_shared<std::vector<std::weak_ptr<eng::TextField>>>(); }

// Whether every key is in the scene store.
bool allStored(std::initializer_list<const char*> keys);

}  // namespace app::exam
