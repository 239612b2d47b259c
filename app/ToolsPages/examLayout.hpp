// Layout pieces shared by the examination tools' pages: black texts placed
// by their top edge, labelled input rows whose height follows their text,
// step headings, and numbers read back from the scene store.
#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/controls.hpp"
#include "engine/core/display.hpp"

namespace app::exam {

using TextPtr = std::shared_ptr<eng::Text>;

// Margins of the labels from the screen's left edge and of the inputs from
// its right edge; the pages must fit a 272 x 408 content area.
inline constexpr double kLeft = 15, kRight = 10;
inline constexpr double kRowGap = 8;
inline constexpr double kFieldWidth = 70, kFieldHeight = 30;

// A black text whose top-left corner is at (x, top).
TextPtr textAt(eng::Group* parent, const std::string& s, double x, double top, double wrap, const std::string& font,
               double size, eng::Align align = eng::Align::Left);
// A black text centred on cx, its top edge at top.
TextPtr textCentred(eng::Group* parent, const std::string& s, double cx, double top, double wrap,
                    const std::string& font, double size, eng::Align align = eng::Align::Center);

// Centre y of a 29-point button whose top lies 12 points below bottom.
inline double buttonBelow(double bottom) { return bottom + 12 + 29 / 2.0; }

// Edges of an object in its parent's coordinates.
double topOf(const eng::Object& o);
double bottomOf(const eng::Object& o);

// A label (font1 11) with optional small print (size 7) lines under it; the
// row is as tall as that text or an input, whichever is taller.
struct Row {
  TextPtr label;
  double centreY = 0;  // where the input at the right is centred
  double bottom = 0;
};
Row labelRow(eng::Group* parent, const std::string& label, const std::vector<std::string>& smallPrint, double top,
             double wrap);

// "Step n:" in boldedFont 12 (hidden but keeping its place when not shown),
// then the sub-heading. Returns the sub-heading's bottom edge.
double stepHeading(eng::Group* parent, int step, bool shown, const std::string& sub, const std::string& subFont,
                   double subSize, double top);

// Centre x of an input whose right edge lies kRight in from the screen's right,
// and the wrap width of a label that ends just left of it.
double inputCentreX(double totalWidth);
double labelWrap(double totalWidth);

// The fields a page's live result reads, held weakly by their own edit handlers.
using FieldList = std::shared_ptr<std::vector<std::weak_ptr<eng::TextField>>>;
inline FieldList newFieldList() { return std::make_shared<std::vector<std::weak_ptr<eng::TextField>>>(); }
// Every field of the list read as a number, or none when one is not (or is gone).
std::optional<std::vector<double>> readAll(const FieldList& fields);

// A stored number; 0 when the key is absent or not a number.
double storedNumber(const std::string& key);
bool allStored(std::initializer_list<const char*> keys);

}  // namespace app::exam
