// QPainter renderer of the display tree, for the window and offscreen images.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>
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

class Renderer {
 public:
  using Log = std::function<void(const std::string&)>;
  // layouts: the text layouts the measurer shares (null: the renderer's own).
  Renderer(const FontRegistry& fonts, Files* files, Log log, TextLayouts* layouts = nullptr);

  // Draws the tree into the painter's current coordinates, which are target
  // pixels. pixelsPerPoint picks the image variants (device pixels per point).
  // With nativeFields the real widgets show the text fields, so their boxes are not drawn.
  void paint(QPainter& p, Object& root, const Viewport& vp, double pixelsPerPoint, bool nativeFields = false);
  // The tree as a picture of pw x ph pixels, the content area letterboxed.
  QImage render(Object& root, double contentW, double contentH, int pw, int ph,
                QColor background = Qt::black);

  void clearCache();
  size_t cachedImages() const { return images_.size(); }

 private:
  struct Decoded {
    QImage image;  // null when the file is missing or does not decode
    qint64 stamp = 0;
  };

  struct Painting;
  void drawLeaf(QPainter& p, Object& o);
  void drawRect(QPainter& p, const RectObj& r);
  void drawImage(QPainter& p, const Image& img);
  void drawText(QPainter& p, const Text& t);
  void drawField(QPainter& p, Object& f);
  void drawPlaceholder(QPainter& p, const QRectF& box);
  // The image with its tint, and a key naming that picture for caches.
  const QImage* tinted(const std::string& fullPath, const Color& tint, std::string& key);
  const Decoded& decoded(const std::string& fullPath, bool mayChange);
  const std::string& resolve(const Image& img);
  const TextBlock& block(const std::string& text, const std::string& font, double size, double wrap);

  const FontRegistry& fonts_;
  Files* files_;
  Log log_;
  double pixelsPerPoint_ = 1;
  bool nativeFields_ = false;
  std::unordered_map<std::string, Decoded> images_;
  std::unordered_map<std::string, QImage> tints_;
  std::unordered_map<std::string, QImage> scaled_;  // tinted pictures at their drawn size
  qsizetype scaledBytes_ = 0;
  // Where each image path leads at a density: resources never change,
  // documents are looked at again once per picture.
  std::unordered_map<std::string, std::string> resources_[3], documents_[3];  // by density tier
  std::set<std::string> lookedAt_;  // document files checked during this picture
  std::unique_ptr<TextLayouts> ownLayouts_;
  TextLayouts* layouts_;
  std::set<std::string> reported_;
};

QColor toQColor(const Color& c, double alphaFactor = 1);

}  // namespace eng::qt
