/*
 * Draws small one-colour pictograms by name with a QPainter. A table maps each name to a function
 * that draws in a unit square, with y running down. The draw function looks the name up, moves and
 * scales the painter so that this square fills the middle of the caller's box, and hands the glyph
 * an Ink with the painter, colour and line width. Glyphs switch between stroking and filling
 * through the Ink and leave the painter changed; draw saves and restores it around them.
 */
#include "glyphs.hpp"

#include <QPainterPath>
#include <cmath>
#include <functional>
#include <map>

namespace glyphs {

namespace {

// Every glyph draws in a unit square; lines are a tenth of it wide.
struct Ink {
  // Borrowed from the caller for one draw call; pen and brush changes stay on it until the next
  // switch.
  QPainter& p;
  QColor c;
  // Line width in unit square terms, so it grows with the glyph: 0.09 in a box 100 wide gives 9.
  double w;
  // Switches to strokes with no fill. Call this or solid before drawing, as the shapes use
  // whatever pen and brush are set.
  void line() const {
    QPen pen(c, w);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
  }
  // Switches to fills with no outline. An open poly draws nothing in this state, so glyphs go back
  // to line before their next stroke.
  void solid() const {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
  }
  // Closed shapes are outlined after line and filled after solid. Open ones are only ever stroked.
  void poly(std::initializer_list<QPointF> pts, bool closed = false) const {
    QPolygonF poly(pts);
    if (closed)
      p.drawPolygon(poly);
    else
      p.drawPolyline(poly);
  }
};

using Glyph = std::function<void(const Ink&)>;

// Head and shoulders around cx, scaled by s about the middle height 0.5, so figures of different
// size stay centred on one line.
void person(const Ink& k, double cx, double s) {
  k.solid();
  k.p.drawEllipse(QPointF(cx, 0.5 - 0.18 * s), 0.13 * s, 0.13 * s);
  QPainterPath body;
  body.moveTo(cx - 0.28 * s, 0.5 + 0.38 * s);
  // Both control points sit at 0.5 + 0.02 s, but the curve covers only three quarters of the way
  // to them. Its top is at 0.5 + 0.11 s: 0.61 for s = 1, clear of the head's lower edge at 0.45.
  body.cubicTo(cx - 0.28 * s, 0.5 + 0.02 * s, cx + 0.28 * s, 0.5 + 0.02 * s, cx + 0.28 * s, 0.5 + 0.38 * s);
  body.closeSubpath();
  k.p.drawPath(body);
}

// Built once, on the first call, and shared afterwards. The map keeps one entry per name, sorted
// by name. A new glyph needs only an entry here.
const std::map<std::string, Glyph>& table() {
  static const std::map<std::string, Glyph> t = {
      {"chevron-right", [](const Ink& k) { k.line(); k.poly({{0.32, 0.1}, {0.72, 0.5}, {0.32, 0.9}}); }},
      {"chevron-left", [](const Ink& k) { k.line(); k.poly({{0.68, 0.1}, {0.28, 0.5}, {0.68, 0.9}}); }},
      {"chevron-down", [](const Ink& k) { k.line(); k.poly({{0.1, 0.3}, {0.5, 0.7}, {0.9, 0.3}}); }},
      {"triangle-down", [](const Ink& k) { k.solid(); k.poly({{0.05, 0.2}, {0.95, 0.2}, {0.5, 0.85}}, true); }},
      {"house",
       [](const Ink& k) {
         k.line();
         k.poly({{0.06, 0.5}, {0.5, 0.1}, {0.94, 0.5}});
         // The walls stay open at the top, where the roof closes them. They start at 0.4, near
         // enough to the roof line at x 0.2, about 0.37, for the strokes to meet.
         k.poly({{0.2, 0.4}, {0.2, 0.9}, {0.8, 0.9}, {0.8, 0.4}});
         k.p.drawRect(QRectF(0.42, 0.62, 0.16, 0.28));
       }},
      {"gear",
       [](const Ink& k) {
         QPainterPath path;
         const int teeth = 8;
         // Sixteen steps of 22.5 degrees, even ones on the outer radius 0.48 and odd ones on 0.36.
         // Each step ends at the angle where the next begins, so the line between them is the
         // straight flank of a tooth.
         for (int i = 0; i < teeth * 2; ++i) {
           double a0 = (i - 0.5) * M_PI / teeth, a1 = (i + 0.5) * M_PI / teeth;
           double r = i % 2 ? 0.36 : 0.48;
           QPointF p0(0.5 + r * std::cos(a0), 0.5 + r * std::sin(a0)), p1(0.5 + r * std::cos(a1), 0.5 + r * std::sin(a1));
           if (i == 0)
             path.moveTo(p0);
           else
             path.lineTo(p0);
           path.lineTo(p1);
         }
         path.closeSubpath();
         path.addEllipse(QPointF(0.5, 0.5), 0.16, 0.16);
         // The inner circle lies inside the outline, so the odd-even rule leaves it as a hole.
         path.setFillRule(Qt::OddEvenFill);
         k.solid();
         k.p.drawPath(path);
       }},
      {"box",
       [](const Ink& k) {
         k.line();
         k.p.drawRect(QRectF(0.08, 0.16, 0.84, 0.2));
         k.p.drawRect(QRectF(0.14, 0.36, 0.72, 0.52));
         k.poly({{0.38, 0.52}, {0.62, 0.52}});
       }},
      {"search",
       [](const Ink& k) {
         k.line();
         k.p.drawEllipse(QPointF(0.42, 0.42), 0.28, 0.28);
         // The handle is thicker than the ring. It starts at 0.63, just outside the ring, whose
         // edge on the diagonal is at 0.42 + 0.28 x 0.707 = 0.62.
         QPen pen(k.c, k.w * 1.6);
         pen.setCapStyle(Qt::RoundCap);
         k.p.setPen(pen);
         k.poly({{0.63, 0.63}, {0.9, 0.9}});
       }},
      {"tools",
       [](const Ink& k) {
         QPen pen(k.c, k.w * 1.8);
         pen.setCapStyle(Qt::RoundCap);
         k.p.setPen(pen);
         k.poly({{0.18, 0.82}, {0.58, 0.42}});
         k.line();
         // Qt takes arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
         // From 100 through 290 degrees the ring ends at 30, which leaves the jaw open at the
         // upper right.
         k.p.drawArc(QRectF(0.5, 0.1, 0.4, 0.4), 100 * 16, 290 * 16);
       }},
      {"training",
       [](const Ink& k) {
         k.solid();
         k.poly({{0.02, 0.4}, {0.5, 0.18}, {0.98, 0.4}, {0.5, 0.62}}, true);
         // The lower part meets the board at its front corner (0.5, 0.62).
         k.poly({{0.22, 0.5}, {0.22, 0.74}, {0.5, 0.86}, {0.78, 0.74}, {0.78, 0.5}, {0.5, 0.62}}, true);
         // Back to strokes for the tassel, which starts inside the board.
         k.line();
         k.poly({{0.9, 0.42}, {0.9, 0.72}});
       }},
      {"info",
       [](const Ink& k) {
         k.line();
         k.p.drawEllipse(QPointF(0.5, 0.5), 0.42, 0.42);
         k.solid();
         k.p.drawEllipse(QPointF(0.5, 0.3), 0.065, 0.065);
         k.p.drawRect(QRectF(0.44, 0.42, 0.12, 0.34));
       }},
      {"tv",
       [](const Ink& k) {
         k.line();
         k.p.drawRoundedRect(QRectF(0.06, 0.16, 0.88, 0.58), 0.08, 0.08);
         k.poly({{0.3, 0.9}, {0.7, 0.9}});
         k.solid();
         // Centred on the screen's middle height: 0.16 + 0.58 / 2 = 0.45.
         k.poly({{0.42, 0.3}, {0.64, 0.45}, {0.42, 0.6}}, true);
       }},
      {"more",
       [](const Ink& k) {
         k.solid();
         for (double x : {0.18, 0.5, 0.82}) k.p.drawEllipse(QPointF(x, 0.5), 0.1, 0.1);
       }},
      {"news",
       [](const Ink& k) {
         k.line();
         k.p.drawRect(QRectF(0.1, 0.14, 0.8, 0.72));
         k.solid();
         k.p.drawRect(QRectF(0.2, 0.26, 0.26, 0.2));
         k.line();
         // The two short lines sit beside the picture, the two long ones run below it.
         for (double y : {0.3, 0.42}) k.poly({{0.56, y}, {0.8, y}});
         for (double y : {0.58, 0.7}) k.poly({{0.2, y}, {0.8, y}});
       }},
      {"phone",
       [](const Ink& k) {
         // A handset: earpiece at the top left, mouthpiece at the bottom right.
         QPainterPath h;
         h.moveTo(0.14, 0.12);
         h.lineTo(0.32, 0.06);
         h.lineTo(0.42, 0.3);
         h.lineTo(0.32, 0.38);
         // The inner side of the grip; the second curve is its outer side and returns to the
         // starting point.
         h.cubicTo(0.38, 0.52, 0.48, 0.62, 0.62, 0.68);
         h.lineTo(0.7, 0.58);
         h.lineTo(0.94, 0.68);
         h.lineTo(0.88, 0.86);
         h.cubicTo(0.5, 0.96, 0.04, 0.5, 0.14, 0.12);
         h.closeSubpath();
         k.solid();
         k.p.drawPath(h);
       }},
      {"mail",
       [](const Ink& k) {
         k.line();
         k.p.drawRect(QRectF(0.08, 0.22, 0.84, 0.56));
         k.poly({{0.08, 0.22}, {0.5, 0.56}, {0.92, 0.22}});
       }},
      {"globe",
       [](const Ink& k) {
         k.line();
         k.p.drawEllipse(QPointF(0.5, 0.5), 0.42, 0.42);
         k.p.drawEllipse(QPointF(0.5, 0.5), 0.18, 0.42);
         k.poly({{0.08, 0.5}, {0.92, 0.5}});
         // The circle is about 0.37 wide each way at this height and so begins at 0.13. The line
         // begins at 0.16, and the stroke widths close the gap.
         k.poly({{0.16, 0.3}, {0.84, 0.3}});
         k.poly({{0.16, 0.7}, {0.84, 0.7}});
       }},
      {"person", [](const Ink& k) { person(k, 0.5, 1.0); }},
      {"people",
       [](const Ink& k) {
         // Two smaller figures whose shoulders overlap between 0.44 and 0.56 while their heads
         // stay apart.
         person(k, 0.34, 0.8);
         person(k, 0.66, 0.8);
       }},
      {"tick", [](const Ink& k) { k.line(); k.poly({{0.14, 0.52}, {0.4, 0.78}, {0.88, 0.22}}); }},
      {"cross",
       [](const Ink& k) {
         k.line();
         k.poly({{0.18, 0.18}, {0.82, 0.82}});
         k.poly({{0.82, 0.18}, {0.18, 0.82}});
       }},
      {"dot", [](const Ink& k) { k.solid(); k.p.drawEllipse(QPointF(0.5, 0.5), 0.5, 0.5); }},
      {"doc",
       [](const Ink& k) {
         k.line();
         k.poly({{0.2, 0.06}, {0.62, 0.06}, {0.82, 0.26}, {0.82, 0.94}, {0.2, 0.94}}, true);
         // The fold joins the two ends of the cut corner in the outline above.
         k.poly({{0.62, 0.06}, {0.62, 0.26}, {0.82, 0.26}});
       }},
      {"book",
       [](const Ink& k) {
         k.line();
         // Both pages share the spine from (0.5, 0.24) to (0.5, 0.86), so those points must change
         // together.
         k.poly({{0.5, 0.24}, {0.28, 0.16}, {0.06, 0.2}, {0.06, 0.82}, {0.28, 0.78}, {0.5, 0.86}}, true);
         k.poly({{0.5, 0.24}, {0.72, 0.16}, {0.94, 0.2}, {0.94, 0.82}, {0.72, 0.78}, {0.5, 0.86}}, true);
       }},
      {"lock",
       [](const Ink& k) {
         k.line();
         // The upper half of the ellipse ends at its middle height, 0.1 + 0.5 / 2 = 0.35. The two
         // short lines carry it down to the body at 0.44.
         k.p.drawArc(QRectF(0.28, 0.1, 0.44, 0.5), 0, 180 * 16);
         k.poly({{0.28, 0.35}, {0.28, 0.44}});
         k.poly({{0.72, 0.35}, {0.72, 0.44}});
         k.solid();
         k.p.drawRoundedRect(QRectF(0.18, 0.44, 0.64, 0.46), 0.06, 0.06);
       }},
      {"play",
       [](const Ink& k) {
         k.line();
         k.p.drawEllipse(QPointF(0.5, 0.5), 0.42, 0.42);
         k.solid();
         // The corners average x (0.4 + 0.72 + 0.4) / 3 = 0.51, so the triangle looks centred
         // although its box lies to the right.
         k.poly({{0.4, 0.3}, {0.72, 0.5}, {0.4, 0.7}}, true);
       }},
      {"crane",
       [](const Ink& k) {
         // A lorry with a loader crane behind the cab.
         k.solid();
         k.p.drawRect(QRectF(0.04, 0.62, 0.7, 0.14));
         k.p.drawRect(QRectF(0.74, 0.5, 0.22, 0.26));
         for (double x : {0.18, 0.52, 0.84}) k.p.drawEllipse(QPointF(x, 0.8), 0.08, 0.08);
         k.line();
         // The boom rises from the top of the bed at 0.62 and reaches back over it; the rope and
         // load hang from its tip at x 0.14.
         k.poly({{0.64, 0.62}, {0.6, 0.3}, {0.14, 0.12}});
         k.poly({{0.14, 0.12}, {0.14, 0.36}});
         k.p.drawRect(QRectF(0.08, 0.36, 0.12, 0.1));
       }},
      {"hook",
       [](const Ink& k) {
         k.line();
         k.poly({{0.5, 0.04}, {0.5, 0.5}});
         // The lower half, from the left through the bottom to the right. The negative span on the
         // next line runs clockwise and carries the left end 30 degrees further up as the tip.
         k.p.drawArc(QRectF(0.28, 0.4, 0.44, 0.44), 180 * 16, 180 * 16);
         k.p.drawArc(QRectF(0.28, 0.4, 0.44, 0.44), 180 * 16, -30 * 16);
       }},
      {"wind",
       [](const Ink& k) {
         k.line();
         QPainterPath a;
         a.moveTo(0.06, 0.32);
         a.lineTo(0.66, 0.32);
         // The top line curls upwards and the bottom one downwards; the middle one stays straight.
         a.cubicTo(0.9, 0.32, 0.86, 0.06, 0.66, 0.12);
         k.p.drawPath(a);
         QPainterPath b;
         b.moveTo(0.06, 0.52);
         b.lineTo(0.8, 0.52);
         k.p.drawPath(b);
         QPainterPath c;
         c.moveTo(0.06, 0.72);
         c.lineTo(0.56, 0.72);
         c.cubicTo(0.8, 0.72, 0.78, 0.96, 0.58, 0.9);
         k.p.drawPath(c);
       }},
      {"sling",
       [](const Ink& k) {
         k.line();
         k.poly({{0.5, 0.08}, {0.12, 0.6}});
         k.poly({{0.5, 0.08}, {0.88, 0.6}});
         k.poly({{0.5, 0.08}, {0.36, 0.6}});
         k.poly({{0.5, 0.08}, {0.64, 0.6}});
         k.solid();
         k.p.drawRect(QRectF(0.08, 0.6, 0.84, 0.3));
       }},
      {"pad",
       [](const Ink& k) {
         k.line();
         k.p.drawRect(QRectF(0.1, 0.56, 0.8, 0.3));
         k.poly({{0.5, 0.1}, {0.5, 0.56}});
         // The foot is open below, where the top edge of the pad at 0.56 closes it.
         k.poly({{0.34, 0.56}, {0.34, 0.46}, {0.66, 0.46}, {0.66, 0.56}});
       }},
      {"calc",
       [](const Ink& k) {
         k.line();
         k.p.drawRoundedRect(QRectF(0.18, 0.06, 0.64, 0.88), 0.06, 0.06);
         k.p.drawRect(QRectF(0.28, 0.16, 0.44, 0.18));
         k.solid();
         // Three by three keys, 0.17 apart across and 0.15 down: columns at 0.33, 0.5 and 0.67,
         // rows at 0.48, 0.63 and 0.78.
         for (int r = 0; r < 3; ++r)
           for (int c = 0; c < 3; ++c) k.p.drawEllipse(QPointF(0.33 + c * 0.17, 0.48 + r * 0.15), 0.045, 0.045);
       }},
      {"scale",
       [](const Ink& k) {
         k.line();
         k.poly({{0.5, 0.1}, {0.5, 0.86}});
         k.poly({{0.28, 0.86}, {0.72, 0.86}});
         k.poly({{0.12, 0.22}, {0.88, 0.22}});
         // The first point is repeated to bring the open line back to the beam's end.
         k.poly({{0.12, 0.22}, {0.02, 0.5}, {0.22, 0.5}, {0.12, 0.22}});
         k.poly({{0.88, 0.22}, {0.78, 0.5}, {0.98, 0.5}, {0.88, 0.22}});
       }},
      {"bolt", [](const Ink& k) { k.solid(); k.poly({{0.58, 0.04}, {0.2, 0.56}, {0.46, 0.56}, {0.38, 0.96}, {0.8, 0.4}, {0.52, 0.4}}, true); }},
      {"helmet",
       [](const Ink& k) {
         k.solid();
         // The ellipse's middle is at 0.2 + 0.8 / 2 = 0.6, so the filled upper half ends there and
         // the brim, 0.56 to 0.66, covers its flat edge.
         k.p.drawChord(QRectF(0.14, 0.2, 0.72, 0.8), 0, 180 * 16);
         k.p.drawRoundedRect(QRectF(0.04, 0.56, 0.92, 0.1), 0.04, 0.04);
       }},
      {"ground",
       [](const Ink& k) {
         k.line();
         k.poly({{0.04, 0.5}, {0.96, 0.5}});
         for (double x : {0.12, 0.32, 0.52, 0.72}) k.poly({{x, 0.62}, {x + 0.12, 0.82}});
         k.solid();
         // The block's lower edge, 0.2 + 0.3 = 0.5, rests on the ground line.
         k.p.drawRect(QRectF(0.34, 0.2, 0.32, 0.3));
       }},
      {"warning",
       [](const Ink& k) {
         k.line();
         k.poly({{0.5, 0.08}, {0.94, 0.88}, {0.06, 0.88}}, true);
         k.solid();
         k.p.drawRect(QRectF(0.46, 0.34, 0.08, 0.3));
         k.p.drawEllipse(QPointF(0.5, 0.75), 0.05, 0.05);
       }},
      {"list",
       [](const Ink& k) {
         k.solid();
         // These heights must match those of the lines below, or the dots leave their rows.
         for (double y : {0.22, 0.5, 0.78}) k.p.drawEllipse(QPointF(0.14, y), 0.07, 0.07);
         k.line();
         for (double y : {0.22, 0.5, 0.78}) k.poly({{0.32, y}, {0.92, y}});
       }},
      {"question",
       [](const Ink& k) {
         k.line();
         // Starts at the bottom and runs counter-clockwise over the right and the top to the left,
         // leaving the lower left quarter open. The start, (0.5, 0.48), is where the stem joins.
         k.p.drawArc(QRectF(0.28, 0.08, 0.44, 0.4), -90 * 16, 270 * 16);
         k.poly({{0.5, 0.48}, {0.5, 0.64}});
         k.solid();
         k.p.drawEllipse(QPointF(0.5, 0.84), 0.07, 0.07);
       }},
      {"star",
       [](const Ink& k) {
         QPolygonF s;
         for (int i = 0; i < 10; ++i) {
           // Ten points 36 degrees apart, tips on 0.48 and notches on 0.2, beginning at the top
           // because y runs down. The centre is at 0.54, as the lower tips reach only 0.39 below
           // it: the star spans 0.06 to 0.93.
           double r = i % 2 ? 0.2 : 0.48, a = -M_PI / 2 + i * M_PI / 5;
           s << QPointF(0.5 + r * std::cos(a), 0.54 + r * std::sin(a));
         }
         k.solid();
         k.p.drawPolygon(s);
       }},
      {"stabiliser",
       [](const Ink& k) {
         k.solid();
         k.p.drawRect(QRectF(0.06, 0.2, 0.88, 0.16));
         // Each leg is centred over its foot: 0.12 + 0.1 / 2 and 0.04 + 0.26 / 2 are both 0.17,
         // mirrored at 0.83.
         k.p.drawRect(QRectF(0.12, 0.36, 0.1, 0.42));
         k.p.drawRect(QRectF(0.78, 0.36, 0.1, 0.42));
         k.p.drawRect(QRectF(0.04, 0.78, 0.26, 0.08));
         k.p.drawRect(QRectF(0.7, 0.78, 0.26, 0.08));
       }},
      {"remote",
       [](const Ink& k) {
         k.line();
         k.p.drawRoundedRect(QRectF(0.22, 0.22, 0.56, 0.7), 0.08, 0.08);
         k.poly({{0.34, 0.22}, {0.34, 0.04}});
         k.solid();
         for (double x : {0.38, 0.62}) k.p.drawEllipse(QPointF(x, 0.45), 0.07, 0.07);
         k.p.drawRect(QRectF(0.34, 0.66, 0.32, 0.1));
       }},
  };
  return t;
}

}  // namespace

// Returns false for an unknown name, with the painter untouched. The glyph keeps its proportions
// in the largest centred square: a box of 40 x 20 at the origin gives side 20, drawn from x 10 to
// 30. Nothing clips, so thick strokes near the edge can pass the box. Render hints such as
// antialiasing are the caller's to set.
bool draw(QPainter& p, const std::string& name, const QRectF& box, const QColor& colour, double weight) {
  auto it = table().find(name);
  if (it == table().end()) return false;
  double side = std::min(box.width(), box.height());
  // Must pair with restore below: the glyph changes pen and brush on top of the transform set
  // here.
  p.save();
  p.translate(box.center().x() - side / 2, box.center().y() - side / 2);
  p.scale(side, side);
  // The weight alters strokes only; filled shapes look the same at any weight.
  it->second(Ink{p, colour, 0.09 * weight});
  p.restore();
  return true;
}

// The names come in alphabetical order, as the map is sorted, and each is accepted by draw.
std::vector<std::string> names() {
  std::vector<std::string> out;
  for (auto& [n, g] : table()) out.push_back(n);
  return out;
}

}  // namespace glyphs
