/*
 * Paints the picker wheel and the spinner from their current state and changes neither. The picker
 * lays its background and the light middle band first, then the labels of each column over them. A
 * row's distance from the wheel's position sets its height on the drum, its fading and its
 * flattening. Both functions set pens freely, so the caller must save the painter if it needs its
 * own back.
 */
#include "engine/qt/qt_picker.hpp"

#include <QTextLine>
#include <algorithm>
#include <cmath>

namespace eng::qt {

namespace {
constexpr double kLabelSize = 19;
constexpr double kSidePadding = 8;
constexpr int kSpokes = 12;
}  // namespace

void drawPicker(QPainter& p, const PickerWheel& wheel, const FontRegistry& fonts) {
  Bounds b = wheel.localBox();
  QRectF box(b.xMin, b.yMin, b.width(), b.height());
  const double rowH = PickerWheel::kRowHeight;
  const double mid = box.center().y();

  p.fillRect(box, QColor(235, 236, 240));
  QRectF band(box.left(), mid - rowH / 2, box.width(), rowH);
  p.fillRect(band, QColor(252, 252, 252));
  p.setPen(QPen(QColor(190, 190, 196), 0.5));
  p.drawLine(band.topLeft(), band.topRight());
  p.drawLine(band.bottomLeft(), band.bottomRight());
  p.setPen(QPen(QColor(170, 170, 176), 0.5));
  p.drawLine(box.topLeft(), box.topRight());

  QFont font = fonts.font("", kLabelSize);
  // columnLeft and position count columns from 1, while columns() is indexed from 0.
  for (int c = 1; c <= static_cast<int>(wheel.numColumns()); ++c) {
    const PickerColumn& col = wheel.columns()[c - 1];
    double left = b.xMin + wheel.columnLeft(c);
    QRectF colBox(left, box.top(), col.width, box.height());
    p.save();
    p.setClipRect(colBox.intersected(box), Qt::IntersectClip);
    double pos = wheel.position(c);
    int nearest = static_cast<int>(std::lround(pos));
    // Four rows of margin on each side, kept inside the list: at position 7.3 rows 3 to 12 are
    // drawn. An empty column gives last = -1 and draws nothing.
    int first = std::max(0, static_cast<int>(std::floor(pos)) - 4);
    int last = std::min(static_cast<int>(col.labels.size()) - 1, static_cast<int>(std::ceil(pos)) + 4);
    for (int row = first; row <= last; ++row) {
      double y = mid + (row - pos) * rowH;
      // Rows fade and flatten towards the wheel's edges, as on a drum.
      double off = std::min(1.0, std::abs(y - mid) / (box.height() / 2));
      TextBlock t = layoutText(QString::fromStdString(col.labels[static_cast<size_t>(row)]), font, 0);
      if (t.layout->lineCount() == 0) continue;
      QTextLine line = t.layout->lineAt(0);
      double w = line.naturalTextWidth();
      // A label wider than its column is narrowed to fit rather than cut.
      double fit = std::min(1.0, (col.width - 2 * kSidePadding) / std::max(w, 1.0));
      w *= fit;
      double x = col.align == Align::Left ? left + kSidePadding
                 : col.align == Align::Right ? left + col.width - kSidePadding - w
                                        : left + (col.width - w) / 2;
      p.save();
      p.translate(x, y);
      // At the wheel's edge (off = 1) a label keeps 65% of its height and 30% of its opacity; in
      // the middle it keeps both whole.
      p.scale(fit, 1 - 0.35 * off * off);
      p.setOpacity(p.opacity() * (1 - 0.7 * off));
      p.setPen(row == nearest ? QColor(0, 0, 0) : QColor(90, 90, 96));
      // The origin now lies on the row's middle line, so half the block's height upwards centres
      // the label.
      line.draw(&p, QPointF(0, -t.height / 2));
      p.restore();
    }
    p.restore();
  }
}

void drawSpinner(QPainter& p, const Spinner& spinner) {
  Bounds b = spinner.localBox();
  QPointF c(b.centerX(), b.centerY());
  double r = std::min(b.width(), b.height()) / 2;
  p.save();
  QPen pen(QColor(120, 120, 120), std::max(1.0, r / 5), Qt::SolidLine, Qt::RoundCap);
  for (int i = 0; i < kSpokes; ++i) {
    double a = 2 * M_PI * i / kSpokes;
    QColor col(120, 120, 120);
    // Opacity climbs from 0.25 on the first spoke to 1 on the last, which gives the trailing look.
    col.setAlphaF(0.25 + 0.75 * i / (kSpokes - 1));
    pen.setColor(col);
    p.setPen(pen);
    p.drawLine(QPointF(c.x() + std::cos(a) * r * 0.45, c.y() + std::sin(a) * r * 0.45),
               QPointF(c.x() + std::cos(a) * r * 0.95, c.y() + std::sin(a) * r * 0.95));
  }
  p.restore();
}

}  // namespace eng::qt
