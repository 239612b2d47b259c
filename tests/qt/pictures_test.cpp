// Pictures from files: checked from their header, large ones from the
// documents decoded off the event thread at their drawn size, and decoded
// pictures let go of once no paint draws them.
#include <zlib.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <cmath>
#include <vector>

#include "engine/qt/window.hpp"
#include "qt_fixture.hpp"
#include "standin.hpp"

namespace {

using namespace eng;
using qt_testing::QtStage;

bool write(const std::string& path, const QByteArray& bytes) {
  QFile f(QString::fromStdString(path));
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A small real PNG whose header is made to say w x h.
QByteArray pngSaying(int w, int h) {
  QByteArray png = QByteArray::fromStdString(standin::thumbnailPng("header"));
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<char>((w >> (24 - 8 * i)) & 0xFF);
    png[20 + i] = static_cast<char>((h >> (24 - 8 * i)) & 0xFF);
  }
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.constData() + 12), 17);
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<char>((crc >> (24 - 8 * i)) & 0xFF);
  return png;
}

QByteArray encoded(const QImage& img, const char* format) {
  QByteArray out;
  QBuffer b(&out);
  b.open(QIODevice::WriteOnly);
  img.save(&b, format);
  return out;
}

// Every pixel differs in colour, so a scaling that differs shows.
QImage pattern(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgba(x * 255 / w, y * 255 / h, (x * 7 + y * 3) & 0xFF, 255));
  return img;
}

