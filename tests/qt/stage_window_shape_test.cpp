// The desktop window over the app: alerts that cover it until answered, and
// resizes that only rescale the screen the app was started with.
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <cstdlib>

#include "shell/app.hpp"
#include "engine/core/controls.hpp"
#include "engine/core/scene.hpp"
#include "engine/qt/qt_alerts.hpp"
#include "engine/qt/window.hpp"
#include "qt_fixture.hpp"
#include "shell/sceneChange.hpp"
#include "shell/sceneNames.hpp"

namespace {

using namespace eng;

const std::pair<int, int> kShapes[] = {{320, 480}, {360, 640}, {1080, 2340}};

// Pictures go where OSKRA_PICTURES says, else to the temporary folder.
QString pictureFile(const QString& name) {
  const char* out = std::getenv("OSKRA_PICTURES");
  QDir dir(out && *out ? QString::fromUtf8(out) : QDir::tempPath());
  dir.mkpath(".");
  return dir.filePath("oskra-" + name + ".png");
}

struct Desktop {
  qt_testing::QtStage st;
  qt::StageWindow window{*st.backend};
  std::unique_ptr<app::App> a;
  std::vector<TouchEvent> touches;
  std::vector<KeyEvent> keys;
  std::shared_ptr<RectObj> catcher = std::make_shared<RectObj>(1e5, 1e5);
  bool swallow = false;  // the app sees no touch

  Desktop(int w, int h) : st(w, h, /*simulator=*/true) {
    window.resize(w, h);
    a = std::make_unique<app::App>(st.rt());
    a->start();
    window.show();
    st.backend->advance(1000);  // the bar slides in
    // In front of everything, taking no touch from the app: what reaches the stage.
    catcher->isVisible = false;
    catcher->isHitTestable = true;
    catcher->touch = [this](const TouchEvent& e) {
      touches.push_back(e);
      return swallow;
    };
    st.stage().insert(catcher);
    st.rt().addKeyListener([this](const KeyEvent& e) {
      keys.push_back(e);
      return false;
    });
  }
  ~Desktop() { a.reset(); }
  std::shared_ptr<Text> text(const std::string& s) {
    for (auto& t : objectsOfKind<Text>(st.rt().stagePtr(), Kind::Text, true))
      if (t->text() == s) return t;
    return nullptr;
  }
  // Input as the platform delivers it: to the widget under the mouse, to the one with the focus.
  void click(QPoint at) {
    catcher->toFront();
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
    st.backend->frames(2);
  }
  void key(Qt::Key k) {
    QTest::keyClick(window.windowHandle(), k);
    st.backend->frames(2);
  }
  // Every text on the stage with where it stands, in content points.
  std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (auto& t : objectsOfKind<Text>(st.rt().stagePtr(), Kind::Text, true)) {
      Bounds b = t->contentBounds();
      out.push_back(t->text() + " @ " + QString("%1,%2 %3x%4").arg(b.xMin).arg(b.yMin).arg(b.width()).arg(b.height()).toStdString());
    }
    return out;
  }
  void resize(int w, int h) {
    window.resize(w, h);
    st.backend->frames(3);
  }
};

// The course form of an open course, where "Cancel" asks first.
void openCourseForm(Desktop& d) {
  Json course = {{"id", "9001"}, {"ins_id", "14"}, {"course_name", "Lorry Loader"}, {"completed", "0"},
                 {"places", "2"}, {"loc_company", "Acme Lifting"}, {"loc_town", "Leeds"},
                 {"loc_postcode", "LS1 1AA"}, {"start_date", "2025-03-04"}, {"end_date", "2025-03-06"},
                 {"instructors", Json::parse(R"([{"ins_id": "14", "ins_name": "Owen Oakes"}])")}};
  d.st.rt().scenes().setVariable("courseData", course);
  d.st.rt().scenes().setVariable("insdata", course["instructors"]);
  app::gotoScene(app::scene::kCourseEditAdd);
  d.st.backend->advance(600);
}

