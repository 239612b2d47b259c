/*
 * Paints a tree of display objects, either into a new image or through a painter that the caller
 * supplies. walkVisible drives Painting, which keeps the painter's state in step with the tree and
 * hands leaves to drawLeaf. An image passes through several caches: resolve chooses the file for
 * the pixel density, decoded reads it, tinted colours it and drawImage keeps a copy at its size on
 * the target. paint sets the density and field mode and empties the per-picture records, so it
 * must come before any leaf is drawn.
 */
#include "engine/qt/renderer.hpp"

#include <QFileInfo>
#include <QImageReader>
#include <QTextLine>
#include <algorithm>
#include <cmath>

#include "engine/core/controls.hpp"
#include "engine/core/visible.hpp"
#include "engine/qt/qt_picker.hpp"

namespace eng::qt {

namespace {
// Both cache limits are tested before an entry is added, so a cache can pass its limit by one
// entry before it is emptied.
constexpr size_t kMaxTints = 512;
constexpr qsizetype kMaxScaledBytes = 256 << 20;
// An image that would cover more pixels than this on the target is scaled while drawing and never
// cached at that size.
constexpr int kMaxScaledPixels = 4096 * 4096;

QRectF boxRect(const Bounds& b) { return QRectF(b.xMin, b.yMin, b.width(), b.height()); }

// Out-of-range values are clamped before rounding: 0.5 gives 128, 1.7 gives 255.
int channel(double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

std::string withSuffix(const std::string& path, const std::string& suffix) {
  auto slash = path.find_last_of('/');
  auto dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + suffix;
  return path.substr(0, dot) + suffix + path.substr(dot);
}

bool fileExists(const std::string& p) { return QFileInfo::exists(QString::fromStdString(p)); }
}  // namespace

QColor toQColor(const Color& c, double alphaFactor) {
  return QColor(channel(c.r), channel(c.g), channel(c.b), channel(c.a * alphaFactor));
}

// The smaller ratio wins, so the whole content shows and the spare room is split evenly. Content
// of 320 x 480 on 640 x 1136 pixels gets scale 2, offsetX 0 and offsetY 88. A size of zero or less
// yields the default viewport.
Viewport Viewport::fit(double contentW, double contentH, double pixelW, double pixelH) {
  Viewport v;
  if (contentW <= 0 || contentH <= 0 || pixelW <= 0 || pixelH <= 0) return v;
  v.scale = std::min(pixelW / contentW, pixelH / contentH);
  v.offsetX = (pixelW - contentW * v.scale) / 2;
  v.offsetY = (pixelH - contentH * v.scale) / 2;
  return v;
}

Renderer::Renderer(const FontRegistry& fonts, Files* files, Log log, TextLayouts* layouts)
    : fonts_(fonts), files_(files), log_(std::move(log)) {
  // Layouts passed in stay the caller's and must outlive the renderer; without them it makes and
  // owns its own.
  if (!layouts) ownLayouts_ = std::make_unique<TextLayouts>(fonts);
  layouts_ = layouts ? layouts : ownLayouts_.get();
}

// The layouts are cleared even when they are shared with the caller. documents_ needs no clearing
// here, as paint empties it for each picture. reported_ stays, so a missing image is not logged
// again.
void Renderer::clearCache() {
  images_.clear();
  tints_.clear();
  scaled_.clear();
  scaledBytes_ = 0;
  for (auto& m : resources_) m.clear();
  layouts_->clear();
}

QImage Renderer::render(Object& root, double contentW, double contentH, int pw, int ph, QColor background) {
  // At least one pixel each way, since QPainter cannot paint on a null image.
  QImage img(std::max(1, pw), std::max(1, ph), QImage::Format_ARGB32_Premultiplied);
  img.fill(background);
  QPainter p(&img);
  Viewport vp = Viewport::fit(contentW, contentH, pw, ph);
  paint(p, root, vp, vp.scale);
  p.end();
  return img;
}

// The painter follows the walk: each object's transform, opacity and clip
// pushed on enter and popped on leave.
struct Renderer::Painting {
  Renderer& r;
  QPainter& p;
  // A true return leaves one saved state for leave to restore; a false return has already restored
  // its own, so no leave may follow it.
  bool enter(Object& o, const Affine&, double a) {
    Affine t = o.localTransform();
    p.save();
    p.setTransform(QTransform(t.a, t.b, t.c, t.d, t.tx, t.ty), true);
    // The walk's value replaces the painter's opacity instead of multiplying it, so it must
    // already include the parents' share.
    p.setOpacity(a);
    if (!o.isGroup()) {
      r.drawLeaf(p, o);
      return true;
    }
    if (o.kind() == Kind::ScrollView) {
      auto& sv = static_cast<ScrollView&>(o);
      // Filled before the view's own clip is set, and so beneath its children.
      if (!sv.hideBackground()) p.fillRect(boxRect(sv.localBox()), toQColor(sv.backgroundColor()));
    }
    if (auto clip = static_cast<Group&>(o).clipLocal()) {
      if (clip->empty()) {
        p.restore();
        return false;
      }
      p.setClipRect(boxRect(*clip), Qt::IntersectClip);
    }
    return true;
  }
  void leave(Object&) { p.restore(); }
};

void Renderer::paint(QPainter& p, Object& root, const Viewport& vp, double pixelsPerPoint, bool nativeFields) {
  pixelsPerPoint_ = pixelsPerPoint;
  nativeFields_ = nativeFields;
  lookedAt_.clear();
  // Emptied for each picture, so that a denser variant added to or removed from the documents is
  // noticed.
  for (auto& m : documents_) m.clear();
  p.save();
  p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
  p.translate(vp.offsetX, vp.offsetY);
  p.scale(vp.scale, vp.scale);
  QTransform w = p.worldTransform();
  // Taken after the viewport's transform and including whatever the caller had set, so the walk
  // tests visibility in the same coordinates as the painter's window below.
  Affine base{w.m11(), w.m12(), w.m21(), w.m22(), w.dx(), w.dy()};
  QRectF target = p.window();
  Bounds view{target.left(), target.top(), target.right(), target.bottom()};
  Painting painting{*this, p};
  // Two pixels of slack: images snap to whole pixels and edges are smoothed.
  walkVisible(root, base, view, p.opacity(), 2.0, painting);
  p.restore();
}

void Renderer::drawLeaf(QPainter& p, Object& o) {
  switch (o.kind()) {
    case Kind::Rect:
      drawRect(p, static_cast<const RectObj&>(o));
      break;
    case Kind::Image:
      drawImage(p, static_cast<const Image&>(o));
      break;
    case Kind::Text:
      drawText(p, static_cast<const Text&>(o));
      break;
    case Kind::TextField:
    case Kind::WebView:
      drawField(p, o);
      break;
    case Kind::Picker:
      drawPicker(p, static_cast<const PickerWheel&>(o), fonts_);
      break;
    case Kind::Spinner:
      drawSpinner(p, static_cast<const Spinner&>(o));
      break;
    default:
      break;
  }
}

void Renderer::drawRect(QPainter& p, const RectObj& r) {
  QRectF box = boxRect(r.localBox());
  // A radius cannot pass half the shorter side: 50 on a 40 x 20 box becomes 10.
  double radius = std::clamp(r.cornerRadius, 0.0, std::min(box.width(), box.height()) / 2);
  if (radius > 0) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(toQColor(r.fill));
    p.drawRoundedRect(box, radius, radius);
    p.restore();
  } else {
    p.fillRect(box, toQColor(r.fill));
  }
  if (r.strokeWidth > 0 && r.stroke.a > 0) {
    QPen pen(toQColor(r.stroke), r.strokeWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    if (radius > 0)
      p.drawRoundedRect(box, radius, radius);
    else
      p.drawRect(box);
  }
}

void Renderer::drawPlaceholder(QPainter& p, const QRectF& box) {
  // The outline grows with the box, 2 points for 100 x 40, but is never thinner than 1.
  QPen pen(QColor(255, 0, 255), std::max(1.0, std::min(box.width(), box.height()) / 20));
  p.setPen(pen);
  p.setBrush(QColor(255, 0, 255, 60));
  p.drawRect(box);
  p.drawLine(box.topLeft(), box.bottomRight());
  p.drawLine(box.topRight(), box.bottomLeft());
}

const Renderer::Decoded& Renderer::decoded(const std::string& fullPath, bool mayChange) {
  auto it = images_.find(fullPath);
  qint64 stamp = 0;
  // Files in the documents may be rewritten: looked at once per picture.
  if (mayChange && !lookedAt_.insert(fullPath).second && it != images_.end()) return it->second;
  if (mayChange) {
    QFileInfo fi(QString::fromStdString(fullPath));
    // Change time and size are mixed, so a rewritten file normally gets a new stamp. Resources and
    // absent files have 0, so a resource is decoded once and kept until clearCache.
    stamp = fi.exists() ? fi.lastModified().toMSecsSinceEpoch() ^ (fi.size() << 20) : 0;
  }
  if (it != images_.end() && it->second.stamp == stamp) return it->second;
  Decoded d;
  d.stamp = stamp;
  QImageReader reader(QString::fromStdString(fullPath));
  QImage img = reader.read();
  if (!img.isNull()) {
    d.image = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    d.image.setDevicePixelRatio(1);  // the reader reads "@2x" names as 2; sizes here are our own
  }
  // A failed read is stored as a null image too, which spares another attempt until the stamp
  // changes.
  return images_[fullPath] = std::move(d);
}

const std::string& Renderer::resolve(const Image& img) {
  if (!files_) return img.path;
  // A density of 2 looks for "@2x" and then the plain name; a density of 3 tries "@4x" first. The
  // plain path is returned without a check, and a missing file shows up when decoded reads it.
  int tier = pixelsPerPoint_ >= 2.3 ? 2 : pixelsPerPoint_ >= 1.3 ? 1 : 0;
  bool documents = img.baseDir == "documents";
  auto& known = documents ? documents_[tier] : resources_[tier];
  auto it = known.find(img.path);
  if (it != known.end()) return it->second;
  std::string base = (documents ? files_->documentsDir() : files_->resourceDir()) + "/";
  std::string full = base + img.path;
  if (tier >= 2 && fileExists(base + withSuffix(img.path, "@4x")))
    full = base + withSuffix(img.path, "@4x");
  else if (tier >= 1 && fileExists(base + withSuffix(img.path, "@2x")))
    full = base + withSuffix(img.path, "@2x");
  return known.emplace(img.path, std::move(full)).first->second;
}

// The result points into a cache, so use it before the next call, which may empty or replace
// entries. key is filled in for white tints as well, because drawImage builds its own key on it.
const QImage* Renderer::tinted(const std::string& fullPath, const Color& tint, std::string& key) {
  bool mayChange = !files_ || fullPath.rfind(files_->resourceDir(), 0) != 0;
  const Decoded& d = decoded(fullPath, mayChange);
  if (d.image.isNull()) return nullptr;
  int r = channel(tint.r), g = channel(tint.g), b = channel(tint.b);
  // With the stamp in the key, a rewritten document no longer matches its old tinted or scaled
  // copies; those stay until their cache is emptied.
  key = fullPath + '#' + std::to_string(d.stamp) + '#' + std::to_string((r << 16) | (g << 8) | b);
  if (r == 255 && g == 255 && b == 255) return &d.image;
  auto it = tints_.find(key);
  if (it != tints_.end()) return &it->second;
  if (tints_.size() > kMaxTints) tints_.clear();
  // Premultiplied channels scale linearly, so a multiply keeps them valid.
  QImage out = d.image.copy();
  for (int y = 0; y < out.height(); ++y) {
    auto* px = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      QRgb c = px[x];
      // Red 200 under a tint of 128 becomes 100. Alpha is left alone here, as drawImage applies
      // the tint's alpha as opacity.
      px[x] = qRgba(qRed(c) * r / 255, qGreen(c) * g / 255, qBlue(c) * b / 255, qAlpha(c));
    }
  }
  return &(tints_[key] = std::move(out));
}

void Renderer::drawImage(QPainter& p, const Image& img) {
  QRectF box = boxRect(img.localBox());
  const std::string& full = resolve(img);
  std::string key;
  const QImage* pic = tinted(full, img.fill, key);
  if (!pic) {
    // Logged once per resolved path, although the placeholder is drawn each time.
    if (reported_.insert(full).second && log_) log_("Image not found or unreadable: " + img.path);
    drawPlaceholder(p, box);
    return;
  }
  if (img.fill.a < 1) p.setOpacity(p.opacity() * std::clamp(img.fill.a, 0.0, 1.0));
  // Unrotated images are scaled once to their size on the target and then
  // copied each frame, which is much cheaper than scaling while drawing.
  QTransform t = p.worldTransform();
  // Rotated, sheared or mirrored images fail this test and are scaled while drawing, at the end.
  if (t.type() <= QTransform::TxScale && t.m11() > 0 && t.m22() > 0) {
    QRectF dev = t.mapRect(box);
    // Size and position are rounded separately: a box 100.6 x 50.2 pixels at x 10.4 becomes a 101
    // x 50 copy at x 10.
    QSize size(static_cast<int>(std::lround(dev.width())), static_cast<int>(std::lround(dev.height())));
    if (size.width() > 0 && size.height() > 0 && size.width() * size.height() <= kMaxScaledPixels) {
      key += '#' + std::to_string(size.width()) + 'x' + std::to_string(size.height());
      auto it = scaled_.find(key);
      if (it == scaled_.end()) {
        // Emptied before the new copy goes in, so the iterator taken below stays valid for the
        // draw.
        if (scaledBytes_ > kMaxScaledBytes) {
          scaled_.clear();
          scaledBytes_ = 0;
        }
        it = scaled_.emplace(key, pic->scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)).first;
        scaledBytes_ += it->second.sizeInBytes();
      }
      p.save();
      // dev is already in target pixels, so the transform must go or it would apply twice.
      p.resetTransform();
      p.drawImage(QPointF(std::round(dev.left()), std::round(dev.top())), it->second);
      p.restore();
      return;
    }
  }
  p.drawImage(box, *pic);
}

