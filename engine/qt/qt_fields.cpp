#include "engine/qt/qt_fields.hpp"

#include <QEvent>
#include <QFocusEvent>
#include <QRegion>
#include <QSignalBlocker>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "engine/core/runtime.hpp"

namespace eng::qt {

namespace {

// Reports the line edit's focus changes that the user or the app caused;
// a window losing activation is not the end of an edit.
class FocusWatch : public QObject {
 public:
  FocusWatch(QObject* parent, std::function<void(bool)> onFocus) : QObject(parent), onFocus_(std::move(onFocus)) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::FocusIn && e->type() != QEvent::FocusOut) return false;
    auto reason = static_cast<QFocusEvent*>(e)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
    onFocus_(e->type() == QEvent::FocusIn);
    return false;
  }

 private:
  std::function<void(bool)> onFocus_;
};

Qt::InputMethodHints hintsFor(const std::string& inputType) {
  if (inputType == "decimal") return Qt::ImhFormattedNumbersOnly;
  if (inputType == "phone") return Qt::ImhDialableCharactersOnly;
  if (inputType == "number") return Qt::ImhDigitsOnly;
  if (inputType == "email") return Qt::ImhEmailCharactersOnly;
  return Qt::ImhNone;
}

Qt::Alignment alignmentFor(Align align) {
  if (align == Align::Center) return Qt::AlignHCenter | Qt::AlignVCenter;
  if (align == Align::Right) return Qt::AlignRight | Qt::AlignVCenter;
  return Qt::AlignLeft | Qt::AlignVCenter;
}

// Sets a widget's property only when it differs: many setters schedule a
// repaint even when given the value the widget has, and this runs every frame.
template <class W, class V, class Get, class Set>
void change(W* w, const V& want, Get get, Set set) {
  if ((w->*get)() != want) (w->*set)(want);
}

QRectF toPixels(const Bounds& b, const Viewport& vp) {
  return QRectF(b.xMin * vp.scale + vp.offsetX, b.yMin * vp.scale + vp.offsetY, b.width() * vp.scale,
                b.height() * vp.scale);
}

// A group's clipping rectangle in content coordinates.
Bounds clipInContent(const Group& g, const Bounds& clip) {
  double xs[4], ys[4];
  g.localToContent(clip.xMin, clip.yMin, xs[0], ys[0]);
  g.localToContent(clip.xMax, clip.yMin, xs[1], ys[1]);
  g.localToContent(clip.xMin, clip.yMax, xs[2], ys[2]);
  g.localToContent(clip.xMax, clip.yMax, xs[3], ys[3]);
  return {*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4), *std::max_element(xs, xs + 4),
          *std::max_element(ys, ys + 4)};
}

}  // namespace

QtFields::QtFields(const FontRegistry& fonts, Post post) : fonts_(fonts), post_(std::move(post)) {}

QtFields::~QtFields() {
  for (auto& e : entries_)
    if (e.edit) delete e.edit.data();
}

void QtFields::attach(const std::shared_ptr<Object>& o) {
  if (o && o->kind() == Kind::TextField) {
    dropFreed();
    entries_.push_back({std::static_pointer_cast<TextField>(o), nullptr, 0});
    return;
  }
  if (attachOther) attachOther(o);
}

void QtFields::setHost(QWidget* host) {
  if (host == host_) return;
  for (auto& e : entries_) release(e);
  host_ = host;
}

QWidget* QtFields::widgetFor(const Object* field) const {
  for (auto& e : entries_)
    if (auto f = e.field.lock(); f.get() == field) return e.edit.data();
  return nullptr;
}
QLineEdit* QtFields::widgetOf(const Object* field) const { return qobject_cast<QLineEdit*>(widgetFor(field)); }
QPlainTextEdit* QtFields::boxOf(const Object* field) const {
  return qobject_cast<QPlainTextEdit*>(widgetFor(field));
}

