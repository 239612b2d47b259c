/*
 * Places a label block beside the space for an input and works out the columns both must keep to.
 * labelRow returns the centre for the input and the bottom from which a page starts its next row.
 */
#include "tools/ToolsPages/examLayout.hpp"

#include <algorithm>

#include "tools/ToolsPages/kit.hpp"
#include "shell/drawing.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "shell/globals.hpp"

namespace app::exam {

Row labelRow(eng::Group* parent, const std::string& label, const std::vector<std::string>& smallPrint, double top,
             double wrap) {
  Row r;
  std::vector<TextPtr> block{placeText(parent, label, kLeft, top, kTopLeft, kInk, {G().font1, 11, wrap})};
  r.label = block.front();
  for (const auto& line : smallPrint)
    block.push_back(placeText(parent, line, kLeft, bottomOf(*block.back()), kTopLeft, kInk, {G().font1, 7, wrap}));
  double textHeight = bottomOf(*block.back()) - top;
  // The height is measured before anything moves. A text 14 tall in a row of 30 shifts down by 8;
  // a text taller than 30 shifts by 0.
  double height = std::max(textHeight, kFieldHeight);
  // A block shorter than the input is centred on it.
  for (auto& t : block) t->y += (height - textHeight) / 2;
  r.centreY = top + height / 2;
  r.bottom = top + height;
  return r;
}

double inputCentreX(double totalWidth) { return totalWidth - kRight - kFieldWidth / 2; }
// Ends the label 6 short of the input: at a width of 320 the input spans 240 to 310, and a label
// starting at 15 wraps at 219.
double labelWrap(double totalWidth) { return totalWidth - kRight - kFieldWidth - 6 - kLeft; }

// An empty list of keys gives true.
bool allStored(std::initializer_list<const char*> keys) {
  auto& store = eng::rt().scenes();
  return std::all_of(keys.begin(), keys.end(), [&](const char* k) { return store.hasVariable(k); });
}

}  // namespace app::exam