TEST(QtAlertCover, TheQuestionCoversTheWindowCentredAndReadableAndEnterKeepsTheCourse) {
  for (auto [w, h] : kShapes) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Desktop d(w, h);
    openCourseForm(d);
    for (auto& sv : objectsOfKind<ScrollView>(d.st.rt().stagePtr(), Kind::ScrollView)) sv->setContentY(sv->minContentY());
    d.st.backend->frames(2);
    auto cancel = d.text("Cancel");
    ASSERT_TRUE(cancel);
    qt_testing::tapCentre(d.st.rt(), *cancel);
    d.st.backend->frames(2);
    qt::AlertBox* box = d.st.backend->alerts().top();
    ASSERT_TRUE(box);
    ASSERT_EQ(box->titleLabel()->text(), "Cancel Course");
    EXPECT_TRUE(d.window.grab().save(pictureFile(QString("alert-%1x%2").arg(w).arg(h))));

    // Centred on the window, most of its width, with letters that grow with it.
    QRect panel = box->panel()->geometry();
    EXPECT_EQ(box->parentWidget(), &d.window);
    EXPECT_EQ(box->geometry(), d.window.rect());
    EXPECT_NEAR(panel.center().x(), w / 2.0, 2);
    EXPECT_NEAR(panel.center().y(), h / 2.0, 2);
    EXPECT_GT(panel.width(), 0.75 * w);
    EXPECT_LT(panel.width(), 0.95 * w);
    EXPECT_GE(box->titleLabel()->font().pixelSize(), 0.05 * w);
    for (auto* b : box->buttons()) EXPECT_GE(b->height(), 0.1 * w);

    // While it is up nothing reaches the stage: not a tap on the form (on a
    // label, where no native field would take it), not a key.
    size_t sent = d.touches.size();
    d.click(QPoint(w / 10, h / 6));
    d.click(panel.topLeft() + QPoint(4, 4));
    d.key(Qt::Key_A);
    EXPECT_EQ(d.touches.size(), sent);
    EXPECT_TRUE(d.keys.empty());
    EXPECT_EQ(d.st.backend->alerts().openCount(), 1u);

    // Enter answers "No": the form stays, no cancel request goes out.
    EXPECT_EQ(box->safeButton()->text(), "No");
    d.key(Qt::Key_Return);
    EXPECT_EQ(d.st.backend->alerts().openCount(), 0u);
    EXPECT_EQ(d.st.rt().scenes().currentName(), app::scene::kCourseEditAdd);
    EXPECT_TRUE(d.keys.empty()) << "the Enter that answered went no further";
    d.click(QPoint(w / 10, h / 6));
    EXPECT_GT(d.touches.size(), sent) << "the stage takes taps again";
  }
}

TEST(QtAlertCover, OnlyTheNewestShowsAndFollowsAResize) {
  Desktop d(360, 640);
  auto& alerts = *d.st.backend->services().alerts;
  std::vector<int> pressed;
  auto first = alerts.show("Error", "Please input a valid number.", {"Ok"}, [&](int i) { pressed.push_back(i); });
  auto second = alerts.show("Confirm", "Cancel this course?", {"Yes", "No"}, [&](int i) { pressed.push_back(10 + i); },
                            2);
  d.st.backend->frames(1);
  qt::AlertBox* top = d.st.backend->alerts().top();
  ASSERT_TRUE(top);
  EXPECT_EQ(top->titleLabel()->text(), "Confirm");
  EXPECT_EQ(d.window.findChildren<qt::AlertBox*>().size(), 2u);
  int visible = 0;
  for (auto* b : d.window.findChildren<qt::AlertBox*>()) visible += b->isVisible();
  EXPECT_EQ(visible, 1);

  // A resize re-centres the box and scales it with the stage.
  int before = top->panel()->width();
  d.resize(720, 1280);
  EXPECT_NEAR(top->panel()->geometry().center().x(), 360, 2);
  EXPECT_NEAR(top->panel()->geometry().center().y(), 640, 2);
  EXPECT_NEAR(top->panel()->width(), 2 * before, 3);

  // Escape answers the safe button, on the next frame; the first comes back.
  d.key(Qt::Key_Escape);
  EXPECT_EQ(pressed, std::vector<int>{12});
  ASSERT_EQ(d.st.backend->alerts().top() != nullptr, true);
  EXPECT_EQ(d.st.backend->alerts().top()->titleLabel()->text(), "Error");
  EXPECT_TRUE(d.st.backend->alerts().top()->isVisible());
  alerts.dismiss(second);  // already answered: nothing happens
  alerts.dismiss(first);
  d.st.backend->frames(1);
  EXPECT_EQ(d.st.backend->alerts().openCount(), 0u);
  EXPECT_EQ(pressed, std::vector<int>{12}) << "a dismissed alert reports no button";
  EXPECT_TRUE(d.keys.empty());

  // A message longer than the screen scrolls inside the box; its button stays in the window.
  std::string longText;
  while (longText.size() < 3000) longText += "Network error while saving the course. ";
  alerts.show("Error", longText, {"Ok"}, nullptr);
  d.st.backend->frames(1);
  qt::AlertBox* big = d.st.backend->alerts().top();
  ASSERT_TRUE(big);
  QRect panel = big->panel()->geometry();
  EXPECT_GE(panel.top(), 0);
  EXPECT_LE(panel.bottom(), d.window.height());
  QPushButton* ok = big->buttons().front();
  EXPECT_TRUE(d.window.rect().contains(ok->mapTo(&d.window, ok->rect().center())));
}

