/*
 * Paints the display tree with QPainter and caches the pictures it needs as decoded files, tinted
 * copies and copies scaled to their size on the target. paint() numbers each pass, walks the
 * visible objects through Painting and ends with trim(); cache entries carry the number of the
 * pass that last drew them, which tells what may be let go. For an image, drawImage() asks
 * resolve() for the file and tinted() for the coloured pixels, which come from decoded(). Large
 * document pictures are decoded on a one-thread pool and return through a queued call to
 * delivered(), so the worker itself does not touch the caches.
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
// Checked before an insert, so the tint cache can reach 513 entries; the next new tint then
// empties it whole.
constexpr size_t kMaxTints = 512;
// 256 MiB. It is also checked before an insert, so the total can pass it by one picture before the
// cache is emptied.
constexpr qsizetype kMaxScaledBytes = 256 << 20;
constexpr int kMaxScaledPixels = 4096 * 4096;
// Larger pictures are decoded at their drawn size: those from the documents
// (the server's) off the event thread, ours (a splash of 2048 pixels square
// shown at half of it or less) at once.
constexpr qint64 kDecodedWholeUpTo = 1024 * 1024;

QRectF boxRect(const Bounds& b) { return QRectF(b.xMin, b.yMin, b.width(), b.height()); }

// Out-of-range values are clamped first, then rounded: 0.5 gives 127.5 and so 128.
int channel(double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

std::string withSuffix(const std::string& path, const std::string& suffix) {
  auto slash = path.find_last_of('/');
  auto dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + suffix;
  return path.substr(0, dot) + suffix + path.substr(dot);
}

bool fileExists(const std::string& p) { return QFileInfo::exists(QString::fromStdString(p)); }

// Widened before the product: a header claiming 100000 x 100000 would overflow an int.
qint64 pixels(QSize s) { return qint64(s.width()) * s.height(); }

QImage readPicture(QImageReader& reader) {
  QImage img = reader.read();
  if (img.isNull()) return img;
  // tinted() reads the rows as 32-bit QRgb and relies on premultiplied channels, so each picture
  // is brought to this one format.
  img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  img.setDevicePixelRatio(1);  // the reader reads "@2x" names as 2; sizes here are our own
  return img;
}

// A size as cache keys carry it.
std::string sizeTag(QSize s) { return std::to_string(s.width()) + 'x' + std::to_string(s.height()); }
}  // namespace

QSize pictureSize(const QString& path) {
  QImageReader reader(path);
  QSize s = reader.canRead() ? reader.size() : QSize();
  if (s.isEmpty() || pixels(s) > kMaxPicturePixels) return {};
  return s;
}

QColor toQColor(const Color& c, double alphaFactor) {
  return QColor(channel(c.r), channel(c.g), channel(c.b), channel(c.a * alphaFactor));
}

// Takes the smaller ratio so that all the content fits, and halves what is left over. Content of
// 320 x 480 in 640 x 1136 pixels gets scale 2, offsetX 0 and offsetY (1136 - 960) / 2 = 88. An
// empty size on either side gives the default viewport, whose scale of 1 keeps toContent() from
// dividing by zero.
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
  if (!layouts) ownLayouts_ = std::make_unique<TextLayouts>(fonts);
  layouts_ = layouts ? layouts : ownLayouts_.get();
  // Queued calls run on the thread this object belongs to, so the renderer has to be created on
  // the event thread.
  inbox_ = std::make_unique<QObject>();
  // One at a time: a decode's passing memory is held once.
  pool_.setMaxThreadCount(1);
}

Renderer::~Renderer() {
  // Decodes not yet started are dropped; the one running is waited for, because its job still uses
  // this renderer to post its result.
  pool_.clear();
  pool_.waitForDone();
}

// Dropping the entries also cancels their decodes through their tickets. Layouts passed in by the
// caller are shared, so the measurer loses its cached ones too.
void Renderer::clearCache() {
  images_.clear();
  tints_.clear();
  scaled_.clear();
  scaledBytes_ = 0;
  for (auto& m : resources_) m.clear();
  layouts_->clear();
}

QImage Renderer::render(Object& root, double contentW, double contentH, int pw, int ph, QColor background) {
  // At least one pixel each way, since a QImage of no size is null and cannot be painted on.
  QImage img(std::max(1, pw), std::max(1, ph), QImage::Format_ARGB32_Premultiplied);
  img.fill(background);
  QPainter p(&img);
  Viewport vp = Viewport::fit(contentW, contentH, pw, ph);
  // Set for this paint alone: decoded() then finishes large pictures on the spot, where a window
  // paint would leave their places empty.
  finishDecodes_ = true;
  paint(p, root, vp, vp.scale);
  finishDecodes_ = false;
  p.end();
  return img;
}

qsizetype Renderer::cachedBytes() const {
  qsizetype n = 0;
  for (const auto& [key, d] : images_) n += d.image.sizeInBytes();
  for (const auto* m : {&tints_, &scaled_})
    for (const auto& [key, k] : *m) n += k.image.sizeInBytes();
  return n;
}

size_t Renderer::pendingDecodes() const {
  return std::count_if(images_.begin(), images_.end(), [](const auto& e) { return e.second.pending != 0; });
}

// Needed after entries are erased one by one, which does not adjust the running total that
// drawImage() checks.
void Renderer::recountScaled() {
  scaledBytes_ = 0;
  for (const auto& [key, k] : scaled_) scaledBytes_ += k.image.sizeInBytes();
}

QSize Renderer::decodedSize(const std::string& fullPath) const {
  auto it = images_.find(fullPath);
  return it == images_.end() ? QSize() : it->second.image.size();
}

// Goes by the paths resolve() has recorded, one map per density, so a path it holds no record of
// releases nothing.
void Renderer::release(const std::string& path, const std::string& baseDir) {
  for (auto& known : baseDir == "documents" ? documents_ : resources_) {
    auto at = known.find(path);
    if (at == known.end()) continue;
    // The '#' ends the file name in the cache keys; without it, releasing "a.png" would also match
    // keys of a file named "a.png2".
    const std::string prefix = at->second + '#';
    images_.erase(at->second);
    for (auto* m : {&tints_, &scaled_}) std::erase_if(*m, [&](const auto& e) { return e.first.rfind(prefix, 0) == 0; });
  }
  recountScaled();
}

void Renderer::releaseUndrawn() {
  std::erase_if(images_, [&](const auto& e) { return e.second.drawn != paintNo_; });
  for (auto* m : {&tints_, &scaled_}) std::erase_if(*m, [&](const auto& e) { return e.second.drawn != paintNo_; });
  recountScaled();
}

// Keeps what the last paint drew, and of the rest the most recently drawn
// within the undrawn budget.
void Renderer::trim() {
  // A decode for what no longer shows is not wanted.
  std::erase_if(images_, [&](const auto& e) { return e.second.pending && e.second.drawn != paintNo_; });
  // The caches hold different value types; a drop function lets their entries be sorted in one
  // list.
  struct Undrawn {
    quint64 drawn;
    qsizetype bytes;
    std::function<void()> drop;
  };
  // Counts undrawn pictures only, so what is on show does not use up the budget.
  qsizetype total = 0;
  auto sum = [&](const auto& map) {
    for (const auto& [key, e] : map)
      if (e.drawn != paintNo_) total += e.image.sizeInBytes();
  };
  sum(images_);
  sum(tints_);
  sum(scaled_);
  if (total <= undrawnBudget_) return;
  std::vector<Undrawn> undrawn;
  // Null images are passed over: they free nothing, and keeping them remembers that the file could
  // not be read. The key is copied into the drop function, so it does not depend on the entry
  // being erased.
  auto collect = [&](auto& map) {
    for (auto it = map.begin(); it != map.end(); ++it)
      if (it->second.drawn != paintNo_ && !it->second.image.isNull())
        undrawn.push_back({it->second.drawn, it->second.image.sizeInBytes(), [&map, key = it->first] { map.erase(key); }});
  };
  collect(images_);
  collect(tints_);
  collect(scaled_);
  std::sort(undrawn.begin(), undrawn.end(), [](const Undrawn& a, const Undrawn& b) { return a.drawn < b.drawn; });
  // Oldest first, until the rest fits. With a budget of 8 MiB and three undrawn pictures of 4 MiB
  // from passes 5, 7 and 9, only the one from pass 5 goes.
  for (auto& u : undrawn) {
    if (total <= undrawnBudget_) break;
    u.drop();
    total -= u.bytes;
  }
  recountScaled();
}

// The painter follows the walk: each object's transform, opacity and clip
// pushed on enter and popped on leave.
struct Renderer::Painting {
  Renderer& r;
  QPainter& p;
  // The save() here is matched by the restore() in leave(); the path that returns false has
  // already restored the painter itself.
  bool enter(Object& o, const Affine&, double a) {
    Affine t = o.localTransform();
    p.save();
    p.setTransform(QTransform(t.a, t.b, t.c, t.d, t.tx, t.ty), true);
    // setOpacity replaces the current value, so a must already include the opacity of the
    // ancestors.
    p.setOpacity(a);
    if (!o.isGroup()) {
      r.drawLeaf(p, o);
      return true;
    }
    if (o.kind() == Kind::ScrollView) {
      // Filled before the clip is set, so the background covers the scroll view's own box.
      auto& sv = static_cast<ScrollView&>(o);
      if (!sv.hideBackground()) p.fillRect(boxRect(sv.localBox()), toQColor(sv.backgroundColor()));
    }
    // No clip leaves the children unbounded; an empty one means that nothing inside can show, so
    // the walk is told to skip them.
    if (auto clip = static_cast<Group&>(o).clipLocal()) {
      if (clip->empty()) {
        p.restore();
        return false;
      }
      // Intersecting keeps the ancestors' clips in force; replacing them would let a child show
      // outside an outer group.
      p.setClipRect(boxRect(*clip), Qt::IntersectClip);
    }
    return true;
  }
  void leave(Object&) { p.restore(); }
};

void Renderer::paint(QPainter& p, Object& root, const Viewport& vp, double pixelsPerPoint, bool nativeFields) {
  // Raised before anything is drawn, as the entries used in this pass are marked with it.
  ++paintNo_;
  pixelsPerPoint_ = pixelsPerPoint;
  nativeFields_ = nativeFields;
  // Clearing both makes this pass look at document files afresh, for rewritten contents and for
  // new density variants. The resource paths stay.
  lookedAt_.clear();
  for (auto& m : documents_) m.clear();
  p.save();
  p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
  p.translate(vp.offsetX, vp.offsetY);
  p.scale(vp.scale, vp.scale);
  // Read after the translate and scale, so it includes both the viewport and whatever transform
  // the caller had set.
  QTransform w = p.worldTransform();
  Affine base{w.m11(), w.m12(), w.m21(), w.m22(), w.dx(), w.dy()};
  QRectF target = p.window();
  Bounds view{target.left(), target.top(), target.right(), target.bottom()};
  Painting painting{*this, p};
  // Two pixels of slack: images snap to whole pixels and edges are smoothed.
  walkVisible(root, base, view, p.opacity(), 2.0, painting);
  p.restore();
  // Has to follow the walk: before it, no entry carries the new number and every picture would
  // count as undrawn.
  trim();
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
  // At most half the shorter side: a 100 x 40 box with a radius of 30 is drawn with 20.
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
    // The stroke is centred on the edge, so a width of 4 reaches 2 outside the box.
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
  QPen pen(QColor(255, 0, 255), std::max(1.0, std::min(box.width(), box.height()) / 20));
  p.setPen(pen);
  p.setBrush(QColor(255, 0, 255, 60));
  p.drawRect(box);
  p.drawLine(box.topLeft(), box.bottomRight());
  p.drawLine(box.topRight(), box.bottomLeft());
}

// Unreadable files are kept too, with a null image, so they are not opened again on each draw. The
// reference points into the cache and holds until the entry is erased.
const Renderer::Decoded& Renderer::decoded(const std::string& fullPath, bool mayChange, QSize drawn) {
  auto it = images_.find(fullPath);
  bool look = it == images_.end();
  qint64 stamp = 0;
  // Files in the documents may be rewritten: looked at once per picture.
  if (mayChange && lookedAt_.insert(fullPath).second) {
    QFileInfo fi(QString::fromStdString(fullPath));
    // Changes with the modification time or the size; a missing file gives 0, so one that appears
    // later is noticed.
    stamp = fi.exists() ? fi.lastModified().toMSecsSinceEpoch() ^ (fi.size() << 20) : 0;
    look = look || it->second.stamp != stamp;
  }
  if (look) {
    Decoded d;
    d.stamp = stamp;
    QString path = QString::fromStdString(fullPath);
    d.full = pictureSize(path);
    d.whole = pixels(d.full) <= kDecodedWholeUpTo;
    if (!d.full.isEmpty() && d.whole) {
      QImageReader reader(path);
      d.image = readPicture(reader);
    }
    // Replacing an entry also cancels the decode the old one was waiting for, through the ticket's
    // move assignment.
    it = images_.insert_or_assign(fullPath, std::move(d)).first;
  }
  Decoded& d = it->second;
  d.drawn = paintNo_;
  if (!d.whole && !d.full.isEmpty()) {
    // At most the file's own size; a decode already asked for serves from
    // the drawn size up to twice it.
    QSize want = drawn.isEmpty() ? d.full : drawn.boundedTo(d.full);
    // For a file of 4000 x 3000 drawn at 500 x 375, a decode of 800 x 600 serves, being within
    // 1000 x 750; one of 1200 x 900 does not, and a smaller one is asked for. The slack spares a
    // new decode at each step of a shrinking animation.
    QSize have = d.wanted;
    bool serves = have.isValid() && have.width() >= want.width() && have.height() >= want.height() &&
                  have.width() <= 2 * want.width() && have.height() <= 2 * want.height();
    if (!serves) decodeAt(fullPath, d, want, finishDecodes_ || !mayChange);
    else if (d.pending && finishDecodes_) decodeAt(fullPath, d, have, true);
  }
  return d;
}

void Renderer::decodeAt(const std::string& fullPath, Decoded& d, QSize size, bool now) {
  d.wanted = size;
  QString path = QString::fromStdString(fullPath);
  if (now) {
    QImageReader reader(path);
    reader.setScaledSize(size);
    d.image = readPicture(reader);
    // With pending at 0, a worker result still on its way no longer matches and is ignored by
    // delivered().
    d.pending = 0;
    d.ticket = Ticket();
    return;
  }
  // Until it comes the picture shows as it is, if at all.
  quint64 serial = d.pending = ++serial_;
  QObject* inbox = inbox_.get();
  // The ticket is issued here, on the calling thread, which cancels the previous request. The
  // worker shares the flag, so it can still read it after the entry has gone. It is checked once,
  // before reading; a decode cancelled later runs to its end and is turned away by its serial.
  pool_.start([this, inbox, fullPath, path, size, serial, wanted = d.ticket.issue()] {
    if (!*wanted) return;
    QImageReader reader(path);
    reader.setScaledSize(size);
    QImage img = readPicture(reader);
    // The inbox outlives every decode; what it holds is dropped with it.
    QMetaObject::invokeMethod(
        inbox, [this, fullPath, serial, img = std::move(img)]() mutable { delivered(fullPath, serial, std::move(img)); },
        Qt::QueuedConnection);
  });
}

// If a first size was asked for as serial 7 and another as 8, the result of 7 finds pending at 8
// and is dropped. A failed decode is stored as a null image with nothing pending, so the next
// paint shows the placeholder.
void Renderer::delivered(const std::string& fullPath, quint64 serial, QImage image) {
  auto it = images_.find(fullPath);
  // Let go of meanwhile, or asked again at another size: not wanted.
  if (it == images_.end() || it->second.pending != serial) return;
  it->second.pending = 0;
  it->second.ticket = Ticket();
  it->second.image = std::move(image);
  if (onPictureReady) onPictureReady();
}

const std::string& Renderer::resolve(const Image& img) {
  if (!files_) return img.path;
  // A density of 2 gives tier 1 and 3 gives tier 2. Tier 2 tries "@4x", then "@2x", then the plain
  // name; tier 1 starts at "@2x".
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

// Null with pending set means wait; null without it means that the file cannot be shown.
const QImage* Renderer::tinted(const std::string& fullPath, const Color& tint, QSize drawn, std::string& key,
                               bool& pending) {
  bool mayChange = !files_ || fullPath.rfind(files_->resourceDir(), 0) != 0;
  const Decoded& d = decoded(fullPath, mayChange, drawn);
  pending = d.pending != 0;
  if (d.image.isNull()) return nullptr;
  int r = channel(tint.r), g = channel(tint.g), b = channel(tint.b);
  // Stamp and decoded size are part of the key, so a rewritten or newly decoded picture does not
  // meet its old tints or scaled copies. The tint's alpha is left out, as drawImage() applies it
  // as opacity.
  key = fullPath + '#' + std::to_string(d.stamp) + '#' + sizeTag(d.image.size()) + '#' +
        std::to_string((r << 16) | (g << 8) | b);
  // White changes nothing, so the decoded picture serves without a copy; the key is still needed
  // for the scaled cache.
  if (r == 255 && g == 255 && b == 255) return &d.image;
  auto it = tints_.find(key);
  if (it != tints_.end()) {
    it->second.drawn = paintNo_;
    return &it->second.image;
  }
  if (tints_.size() > kMaxTints) tints_.clear();
  // Premultiplied channels scale linearly, so a multiply keeps them valid.
  QImage out = d.image.copy();
  for (int y = 0; y < out.height(); ++y) {
    auto* px = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      QRgb c = px[x];
      px[x] = qRgba(qRed(c) * r / 255, qGreen(c) * g / 255, qBlue(c) * b / 255, qAlpha(c));
    }
  }
  return &(tints_[key] = {std::move(out), paintNo_}).image;
}

void Renderer::drawImage(QPainter& p, const Image& img) {
  QRectF box = boxRect(img.localBox());
  QTransform t = p.worldTransform();
  // The size on the target, with every transform applied, decides how large the picture is
  // decoded.
  QRectF dev = t.mapRect(box);
  QSize size(static_cast<int>(std::lround(dev.width())), static_cast<int>(std::lround(dev.height())));
  const std::string& full = resolve(img);
  std::string key;
  bool pending = false;
  const QImage* pic = tinted(full, img.fill, size, key, pending);
  if (!pic) {
    if (pending) return;
    // Logged once per file, although the placeholder is drawn on each paint.
    if (reported_.insert(full).second && log_) log_("Image not found or unreadable: " + img.path);
    drawPlaceholder(p, box);
    return;
  }
  if (img.fill.a < 1) p.setOpacity(p.opacity() * std::clamp(img.fill.a, 0.0, 1.0));
  // Unrotated images are scaled once to their size on the target and then
  // copied each frame, which is much cheaper than scaling while drawing.
  if (t.type() <= QTransform::TxScale && t.m11() > 0 && t.m22() > 0) {
    if (size.width() > 0 && size.height() > 0 && size.width() * size.height() <= kMaxScaledPixels) {
      key += '#' + sizeTag(size);
      auto it = scaled_.find(key);
      if (it == scaled_.end()) {
        if (scaledBytes_ > kMaxScaledBytes) {
          scaled_.clear();
          scaledBytes_ = 0;
        }
        it = scaled_.emplace(key, Kept{pic->scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)}).first;
        scaledBytes_ += it->second.image.sizeInBytes();
      }
      it->second.drawn = paintNo_;
      p.save();
      // Without a transform and at whole pixels the copy is one to one; a fractional position
      // would blur it.
      p.resetTransform();
      p.drawImage(QPointF(std::round(dev.left()), std::round(dev.top())), it->second.image);
      p.restore();
      return;
    }
  }
  // Rotated, mirrored, very large and vanishingly small images are scaled by the painter as it
  // draws.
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
    // In a box 200 wide, a line of 120 starts at 40 when centred and at 80 when right-aligned.
    double w = line.naturalTextWidth(), dx = 0;
    if (t.align == Align::Center)
      dx = (box.width() - w) / 2;
    else if (t.align == Align::Right)
      dx = box.width() - w;
    // The line adds its own position within the layout, so each one is given the same top.
    line.draw(&p, QPointF(box.xMin + dx, box.yMin));
  }
}

void Renderer::drawField(QPainter& p, Object& o) {
  QRectF box = boxRect(o.localBox());
  if (o.kind() == Kind::WebView) {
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
  if (shown.empty()) {
    shown = f.placeholder;
    colour = QColor(150, 150, 150);
  } else if (f.isSecure) {
    shown = std::string();
    // One bullet per UTF-16 unit, so a character outside the basic plane shows as two.
    for (size_t i = 0, n = QString::fromStdString(f.text()).size(); i < n; ++i) shown += "\u2022";
  }
  if (shown.empty()) return;
  // The 8 is a margin of 4 on each side. Wrap width 0 is passed for a single-line field.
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
    // Multi-line text starts below the top margin; a single line is centred by the height of its
    // block.
    double top = f.multiline() ? box.top() + 4 : box.center().y() - b.height / 2;
    line.draw(&p, QPointF(box.left() + 4 + dx, top));
  }
  p.restore();
}

}  // namespace eng::qt
