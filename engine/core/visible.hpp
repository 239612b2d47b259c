// What of the display tree can be seen: the walk that the renderer and the
// frame digest share, which skips objects (and whole groups) lying outside the
// clip of their container or scroll view and outside the target.
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/core/display.hpp"

namespace eng {

// Box of an affine image of a box.
Bounds transformedBox(const Affine& t, const Bounds& b);
Bounds intersect(const Bounds& a, const Bounds& b);
inline bool overlaps(const Bounds& a, const Bounds& b) {
  return a.xMin <= b.xMax && b.xMin <= a.xMax && a.yMin <= b.yMax && b.yMin <= a.yMax;
}

// The local box an object may paint into: its box plus stroke and glyph
// overhang; for a small group the union of its children's (within its clip).
// False when it cannot be told cheaply (large groups, native views, wheels,
// spinners): such objects are never skipped.
bool inkBox(const Object& o, Bounds& out);

// Whether an object with this transform (local -> target) may show inside
// view (target coordinates), which is widened by slack for rounding.
bool mayShow(const Object& o, const Affine& toTarget, const Bounds& view, double slack);

// Depth-first over what can be seen: v.enter(obj, toTarget, alpha) before an
// object (false: skip it and its children), v.leave(obj) after it. Groups
// narrow the view to their clip.
template <class V>
void walkVisible(Object& o, const Affine& parent, const Bounds& view, double opacity, double slack, V& v) {
  if (!o.isVisible) return;
  double a = opacity * std::clamp(o.alpha, 0.0, 1.0);
  if (a <= 0) return;
  Affine t = o.localTransform().then(parent);
  if (!mayShow(o, t, view, slack)) return;
  if (!v.enter(o, t, a)) return;
  if (o.isGroup()) {
    auto& g = static_cast<Group&>(o);
    Bounds inner = view;
    if (auto clip = g.clipLocal()) inner = intersect(view, transformedBox(t, *clip));
    // Drawing runs no app code: the children stay put while we walk them.
    const auto& kids = g.children();
    for (size_t i = 0; i < kids.size(); ++i) walkVisible(*kids[i], t, inner, a, slack, v);
  }
  v.leave(o);
}

// A digest of everything that shows of root on a screen whose visible area is
// view (content coordinates): when two frames give the same digest they draw
// the same picture. Covers every property the renderers read.
uint64_t frameDigest(Object& root, const Bounds& view);

}  // namespace eng