const TextBlock& Renderer::block(const std::string& text, const std::string& font, double size, double wrap) {
  return layouts_->get(text, font, size, wrap);
}

void Renderer::drawText(QPainter& p, const Text& t) {
  if (t.text().empty() || t.fill.a <= 0) return;
  const TextBlock& b = block(t.text(), t.font, t.fontSize, t.wrapWidth);
  Bounds box = t.localBox();
  p.setPen(toQColor(t.fill));
  for (int i = 0; i < b.layout->lineCount(); ++i) {
    QTextLine line = b.layout->lineAt(i);
    double w = line.naturalTextWidth(), dx = 0;
    if (t.align == Align::Center)
      dx = (box.width() - w) / 2;
    else if (t.align == Align::Right)
      dx = box.width() - w;
    // Every line gets the same y, since a QTextLine adds its own position within the layout.
    line.draw(&p, QPointF(box.xMin + dx, box.yMin));
  }
}

void Renderer::drawField(QPainter& p, Object& o) {
  QRectF box = boxRect(o.localBox());
  if (o.kind() == Kind::WebView) {
    // Painted even when nativeFields_ is set: the real page, where there is one, lies over this
    // box.
    p.fillRect(box, QColor(250, 250, 250));
    return;
  }
  // Pictures have no widgets: a white box with the field's text.
  if (nativeFields_) return;
  auto& f = static_cast<TextField&>(o);
  if (f.hasBackground) {
    p.setPen(QPen(QColor(170, 170, 170), 0.5));
    p.setBrush(Qt::white);
    p.drawRect(box);
  }
  std::string shown = f.text();
  QColor colour(0, 0, 0);
  // A placeholder stays readable in a secure field; only entered text turns into bullets.
  if (shown.empty()) {
    shown = f.placeholder;
    colour = QColor(150, 150, 150);
  } else if (f.isSecure) {
    shown = std::string();
    // Counted on the QString, not on the UTF-8 bytes, so "é" gives one bullet and not two.
    for (size_t i = 0, n = QString::fromStdString(f.text()).size(); i < n; ++i) shown += "\u2022";
  }
  if (shown.empty()) return;
  const TextBlock& b = block(shown, f.font, f.fontSize, f.multiline() ? box.width() - 8 : 0);
  p.save();
  p.setClipRect(box, Qt::IntersectClip);
  p.setPen(colour);
  double inner = box.width() - 8;
  for (int i = 0; i < b.layout->lineCount(); ++i) {
    QTextLine line = b.layout->lineAt(i);
    double w = line.naturalTextWidth(), dx = 0;
    if (f.align == Align::Center)
      dx = (inner - w) / 2;
    else if (f.align == Align::Right)
      dx = inner - w;
    // Multi-line text starts 4 points below the top. A single line is centred: a block 20 high in
    // a box 30 high starts at 5.
    double top = f.multiline() ? box.top() + 4 : box.center().y() - b.height / 2;
    line.draw(&p, QPointF(box.left() + 4 + dx, top));
  }
  p.restore();
}

}  // namespace eng::qt