// The mean difference (0 to 255) between two pictures of one size.
double difference(const QImage& a, const QImage& b) {
  QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
  if (x.size() != y.size()) return 255;
  double sum = 0;
  for (int r = 0; r < x.height(); ++r)
    for (int c = 0; c < x.width(); ++c) {
      QRgb p = x.pixel(c, r), q = y.pixel(c, r);
      sum += (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q))) / 3.0;
    }
  return sum / (x.width() * x.height());
}

TEST(QtAlertCover, APictureOfTheScreenShowsTheAlertAsTheWindowDoes) {
  const std::string message = "An unexpected error occured. Please try again.";
  for (auto [w, h] : kShapes) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Desktop d(w, h);
    openCourseForm(d);
    app::gotoScene(app::scene::kCourseEditAdd);
    d.st.backend->advance(600);
    d.st.backend->services().alerts->show("Error", message, {"Ok"}, nullptr);
    d.st.backend->frames(2);
    qt::AlertBox* box = d.st.backend->alerts().top();
    ASSERT_TRUE(box);
    QRect panel = box->panel()->geometry();
    QImage shown = d.window.grab().toImage(), picture = d.st.backend->renderStage();
    EXPECT_TRUE(picture.save(pictureFile(QString("alert-picture-%1x%2").arg(w).arg(h))));
    EXPECT_LT(difference(picture.copy(panel), shown.copy(panel)), 3) << "the box, its text and button where they show";
    QPoint beside(panel.left() / 2, h / 3);
    EXPECT_TRUE(qt_testing::near(picture, beside.x(), beside.y(), shown.pixelColor(beside))) << "the dimmed form";

    // A picture of another size lays the box out for itself; the window's stays as it was.
    QImage big = d.st.backend->renderStage(2 * w, 2 * h);
    EXPECT_EQ(box->panel()->geometry(), panel);
    QImage halved = big.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_LT(difference(halved.copy(panel), shown.copy(panel)), 20);
  }
  // Without a window the alert stands alone, and a picture still shows it over the screen.
  qt_testing::QtStage st(360, 640);
  st.backend->services().alerts->show("Error", message, {"Ok"}, nullptr);
  QImage picture = st.backend->renderStage();
  EXPECT_TRUE(qt_testing::near(picture, 60, 330, QColor(248, 248, 248))) << "the box in the middle";
  EXPECT_GT(qt_testing::darkPixels(picture, QRect(40, 260, 280, 120)), 100) << "its words";
}

TEST(QtWindowShape, AResizeRescalesTheScreenItStartedWithAndTheNextScreenIsWholeToo) {
  for (auto [w, h] : kShapes) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Desktop d(w, h);
    app::gotoScene(app::scene::kInfo);
    d.st.backend->advance(600);
    QImage portrait = d.window.grab().toImage();
    auto metrics = d.st.rt().metrics();
    auto placed = d.texts();
    ASSERT_FALSE(placed.empty());

    // Landscape: the same screen, smaller, between black bars.
    d.resize(640, 360);
    QImage landscape = d.window.grab().toImage();
    EXPECT_TRUE(landscape.save(pictureFile(QString("resized-%1x%2-to-640x360").arg(w).arg(h))));
    EXPECT_DOUBLE_EQ(d.st.rt().metrics().scale, metrics.scale);
    EXPECT_DOUBLE_EQ(d.st.rt().metrics().originX, metrics.originX);
    EXPECT_DOUBLE_EQ(d.st.rt().metrics().originY, metrics.originY);
    EXPECT_EQ(d.texts(), placed) << "texts keep their content coordinates";
    QRect screen = d.window.screenRect().toAlignedRect();
    EXPECT_NEAR(screen.height(), 360, 1);
    EXPECT_NEAR(screen.width(), 360.0 * w / h, 2);
    EXPECT_TRUE(qt_testing::near(landscape, 5, 180, Qt::black));
    EXPECT_TRUE(qt_testing::near(landscape, 634, 180, Qt::black));
    QImage shrunk = portrait.scaled(screen.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_LT(difference(landscape.copy(screen), shrunk), 12) << "header, content and bar all show";

    // A tap in the middle of the shown screen lands in the middle of the content.
    d.touches.clear();
    d.swallow = true;
    d.click(screen.center());
    d.swallow = false;
    ASSERT_FALSE(d.touches.empty());
    EXPECT_NEAR(d.touches[0].x, d.st.rt().metrics().contentWidth / 2, 2);
    EXPECT_NEAR(d.touches[0].y, d.st.rt().metrics().contentHeight / 2, 2);

    // The next screen is built while landscape; back at the first shape it is whole.
    app::gotoScene(app::scene::kAboutOskra);
    d.st.backend->advance(600);
    d.resize(w, h);
    QImage back = d.window.grab().toImage();
    EXPECT_TRUE(back.save(pictureFile(QString("resized-back-%1x%2").arg(w).arg(h))));
    EXPECT_LT(difference(back, d.st.backend->renderStage(w, h)), 6) << "the window shows the whole stage";
  }
}

}  // namespace
