/*
 * Places texts and rows by their top edges and reports their bottom edges, so pages can stack
 * pieces whose height depends on wrapping. The text helpers set the anchors, the edge functions
 * measure the result, and the row and heading helpers build on both. The remaining functions read
 * numbers and keys back from fields and the scene store.
 */
#include "ToolsPages/examLayout.hpp"

#include <algorithm>

#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "ToolsPages/kit.hpp"
#include "globals.hpp"
#include "skeleton.hpp"

namespace app::exam {

TextPtr textAt(eng::Group* parent, const std::string& s, double x, double top, double wrap, const std::string& font,
               double size, eng::Align align) {
  auto t = makeText(parent, s, x, top, wrap, 0, font, size, align);
  t->anchorX = 0;
  t->anchorY = 0;
  t->setFillColor(0);
  return t;
}

TextPtr textCentred(eng::Group* parent, const std::string& s, double cx, double top, double wrap,
                    const std::string& font, double size, eng::Align align) {
  // textAt has put cx at the left edge; moving only the x anchor makes it the centre and leaves
  // the top edge alone.
  auto t = textAt(parent, s, cx, top, wrap, font, size, align);
  t->anchorX = 0.5;
  return t;
}

// With y 100, height 20, scale 1 and anchor 0.5 the edges are 90 and 110.
double topOf(const eng::Object& o) { return o.y - o.height() * o.yScale * o.anchorY; }
double bottomOf(const eng::Object& o) { return o.y + o.height() * o.yScale * (1 - o.anchorY); }

Row labelRow(eng::Group* parent, const std::string& label, const std::vector<std::string>& smallPrint, double top,
             double wrap) {
  Row r;
  std::vector<TextPtr> block{textAt(parent, label, kLeft, top, wrap, G().font1, 11)};
  r.label = block.front();
  for (const auto& line : smallPrint)
    block.push_back(textAt(parent, line, kLeft, bottomOf(*block.back()), wrap, G().font1, 7));
  double textHeight = bottomOf(*block.back()) - top;
  // Text 18 high beside a 30-point input gives a 30-point row, and the text moves down by 6.
  double height = std::max(textHeight, kFieldHeight);
  // A block shorter than the input is centred on it.
  for (auto& t : block) t->y += (height - textHeight) / 2;
  r.centreY = top + height / 2;
  r.bottom = top + height;
  return r;
}

double stepHeading(eng::Group* parent, int step, bool shown, const std::string& sub, const std::string& subFont,
                   double subSize, double top) {
  auto heading = textAt(parent, "Step " + std::to_string(step) + ":", kLeft, top, 230, G().boldedFont, 12);
  heading->isVisible = shown;
  return bottomOf(*textAt(parent, sub, kLeft, bottomOf(*heading) + 4, 230, subFont, subSize));
}

// For a width of 272 the input is centred at 227 and starts at 192; labels wrap at 171 and so end
// at 186, 6 points before it.
double inputCentreX(double totalWidth) { return totalWidth - kRight - kFieldWidth / 2; }
double labelWrap(double totalWidth) { return totalWidth - kRight - kFieldWidth - 6 - kLeft; }

std::optional<std::vector<double>> readAll(const FieldList& fields) {
  std::vector<kit::FieldPtr> live;
  for (auto& w : *fields) live.push_back(w.lock());
  return kit::readFields(live);
}

// A number stored as text counts as 0 here.
double storedNumber(const std::string& key) {
  auto v = eng::rt().scenes().getVariable(key);
  return v.is_number() ? v.get<double>() : 0;
}

bool allStored(std::initializer_list<const char*> keys) {
  auto& store = eng::rt().scenes();
  return std::all_of(keys.begin(), keys.end(), [&](const char* k) { return store.hasVariable(k); });
}

}  // namespace app::exam
