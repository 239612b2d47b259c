// Display tree: groups, clipping containers, rectangles, images, texts.
// A parent owns its children; removal detaches at once and frees at the end
// of the frame, so a handler that removes its own object finishes safely.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Object;
class Group;
using ObjectPtr = std::shared_ptr<Object>;
using GroupPtr = std::shared_ptr<Group>;

struct Color {
  double r = 1, g = 1, b = 1, a = 1;
  static Color grey(double v, double a = 1) { return {v, v, v, a}; }
  bool operator==(const Color&) const = default;
};

struct Bounds {
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  double width() const { return xMax - xMin; }
  double height() const { return yMax - yMin; }
  double centerX() const { return (xMin + xMax) / 2; }
  double centerY() const { return (yMin + yMax) / 2; }
  bool contains(double x, double y) const { return x >= xMin && x <= xMax && y >= yMin && y <= yMax; }
  bool empty() const { return xMax < xMin || yMax < yMin; }
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// Horizontal alignment of a text's lines (texts, fields, picker columns).
enum class Align { Left, Center, Right };

struct TouchEvent {
  TouchPhase phase = TouchPhase::Began;
  double x = 0, y = 0;            // content coordinates
  double xStart = 0, yStart = 0;  // where the touch began
  int id = 1;
  std::weak_ptr<Object> target;   // the object whose listener is being called
};

// Returns true when the touch was handled (stops propagation).
using TouchListener = std::function<bool(const TouchEvent&)>;

enum class Kind { Group, Container, Rect, Image, Text, ScrollView, Spinner, Picker, TextField, WebView };

// 2x3 affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Affine then(const Affine& outer) const;  // outer ∘ this
  void apply(double x, double y, double& ox, double& oy) const {
    ox = a * x + c * y + tx;
    oy = b * x + d * y + ty;
  }
  bool invert(Affine& out) const;
};

class Object : public std::enable_shared_from_this<Object> {
 public:
  explicit Object(Kind k) : kind_(k) {}
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Kind kind() const { return kind_; }
  bool isGroup() const { return kind_ == Kind::Group || kind_ == Kind::Container || kind_ == Kind::ScrollView; }

  // Geometry, in the parent's coordinates.
  double x = 0, y = 0;
  double xScale = 1, yScale = 1;
  double rotation = 0;  // degrees
  double alpha = 1;
  double anchorX = 0.5, anchorY = 0.5;
  bool isVisible = true;
  bool isHitTestable = false;  // takes touches while invisible

  virtual double width() const { return width_; }
  virtual double height() const { return height_; }
  virtual void setSize(double w, double h) { width_ = w; height_ = h; }

  // Fill (rects, texts) and tint (images) share one colour.
  Color fill;
  void setFillColor(double grey) { fill = Color::grey(grey, 1); }
  void setFillColor(double r, double g, double b, double a = 1) { fill = {r, g, b, a}; }

  // Position helpers used everywhere: translate, place by centre.
  void translate(double dx, double dy) { x += dx; y += dy; }

  // Touch handler "field" of the object; nullptr means none.
  TouchListener touch;
  // Per-frame and global touch listeners registered for this object (so a sweep can remove them).
  std::optional<int> enterFrameId;
  std::optional<int> globalTouchId;

  std::string debugName;

  Group* parent() const { return parent_; }
  bool removed() const { return removed_; }
  // True while attached (through its ancestors) to the stage.
  bool onStage() const;
  void removeSelf();
  void toFront();
  void toBack();

  Affine localTransform() const;
  Affine contentTransform() const;  // local -> content coordinates
  // Local box (before transform) of a leaf: anchor-based rectangle.
  virtual Bounds localBox() const;
  virtual Bounds contentBounds() const;
  void contentToLocal(double cx, double cy, double& lx, double& ly) const;
  void localToContent(double lx, double ly, double& cx, double& cy) const;

