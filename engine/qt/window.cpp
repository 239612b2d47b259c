/*
 * Paces the app's frames, paints the stage, and turns mouse and keyboard input into runtime
 * events. Once start() has run, a single-shot timer calls tick(), which runs one runtime frame at
 * wall time and then lets plan() choose the next beat, a later wake-up or rest. The runtime's
 * render callback compares a digest of the visible stage with the last one and requests a repaint
 * when it differs or the activity mark shows. Painting, touch positions and native view placement
 * all derive from screenRect() and viewport(), so they agree at every window size. The backend's
 * callbacks capture this window, so the destructor clears them.
 */
#include "engine/qt/window.hpp"

#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "engine/core/visible.hpp"

namespace eng::qt {

std::string keyName(int k) {
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return std::string(1, static_cast<char>('a' + (k - Qt::Key_A)));
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return std::string(1, static_cast<char>('0' + (k - Qt::Key_0)));
  switch (k) {
    case Qt::Key_Escape:
    case Qt::Key_Back:
      return "back";  // the desktop's back key
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return "enter";
    case Qt::Key_Space:
      return "space";
    case Qt::Key_Tab:
      return "tab";
    case Qt::Key_Backspace:
      return "deleteBack";
    case Qt::Key_Delete:
      return "deleteForward";
    case Qt::Key_Left:
      return "left";
    case Qt::Key_Right:
      return "right";
    case Qt::Key_Up:
      return "up";
    case Qt::Key_Down:
      return "down";
    case Qt::Key_Menu:
      return "menu";
    default:
      return {};
  }
}

StageWindow::StageWindow(QtBackend& backend, QWidget* parent) : QWidget(parent), backend_(backend) {
  setWindowTitle("OSKRA");
  setMinimumSize(120, 180);
  resize(360, 640);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  backend_.runtime().render = [this] {
    // Runs before the early return below, so native fields and web views are placed even when the
    // digest stays the same.
    syncFields();
    // A frame in which nothing that shows changed paints nothing; the
    // activity arc turns by the clock, so it repaints while it shows.
    double x0, y0, x1, y1;
    QRectF screen = screenRect();
    toContent(screen.left(), screen.top(), x0, y0);
    toContent(screen.right(), screen.bottom(), x1, y1);
    uint64_t d = frameDigest(backend_.runtime().stage(), {x0, y0, x1, y1});
    // plan() reads this too: a frame that changed the picture is followed by at least one more.
    changed_ = d != shown_;
    if (!changed_ && !backend_.system().activity()) return;
    shown_ = d;
    update();
  };
  backend_.system().onActivityChanged = [this] {
    update();
    askFrame();  // the mark turns by the clock
  };
  backend_.renderer().onPictureReady = [this] { update(); };
  backend_.alerts().setParent(this);
  backend_.fields().setHost(this);
  backend_.webViews().setHost(this);
  timer_.setTimerType(Qt::PreciseTimer);
  // Single shot because plan() works out a new wait after every tick.
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
}

StageWindow::~StageWindow() {
  timer_.stop();
  backend_.runtime().onWake = nullptr;
  backend_.runtime().render = nullptr;
  backend_.system().onActivityChanged = nullptr;
  backend_.renderer().onPictureReady = nullptr;
  backend_.alerts().setParent(nullptr);
  backend_.fields().setHost(nullptr);
  backend_.webViews().setHost(nullptr);
}

void StageWindow::syncFields() {
  Viewport vp = viewport();
  backend_.fields().sync(vp);
  backend_.webViews().sync(vp);
  backend_.alerts().fit(screenRect(), vp.scale);
}

// Scales the remembered shape by the tighter side and centres it. A 360 by 640 shape in a 720 by
// 640 window gives k = min(2, 1) = 1, so the screen stays 360 wide with a 180 bar on each side.
// Until a shape is known, the whole window counts as the screen.
QRectF StageWindow::screenRect() const {
  if (shape_.isEmpty()) return QRectF(rect());
  double k = std::min(width() / double(shape_.width()), height() / double(shape_.height()));
  QSizeF shown(shape_.width() * k, shape_.height() * k);
  return QRectF(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
}

Viewport StageWindow::viewport() const {
  const auto& m = backend_.runtime().metrics();
  QRectF screen = screenRect();
  Viewport vp = Viewport::fit(m.contentWidth, m.contentHeight, screen.width(), screen.height());
  // fit() knew only the screen's size, so its offsets are moved by the bars to become window
  // positions.
  vp.offsetX += screen.left();
  vp.offsetY += screen.top();
  vp.clip = screen;
  return vp;
}

void StageWindow::start() {
  // The runtime's clock may already have run (virtual frames): go on from there.
  base_ = backend_.runtime().now();
  clock_.start();
  frameNo_ = 0;
  started_ = true;
  backend_.runtime().onWake = [this] { wake(); };
  timer_.start(frameWait(0, frameNo_));
}

// Rounds against the absolute deadline, so rounding errors don't add up: from 0 ms the first wait
// is 17 (16.67 rounded), and at 17 ms the next is 16 (33.33 - 17). At 110 ms with frameNo 2, frame
// 3 (50 ms) is past, so frameNo jumps to 7 and the wait is 7 ms.
int frameWait(double elapsedMs, long& frameNo) {
  constexpr double kFrameMs = 1000.0 / 60.0;
  ++frameNo;
  if (frameNo * kFrameMs < elapsedMs) frameNo = static_cast<long>(elapsedMs / kFrameMs) + 1;
  return static_cast<int>(std::max(0L, std::lround(frameNo * kFrameMs - elapsedMs)));
}

void StageWindow::tick() {
  resting_ = false;
  // Cleared before the frame, so a request made while it runs survives until plan().
  frameAsked_ = false;
  ++ticks_;
  backend_.runtime().frame(wallMs());
  plan();
}

void StageWindow::plan() {
  auto& rt = backend_.runtime();
  // Works on a copy: frameNo_ advances only if a beat is really scheduled.
  long beat = frameNo_;
  int wait = frameWait(clock_.nsecsElapsed() / 1e6, beat);
  bool busy = rt.needsFrames() || pressed_ || changed_ || frameAsked_ || backend_.system().activity();
  auto due = rt.nextDue();
  // Something due no later than the next beat is left to that beat instead of a separate wake-up.
  resting_ = !busy && !(due && *due - wallMs() <= wait);
  if (!resting_) {
    frameNo_ = beat;
    timer_.start(wait);
  } else if (due) {
    // Rounded up so the timer isn't set to fire before the due time.
    timer_.start(static_cast<int>(std::ceil(*due - wallMs())));
  } else {
    timer_.stop();
  }
}

void StageWindow::wake() {
  auto& rt = backend_.runtime();
  // When not resting, a tick is already scheduled; inside a frame, tick() plans afterwards.
  if (!started_ || !resting_ || rt.inFrame()) return;
  // Time went on while the clock stood: what is added now starts from now.
  rt.catchUp(wallMs());
  // The plan once the addition is in: the next beat, or a wake-up at its due time.
  if (planQueued_) return;
  // Several additions before the queued call runs share one plan.
  planQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        planQueued_ = false;
        if (resting_) plan();
      },
      Qt::QueuedConnection);
}

