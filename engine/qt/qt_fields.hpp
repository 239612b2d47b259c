// Native text fields on Qt: a real QLineEdit (a QPlainTextEdit for a
// multi-line box) over the canvas for each field of the display tree, placed
// at the field's content bounds, clipped with its clipping ancestors, hidden
// while the field or an ancestor is invisible or off the stage, and deleted
// once the field has been removed from the tree (whoever still holds it) or
// freed. What the user does reaches the app through the runtime's queue, on
// the event thread; texts the app sets raise no event.
#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRect>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/controls.hpp"
#include "engine/qt/fonts.hpp"
#include "engine/qt/renderer.hpp"
#include "engine/services/services.hpp"

class QWidget;

namespace eng::qt {

class QtFields : public NativeViews {
 public:
  using Post = std::function<void(std::function<void()>)>;
  QtFields(const FontRegistry& fonts, Post post);
  ~QtFields() override;
  QtFields(const QtFields&) = delete;
  QtFields& operator=(const QtFields&) = delete;

  void attach(const std::shared_ptr<Object>& nativeObject) override;
  void setKeyboardFocus(const std::shared_ptr<Object>& field) override;
  // Native objects other than text fields (web views) go here.
  std::function<void(const std::shared_ptr<Object>&)> attachOther;

  // The widget the fields stand in (the window). Without one nothing is
  // shown; the renderer's drawing of the fields stands in for them.
  void setHost(QWidget* host);
  QWidget* host() const { return host_; }
  // Brings every widget up to date with its field; the window calls it at
  // the end of every frame and on every resize. vp maps content points to
  // the host's pixels.
  void sync(const Viewport& vp);
  // Forgets the fields that have been freed, deleting their widgets. sync
  // does it first; without a window nothing else would.
  void dropFreed();

  // The widget of a field, or null (tests).
  QLineEdit* widgetOf(const Object* field) const;
  QPlainTextEdit* boxOf(const Object* field) const;
  size_t count() const { return entries_.size(); }

  // Where a field is visible on the host, in its pixels: its box cut by the
  // clipping ancestors; empty when nothing of it shows.
  static QRect visibleRect(const Object& f, const Viewport& vp, QRect* box = nullptr);

 private:
  struct Entry {
    std::weak_ptr<TextField> field;
    QPointer<QWidget> edit;  // a QLineEdit, or a QPlainTextEdit for a multi-line box
    double fontPixels = 0;
    // The user focused the edit and the app has not heard of it yet.
    std::shared_ptr<bool> focusPending = std::make_shared<bool>(false);
  };
  QWidget* widgetFor(const Object* field) const;
  void realise(Entry& e, const std::shared_ptr<TextField>& f);
  void release(Entry& e);  // deletes the widget, if any
  void update(Entry& e, TextField& f, const Viewport& vp);

  const FontRegistry& fonts_;
  Post post_;
  QPointer<QWidget> host_;
  std::vector<Entry> entries_;
};

}  // namespace eng::qt
