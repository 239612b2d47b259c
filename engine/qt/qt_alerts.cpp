/*
 * Draws modal alerts and keeps the set of open ones. An AlertBox lays out its title, scrolling
 * message and buttons for a screen rectangle and scale, and reports at most one answer. QtAlerts
 * maps ids to boxes and shows the newest; older ones stay hidden until it closes. A press closes
 * the box at once, while the app's handler is handed to post_. fit() keeps the shown box on the
 * stage, and paintOver() draws it into a picture.
 */
#include "engine/qt/qt_alerts.hpp"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "engine/qt/fonts.hpp"
#include "engine/qt/qt_services.hpp"

namespace eng::qt {

namespace {
// Sizes in content points, as a phone's alert on a 320-point-wide screen.
constexpr double kWidth = 270, kMargin = 16, kPadding = 16, kGap = 6, kButtonHeight = 44, kRadius = 12;
constexpr double kTitleSize = 17, kMessageSize = 13, kButtonSize = 17;

QFont sized(QFont f, double px, bool bold) {
  // Pixels, not points, so the screen's dpi does not scale the text again; Qt needs a size above
  // 0.
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(px))));
  f.setBold(bold);
  return f;
}

// The white box with hairlines above and between the buttons.
class Panel : public QWidget {
 public:
  explicit Panel(QWidget* parent) : QWidget(parent) {}
  double radius = kRadius;
  // In panel coordinates; place() refills them on each layout.
  std::vector<QRect> lines;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(248, 248, 248));
    p.drawRoundedRect(QRectF(rect()), radius, radius);
    for (const QRect& r : lines) p.fillRect(r, QColor(200, 200, 204));
  }
};
}  // namespace

AlertBox::AlertBox(QWidget* host, const QString& title, const QString& message, const QStringList& buttons,
                   int safeButton, QFont font, std::function<void(int)> pressed)
    : QWidget(host), font_(std::move(font)), pressed_(std::move(pressed)) {
  setAttribute(Qt::WA_NoMousePropagation);
  setFocusPolicy(Qt::StrongFocus);
  if (!host) setWindowTitle(title);
  panel_ = new Panel(this);
  title_ = new QLabel(title, panel_);
  title_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  title_->setWordWrap(true);
  scroll_ = new QScrollArea(panel_);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setStyleSheet("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }");
  scroll_->setFocusPolicy(Qt::NoFocus);
  message_ = new QLabel(message);
  message_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  message_->setWordWrap(true);
  message_->setTextFormat(Qt::PlainText);
  title_->setTextFormat(Qt::PlainText);
  scroll_->setWidget(message_);
  // At least one button must exist: safe_ and safeButton() index into the list.
  QStringList names = buttons.isEmpty() ? QStringList{"Ok"} : buttons;
  for (int i = 0; i < names.size(); ++i) {
    auto* b = new QPushButton(names[i], panel_);
    b->setFlat(true);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setStyleSheet(
        "QPushButton { border: none; color: #0a5fd0; background: transparent; }"
        "QPushButton:focus { background: #e2e8f4; }"
        "QPushButton:pressed { background: #d4dae8; }");
    QObject::connect(b, &QPushButton::clicked, this, [this, i] { press(i + 1); });
    buttons_.push_back(b);
  }
  // Clamped into 1 to the button count: with two buttons, 0 becomes 1 and 5 becomes 2.
  safe_ = std::clamp(safeButton, 1, static_cast<int>(buttons_.size()));
  place(QRectF(0, 0, 320, 480), 1);
}