  // Effective visibility and alpha through the ancestors.
  bool visibleOnStage() const;
  double effectiveAlpha() const;

  // Hook for the backend: called when the object leaves the tree for good.
  std::function<void()> onRemoved;

 protected:
  friend class Group;
  double width_ = 0, height_ = 0;
  Group* parent_ = nullptr;
  bool removed_ = false;

 private:
  Kind kind_;
  void markRemoved();
  void markInserted();  // a removed object put back in a tree lives again, children too
};

class Group : public Object {
  friend class Object;

 public:
  Group() : Object(Kind::Group) {}
  explicit Group(Kind k) : Object(k) {}
  // A child that outlives its group (a screen keeps a field of a view that
  // has gone) is left with no parent, never a pointer to freed memory.
  ~Group() override {
    for (auto& c : children_)
      if (c->parent_ == this) c->parent_ = nullptr;
  }

  // Insert as the front-most child (or at a 0-based index).
  template <class T> std::shared_ptr<T> insert(std::shared_ptr<T> child) {
    insertAt(children_.size(), child);
    return child;
  }
  void insertAt(size_t index, const ObjectPtr& child);
  size_t numChildren() const { return children_.size(); }
  const ObjectPtr& child(size_t i) const { return children_.at(i); }
  const std::vector<ObjectPtr>& children() const { return children_; }
  int indexOf(const Object* o) const;
  void removeChild(Object* o);

  Bounds localBox() const override;
  Bounds contentBounds() const override;
  double width() const override { return localBox().width(); }
  double height() const override { return localBox().height(); }
  void setSize(double, double) override {}

  // Clipping rectangle in local coordinates (containers and scroll views).
  virtual std::optional<Bounds> clipLocal() const { return std::nullopt; }

 protected:
  std::vector<ObjectPtr> children_;
};

// A group that clips its children to a rectangle given in its own coordinates.
class Container : public Group {
 public:
  Container() : Group(Kind::Container) {}
  Bounds clip;  // local coordinates
  std::optional<Bounds> clipLocal() const override { return clip; }
  Bounds localBox() const override { return clip; }
};

class RectObj : public Object {
 public:
  RectObj(double w, double h) : Object(Kind::Rect) { width_ = w; height_ = h; }
  double strokeWidth = 0;
  Color stroke{0, 0, 0, 1};
  double cornerRadius = 0;
};

class Image : public Object {
 public:
  Image(std::string path, double w, double h) : Object(Kind::Image), path(std::move(path)) {
    width_ = w;
    height_ = h;
  }
  std::string path;
  std::string baseDir = "resource";  // "resource" or "documents"
};

class Text : public Object {
 public:
  Text() : Object(Kind::Text) { fill = {1, 1, 1, 1}; }
  const std::string& text() const { return text_; }
  void setText(const std::string& t);
  std::string font;
  double fontSize = 14;
  double wrapWidth = 0;      // 0: one line as wide as the text
  double fixedHeight = 0;    // 0: as high as the text needs
  Align align = Align::Left;
  double baseScale = 1;      // the scale it was made at
  void relayout();           // re-measure after font or size changes

 private:
  std::string text_;
};

// Calls fn for root and every object below it, depth first, parents before
// their children. With visibleOnly an invisible object and all below it are skipped.
void forEachObject(const ObjectPtr& root, const std::function<void(const ObjectPtr&)>& fn, bool visibleOnly = false);

// Every object of one kind below root (root included), in tree order.
template <class T>
std::vector<std::shared_ptr<T>> objectsOfKind(const ObjectPtr& root, Kind k, bool visibleOnly = false) {
  std::vector<std::shared_ptr<T>> out;
  forEachObject(
      root, [&](const ObjectPtr& o) {
        if (o->kind() == k) out.push_back(std::static_pointer_cast<T>(o));
      },
      visibleOnly);
  return out;
}

}  // namespace eng
