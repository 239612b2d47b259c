// Small line-art icons drawn into a box, for the generated images.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <string>
#include <vector>

namespace glyphs {

// Draws the named glyph in the largest square centred in box. weight scales
// the line width. False when the name is unknown.
bool draw(QPainter& p, const std::string& name, const QRectF& box, const QColor& colour, double weight = 1);
std::vector<std::string> names();

}  // namespace glyphs
