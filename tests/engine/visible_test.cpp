#include <gtest/gtest.h>

#include <set>

#include "engine/core/controls.hpp"
#include "engine/core/picker.hpp"
#include "engine/core/spinner.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/visible.hpp"
#include "engine/headless/headless.hpp"

using namespace eng;
using eng::headless::Headless;

namespace {

struct Seen {
  std::set<const Object*> objects;
  bool enter(Object& o, const Affine&, double) {
    objects.insert(&o);
    return true;
  }
  void leave(Object&) {}
};

template <class T> std::shared_ptr<T> place(Group& parent, std::shared_ptr<T> o, double x, double y) {
  o->x = x;
  o->y = y;
  parent.insert(o);
  return o;
}

std::shared_ptr<RectObj> rect(Group& parent, double x, double y, double w, double h) {
  return place(parent, std::make_shared<RectObj>(w, h), x, y);
}

}  // namespace

// A 100 x 100 clip at the origin; each object is either partly inside it
// (must be walked) or wholly outside (may be skipped).
TEST(Culling, WalksEveryPartlyVisibleObjectAndSkipsTheRest) {
  Headless h;
  auto clip = std::make_shared<Container>();
  clip->clip = {0, 0, 100, 100};
  h.runtime().stage().insert(clip);
  auto& c = *clip;

  struct Case {
    const char* what;
    ObjectPtr obj;
    bool seen;
  };
  auto rotated = rect(c, 150, 50, 10, 200);  // its upright box lies outside
  rotated->rotation = 90;
  auto scaled = rect(c, 120, 50, 10, 10);  // reaches 95 once scaled
  scaled->xScale = 5;
  auto stickingOut = place(c, std::make_shared<Group>(), 300, 300);
  rect(*stickingOut, -250, -250, 10, 10);  // the group stands outside, its child inside
  auto big = place(c, std::make_shared<Group>(), 0, 0);
  for (int i = 0; i < 40; ++i) rect(*big, 500 + i * 20, 50, 10, 10);  // too many to measure
  auto bigInside = rect(*big, 50, 50, 10, 10);
  auto field = place(c, std::make_shared<TextField>(40, 20), 110, 50);
  auto text = std::make_shared<Text>();
  text->fontSize = 20;
  text->setText("Tail");
  text->anchorX = 0;
  place(c, text, 101, 50);  // the box starts just past the edge; glyphs may reach back
  auto scroller = ScrollView::make({.width = 100, .height = 50});
  scroller->setAnchor(0, 0);
  place(c, scroller, 0, 0);
  auto rowIn = rect(scroller->content(), 50, 130, 100, 20);
  auto rowOut = rect(scroller->content(), 50, 30, 100, 20);
  scroller->setContentY(-100);  // rows 120..140 show in 0..50

  const Case cases[] = {
      {"across the right edge", rect(c, 100, 50, 20, 20), true},
      {"across the top edge", rect(c, 50, -5, 20, 20), true},
      {"wholly right of the clip", rect(c, 130, 50, 20, 20), false},
      {"wholly below the clip", rect(c, 50, 150, 20, 20), false},
      {"rotated into the clip", rotated, true},
      {"scaled into the clip", scaled, true},
      {"group whose child sticks into the clip", stickingOut, true},
      {"its child", stickingOut->child(0), true},
      {"large group", big, true},
      {"large group's child inside", bigInside, true},
      {"large group's child outside", big->child(0), false},
      {"native field across the edge", field, true},
      {"text whose glyphs may reach in", text, true},
      {"row scrolled into view", rowIn, true},
      {"row scrolled out of view", rowOut, false},
  };
  Seen seen;
  walkVisible(h.runtime().stage(), Affine{}, Bounds{0, 0, 320, 480}, 1, 0, seen);
  for (const auto& k : cases) EXPECT_EQ(seen.objects.count(k.obj.get()) == 1, k.seen) << k.what;
}

// Fifty rows of 40 points (a group of a tile and a label each) in a view 100
// points high: a touch reaches the row that was scrolled under it, and never
// a row that lies clipped away under the view's edge.
TEST(Culling, TouchesFindRowsScrolledIntoViewAndNeverClippedOnes) {
  Headless h;
  auto sv = ScrollView::make({.width = 200, .height = 100});
  sv->setAnchor(0, 0);
  sv->y = 50;
  h.runtime().stage().insert(sv);
  std::vector<int> tapped;
  for (int i = 0; i < 50; ++i) {
    auto row = place(sv->content(), std::make_shared<Group>(), 0, 40.0 * i);
    rect(*row, 100, 20, 200, 38);
    rect(*row, 20, 20, 10, 10);
    row->touch = [&tapped, i](const TouchEvent& ev) {
      if (ev.phase == TouchPhase::Began) tapped.push_back(i);
      return true;
    };
  }
  int outside = 0;
  h.runtime().addGlobalTouch([&](const TouchEvent& ev) { return outside += ev.phase == TouchPhase::Began, true; });

  sv->setContentY(-1200);  // rows 30..32 show
  h.tap(100, 50 + 10);
  h.tap(100, 50 + 95);
  h.tap(100, 50 + 130);  // under the view, where row 33 lies clipped
  EXPECT_EQ(tapped, (std::vector<int>{30, 32}));
  EXPECT_EQ(outside, 1);
}

