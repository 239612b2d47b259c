/*
 * Decides which objects can leave paint in the visible area and hashes the ones that do. inkBox
 * gives an object's box in its own coordinates, transformedBox carries it to the target, and
 * mayShow compares it with the view. walkVisible asks mayShow about each object it reaches, and
 * frameDigest runs that walk with a Digest as its visitor. When a box cannot be told, the object
 * counts as showing, so doubt costs work and not a missing picture.
 */
#include "engine/core/visible.hpp"

#include <bit>
#include <cmath>
#include <string_view>

#include "engine/core/controls.hpp"
#include "engine/core/picker.hpp"

namespace eng {

namespace {
// Groups with more children than this are walked, not measured: measuring
// would cost as much as the walk it is meant to save.
constexpr size_t kMeasuredChildren = 16;

Bounds inflate(const Bounds& b, double by) { return {b.xMin - by, b.yMin - by, b.xMax + by, b.yMax + by}; }
}  // namespace

// Maps all four corners because a rotation can make any of them the outermost: a 10 by 20 box
// turned by 90 degrees comes out 20 by 10. At other angles the result is larger than the turned
// shape, never smaller.
Bounds transformedBox(const Affine& t, const Bounds& b) {
  double xs[4], ys[4];
  t.apply(b.xMin, b.yMin, xs[0], ys[0]);
  t.apply(b.xMax, b.yMin, xs[1], ys[1]);
  t.apply(b.xMin, b.yMax, xs[2], ys[2]);
  t.apply(b.xMax, b.yMax, xs[3], ys[3]);
  Bounds r{xs[0], ys[0], xs[0], ys[0]};
  for (int i = 1; i < 4; ++i) {
    r.xMin = std::min(r.xMin, xs[i]);
    r.xMax = std::max(r.xMax, xs[i]);
    r.yMin = std::min(r.yMin, ys[i]);
    r.yMax = std::max(r.yMax, ys[i]);
  }
  return r;
}

// Boxes that do not meet give an inverted result: x ranges 0..10 and 20..30 become 20..10.
// walkVisible passes such a view down, and mayShow turns it away as empty.
Bounds intersect(const Bounds& a, const Bounds& b) {
  return {std::max(a.xMin, b.xMin), std::max(a.yMin, b.yMin), std::min(a.xMax, b.xMax), std::min(a.yMax, b.yMax)};
}

// Read out only after true; a group that fails halfway leaves a partial union in it. Visibility
// and alpha are not looked at, so a hidden child can still widen its group's box.
bool inkBox(const Object& o, Bounds& out) {
  switch (o.kind()) {
    case Kind::Rect: {
      auto& r = static_cast<const RectObj&>(o);
      // The full stroke width goes on each side: a 100 by 50 box with a stroke of 4 gives 108 by
      // 58.
      out = inflate(r.localBox(), r.strokeWidth > 0 ? r.strokeWidth : 0);
      return true;
    }
    case Kind::Image:
      out = o.localBox();
      return true;
    case Kind::Text:
      // Glyphs may reach past the laid-out box (italics, accents, tails).
      out = inflate(o.localBox(), static_cast<const Text&>(o).fontSize * 0.5);
      return true;
    case Kind::Container:
    case Kind::ScrollView:
      // Children are clipped, and a scroll view paints its background there.
      out = *static_cast<const Group&>(o).clipLocal();
      return true;
    case Kind::Group: {
      auto& g = static_cast<const Group&>(o);
      if (g.numChildren() > kMeasuredChildren) return false;
      bool any = false;
      for (auto& c : g.children()) {
        Bounds cb;
        // One child without a known box leaves the whole group without one.
        if (!inkBox(*c, cb)) return false;
        cb = transformedBox(c->localTransform(), cb);
        // The first child starts the union. Starting from a zero box would pull in the origin: a
        // child at 100..110 would give 0..110.
        if (!any) {
          out = cb;
          any = true;
        } else {
          out = {std::min(out.xMin, cb.xMin), std::min(out.yMin, cb.yMin), std::max(out.xMax, cb.xMax),
                 std::max(out.yMax, cb.yMax)};
        }
      }
      if (!any) out = {0, 0, -1, -1};  // nothing to draw
      return true;
    }
    case Kind::Spinner:
    case Kind::Picker:
    case Kind::TextField:
    case Kind::WebView:
      return false;
  }
  return false;
}

// Slack is added after the transform, so it is in target units whatever the object's scale.
bool mayShow(const Object& o, const Affine& toTarget, const Bounds& view, double slack) {
  if (view.empty()) return false;
  Bounds ink;
  if (!inkBox(o, ink)) return true;
  // Must come before the transform, which would turn the empty group's box {0, 0, -1, -1} into the
  // real box {-1, -1, 0, 0}.
  if (ink.empty()) return false;
  return overlaps(inflate(transformedBox(toTarget, ink), slack), view);
}

// --- digest ------------------------------------------------------------------------

namespace {

// The visitor for walkVisible. Each value is folded into the hash left by the one before, so order
// counts. Object addresses go in too, so digests can be compared only within one run of the
// program.
struct Digest {
  uint64_t h = 1469598103934665603ull;
  void mix(uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h *= 1099511628211ull;
  }
  void num(double d) { mix(std::bit_cast<uint64_t>(d)); }
  void str(const std::string& s) { mix(std::hash<std::string_view>{}(s)); }
  void colour(const Color& c) {
    num(c.r);
    num(c.g);
    num(c.b);
    num(c.a);
  }

