// Ready-made controls: the vertical scroll view and native text fields.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/display.hpp"

namespace eng {

struct ScrollViewOptions {
  double width = 320, height = 480;
  double scrollWidth = 0, scrollHeight = 0;  // kept for callers; the range follows the content
  bool horizontalScrollDisabled = false;
  bool verticalScrollDisabled = false;
  bool isLocked = false;
  bool hideBackground = false;
  // Room left under the content at the end of the range (for a view that
  // reaches under a bar, so its last item can still come fully above it).
  double bottomInset = 0;
  Color backgroundColor{1, 1, 1, 1};
  std::function<void(const TouchEvent&)> listener;
};

class ScrollView : public Group {
 public:
  explicit ScrollView(const ScrollViewOptions& opt);
  static std::shared_ptr<ScrollView> make(const ScrollViewOptions& opt);

  // Children go into the scrolled content group.
  template <class T> std::shared_ptr<T> add(std::shared_ptr<T> child) {
    content_->insert(child);
    return child;
  }
  Group& content() { return *content_; }
  GroupPtr contentPtr() { return content_; }

  double viewWidth() const { return viewW_; }
  double viewHeight() const { return viewH_; }
  double width() const override { return viewW_; }
  double height() const override { return viewH_; }
  Bounds localBox() const override;
  std::optional<Bounds> clipLocal() const override { return localBox(); }

  // Scroll views are placed by anchor like any object; change anchors
  // through setAnchor so the content follows.
  void setAnchor(double ax, double ay);

  // Content offset: 0 at the top, negative when scrolled down.
  double contentY() const { return offset_; }
  void setContentY(double y);  // clamped to the range; ends a scrollTo under way
  // Scrolls to the offset y over ms, an engine animation owned by the view;
  // a touch on the view stops it where it stands.
  void scrollTo(double y, double ms);
  double minContentY() const;  // most negative offset
  double contentHeight() const;
  // A height that stands for the content's (a list that knows its rows
  // before it builds them); nullopt: measured from the content.
  void setContentHeight(std::optional<double> h);
  double bottomInset() const { return bottomInset_; }

  bool isLocked() const { return locked_; }
  void setIsLocked(bool v) { locked_ = v; }
  bool horizontalScrollDisabled() const { return hDisabled_; }
  bool verticalScrollDisabled() const { return vDisabled_; }
  bool hideBackground() const { return hideBg_; }
  Color backgroundColor() const { return bg_; }
  bool isMoving() const { return momentumId_ != 0 || dragging_; }

  // Takes a touch over from a button: the old owner hears nothing more of it.
  void takeFocus(const TouchEvent& ev);

  std::function<void(const TouchEvent&)> listener;

 protected:
  // Gives a scroll view made otherwise (a derived control) its touch handling.
  static void installTouch(const std::shared_ptr<ScrollView>& sv);
  // Runs whenever the offset or the range was set.
  virtual void scrolled() {}

 private:
  bool onTouch(const TouchEvent& ev);
  void drag(const TouchEvent& ev);
  void startMomentum();
  void stopMomentum();
  void stopScroll();
  void moveTo(double y);  // the offset, clamped, without ending a scroll

  void sync();
  GroupPtr content_;
  double offset_ = 0;
  double viewW_, viewH_;
  double bottomInset_;
  bool locked_, hDisabled_, vDisabled_, hideBg_;
  Color bg_;
  bool dragging_ = false;
  double startY_ = 0, startOffset_ = 0;
  double lastY_ = 0, lastT_ = 0, velocity_ = 0;
  int momentumId_ = 0;
  int scrollId_ = 0;
  std::optional<double> fixedHeight_;
  mutable std::optional<double> measured_;
  mutable size_t measuredChildren_ = 0;
};

enum class FieldPhase { Began, Editing, Ended, Submitted };

struct FieldEvent {
  FieldPhase phase = FieldPhase::Began;
  std::string text;
  std::string oldText;
};

// A native single-line text field (or a multi-line box). The backend shows
// the real widget at the object's place; texts set by the app raise no event.
class TextField : public Object {
 public:
  TextField(double w, double h, bool multiline = false);
  static std::shared_ptr<TextField> make(Group* parent, double x, double y, double w, double h,
                                         bool multiline = false);

  const std::string& text() const { return text_; }
  void setText(const std::string& t) { text_ = t; }  // no event
  bool multiline() const { return multiline_; }

  std::string placeholder;
  bool isSecure = false;
  std::string inputType = "default";  // "default", "decimal", "phone", "email", "number"
  double fontSize = 14;
  std::string font;
  Align align = Align::Left;
  bool hasBackground = true;
  bool isEditable = true;
  std::function<void(const FieldEvent&)> listener;

  // Driven by the backend (or a test) as the user works the field.
  void userBegin();
  void userInput(const std::string& newText);
  void userEnd();
  void userSubmit();

 private:
  std::string text_;
  bool multiline_;
};

}  // namespace eng
