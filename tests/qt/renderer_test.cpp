// The QPainter renderer: a small stage drawn offscreen, read pixel by pixel.
#include <QPainter>
#include <fontconfig/fontconfig.h>
#include <functional>
#include <vector>

#include "engine/core/controls.hpp"
#include "qt_fixture.hpp"

namespace {

using namespace eng;
using qt_testing::near;
using qt_testing::QtStage;

const QColor kBlack(0, 0, 0), kWhite(255, 255, 255), kRed(255, 0, 0), kBlue(0, 0, 255);

std::shared_ptr<RectObj> rect(Group& parent, double x, double y, double w, double h, Color c) {
  auto r = std::make_shared<RectObj>(w, h);
  r->x = x;
  r->y = y;
  r->fill = c;
  parent.insert(r);
  return r;
}

std::shared_ptr<Group> group(Group& parent, double x, double y) {
  auto g = std::make_shared<Group>();
  g->x = x;
  g->y = y;
  parent.insert(g);
  return g;
}

struct Probe {
  int x, y;
  QColor want;
};

struct ShapeCase {
  const char* name;
  std::function<void(Group&)> build;
  std::vector<Probe> probes;
};

TEST(QtRenderer, DrawsRectsThroughTransformsAlphaAndVisibility) {
  const Color red{1, 0, 0, 1}, white{1, 1, 1, 1};
  const std::vector<ShapeCase> cases = {
      {"centred fill", [&](Group& s) { rect(s, 100, 100, 100, 50, red); },
       {{100, 100, kRed}, {55, 80, kRed}, {160, 100, kBlack}, {100, 130, kBlack}}},
      {"stroke on the edge",
       [&](Group& s) {
         auto r = rect(s, 100, 100, 100, 100, white);
         r->strokeWidth = 4;
         r->stroke = {0, 0, 1, 1};
       },
       {{100, 100, kWhite}, {50, 100, kBlue}, {149, 120, kBlue}, {45, 100, kBlack}}},
      {"rounded corners leave the corner out",
       [&](Group& s) { rect(s, 100, 100, 100, 100, red)->cornerRadius = 20; },
       {{100, 100, kRed}, {52, 100, kRed}, {100, 52, kRed}, {52, 52, kBlack}, {147, 147, kBlack}}},
      {"group offset and scale",
       [&](Group& s) {
         auto g = group(s, 50, 60);
         g->xScale = 2;
         auto r = rect(*g, 10, 0, 20, 40, red);
         r->anchorX = r->anchorY = 0;
       },
       {{72, 80, kRed}, {108, 80, kRed}, {113, 80, kBlack}, {68, 80, kBlack}}},
      {"rotation about the group origin",
       [&](Group& s) {
         auto g = group(s, 100, 100);
         g->rotation = 90;
         auto r = rect(*g, 0, 0, 60, 10, red);
         r->anchorX = 0;
       },
       {{100, 150, kRed}, {150, 100, kBlack}, {100, 90, kBlack}}},
      {"alpha multiplies down the tree",
       [&](Group& s) {
         auto g = group(s, 0, 0);
         g->alpha = 0.5;
         rect(*g, 100, 100, 50, 50, white)->alpha = 0.5;
         rect(s, 200, 100, 50, 50, {1, 1, 1, 0.5});
       },
       {{100, 100, QColor(64, 64, 64)}, {200, 100, QColor(128, 128, 128)}}},
      {"invisible objects and groups are skipped",
       [&](Group& s) {
         auto g = group(s, 0, 0);
         g->isVisible = false;
         rect(*g, 100, 100, 50, 50, red);
         rect(s, 200, 100, 50, 50, red)->isVisible = false;
         rect(s, 200, 200, 50, 50, red)->alpha = 0;
       },
       {{100, 100, kBlack}, {200, 100, kBlack}, {200, 200, kBlack}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QtStage st;
    st.rt().configureContent(272, 408);
    c.build(st.stage());
    QImage img = st.backend->renderStage(272, 408);
    for (const auto& p : c.probes) EXPECT_TRUE(near(img, p.x, p.y, p.want));
  }
}

TEST(QtRenderer, ContainersAndScrollViewsClipTheirChildren) {
  QtStage st;
  st.rt().configureContent(272, 408);
  auto box = std::make_shared<Container>();
  box->clip = {0, 0, 50, 50};
  box->x = 100;
  box->y = 100;
  st.stage().insert(box);
  rect(*box, 0, 0, 200, 200, {1, 1, 1, 1});

  ScrollViewOptions opt;
  opt.width = 100;
  opt.height = 80;
  opt.backgroundColor = {0, 1, 0, 1};
  auto sv = ScrollView::make(opt);
  sv->x = 136;
  sv->y = 300;
  st.stage().insert(sv);
  auto tall = std::make_shared<RectObj>(50, 300);
  tall->anchorX = tall->anchorY = 0;
  tall->fill = {1, 0, 0, 1};
  sv->add(tall);  // covers x 86..136, y 260..560 before the clip

  opt.hideBackground = true;
  auto bare = ScrollView::make(opt);
  bare->x = 136;
  bare->y = 40;
  st.stage().insert(bare);

  QImage img = st.backend->renderStage(272, 408);
  EXPECT_TRUE(near(img, 125, 125, kWhite));
  EXPECT_TRUE(near(img, 95, 125, kBlack));
  EXPECT_TRUE(near(img, 155, 125, kBlack));
  EXPECT_TRUE(near(img, 125, 155, kBlack));
  EXPECT_TRUE(near(img, 100, 300, kRed));
  EXPECT_TRUE(near(img, 170, 300, QColor(0, 255, 0)));  // background beside the content
  EXPECT_TRUE(near(img, 100, 345, kBlack));             // content below the view is cut off
  EXPECT_TRUE(near(img, 136, 40, kBlack));              // hidden background
}

QImage solid(int w, int h, QColor c) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(c);
  return img;
}

TEST(QtRenderer, ImagesAreTintedPickVariantsAndShowAPlaceholderWhenMissing) {
  QtStage st(544, 816);
  st.rt().configureContent(272, 408);
  ASSERT_TRUE(solid(8, 8, Qt::white).save(QString::fromStdString(st.docPath("pic.png"))));
  QImage half = solid(8, 8, Qt::transparent);
  QPainter(&half).fillRect(0, 0, 4, 8, Qt::white);
  ASSERT_TRUE(half.save(QString::fromStdString(st.docPath("half.png"))));

  auto add = [&](const std::string& path, double x, double y, const std::string& base = "documents") {
    auto img = std::make_shared<Image>(path, 40, 40);
    img->x = x;
    img->y = y;
    img->baseDir = base;
    st.stage().insert(img);
    return img;
  };
  add("pic.png", 40, 40);
  add("pic.png", 100, 40)->setFillColor(0.5);
  add("pic.png", 160, 40)->setFillColor(1, 0, 0);
  add("half.png", 40, 100);
  add("nope.png", 100, 100);
  add("IMG/HomeScene/topbar.png", 160, 100, "resource");

  // At 1x the plain file is used.
  QImage small = st.backend->renderStage(272, 408);
  EXPECT_TRUE(near(small, 40, 40, kWhite));
  EXPECT_TRUE(near(small, 100, 40, QColor(128, 128, 128)));
  EXPECT_TRUE(near(small, 160, 40, kRed));
  EXPECT_TRUE(near(small, 30, 100, kWhite));
  EXPECT_TRUE(near(small, 50, 100, kBlack));  // transparent half
  EXPECT_TRUE(near(small, 100, 100, QColor(255, 0, 255), 60));
  QColor header = small.pixelColor(160, 100);
  EXPECT_LT(header.red(), 60);
  EXPECT_GT(header.blue(), header.red() + 40);  // the built header bar: dark blue

  // From a scale of 1.3 the @2x file wins when there is one.
  ASSERT_TRUE(solid(16, 16, Qt::blue).save(QString::fromStdString(st.docPath("pic@2x.png"))));
  QImage big = st.backend->renderStage(544, 816);
  EXPECT_TRUE(near(big, 80, 80, kBlue));
  EXPECT_TRUE(near(big, 320, 80, kBlack));  // the red tint multiplies the blue variant away

  // The missing file was reported once, though drawn three times.
  int lines = 0;
  for (auto& l : st.rt().consoleLines()) lines += l.find("nope.png") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

// A released picture is no longer held, whatever else is; drawn again after
// all, it comes back.
TEST(QtRenderer, AReleasedPictureIsLetGoOf) {
  QtStage st(272, 408);
  st.rt().configureContent(272, 408);
  for (const char* name : {"gone.png", "kept.png"})
    ASSERT_TRUE(solid(8, 8, Qt::blue).save(QString::fromStdString(st.docPath(name))));
  for (auto [name, x] : {std::pair{"gone.png", 60.0}, {"kept.png", 200.0}}) {
    auto img = std::make_shared<Image>(name, 40, 40);
    img->x = x;
    img->y = 100;
    img->baseDir = "documents";
    img->setFillColor(1, 0, 0);  // a tinted copy is held as well
    st.stage().insert(img);
  }
  auto& renderer = st.backend->renderer();
  st.backend->renderStage(272, 408);
  qsizetype both = renderer.cachedBytes();
  renderer.release("gone.png", "documents");
  EXPECT_TRUE(renderer.decodedSize(st.docPath("gone.png")).isEmpty());
  EXPECT_EQ(renderer.decodedSize(st.docPath("kept.png")), QSize(8, 8));
  EXPECT_EQ(renderer.cachedBytes(), both / 2) << "its tinted and scaled copies stay";

  QImage shown = st.backend->renderStage(272, 408);
  EXPECT_TRUE(near(shown, 60, 100, kBlack));  // the red tint multiplies the blue away
  EXPECT_EQ(renderer.decodedSize(st.docPath("gone.png")), QSize(8, 8));
}

// Texts are drawn at twice their size and half scale, as the app makes them.
std::shared_ptr<Text> text(Group& parent, const std::string& s, double x, double y, double size, double wrap,
                           eng::Align align) {
  auto t = std::make_shared<Text>();
  parent.insert(t);
  t->font = "HelveticaNeueCyr-Bold.otf";
  t->fontSize = size * 2;
  t->wrapWidth = wrap * 2;
  t->align = align;
  t->xScale = t->yScale = 0.5;
  t->x = x;
  t->y = y;
  t->fill = {0, 0, 0, 1};
  t->setText(s);
  return t;
}

// Mean x of the dark pixels in a band of rows.
double inkCentre(const QImage& img, int top, int bottom) {
  double sum = 0;
  int n = 0;
  for (int y = top; y <= bottom; ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qGray(img.pixel(x, y)) < 128) {
        sum += x;
        ++n;
      }
  return n ? sum / n : -1;
}

TEST(QtRenderer, TextsStayInsideTheirBoxesAndFollowTheirAlignment) {
  QtStage st;
  st.rt().configureContent(272, 408);
  rect(st.stage(), 136, 204, 272, 408, {1, 1, 1, 1});
  auto left = text(st.stage(), "Tools", 136, 60, 13, 200, eng::Align::Left);
  auto centre = text(st.stage(), "Tools", 136, 120, 13, 200, eng::Align::Center);
  auto right = text(st.stage(), "Tools", 136, 180, 13, 200, eng::Align::Right);
  auto wrapped = text(st.stage(), "Course info, TP directory and more", 136, 300, 13, 100, eng::Align::Left);
  QImage img = st.backend->renderStage(272, 408);

  for (auto& t : {left, centre, right, wrapped}) {
    Bounds b = t->contentBounds();
    QRect inside(std::floor(b.xMin) - 1, std::floor(b.yMin) - 1, std::ceil(b.width()) + 2, std::ceil(b.height()) + 2);
    int all = qt_testing::darkPixels(img, QRect(0, inside.top() - 20, 272, inside.height() + 40));
    EXPECT_GT(all, 20);
    EXPECT_EQ(qt_testing::darkPixels(img, inside), all) << "ink outside the text's box";
  }
  EXPECT_NEAR(inkCentre(img, 55, 65), 36 + 16, 8);  // box 36..236, "Tools" about 32 wide
  EXPECT_NEAR(inkCentre(img, 115, 125), 136, 3);
  EXPECT_NEAR(inkCentre(img, 175, 185), 236 - 16, 8);
  EXPECT_GT(wrapped->height(), 2.5 * centre->height());  // three lines at 100 points
}

TEST(QtTextMeasurer, SizesFollowFontSizeWrapAndFace) {
  QtStage st;
  auto& m = *st.backend->services().text;
  const std::string regular = "HelveticaNeueCyr-Roman.otf", bold = "HelveticaNeueCyr-Bold.otf",
                    light = "HelveticaNeueCyr-Light.otf";
  const std::string line = "Industry calculator tools";
  auto small = m.measure(line, regular, 13, 0), large = m.measure(line, regular, 26, 0);
  EXPECT_GT(small.width, 100);
  EXPECT_LT(small.width, 180);
  EXPECT_NEAR(large.width / small.width, 2.0, 0.02);
  EXPECT_NEAR(large.height / small.height, 2.0, 0.05);
  EXPECT_GT(m.measure(line, bold, 13, 0).width, m.measure(line, light, 13, 0).width * 1.05);
  EXPECT_DOUBLE_EQ(m.measure(line, "NoSuchFont.otf", 13, 0).width, small.width);

  auto twoLines = m.measure("Lift\nPlanning", regular, 13, 0);
  EXPECT_NEAR(twoLines.height, 2 * small.height, 0.5);
  auto wrapped = m.measure(line + " " + line, regular, 13, 120);
  EXPECT_LE(wrapped.width, 120);
  double lines = wrapped.height / small.height;
  EXPECT_GE(lines, 3);
  EXPECT_NEAR(lines, std::round(lines), 0.01);
  auto empty = m.measure("", regular, 13, 0);
  EXPECT_EQ(empty.width, 0);
  EXPECT_NEAR(empty.height, small.height, 0.01);
}

// Web pages ask fontconfig for the app's font names (see the page templates).
TEST(QtFonts, WebPagesFindTheAppFontsByTheirNames) {
  QtStage st;
  auto family = [](const char* name, int weight) {
    FcPattern* p = FcPatternCreate();
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(name));
    FcPatternAddInteger(p, FC_WEIGHT, weight);
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult r;
    FcPattern* m = FcFontMatch(nullptr, p, &r);
    std::string f, style;
    FcChar8* s = nullptr;
    if (m && FcPatternGetString(m, FC_FAMILY, 0, &s) == FcResultMatch) f = reinterpret_cast<char*>(s);
    if (m && FcPatternGetString(m, FC_STYLE, 0, &s) == FcResultMatch) style = reinterpret_cast<char*>(s);
    if (m) FcPatternDestroy(m);
    FcPatternDestroy(p);
    return f + "/" + style;
  };
  std::string expected = st.backend->fonts().font("HelveticaNeueCyr-Roman.otf", 12).family().toStdString();
  EXPECT_EQ(family("HelveticaNeueCyr-Roman", FC_WEIGHT_REGULAR), expected + "/Regular");
  EXPECT_EQ(family("HelveticaNeueCyr-Roman.otf", FC_WEIGHT_REGULAR), expected + "/Regular");
  // A bold run in a regular page still gets the bold face.
  EXPECT_EQ(family("HelveticaNeueCyr-Roman", FC_WEIGHT_BOLD), expected + "/Bold");
  EXPECT_EQ(family("HelveticaNeueCyr-Bold", FC_WEIGHT_REGULAR), expected + "/Bold");
}

// Layouts are kept by text, font, size and wrap; when full, the one used
// least recently goes, not the whole cache.
TEST(QtTextMeasurer, LayoutsAreKeptAndTheLeastRecentlyUsedGoesFirst) {
  QtStage st;
  qt::TextLayouts layouts(st.backend->fonts(), 3);
  const std::string font = "HelveticaNeueCyr-Roman.otf";
  auto get = [&](const std::string& text, double size = 13, double wrap = 0) {
    return layouts.get(text, font, size, wrap).layout.get();
  };
  QTextLayout* a = get("a");
  EXPECT_EQ(get("a"), a);
  get("a", 14);
  get("a", 13, 100);  // size and wrap are part of the key
  EXPECT_EQ(layouts.size(), 3u);
  get("a");  // used again: now the newest
  get("b");  // full: the size-14 one, used least recently, goes
  EXPECT_EQ(layouts.size(), 3u);
  EXPECT_TRUE(layouts.holds("a", font, 13, 0));
  EXPECT_TRUE(layouts.holds("a", font, 13, 100));
  EXPECT_FALSE(layouts.holds("a", font, 14, 0));
}

// Drawing only what can be seen: whatever is partly on screen is still drawn.
TEST(QtCulling, PartlyVisibleObjectsAreDrawn) {
  QtStage st;
  st.rt().configureContent(272, 408);
  auto sv = ScrollView::make({.width = 200, .height = 100, .hideBackground = true});
  sv->setAnchor(0, 0);
  sv->x = 36;
  sv->y = 100;
  st.stage().insert(sv);
  for (int i = 0; i < 100; ++i) rect(sv->content(), 100, 25 + 50.0 * i, 200, 40, {1, 0, 0, 1});
  sv->setContentY(-1030);
  // A blue bar standing right of the view, turned so that it reaches across it.
  auto turned = rect(st.stage(), 400, 300, 10, 600, {0, 0, 1, 1});
  turned->rotation = 90;
  // A group far off screen whose child is on screen.
  auto away = std::make_shared<Group>();
  away->x = 2000;
  away->y = 2000;
  st.stage().insert(away);
  rect(*away, -2000 + 20, -2000 + 380, 20, 20, {0, 1, 0, 1});

  QImage img = st.backend->renderStage(272, 408);
  // Offset -1030: rows sit at 1005..1045 (row 20), 1055..1095, 1105..1145 in
  // content, that is 75..115, 125..165, 175..215 on screen; the view ends at 200.
  EXPECT_TRUE(near(img, 136, 190, kRed));    // the row across the bottom edge
  EXPECT_TRUE(near(img, 136, 205, kBlack));  // ... cut at the edge
  EXPECT_TRUE(near(img, 136, 103, kRed));    // the row across the top edge
  EXPECT_TRUE(near(img, 136, 97, kBlack));
  EXPECT_TRUE(near(img, 120, 300, kBlue));
  EXPECT_TRUE(near(img, 20, 380, QColor(0, 255, 0)));
}

}  // namespace