// The range follows the content: rows added between drags and during one.
TEST(Culling, ScrollRangeFollowsContentAddedBetweenAndDuringDrags) {
  Headless h;
  auto sv = ScrollView::make({.width = 200, .height = 100});
  sv->setAnchor(0, 0);
  h.runtime().stage().insert(sv);
  auto row = [&](int i) { rect(sv->content(), 100, 20 + 40.0 * i, 200, 40); };
  for (int i = 0; i < 5; ++i) row(i);
  EXPECT_DOUBLE_EQ(sv->minContentY(), -100);
  sv->content().child(4)->y += 40;  // moved after it was added
  EXPECT_DOUBLE_EQ(sv->minContentY(), -140);

  h.touch(TouchPhase::Began, 100, 90);
  h.touch(TouchPhase::Moved, 100, 50);
  row(5);
  row(6);
  h.touch(TouchPhase::Moved, 100, -400);
  EXPECT_DOUBLE_EQ(sv->contentY(), -180);
  h.touch(TouchPhase::Ended, 100, -400);
}

// Every change to what is drawn changes the frame digest, so the next frame
// repaints; a frame with no change keeps it.
TEST(FrameDigest, EveryDrawnPropertyChangesIt) {
  Headless h;
  auto& stage = h.runtime().stage();
  auto group = place(stage, std::make_shared<Group>(), 10, 10);
  auto r = rect(*group, 20, 20, 30, 30);
  auto box = place(stage, std::make_shared<Container>(), 0, 0);
  box->clip = {0, 0, 300, 300};
  auto img = place(*box, std::make_shared<Image>("a.png", 20, 20), 60, 60);
  auto text = place(*box, std::make_shared<Text>(), 100, 100);
  text->setText("Tools");
  auto sv = ScrollView::make({.width = 200, .height = 100});
  place(stage, sv, 150, 300);
  auto inner = rect(sv->content(), 50, 50, 40, 40);
  rect(sv->content(), 50, 400, 40, 40);  // gives the view a range
  auto field = place(stage, std::make_shared<TextField>(100, 30), 150, 400);
  auto wheel = place(stage, PickerWheel::make({{.labels = {"1", "2", "3"}}}, 100, 108), 10, 360);
  auto spinner = place(stage, Spinner::make(20, 20), 300, 20);

  const std::pair<const char*, std::function<void()>> changes[] = {
      {"x", [&] { r->x += 1; }},
      {"y", [&] { group->y += 0.5; }},
      {"xScale", [&] { r->xScale = 2; }},
      {"yScale", [&] { img->yScale = 0.5; }},
      {"rotation", [&] { r->rotation = 10; }},
      {"alpha", [&] { img->alpha = 0.5; }},
      {"anchor", [&] { r->anchorX = 0; }},
      {"size", [&] { r->setSize(31, 30); }},
      {"fill", [&] { r->setFillColor(0.5); }},
      {"stroke width", [&] { r->strokeWidth = 1; }},
      {"stroke colour", [&] { r->stroke = {1, 0, 0, 1}; }},
      {"image path", [&] { img->path = "b.png"; }},
      {"image folder", [&] { img->baseDir = "documents"; }},
      {"tint", [&] { img->setFillColor(1, 0, 0); }},
      {"text", [&] { text->setText("Tool"); }},
      {"font", [&] { text->font = "Bold.otf"; }},
      {"font size", [&] { text->fontSize = 15; }},
      {"wrap", [&] { text->wrapWidth = 50; }},
      {"alignment", [&] { text->align = Align::Right; }},
      {"child added", [&] { rect(*group, 0, 0, 5, 5); }},
      {"child order", [&] { r->toFront(); }},
      {"moved to another group", [&] { box->insert(r); }},
      {"child removed", [&] { r->removeSelf(); }},
      {"clip", [&] { box->clip.xMax = 200; }},
      {"scrolled", [&] { sv->setContentY(-10); }},
      {"scrolled content", [&] { inner->y += 1; }},
      {"field text", [&] { field->setText("abc"); }},
      {"field placeholder", [&] { field->placeholder = "Name"; }},
      {"secure field", [&] { field->isSecure = true; }},
      {"wheel turned", [&] { wheel->selectRow(2); }},
      {"spinner turning", [&] { h.frames(2); }},
      {"visibility", [&] { img->isVisible = false; }},
  };
  Bounds view{0, 0, 320, 480};
  for (const auto& [what, change] : changes) {
    uint64_t before = frameDigest(stage, view);
    EXPECT_EQ(frameDigest(stage, view), before) << "no change before: " << what;
    change();
    EXPECT_NE(frameDigest(stage, view), before) << what;
  }
  (void)spinner;
}