TEST(QtPictures, AFileIsCheckedFromItsHeaderAndRefusedPastThePixelBudget) {
  QtStage st;
  QByteArray ordinary = QByteArray::fromStdString(standin::thumbnailPng("news-501"));
  struct Case {
    const char* name;
    QByteArray bytes;
    QSize size;  // empty: refused
  };
  const std::vector<Case> cases = {
      {"an ordinary thumbnail", ordinary, {160, 120}},
      {"a JPEG photo", encoded(pattern(400, 300), "JPG"), {400, 300}},
      {"at the pixel budget", pngSaying(4096, 3072), {4096, 3072}},
      {"one row past it", pngSaying(4096, 3073), {}},
      {"5790 x 5790", pngSaying(5790, 5790), {}},
      {"20000 x 20000", pngSaying(20000, 20000), {}},
      {"a header that claims no pixels", pngSaying(0, 120), {}},
      {"cut inside its header", ordinary.left(20), {}},
      // The header is whole: taken, and drawn as a file that does not decode.
      {"cut after its header", ordinary.left(ordinary.size() / 2), {160, 120}},
      {"a web page", "<html><body>Not found</body></html>", {}},
      {"empty", "", {}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    std::string path = st.docPath("case" + std::to_string(i) + ".part");  // as a download is named
    ASSERT_TRUE(write(path, cases[i].bytes));
    EXPECT_EQ(qt::pictureSize(QString::fromStdString(path)), cases[i].size);
    EXPECT_EQ(st.backend->services().images->loadable(path), !cases[i].size.isEmpty());
  }
  EXPECT_FALSE(st.backend->services().images->loadable(st.docPath("missing.png")));
}

std::shared_ptr<Image> picture(QtStage& st, const std::string& path, double x, double y, double w, double h) {
  auto img = std::make_shared<Image>(path, w, h);
  img->x = x;
  img->y = y;
  img->baseDir = "documents";
  st.stage().insert(img);
  return img;
}

// The picture as the renderer drew it before: decoded whole, premultiplied,
// tinted, scaled smoothly to its size on the target, placed on whole pixels.
QImage drawnTheOldWay(QtStage& st, const std::string& file, const Image& img, int pw, int ph, QColor tint) {
  const auto& m = st.rt().metrics();
  auto vp = qt::Viewport::fit(m.contentWidth, m.contentHeight, pw, ph);
  Bounds b = img.contentBounds();
  QRectF dev(b.xMin * vp.scale + vp.offsetX, b.yMin * vp.scale + vp.offsetY, b.width() * vp.scale,
             b.height() * vp.scale);
  QImage pic = QImageReader(QString::fromStdString(st.docPath(file))).read();
  pic = pic.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < pic.height(); ++y) {
    auto* px = reinterpret_cast<QRgb*>(pic.scanLine(y));
    for (int x = 0; x < pic.width(); ++x)
      px[x] = qRgba(qRed(px[x]) * tint.red() / 255, qGreen(px[x]) * tint.green() / 255,
                    qBlue(px[x]) * tint.blue() / 255, qAlpha(px[x]));
  }
  QSize size(std::lround(dev.width()), std::lround(dev.height()));
  QImage out(pw, ph, QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::black);
  QPainter p(&out);
  p.drawImage(QPointF(std::round(dev.left()), std::round(dev.top())),
              pic.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  return out;
}

// Pixels that differ between two pictures of one size.
int differing(const QImage& a, const QImage& b) {
  QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
  if (x.size() != y.size()) return -1;
  int n = 0;
  for (int r = 0; r < x.height(); ++r)
    for (int c = 0; c < x.width(); ++c) n += x.pixel(c, r) != y.pixel(c, r);
  return n;
}

TEST(QtPictures, AnOrdinaryThumbnailLooksExactlyAsBeforeInTheWindowFromItsFirstPaint) {
  QtStage st(360, 540);
  st.rt().configureContent(272, 408);
  ASSERT_TRUE(write(st.docPath("thumb.png"), QByteArray::fromStdString(standin::thumbnailPng("news-501"))));
  ASSERT_TRUE(write(st.docPath("photo.png"), encoded(pattern(300, 200), "PNG")));
  qt::StageWindow window(*st.backend);
  window.resize(360, 540);
  window.show();
  struct Case {
    const char* file;
    QColor tint;
  };
  for (const Case& c : {Case{"thumb.png", Qt::white}, Case{"thumb.png", QColor(255, 128, 0)},
                        Case{"photo.png", Qt::white}}) {
    SCOPED_TRACE(std::string(c.file) + " " + c.tint.name().toStdString());
    auto img = picture(st, c.file, 70.3, 90.6, 92, 92);
    img->setFillColor(c.tint.redF(), c.tint.greenF(), c.tint.blueF());
    QImage want = drawnTheOldWay(st, c.file, *img, 360, 540, c.tint);
    EXPECT_EQ(differing(st.backend->renderStage(360, 540), want), 0);
    st.backend->renderer().clearCache();
    EXPECT_EQ(differing(window.grab().toImage(), want), 0) << "the window's first paint";
    EXPECT_EQ(st.backend->renderer().pendingDecodes(), 0u);
    img->removeSelf();
  }
}

TEST(QtPictures, ALargeOneIsDecodedOffTheEventThreadAtItsDrawnSize) {
  QtStage st(360, 540);
  st.rt().configureContent(272, 408);
  const QSize full(1600, 1200);
  ASSERT_TRUE(write(st.docPath("large.png"), encoded(pattern(full.width(), full.height()), "PNG")));
  qt::StageWindow window(*st.backend);
  window.resize(360, 540);
  window.show();
  int ready = 0;
  st.backend->renderer().onPictureReady = [&] { ++ready; };
  auto img = picture(st, "large.png", 136, 204, 92, 92);
  const QRect box(130, 220, 100, 100);  // within its place in the window, 119..241 by 209..331

  QImage first = window.grab().toImage();
  EXPECT_EQ(qt_testing::darkPixels(first, box), box.width() * box.height()) << "nothing shows until it is ready";
  EXPECT_EQ(st.backend->renderer().pendingDecodes(), 1u);
  ASSERT_TRUE(st.waitFor("the decode", [&] { return ready == 1; }));
  QImage shown = window.grab().toImage();
  // A picture of the stage decodes what it needs at once; both show the same.
  st.backend->renderer().clearCache();
  QImage still = st.backend->renderStage(360, 540);
  EXPECT_EQ(differing(shown, still), 0);
  // As the picture scaled whole would show it, within rounding.
  QImage old = drawnTheOldWay(st, "large.png", *img, 360, 540, Qt::white);
  for (QPoint at : {QPoint(125, 215), QPoint(180, 270), QPoint(235, 325)})
    EXPECT_TRUE(qt_testing::near(shown, at.x(), at.y(), old.pixelColor(at), 4)) << at.x() << "," << at.y();
  // Held at its drawn size (122 pixels square here), not at 1600 x 1200.
  EXPECT_LE(st.backend->renderer().cachedBytes(), 3 * 122 * 122 * 4);
}

TEST(QtPictures, ADecodeThatEndsAfterItsPictureHasGoneDoesNothing) {
  auto st = std::make_unique<QtStage>(360, 540);
  st->rt().configureContent(272, 408);
  for (const char* f : {"gone.png", "next.png", "last.png"})
    ASSERT_TRUE(write(st->docPath(f), encoded(pattern(1400, 1000), "PNG")));
  auto window = std::make_unique<qt::StageWindow>(*st->backend);
  window->resize(360, 540);
  window->show();
  auto& renderer = st->backend->renderer();
  std::vector<size_t> images;
  renderer.onPictureReady = [&] { images.push_back(renderer.cachedImages()); };

  auto gone = picture(*st, "gone.png", 60, 100, 92, 92);
  window->grab();
  gone->removeSelf();
  picture(*st, "next.png", 200, 300, 92, 92);
  window->grab();  // the first is no longer drawn: let go of, its decode unwanted
  EXPECT_EQ(renderer.pendingDecodes(), 1u);
  // One decode at a time, in turn: once the second is in, the first has ended.
  ASSERT_TRUE(st->waitFor("the second decode", [&] { return !images.empty(); }));
  st->backend->frames(2);
  EXPECT_EQ(images, std::vector<size_t>{renderer.cachedImages()}) << "only the second came in";
  EXPECT_EQ(renderer.pendingDecodes(), 0u);

  // The window and the app gone while a decode runs.
  picture(*st, "last.png", 60, 100, 92, 92);
  window->grab();
  EXPECT_EQ(renderer.pendingDecodes(), 1u);
  window.reset();
  st.reset();
  QApplication::processEvents();
}

TEST(QtPictures, DecodedPicturesThatNoPaintDrawsAreLetGoPastTheBudget) {
  QtStage st;
  st.rt().configureContent(272, 408);
  std::vector<std::shared_ptr<Image>> shown;
  for (int i = 0; i < 3; ++i) {
    std::string file = "p" + std::to_string(i) + ".png";
    ASSERT_TRUE(write(st.docPath(file), encoded(pattern(400, 400), "PNG")));
    shown.push_back(picture(st, file, 60 + 70 * i, 100, 60, 60));
  }
  auto& renderer = st.backend->renderer();
  auto paint = [&] { st.backend->renderStage(272, 408); };
  paint();
  const qsizetype all = renderer.cachedBytes();
  EXPECT_GT(all, 3 * 400 * 400 * 4);
  shown[2]->removeSelf();
  paint();
  shown[1]->removeSelf();
  paint();
  EXPECT_EQ(renderer.cachedBytes(), all) << "within the budget the undrawn stay";

  renderer.setUndrawnBudget(400 * 400 * 4 + 60 * 60 * 4);
  paint();
  EXPECT_EQ(renderer.cachedImages(), 2u) << "past it the one drawn longest ago goes";
  qsizetype kept = renderer.cachedBytes();
  EXPECT_LT(kept, all);
  renderer.releaseUndrawn();
  EXPECT_EQ(renderer.cachedImages(), 1u);
  EXPECT_LT(renderer.cachedBytes(), kept);
  QImage img = st.backend->renderStage(272, 408);
  EXPECT_FALSE(qt_testing::near(img, 60, 100, Qt::black)) << "what is drawn stays drawn";
  shown[0]->removeSelf();
  paint();
  renderer.releaseUndrawn();
  EXPECT_EQ(renderer.cachedBytes(), 0);
}

}  // namespace
