// QPainter renderer of the display tree, for the window and offscreen images.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/core/display.hpp"
#include "engine/qt/fonts.hpp"
#include "engine/services/services.hpp"

namespace eng::qt {

// Where the content area lies in a pixel target (letterboxed, centred):
// pixel = content * scale + offset.
struct Viewport {
  double scale = 1, offsetX = 0, offsetY = 0;
  QRectF clip;  // where the stage may show in the target; empty: anywhere
  static Viewport fit(double contentW, double contentH, double pixelW, double pixelH);
  void toContent(double px, double py, double& cx, double& cy) const {
    cx = (px - offsetX) / scale;
    cy = (py - offsetY) / scale;
  }
};

// Pictures past this many pixels are never decoded: they count as unreadable.
inline constexpr qint64 kMaxPicturePixels = 4096 * 3072;
// A picture file's size as its header gives it, read without decoding; empty
// when the file is not a picture (missing, unreadable) or past the budget.
QSize pictureSize(const QString& path);

class Renderer {
 public:
  using Log = std::function<void(const std::string&)>;
  // layouts: the text layouts the measurer shares (null: the renderer's own).
  Renderer(const FontRegistry& fonts, Files* files, Log log, TextLayouts* layouts = nullptr);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws the tree into the painter's current coordinates, which are target
  // pixels. pixelsPerPoint picks the image variants (device pixels per point).
  // With nativeFields the real widgets show the text fields, so their boxes are not drawn.
  void paint(QPainter& p, Object& root, const Viewport& vp, double pixelsPerPoint, bool nativeFields = false);
  // The tree as a picture of pw x ph pixels, the content area letterboxed;
  // pictures still being decoded are decoded first, so it is complete.
  QImage render(Object& root, double contentW, double contentH, int pw, int ph,
                QColor background = Qt::black);

  // Decoded pictures that the last paint did not draw are let go, least
  // recently drawn first, once they hold more than this; drawn ones stay.
  void setUndrawnBudget(qsizetype bytes) { undrawnBudget_ = bytes; }
  // Lets go of every picture the last paint did not draw.
  void releaseUndrawn();
  // Lets go of what was decoded for the image at path in baseDir
  // ("resource" or "documents"), at every density.
  void release(const std::string& path, const std::string& baseDir);
  void clearCache();
  size_t cachedImages() const { return images_.size(); }
  qsizetype cachedBytes() const;
  size_t pendingDecodes() const;
  // The size a picture file is held decoded at; empty when it is not held.
  QSize decodedSize(const std::string& fullPath) const;
  // Large pictures are decoded at the size they are drawn: ours at once,
  // those from the documents off the event thread; until one of these is
  // ready its place shows nothing.
  // Called on the event thread when one is ready: paint again.
  std::function<void()> onPictureReady;

 private:
  // Whether a worker's decode is still wanted; going away says no.
  class Ticket {
   public:
    Ticket() = default;
    Ticket(Ticket&& o) noexcept : wanted_(std::move(o.wanted_)) {}
    Ticket& operator=(Ticket&& o) noexcept {
      cancel();
      wanted_ = std::move(o.wanted_);
      return *this;
    }
    ~Ticket() { cancel(); }
    std::shared_ptr<std::atomic<bool>> issue() {
      cancel();
      return wanted_ = std::make_shared<std::atomic<bool>>(true);
    }

   private:
    void cancel() {
      if (wanted_) *wanted_ = false;
    }
    std::shared_ptr<std::atomic<bool>> wanted_;
  };
  struct Decoded {
    QImage image;  // null when missing, unreadable, too large, or not decoded yet
    qint64 stamp = 0;
    QSize full;         // the file's own size
    bool whole = true;  // else decoded at its drawn size
    QSize wanted;       // the size last asked of the worker
    quint64 pending = 0;  // the worker decode under way; 0: none
    Ticket ticket;
    quint64 drawn = 0;  // the paint that last drew it
  };
  struct Kept {
    QImage image;
    quint64 drawn = 0;
  };

  struct Painting;
  void drawLeaf(QPainter& p, Object& o);
  void drawRect(QPainter& p, const RectObj& r);
  void drawImage(QPainter& p, const Image& img);
  void drawText(QPainter& p, const Text& t);
  void drawField(QPainter& p, Object& f);
  void drawPlaceholder(QPainter& p, const QRectF& box);
  // The image with its tint, and a key naming that picture for caches.
  // drawn: its size on the target; pending: not decoded yet.
  const QImage* tinted(const std::string& fullPath, const Color& tint, QSize drawn, std::string& key,
                       bool& pending);
  const Decoded& decoded(const std::string& fullPath, bool mayChange, QSize drawn);
  // now: here on the event thread, else on the worker.
  void decodeAt(const std::string& fullPath, Decoded& d, QSize size, bool now);
  void delivered(const std::string& fullPath, quint64 serial, QImage image);
  void trim();
  void recountScaled();
  const std::string& resolve(const Image& img);
  const TextBlock& block(const std::string& text, const std::string& font, double size, double wrap);

  const FontRegistry& fonts_;
  Files* files_;
  Log log_;
  double pixelsPerPoint_ = 1;
  bool nativeFields_ = false;
  std::unordered_map<std::string, Decoded> images_;
  std::unordered_map<std::string, Kept> tints_;
  std::unordered_map<std::string, Kept> scaled_;  // tinted pictures at their drawn size
  qsizetype scaledBytes_ = 0;
  qsizetype undrawnBudget_ = 8 << 20;
  quint64 paintNo_ = 0, serial_ = 0;
  bool finishDecodes_ = false;  // render(): decode here and now
  // Where each image path leads at a density: resources never change,
  // documents are looked at again once per picture.
  std::unordered_map<std::string, std::string> resources_[3], documents_[3];  // by density tier
  std::set<std::string> lookedAt_;  // document files checked during this picture
  std::unique_ptr<TextLayouts> ownLayouts_;
  TextLayouts* layouts_;
  std::set<std::string> reported_;
  // Decoded pictures come back through the inbox, on the event thread. The
  // pool goes first: it waits for its decodes, and what they posted to the
  // inbox goes with it.
  std::unique_ptr<QObject> inbox_;
  QThreadPool pool_;
};

QColor toQColor(const Color& c, double alphaFactor = 1);

}  // namespace eng::qt