void AlertBox::place(const QRectF& screen, double scale) {
  double s = scale > 0 ? scale : 1;
  QWidget* host = parentWidget();
  // Over a window the cover fills it; alone, the alert is a screen of its own.
  QRect centre = screen.toAlignedRect();
  if (host) {
    setGeometry(host->rect());
  } else {
    resize(centre.size());
    centre.moveTopLeft({0, 0});
  }

  auto px = [s](double points) { return static_cast<int>(std::lround(points * s)); };
  int width = std::min(px(kWidth), static_cast<int>(screen.width()) - 2 * px(kMargin));
  // At scale 1 a 320 screen gives min(270, 288) = 270 and a 140 one min(270, 108) = 108, raised
  // here to 120; a screen under 120 wide is filled edge to edge.
  width = std::max(width, std::min(static_cast<int>(screen.width()), 120));
  int pad = px(kPadding), inner = std::max(1, width - 2 * pad);
  title_->setFont(sized(font_, kTitleSize * s, true));
  message_->setFont(sized(font_, kMessageSize * s, false));
  for (size_t i = 0; i < buttons_.size(); ++i)
    buttons_[i]->setFont(sized(font_, kButtonSize * s, buttons_.size() > 1 && static_cast<int>(i) + 1 == safe_));

  // The last layout's fixed size would bound the label's height for this one.
  message_->setMinimumSize(0, 0);
  message_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  int titleH = title_->text().isEmpty() ? 0 : title_->heightForWidth(inner);
  int messageH = message_->text().isEmpty() ? 0 : message_->heightForWidth(inner);
  // Two buttons side by side, more in a column.
  bool row = buttons_.size() <= 2;
  int buttonH = px(kButtonHeight);
  int buttonsH = row ? buttonH : buttonH * static_cast<int>(buttons_.size());
  // All but the message: at scale 1 with a 20-high title, 16 + 20 + 6 + 16 + 44 = 102. On a
  // 480-high screen room is 448, so a message over 346 high scrolls.
  int fixed = pad + titleH + (messageH ? px(kGap) : 0) + pad + buttonsH;
  int room = static_cast<int>(screen.height()) - 2 * px(kMargin);
  // A message too long for the screen scrolls inside the box.
  int shownH = std::max(0, std::min(messageH, room - fixed));
  int height = fixed + shownH;

  // QRect's centre rounds down, 159 for a width of 320, and the + 1 makes up for it: 159 - 135 + 1
  // = 25 leaves 25 on both sides.
  QRect box(centre.center().x() - width / 2 + 1, centre.center().y() - height / 2 + 1, width, height);
  panel_->setGeometry(box);
  auto* panel = static_cast<Panel*>(panel_);
  panel->radius = px(kRadius);
  // The buttons' highlight keeps to the rounded corners.
  QPainterPath outline;
  outline.addRoundedRect(QRectF(0, 0, width, height), panel->radius, panel->radius);
  panel_->setMask(QRegion(outline.toFillPolygon().toPolygon()));
  title_->setGeometry(pad, pad, inner, titleH);
  int y = pad + titleH + (messageH ? px(kGap) : 0);
  scroll_->setGeometry(pad, y, inner, shownH);
  scroll_->setVerticalScrollBarPolicy(shownH < messageH ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  // A scroll bar narrows the label, which can wrap into more lines, so its height is measured
  // again at the final width.
  message_->setFixedWidth(inner - (shownH < messageH ? scroll_->verticalScrollBar()->sizeHint().width() : 0));
  message_->setFixedHeight(message_->heightForWidth(message_->width()));
  y += shownH + pad;

  int line = std::max(1, px(0.5));
  panel->lines.clear();
  panel->lines.push_back(QRect(0, y, width, line));
  for (size_t i = 0; i < buttons_.size(); ++i) {
    QRect r = row ? QRect(static_cast<int>(i) * width / static_cast<int>(buttons_.size()), y,
                          width / static_cast<int>(buttons_.size()), buttonH)
                  : QRect(0, y + static_cast<int>(i) * buttonH, width, buttonH);
    // The button starts below the hairline above it, so its highlight does not cover that line.
    buttons_[i]->setGeometry(r.adjusted(0, line, 0, 0));
    if (i > 0) panel->lines.push_back(row ? QRect(r.left(), y, line, buttonH) : QRect(0, r.top(), width, line));
  }
  panel_->update();
}

void AlertBox::present() {
  QWidget* focus = parentWidget() ? parentWidget()->window()->focusWidget() : nullptr;
  // Focus already inside the box is not recorded, so showing it again keeps the widget outside
  // that had it.
  if (focus && !isAncestorOf(focus)) previousFocus_ = focus;
  show();
  raise();
  if (isWindow()) activateWindow();
  safeButton()->setFocus(Qt::OtherFocusReason);
}

void AlertBox::restoreFocus() {
  // previousFocus_ turns null if its widget is destroyed; a gone or hidden one leaves the focus to
  // the host.
  if (previousFocus_ && previousFocus_->isVisible())
    previousFocus_->setFocus(Qt::OtherFocusReason);
  else if (parentWidget())
    parentWidget()->setFocus(Qt::OtherFocusReason);
}

void AlertBox::press(int index) {
  if (answered_) return;
  // Set before the callback, which may close this box; a second click or key then finds it
  // answered.
  answered_ = true;
  if (pressed_) pressed_(index);
}

void AlertBox::paintEvent(QPaintEvent*) {
  if (isWindow()) return;
  QPainter p(this);
  p.fillRect(rect(), QColor(0, 0, 0, 100));
}

void AlertBox::keyPressEvent(QKeyEvent* e) {
  // Every key stops here, so none reaches the stage while the alert is up.
  e->accept();
  // A key held down since before the alert opened must not answer it.
  if (e->isAutoRepeat()) return;
  switch (e->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Back:
      press(safe_);
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      QWidget* focus = focusWidget();
      for (size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i] == focus) return press(static_cast<int>(i) + 1);
      press(safe_);
      break;
    }
    default:
      break;
  }
}

void AlertBox::keyReleaseEvent(QKeyEvent* e) { e->accept(); }
void AlertBox::mousePressEvent(QMouseEvent* e) { e->accept(); }
void AlertBox::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }
void AlertBox::mouseDoubleClickEvent(QMouseEvent* e) { e->accept(); }
void AlertBox::mouseMoveEvent(QMouseEvent* e) { e->accept(); }
void AlertBox::wheelEvent(QWheelEvent* e) { e->accept(); }