void QtFields::setKeyboardFocus(const std::shared_ptr<Object>& field) {
  for (auto& e : entries_) {
    if (!e.edit) continue;
    auto f = e.field.lock();
    if (field && f == field) {
      e.edit->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
  if (field) return;
  // A clear meant for the field the app knows does not take the focus from
  // one the user has just moved to; its "began" is on its way.
  for (auto& e : entries_) {
    if (!e.edit || !e.edit->hasFocus() || *e.focusPending) continue;
    if (host_)
      host_->setFocus(Qt::OtherFocusReason);
    else
      e.edit->clearFocus();
  }
}

QRect QtFields::visibleRect(const Object& f, const Viewport& vp, QRect* boxOut) {
  Bounds shown = f.contentBounds();
  QRect box = toPixels(shown, vp).toAlignedRect();
  if (boxOut) *boxOut = box;
  for (const Group* g = f.parent(); g; g = g->parent()) {
    auto clip = g->clipLocal();
    if (!clip) continue;
    Bounds c = clipInContent(*g, *clip);
    shown = {std::max(shown.xMin, c.xMin), std::max(shown.yMin, c.yMin), std::min(shown.xMax, c.xMax),
             std::min(shown.yMax, c.yMax)};
    if (shown.xMax <= shown.xMin || shown.yMax <= shown.yMin) return {};
  }
  QRect r = toPixels(shown, vp).toAlignedRect().intersected(box);
  return vp.clip.isEmpty() ? r : r.intersected(vp.clip.toAlignedRect());
}

void QtFields::realise(Entry& e, const std::shared_ptr<TextField>& f) {
  std::weak_ptr<TextField> weak = f;
  Post post = post_;
  auto input = [post, weak](std::string t) {
    post([weak, t = std::move(t)] {
      if (auto fld = weak.lock()) fld->userInput(t);
    });
  };
  QWidget* edit;
  if (f->multiline()) {
    auto* box = new QPlainTextEdit(host_);
    box->setPlainText(QString::fromStdString(f->text()));
    // The app's own texts go in with signals blocked, so this hears the user only.
    QObject::connect(box, &QPlainTextEdit::textChanged, box,
                     [box, input] { input(box->toPlainText().toStdString()); });
    edit = box;
  } else {
    auto* line = new QLineEdit(host_);
    line->setText(QString::fromStdString(f->text()));
    QObject::connect(line, &QLineEdit::textEdited, line,
                     [input](const QString& text) { input(text.toStdString()); });
    QObject::connect(line, &QLineEdit::returnPressed, line, [post, weak] {
      post([weak] {
        if (auto fld = weak.lock()) fld->userSubmit();
      });
    });
    edit = line;
  }
  edit->hide();
  auto pending = e.focusPending;
  edit->installEventFilter(new FocusWatch(edit, [post, weak, pending](bool in) {
    if (in) *pending = true;
    post([weak, in, pending] {
      if (in) *pending = false;
      auto fld = weak.lock();
      if (!fld || !Runtime::hasCurrent()) return;
      auto& runtime = Runtime::current();
      if (in) {
        // A field the app focused itself has the focus already and hears no "began".
        if (fld->removed() || runtime.keyboardFocus() == fld) return;
        runtime.setKeyboardFocus(fld);
        fld->userBegin();
      } else {
        if (runtime.keyboardFocus() == fld) runtime.setKeyboardFocus(nullptr);
        fld->userEnd();
      }
    });
  }));
  e.edit = edit;
  e.fontPixels = 0;
}

void QtFields::update(Entry& e, TextField& f, const Viewport& vp) {
  QWidget* edit = e.edit.data();
  QRect box;
  QRect shown = f.visibleOnStage() && f.effectiveAlpha() > 0 ? visibleRect(f, vp, &box) : QRect();
  if (shown.isEmpty()) {
    if (edit->hasFocus() && host_) host_->setFocus(Qt::OtherFocusReason);
    edit->hide();
    return;
  }
  if (edit->geometry() != box) edit->setGeometry(box);
  QRegion mask = shown == box ? QRegion() : QRegion(shown.translated(-box.topLeft()));
  if (edit->mask() != mask) edit->setMask(mask);  // an empty region clears it

  QString text = QString::fromStdString(f.text());
  QString placeholder = QString::fromStdString(f.placeholder);
  if (auto* line = qobject_cast<QLineEdit*>(edit)) {
    if (line->text() != text) line->setText(text);  // no textEdited: the app's own text raises no event
    change(line, f.isSecure ? QLineEdit::Password : QLineEdit::Normal, &QLineEdit::echoMode, &QLineEdit::setEchoMode);
    change(line, placeholder, &QLineEdit::placeholderText, &QLineEdit::setPlaceholderText);
    change(line, alignmentFor(f.align), &QLineEdit::alignment, &QLineEdit::setAlignment);
    change(line, !f.isEditable, &QLineEdit::isReadOnly, &QLineEdit::setReadOnly);
    if (line->hasFrame() != f.hasBackground) {
      line->setFrame(f.hasBackground);
      line->setStyleSheet(f.hasBackground ? QString() : QStringLiteral("QLineEdit { background: transparent; }"));
    }
  } else if (auto* multi = qobject_cast<QPlainTextEdit*>(edit)) {
    if (multi->toPlainText() != text) {
      QSignalBlocker quiet(multi);
      multi->setPlainText(text);
    }
    change(multi, placeholder, &QPlainTextEdit::placeholderText, &QPlainTextEdit::setPlaceholderText);
    change(multi, !f.isEditable, &QPlainTextEdit::isReadOnly, &QPlainTextEdit::setReadOnly);
    change<QFrame>(multi, f.hasBackground ? QFrame::StyledPanel : QFrame::NoFrame, &QFrame::frameShape,
                   &QFrame::setFrameShape);
  }
  change<QWidget>(edit, hintsFor(f.inputType), &QWidget::inputMethodHints, &QWidget::setInputMethodHints);
  double px = std::max(1.0, std::round(f.fontSize * vp.scale));
  if (px != e.fontPixels) {
    QFont font = fonts_.font(f.font, f.fontSize);
    font.setPixelSize(static_cast<int>(px));
    edit->setFont(font);
    e.fontPixels = px;
  }
  if (edit->isHidden()) edit->show();
}

void QtFields::release(Entry& e) {
  if (!e.edit) return;
  if (e.edit->hasFocus() && host_) host_->setFocus(Qt::OtherFocusReason);
  // Not from inside a handler of the widget: sync runs at the end of a frame.
  delete e.edit.data();
  e.edit = nullptr;
  e.fontPixels = 0;
}

void QtFields::dropFreed() {
  std::erase_if(entries_, [this](Entry& e) {
    if (!e.field.expired()) return false;
    release(e);
    return true;
  });
}

void QtFields::sync(const Viewport& vp) {
  dropFreed();
  for (auto it = entries_.begin(); it != entries_.end();) {
    auto f = it->field.lock();
    if (!f || f->removed()) {
      // Gone from the tree, though its screen may still hold it: its widget
      // goes now, and nothing of its (perhaps freed) parents is read again.
      // Put back in a tree, it gets a new one.
      release(*it);
      ++it;
      continue;
    }
    if (host_) {
      if (!it->edit) realise(*it, f);
      update(*it, *f, vp);
      // The app may have focused the field before its widget existed.
      if (Runtime::hasCurrent() && Runtime::current().keyboardFocus() == f && it->edit->isVisible() &&
          !it->edit->hasFocus())
        it->edit->setFocus(Qt::OtherFocusReason);
    }
    ++it;
  }
}

}  // namespace eng::qt