  // The transform and opacity from the walk can be ignored, because every ancestor has already
  // mixed in its own properties.
  bool enter(Object& o, const Affine&, double) {
    mix(reinterpret_cast<uintptr_t>(&o));
    mix(static_cast<uint64_t>(o.kind()));
    for (double d : {o.x, o.y, o.xScale, o.yScale, o.rotation, o.alpha, o.anchorX, o.anchorY}) num(d);
    colour(o.fill);
    // Every kind's own drawn state; a new kind must say what it draws here.
    switch (o.kind()) {
      case Kind::Group:
        mix(static_cast<Group&>(o).numChildren());
        break;
      case Kind::Container: {
        auto& c = static_cast<Container&>(o);
        for (double d : {c.clip.xMin, c.clip.yMin, c.clip.xMax, c.clip.yMax}) num(d);
        mix(c.numChildren());
        break;
      }
      case Kind::ScrollView: {
        auto& s = static_cast<ScrollView&>(o);
        num(s.viewWidth());
        num(s.viewHeight());
        mix(s.hideBackground());
        colour(s.backgroundColor());
        mix(s.numChildren());
        break;
      }
      case Kind::Rect: {
        auto& r = static_cast<RectObj&>(o);
        num(r.width());
        num(r.height());
        num(r.strokeWidth);
        colour(r.stroke);
        break;
      }
      case Kind::Image: {
        auto& i = static_cast<Image&>(o);
        num(i.width());
        num(i.height());
        str(i.path);
        str(i.baseDir);
        break;
      }
      case Kind::Text: {
        auto& t = static_cast<Text&>(o);
        num(t.width());
        num(t.height());
        str(t.text());
        str(t.font);
        mix(static_cast<uint64_t>(t.align));
        num(t.fontSize);
        num(t.wrapWidth);
        break;
      }
      // The turning itself shows through rotation, mixed in above for every kind.
      case Kind::Spinner:
        num(o.width());
        num(o.height());
        break;
      case Kind::Picker: {
        auto& p = static_cast<PickerWheel&>(o);
        num(p.width());
        num(p.height());
        // position() counts columns from 1 and columns() from 0. Labels go in as the address and
        // length of their array, which spares hashing each text.
        for (int c = 1; c <= static_cast<int>(p.numColumns()); ++c) {
          num(p.position(c));
          mix(reinterpret_cast<uintptr_t>(p.columns()[c - 1].labels.data()));
          mix(p.columns()[c - 1].labels.size());
        }
        break;
      }
      case Kind::TextField: {
        auto& f = static_cast<TextField&>(o);
        num(f.width());
        num(f.height());
        str(f.text());
        str(f.placeholder);
        str(f.font);
        mix(static_cast<uint64_t>(f.align));
        num(f.fontSize);
        // Four flags packed into one number: a secure, editable field with neither background nor
        // several lines gives 1 + 8 = 9.
        mix(f.isSecure | f.hasBackground << 1 | f.multiline() << 2 | f.isEditable << 3);
        break;
      }
      case Kind::WebView:
        num(o.width());
        num(o.height());
        break;
    }
    return true;
  }
  void leave(Object&) { mix(0x2f); }  // closes a group, so moving an object up or down the tree shows
};

}  // namespace

uint64_t frameDigest(Object& root, const Bounds& view) {
  Digest d;
  for (double v : {view.xMin, view.yMin, view.xMax, view.yMax}) d.num(v);
  // With a slack of 2 and a view starting at x = 0, an ink box ending at -1.5 is still hashed and
  // one ending at -3 is not.
  walkVisible(root, Affine{}, view, 1.0, 2.0, d);
  return d.h;
}

}  // namespace eng