bool AlertBox::focusNextPrevChild(bool next) {
  // Tab goes round the buttons only.
  QWidget* focus = focusWidget();
  int n = static_cast<int>(buttons_.size()), at = -1;
  for (int i = 0; i < n; ++i)
    if (buttons_[i] == focus) at = i;
  // With three buttons, back from the first is (0 + 2) % 3 = 2, the last. With none focused, the
  // safe one is taken.
  int to = at < 0 ? safe_ - 1 : (at + (next ? 1 : n - 1)) % n;
  buttons_[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

// --- the alerts of the window ---------------------------------------------------

QtAlerts::~QtAlerts() {
  for (auto& [id, box] : open_) {
    if (!box) continue;
    box->disconnect();  // its handlers point at this object
    box->deleteLater();
  }
}

AlertId QtAlerts::show(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                       std::function<void(int)> onButton, int safeButton) {
  AlertId id = next_++;
  QStringList names;
  for (auto& b : buttons) names << QString::fromStdString(b);
  // Just the face matters here: sized() sets its own pixel size.
  QFont font = fonts_ ? fonts_->font("", 12) : QApplication::font();
  // close() comes first, so the box is gone from open_ when onButton runs.
  auto pressed = [this, id, onButton](int index) {
    close(id);
    if (onButton) post_([onButton, index] { onButton(index); });
  };
  auto* box = new AlertBox(parent_, QString::fromStdString(title), QString::fromStdString(alertMessage(message)), names,
                           safeButton, font, pressed);
  box->setAttribute(Qt::WA_DeleteOnClose);
  // Covers a box that goes without close(), such as with its host window. After close() the id is
  // already erased, so this does nothing.
  QObject::connect(box, &QObject::destroyed, [this, id] {
    if (open_.erase(id)) showTop();
  });
  // Hidden before the new box joins open_, as top() would then return that one.
  if (AlertBox* below = top()) below->hide();
  open_[id] = box;
  box->place(screen_, scale_);
  box->present();
  return id;
}

// An unknown or already closed id does nothing. The entry is erased first, so the destroyed
// handler finds no id and showTop() sees the box below. Focus goes back before that box shows,
// which can then remember it.
void QtAlerts::close(AlertId id) {
  auto it = open_.find(id);
  if (it == open_.end()) return;
  QPointer<AlertBox> box = it->second;
  open_.erase(it);
  if (box) {
    box->hide();
    box->restoreFocus();
    box->close();
  }
  showTop();
}

void QtAlerts::dismiss(AlertId id) { close(id); }

void QtAlerts::showTop() {
  AlertBox* box = top();
  if (!box || box->isVisible()) return;
  // fit() lays out just the shown box, so a hidden one may hold an outdated layout.
  box->place(screen_, scale_);
  box->present();
}

AlertBox* QtAlerts::top() const {
  for (auto it = open_.rbegin(); it != open_.rend(); ++it)
    if (it->second) return it->second;
  return nullptr;
}

void QtAlerts::fit(const QRectF& screen, double scale) {
  bool changed = screen != screen_ || scale != scale_;
  screen_ = screen;
  scale_ = scale;
  AlertBox* shown = top();
  if (!shown) return;
  if (changed) shown->place(screen_, scale_);
  // Widgets made after the alert (fields of a new screen) stack above it.
  QWidget* host = shown->parentWidget();
  if (!host) return;
  const auto& kids = host->children();
  // Qt keeps child widgets in stacking order, so the last one is on top. The loop checks that one
  // and stops, and raise() runs just when it is not the alert.
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    auto* w = qobject_cast<QWidget*>(*it);
    if (!w) continue;
    if (w != shown) shown->raise();
    break;
  }
}

void QtAlerts::paintOver(QImage& picture, double scale) {
  AlertBox* box = top();
  if (!box || picture.isNull()) return;
  QRectF screen(QPointF(0, 0), QSizeF(picture.size()));
  bool other = screen != screen_ || scale != scale_;
  // The picture may differ in size from the window, so the live box is laid out for it and put
  // back at the end.
  if (other) box->place(screen, scale);
  QPainter p(&picture);
  p.fillRect(picture.rect(), QColor(0, 0, 0, 100));
  // Laid out for a screen at the origin, the box stands where the picture has it.
  QWidget* panel = box->panel();
  // The mask keeps the square corners out, and the panel alone is rendered, as the dimming is
  // drawn above.
  panel->render(&p, panel->pos(), panel->mask(), QWidget::DrawChildren);
  p.end();
  if (other) box->place(screen_, scale_);
}

// Hidden boxes count too.
size_t QtAlerts::openCount() const {
  size_t n = 0;
  for (auto& [id, box] : open_)
    if (box) ++n;
  return n;
}

}  // namespace eng::qt
