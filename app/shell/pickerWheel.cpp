/*
 * Opens a wheel over the current page and copies its chosen rows into a label on every frame. A
 * wheel and its backdrop are a pair: the wheel goes on the stage, the backdrop into the page's
 * view, and removing the backdrop removes the wheel. createPickerWheel picks a mode, open
 * registers the per-frame Copier, and the Copier unregisters itself on the first frame that finds
 * the wheel gone. The wheel opened last sits in shared state, so a new one must close the old one
 * before it takes that slot.
 */
#include "shell/pickerWheel.hpp"

#include <cstdio>

#include "engine/core/controls.hpp"
#include "engine/core/guard.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "shell/globalHelpers.hpp"
#include "shell/globals.hpp"
#include "shell/skeleton.hpp"

namespace app {

using namespace eng;

namespace {

constexpr double kWheelHeight = 180;
// The date mode's warning sits a little right of the label's place.
constexpr double kInvalidDateShift = 8;

enum class Mode { OneColumn, Dates, Time, Columns };

double baseXOf(const PickerLabel& label) { return label.baseX.value_or(label.x); }

double shownWidth(const Text& label) { return label.width() * label.xScale; }

// Both helpers allow for the label's anchor. With anchorX 0.5 and a shown width of 20,
// leftEdgeAt(100) sets x to 110 and centreAt(100) sets it to 100; with anchorX 0 they give 100 and
// 90.
void leftEdgeAt(Text& label, double x) { label.x = x + label.anchorX * shownWidth(label); }
void centreAt(Text& label, double x) { label.x = x + (label.anchorX - 0.5) * shownWidth(label); }

std::string twoDigits(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

bool shown(const ObjectPtr& o) { return o && !o->removed(); }

struct PickerState {
  OverlayWheelPtr open;
};

// Closes the wheel opened last, if it is still open, and forgets it.
void closeOpenWheel() {
  auto& open = openedWheel();
  if (!open) return;
  // The slot is emptied before anything is removed, while this local pointer keeps the wheel
  // alive. Removing the backdrop normally takes the wheel with it through onRemoved; the last step
  // is for a wheel that is still on the stage.
  auto wheel = open;
  open.reset();
  if (auto bg = wheel->bg.lock(); shown(bg)) bg->removeSelf();
  if (shown(wheel)) wheel->removeSelf();
}

// A page's native text field under the point: native fields lie above the
// canvas, so the backdrop lets their touches through.
bool nativeFieldAt(Object& root, double x, double y) {
  if (!root.isVisible) return false;
  if (root.kind() == Kind::TextField) return root.contentBounds().contains(x, y);
  if (!root.isGroup()) return false;
  auto kids = static_cast<Group&>(root).children();
  for (auto& k : kids)
    if (nativeFieldAt(*k, x, y)) return true;
  return false;
}

std::shared_ptr<RectObj> makeBackdrop(const OverlayWheelPtr& wheel) {
  Scene* page = rt().scenes().currentScene();
  Group* parent = page && page->view ? page->view.get() : &rt().stage();
  auto& m = rt().metrics();
  auto bg = newRect(parent, m.contentWidth / 2, m.contentHeight / 2, G().totalWidth, G().totalHeight);
  bg->debugName = "pickerBackdrop";
  bg->isVisible = false;
  bg->isHitTestable = true;
  std::weak_ptr<Group> wpage = page ? page->view : nullptr;
  bg->touch = guard(bg, [wpage](RectObj& self, const TouchEvent& ev) {
    if (ev.phase == TouchPhase::Began) {
      // Over a native field the touch is declined and the wheel stays open.
      if (auto pg = wpage.lock(); pg && nativeFieldAt(*pg, ev.x, ev.y)) return false;
      // The rest of this touch goes to the removed backdrop, i.e. nowhere.
      rt().setFocus(self.shared_from_this(), ev.id);
      self.removeSelf();
      closeOpenWheel();
    }
    return true;
  });
  // Whatever removes the backdrop (its touch, the page's view going with a
  // scene change) closes its wheel too.
  bg->onRemoved = guard(wheel, [](OverlayWheel& w) { w.removeSelf(); });
  return bg;
}

struct Copier {
  std::weak_ptr<OverlayWheel> wheel;
  std::weak_ptr<PickerLabel> label;
  std::shared_ptr<PickerColumnSet> set;  // date and time modes
  Mode mode;
  std::function<void()> onChange;
  // Shared because addEnterFrame is given a copy of this object before the number is known; open
  // writes the number afterwards, and the copy reads it here to unregister itself.
  std::shared_ptr<int> id;

  void operator()() const {
    auto w = wheel.lock();
    auto lbl = label.lock();
    if (!shown(w)) {
      if (lbl) lbl->active = false;
      rt().removeEnterFrame(*id);
      return;
    }
    w->toFront();
    if (!lbl || lbl->removed()) return;
    auto vals = w->values();
    if (vals.empty()) return;
    PickerLabel& t = *lbl;
    double baseX = baseXOf(t);

    std::string text = vals[0].value;
    if (mode == Mode::Dates) t.month = vals[0].index;
    if (mode == Mode::Time) {
      t.hours = vals[0].value;
      set->columns[0].startIndex = vals[0].index;
    }
    t.setText(text);
    leftEdgeAt(t, baseX);
    // At this point the label holds the first column alone; the text of several columns is put
    // together further down, and the wheel's own text is still that of the frame before.
    if (onChange) onChange();
    if (!shown(w)) return;  // onChange may close it

    if (vals.size() > 1) {
      text += " " + vals[1].value;
      if (mode == Mode::Dates) t.day = vals[1].index;
      if (mode == Mode::Time) {
        t.minutes = vals[1].value;
        set->columns[1].startIndex = vals[1].index;
      }
    }
    if (vals.size() > 2) {
      text += " " + vals[2].value;
      if (mode == Mode::Dates) t.year = vals[2].value;
    }
    if (mode == Mode::Dates && vals.size() > 2) {
      // Month and day come from the row numbers, which start at 1: row 3 of the months, row 5 of
      // the days and the year "2024" give "2024-03-05".
      std::string date = vals[2].value + "-" + twoDigits(vals[0].index) + "-" + twoDigits(vals[1].index);
      if (is_valid_date(date)) {
        t.setText(date);
        centreAt(t, baseX);
      } else {
        t.setText("enter valid date");
        centreAt(t, baseX + kInvalidDateShift);
      }
    } else if (mode == Mode::Time && vals.size() > 1) {
      t.setText(vals[0].value + ":" + vals[1].value);
      centreAt(t, baseX);
    } else if (vals.size() > 1) {
      t.setText(text);
    }
    // Taken from the label, so in date mode it can hold the warning instead of a date.
    w->text = t.text();
  }
};

OverlayWheelPtr open(std::vector<PickerColumn> columns, Mode mode, const std::shared_ptr<PickerColumnSet>& set,
                     const PickerLabelPtr& label, std::function<void()> onChange) {
  auto wheel = openOverlayWheel(std::move(columns));
  Copier c{wheel, label, set, mode, std::move(onChange), std::make_shared<int>(0)};
  *c.id = rt().addEnterFrame(c);
  if (mode == Mode::OneColumn && label) {
    const auto& labels = wheel->columns()[0].labels;
    for (size_t i = 0; i < labels.size(); ++i) {
      if (labels[i] == label->text()) {
        // Rows count from 1, so "No" at index 1 of "Yes", "No" selects row 2. Of equal labels the
        // first wins.
        wheel->selectRow(static_cast<int>(i) + 1, 1);
        break;
      }
    }
  }
  return wheel;
}

}  // namespace

OverlayWheelPtr& openedWheel() { return moduleState<PickerState>().open; }

OverlayWheelPtr openOverlayWheel(std::vector<PickerColumn> columns) {
  closeOpenWheel();
  auto& m = rt().metrics();
  auto wheel = std::make_shared<OverlayWheel>(std::move(columns), G().totalWidth, kWheelHeight);
  eng::PickerWheel::installTouch(wheel);
  wheel->debugName = "pickerWheel";
  auto bg = makeBackdrop(wheel);
  wheel->x = m.originX;
  // Puts the wheel's lower edge at contentHeight - originY: with 480 and -44 the top is at 344 and
  // the bottom at 524.
  wheel->y = m.contentHeight - kWheelHeight - m.originY;
  rt().stage().insert(wheel);
  openedWheel() = wheel;
  wheel->bg = bg;
  return wheel;
}

OverlayWheelPtr createPickerWheel(const std::vector<std::string>& labels, const PickerLabelPtr& label,
                                  std::function<void()> onChange) {
  PickerColumn col;
  col.align = eng::Align::Center;
  col.width = 0.875 * rt().metrics().contentWidth;
  col.startIndex = 1;
  col.labels = labels;
  return open({col}, Mode::OneColumn, nullptr, label, std::move(onChange));
}

OverlayWheelPtr createPickerWheel(const std::shared_ptr<PickerColumnSet>& columns, const PickerLabelPtr& label,
                                  std::function<void()> onChange) {
  if (!columns) return createPickerWheel(std::vector<std::string>{}, label, std::move(onChange));
  Mode mode = columns->id == "dates" ? Mode::Dates : columns->id == "time" ? Mode::Time : Mode::Columns;
  // Each mode reads the columns it needs; a short set falls back to the plain copy.
  if ((mode == Mode::Dates && columns->columns.size() < 3) || (mode == Mode::Time && columns->columns.size() < 2))
    mode = Mode::Columns;
  // The wheel gets a copy of the columns, while the set itself goes along so that time mode can
  // write the chosen start rows into it.
  return open(columns->columns, mode, columns, label, std::move(onChange));
}

// --- selector field ---------------------------------------------------------------------

std::shared_ptr<SelectorField> SelectorField::make(Group* parent, double x, double y) {
  auto f = std::make_shared<SelectorField>();
  f->debugName = "selectorField";
  f->x = x;
  f->y = y;
  if (parent) parent->insert(f);
  f->box = newRect(f.get(), 0, 0, 70, 30);
  f->box->setFillColor(1);
  f->label = placeText<PickerLabel>(f.get(), "No", 0, 0, kCentre, kInk, {G().font1, 13});
  double w = shownWidth(*f->label);
  // With "No" 16 wide, baseX is -35 + 1 + 8 = -26 and x is -18, which is where leftEdgeAt puts a
  // centred label of that width. The text therefore does not jump when a wheel starts copying, and
  // "Yes" begins at the same left edge.
  double baseX = -f->box->width() / 2 + 1 + w / 2;
  f->label->baseX = baseX;
  f->label->x = baseX + w / 2;
  f->box->touch = guard(f, [](SelectorField& self, const TouchEvent& ev) {
    if (ev.phase == TouchPhase::Began) {
      self.picker = createPickerWheel(std::vector<std::string>{"Yes", "No"}, self.label);
      rt().setKeyboardFocus(nullptr);
    }
    return true;
  });
  return f;
}

bool clipToBand(const eng::Object& decides, std::initializer_list<eng::Object*> parts, double top, double bottom,
                bool allowed) {
  eng::Bounds bb = decides.contentBounds();
  // Touching an edge still counts as inside: in a band from 60 to 400 a box from 60 to 90 shows,
  // and one from 59 to 89 is hidden. The deciding object itself changes only if it is listed among
  // the parts.
  bool shown = allowed && !(bb.yMax > bottom || bb.yMin < top);
  for (eng::Object* o : parts)
    if (o) o->isVisible = shown;
  return shown;
}

}  // namespace app
