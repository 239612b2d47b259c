// The desktop window: the letterboxed stage, 60 frames a second by real
// time while anything needs frames (in between the clock stands, waking at
// the next due time or for the next event), mouse as touch and keyboard
// keys as key events. The stage keeps the shape the window had when first
// shown (the device's screen): a later resize scales that screen to fit,
// with black bars beside it, and never changes the app's metrics, so no
// screen is left built for another shape.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <set>
#include <string>

#include "engine/qt/backend.hpp"

namespace eng::qt {

// The app's name of a keyboard key ("back" for Escape, "a" for A), or
// empty for keys the app has no name for.
std::string keyName(int qtKey);

// Milliseconds from elapsedMs (since the clock started) to the deadline of
// the next frame, frame n + 1 standing n + 1 sixtieths of a second after the
// start; a late frame moves n on to the next deadline ahead, so frames keep
// 60 a second on average whatever the timer's whole-millisecond steps.
int frameWait(double elapsedMs, long& frameNo);

class StageWindow : public QWidget {
 public:
  explicit StageWindow(QtBackend& backend, QWidget* parent = nullptr);
  ~StageWindow() override;

  // Starts the frame clock; frames run while the runtime needs them, a touch
  // is down, the activity mark turns or the last frame changed the picture,
  // until the window is destroyed.
  void start();
  // Whether the clock has stopped (it may still wake at a timer's due time).
  bool resting() const { return resting_; }
  // Frames run by the clock so far.
  long ticks() const { return ticks_; }
  // Widget position (logical pixels) in content coordinates.
  void toContent(double wx, double wy, double& cx, double& cy) const;
  // Where the device's screen shows in the window (logical pixels), and
  // where the content area lies in the window.
  QRectF screenRect() const;
  Viewport viewport() const;
  // Pictures painted so far: a frame repaints only when what shows changed.
  int paints() const { return paints_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void showEvent(QShowEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void keyReleaseEvent(QKeyEvent*) override;

 private:
  void touch(TouchPhase phase, double wx, double wy);
  void key(QKeyEvent* e, KeyPhase phase);
  void drawActivity(QPainter& p);
  void tick();
  // After a frame: the next one on the 60 a second beat, a wake-up at the
  // next due time, or none.
  void plan();
  // Something that may need a frame is being added to the runtime.
  void wake();
  // One frame on the next beat (a resize, a show, the activity mark).
  void askFrame();
  double wallMs() const { return base_ + clock_.nsecsElapsed() / 1e6; }
  // Places the native fields over the canvas as the stage stands now.
  void syncFields();

  QtBackend& backend_;
  QTimer timer_;
  QElapsedTimer clock_;
  double base_ = 0;
  uint64_t shown_ = 0;  // digest of the picture last asked for
  int paints_ = 0;
  long frameNo_ = 0;
  long ticks_ = 0;
  bool started_ = false;
  bool resting_ = false;
  bool changed_ = false;  // the last frame asked for a new picture
  bool frameAsked_ = false;
  bool planQueued_ = false;
  bool pressed_ = false;
  QSize shape_;  // empty until first shown
  std::set<int> down_;  // keys pressed here and not yet released
  double startX_ = 0, startY_ = 0;
};

}  // namespace eng::qt