void StageWindow::askFrame() {
  frameAsked_ = true;
  if (started_ && resting_) plan();
}

void StageWindow::toContent(double wx, double wy, double& cx, double& cy) const {
  viewport().toContent(wx, wy, cx, cy);
}

void StageWindow::paintEvent(QPaintEvent*) {
  ++paints_;
  QPainter p(this);
  // WA_OpaquePaintEvent promises Qt that every pixel gets painted, so the bars must be filled
  // here.
  p.fillRect(rect(), Qt::black);
  // What lies beyond the device's screen stays hidden in the bars.
  QRectF screen = screenRect();
  p.setClipRect(screen);
  Viewport vp = viewport();
  backend_.renderer().paint(p, backend_.runtime().stage(), vp, vp.scale * devicePixelRatioF(), /*nativeFields=*/true);
  if (backend_.system().activity()) drawActivity(p);
}

void StageWindow::drawActivity(QPainter& p) {
  // A turning arc in the top right corner; the frame clock repaints it.
  double r = 9;
  QRectF screen = screenRect();
  QRectF box(screen.right() - 2 * r - 10, screen.top() + 10, 2 * r, 2 * r);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 110));
  p.drawEllipse(box.adjusted(-4, -4, 4, 4));
  QPen pen(Qt::white, 2.5);
  pen.setCapStyle(Qt::RoundCap);
  p.setPen(pen);
  // 0.36 degrees per millisecond is one turn a second; Qt counts in sixteenths of a degree. At 250
  // ms that is 90 degrees, or 1440, negated to turn clockwise.
  int start = static_cast<int>(std::fmod(backend_.runtime().now() * 0.36, 360.0) * 16);
  p.drawArc(box, -start, 270 * 16);
  p.restore();
}

void StageWindow::resizeEvent(QResizeEvent*) {
  // The first size is the screen's shape; later ones only rescale it.
  if (shape_.isEmpty() && !size().isEmpty()) {
    shape_ = size();
    double dpr = devicePixelRatioF();
    backend_.setPixelSize(width() * dpr, height() * dpr);
  }
  syncFields();
  update();
  askFrame();
}

void StageWindow::showEvent(QShowEvent*) { askFrame(); }

void StageWindow::touch(TouchPhase phase, double wx, double wy) {
  TouchEvent ev;
  ev.phase = phase;
  toContent(wx, wy, ev.x, ev.y);
  // Later phases carry where the touch began.
  if (phase == TouchPhase::Began) {
    startX_ = ev.x;
    startY_ = ev.y;
  }
  ev.xStart = startX_;
  ev.yStart = startY_;
  // The posted call holds the runtime and a copy of the event, not this window.
  Runtime* rt = &backend_.runtime();
  rt->post([rt, ev] { rt->dispatchTouch(ev); });
}

void StageWindow::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || pressed_) return;
  pressed_ = true;
  touch(TouchPhase::Began, e->position().x(), e->position().y());
}

void StageWindow::mouseMoveEvent(QMouseEvent* e) {
  if (pressed_) touch(TouchPhase::Moved, e->position().x(), e->position().y());
}

void StageWindow::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !pressed_) return;
  pressed_ = false;
  touch(TouchPhase::Ended, e->position().x(), e->position().y());
}

void StageWindow::key(QKeyEvent* e, KeyPhase phase) {
  // Holding a key down thus yields one Down and one Up.
  if (e->isAutoRepeat()) return;
  std::string name = keyName(e->key());
  if (name.empty()) {
    e->ignore();
    return;
  }
  // A release whose press went elsewhere (the alert it answered) is not the app's.
  if (phase == KeyPhase::Down)
    down_.insert(e->key());
  else if (!down_.erase(e->key()))
    return;
  Runtime* rt = &backend_.runtime();
  KeyEvent ev{name, phase};
  rt->post([rt, ev] { rt->dispatchKey(ev); });
}

void StageWindow::keyPressEvent(QKeyEvent* e) { key(e, KeyPhase::Down); }
void StageWindow::keyReleaseEvent(QKeyEvent* e) { key(e, KeyPhase::Up); }

}  // namespace eng::qt
