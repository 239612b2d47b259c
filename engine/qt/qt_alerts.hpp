// One alert over the window: a dimmed cover that takes every touch and key,
// with the box (title, message, buttons) in its middle.
#pragma once

#include <QFont>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;

namespace eng::qt {

class AlertBox : public QWidget {
  Q_OBJECT

 public:
  // safeButton: 1-based, the default and the answer to Escape. pressed gets
  // the 1-based index of the button pressed.
  AlertBox(QWidget* host, const QString& title, const QString& message, const QStringList& buttons, int safeButton,
           QFont font, std::function<void(int)> pressed);

  // Covers the host (or stands alone) with the box centred on screen, which
  // is where the stage shows, sized by the stage's scale.
  void place(const QRectF& screen, double scale);
  QWidget* panel() const { return panel_; }
  const std::vector<QPushButton*>& buttons() const { return buttons_; }
  QPushButton* safeButton() const { return buttons_[safe_ - 1]; }
  QLabel* titleLabel() const { return title_; }
  QLabel* messageLabel() const { return message_; }
  // Shows the alert and takes the keyboard; the focus it took is given back by restoreFocus.
  void present();
  void restoreFocus();

 protected:
  void paintEvent(QPaintEvent*) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void press(int index);

  QWidget* panel_;
  QLabel* title_;
  QLabel* message_;
  QScrollArea* scroll_;
  std::vector<QPushButton*> buttons_;
  int safe_ = 1;
  QFont font_;
  std::function<void(int)> pressed_;
  QPointer<QWidget> previousFocus_;
  bool answered_ = false;
};

}  // namespace eng::qt
