// The desktop window's input and metrics, and the Qt services around it.
#include <QLineEdit>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QMouseEvent>
#include <vector>

#include "engine/core/spinner.hpp"
#include "engine/qt/qt_alerts.hpp"
#include "engine/qt/window.hpp"
#include "qt_fixture.hpp"

namespace {

using namespace eng;
using qt_testing::QtStage;

// Escape and Back share one name, and a key without a name, F13 here, gives an empty string. The
// key's number is printed on failure, since the loop hides which case it was.
TEST(QtWindow, KeyNames) {
  const std::vector<std::pair<int, std::string>> cases = {
      {Qt::Key_Escape, "back"}, {Qt::Key_Back, "back"}, {Qt::Key_A, "a"},         {Qt::Key_Z, "z"},
      {Qt::Key_5, "5"},         {Qt::Key_Return, "enter"}, {Qt::Key_Left, "left"}, {Qt::Key_F13, ""},
  };
  for (auto& [key, name] : cases) EXPECT_EQ(qt::keyName(key), name) << key;
}

TEST(QtWindow, ResizesSetMetricsAndInputArrivesInContentCoordinates) {
  QtStage st;
  st.rt().configureContent(272, 408);
  qt::StageWindow w(*st.backend);
  w.resize(544, 900);
  w.show();
  // The show and resize events must be delivered before the metrics are read.
  QApplication::processEvents();
  // 544 x 900 pixels: scale 2, the spare 84 pixels of height split above and below.
  const auto& m = st.rt().metrics();
  // The width decides the scale: 544 / 272 = 2 is less than 900 / 408, about 2.2.
  EXPECT_DOUBLE_EQ(m.scale, 2);
  // The 42 spare pixels above are 21 content units at scale 2. Content y 0 lies below the window's
  // top edge, so that edge is at -21.
  EXPECT_DOUBLE_EQ(m.originY, -21);
  EXPECT_DOUBLE_EQ(st.backend->services().device.pixelHeight, 900);

  std::vector<TouchEvent> touches;
  std::vector<KeyEvent> keys;
  st.rt().addGlobalTouch([&](const TouchEvent& e) {
    touches.push_back(e);
    return true;
  });
  st.rt().addKeyListener([&](const KeyEvent& e) {
    keys.push_back(e);
    return false;
  });
  // Sends straight to the window without the event queue. The held argument is the button state
  // after the event, so the release passes NoButton.
  auto mouse = [&](QEvent::Type type, QPointF at, Qt::MouseButtons held) {
    QMouseEvent ev(type, at, w.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(&w, &ev);
  };
  mouse(QEvent::MouseButtonPress, {272, 450}, Qt::LeftButton);
  mouse(QEvent::MouseMove, {300, 500}, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, {300, 500}, Qt::NoButton);
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&w, &esc);
  EXPECT_TRUE(touches.empty()) << "input waits for the next frame";
  st.backend->frames(1);

  ASSERT_EQ(touches.size(), 3u);
  EXPECT_EQ(touches[0].phase, TouchPhase::Began);
  // Pixel to content: 272 / 2 = 136 across, and (450 - 42) / 2 = 204 down, the middle of the
  // content.
  EXPECT_DOUBLE_EQ(touches[0].x, 136);
  EXPECT_DOUBLE_EQ(touches[0].y, 204);
  EXPECT_EQ(touches[2].phase, TouchPhase::Ended);
  EXPECT_DOUBLE_EQ(touches[2].x, 150);
  // (500 - 42) / 2 = 229. The end of the touch still carries where it began, so xStart stays 136.
  EXPECT_DOUBLE_EQ(touches[2].y, 229);
  EXPECT_DOUBLE_EQ(touches[2].xStart, 136);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].keyName, "back");
  EXPECT_EQ(keys[0].phase, KeyPhase::Down);
}

namespace {
// Content 272 x 408 with a red rectangle in its middle.
void redSquareStage(QtStage& st, double w, double h) {
  st.rt().configureContent(272, 408);
  // The position is the rectangle's centre: 136 and 204 are half of 272 and 408.
  auto r = std::make_shared<RectObj>(w, h);
  r->x = 136;
  r->y = 204;
  r->fill = {1, 0, 0, 1};
  st.stage().insert(r);
}
}  // namespace

TEST(QtWindow, PaintsTheLetterboxedStageAndTheBusyMark) {
  QtStage st;
  redSquareStage(st, 20, 20);
  qt::StageWindow w(*st.backend);
  w.resize(544, 900);
  w.show();
  QApplication::processEvents();

  // Counts light pixels in the top right 50 x 50 pixels, where the busy mark is expected. The
  // square lies far from it, so an idle window gives 0.
  auto corner = [](const QImage& img) {
    int light = 0;
    for (int y = 0; y < 50; ++y)
      for (int x = img.width() - 50; x < img.width(); ++x) light += qGray(img.pixel(x, y)) > 200;
    return light;
  };
  QImage idle = w.grab().toImage();
  // The 20 unit square is 40 pixels wide at scale 2 and covers y 430 to 470 around the centre, so
  // 450 is red and 400 is already background.
  EXPECT_TRUE(qt_testing::near(idle, 272, 450, QColor(255, 0, 0)));
  EXPECT_TRUE(qt_testing::near(idle, 272, 400, QColor(0, 0, 0)));
  EXPECT_EQ(corner(idle), 0);
  st.backend->services().system->setActivityIndicator(true);
  EXPECT_GT(corner(w.grab().toImage()), 10);
}

TEST(QtWindow, FramesKeepSixtyASecondAndFieldBoxesAreLeftToTheWidgets) {
  // The timer waits whole milliseconds; the deadlines keep the rate.
  long n = 0;
  double t = 0;
  // Each wait moves the time on while n counts the deadlines, so rounding does not add up: 600
  // frames at sixty a second make 10000 ms.
  for (int i = 0; i < 600; ++i) t += qt::frameWait(t, n);
  EXPECT_NEAR(t, 10000, 1);
  // A late frame skips to the next deadline ahead.
  n = 0;
  // At 40 ms the deadlines at 16.7 and 33.3 are past. The next is the third, at 50 ms, which
  // leaves 10 to wait and sets n to 3.
  EXPECT_EQ(qt::frameWait(40, n), 10);
  EXPECT_EQ(n, 3);

  // Under a field's widget the window paints no box of its own (it would show
  // at the widget's edges): with the widget hidden, the red below shows.
  QtStage st;
  redSquareStage(st, 200, 100);
  qt::StageWindow w(*st.backend);
  w.resize(544, 816);
  TextField::make(&st.stage(), 136, 204, 120, 30);
  w.show();
  // The frames run before the search, so that the field's line edit exists as a child of the
  // window.
  st.backend->frames(2);
  auto* edit = w.findChild<QLineEdit*>();
  ASSERT_TRUE(edit);
  edit->hide();
  // The red rectangle is 200 x 100 and the field 120 x 30 around the same centre, so red at the
  // centre means that nothing was painted over it there.
  QImage shown = w.grab().toImage();
  EXPECT_TRUE(qt_testing::near(shown, 272, 408, QColor(255, 0, 0)));
  // A picture of the stage has no widgets and draws the box.
  EXPECT_TRUE(qt_testing::near(st.backend->renderStage(544, 816), 272, 408, QColor(255, 255, 255)));
}

TEST(QtServices, AlertsWithoutAWindowStandAloneAndReportThePressedButtonOnTheNextFrame) {
  QtStage st;
  auto& alerts = *st.backend->services().alerts;
  std::vector<int> pressed;
  auto first = alerts.show("Error", "Please input a valid number.", {"Ok"}, [&](int i) { pressed.push_back(i); });
  // The 10 added here tells the two alerts' reports apart.
  alerts.show("Confirm", "Cancel this course?", {"No", "Yes"}, [&](int i) { pressed.push_back(10 + i); });
  EXPECT_EQ(st.backend->alerts().openCount(), 2u);
  alerts.dismiss(first);
  QApplication::processEvents();
  EXPECT_EQ(st.backend->alerts().openCount(), 1u);

  qt::AlertBox* box = st.backend->alerts().top();
  ASSERT_TRUE(box);
  EXPECT_TRUE(box->isWindow());
  EXPECT_TRUE(box->isVisible());
  QPushButton* yes = nullptr;
  for (auto* b : box->buttons())
    if (b->text() == "Yes") yes = b;
  ASSERT_NE(yes, nullptr);
  // The click only queues the report; the callback runs in the frame below.
  yes->click();
  EXPECT_TRUE(pressed.empty());
  st.backend->frames(1);
  // Buttons count from 1, so "Yes" is 2 and gives 10 + 2 = 12. The single entry also shows that
  // the dismissed alert reported nothing.
  EXPECT_EQ(pressed, std::vector<int>{12});
  EXPECT_EQ(st.backend->alerts().openCount(), 0u);
}

TEST(QtServices, StageAndStandInsBehave) {
  QtStage st(300, 450);
  auto& s = st.backend->services();

  std::string pic = st.docPath("screen1.png");
  ASSERT_TRUE(s.system->saveStagePicture(pic));
  QImage img(QString::fromStdString(pic));
  // The picture takes the size the stage was made with.
  EXPECT_EQ(img.size(), QSize(300, 450));

  s.credentials->set("cyperToken", "abc");
  EXPECT_EQ(s.credentials->get("cyperToken"), "abc");
  // Setting no value removes the entry, so the next get finds nothing.
  s.credentials->set("cyperToken", std::nullopt);
  EXPECT_FALSE(s.credentials->get("cyperToken"));

  EXPECT_TRUE(s.system->openUrl("tel:01234"));
  EXPECT_EQ(st.backend->system().openedUrls, std::vector<std::string>{"tel:01234"});
  EXPECT_TRUE(s.images->loadable(pic));
  EXPECT_FALSE(s.images->loadable(st.docPath("missing.png")));
  EXPECT_GE(s.clock->today().year, 2024);
}

// A frame in which nothing that shows changed paints nothing; a change,
// a turning spinner, a running transition and the activity arc all repaint.
TEST(QtWindow, RepaintsOnlyWhenWhatShowsChanges) {
  QtStage st;
  qt::StageWindow w(*st.backend);
  w.resize(272, 408);
  w.show();
  auto box = std::make_shared<RectObj>(40, 40);
  box->x = box->y = 100;
  st.stage().insert(box);
  // Returns how many paints the given frames caused. A frame only asks for a repaint, so the
  // events are processed before the count is read.
  auto run = [&](int frames) {
    int before = w.paints();
    st.backend->frames(frames);
    QApplication::processEvents();
    return w.paints() - before;
  };
  // Uses up the paints from showing the window and inserting the box, so that the idle count
  // starts clean.
  run(3);
  EXPECT_EQ(run(10), 0) << "idle";
  box->setFillColor(0.5);
  EXPECT_EQ(run(1), 1) << "a change";
  EXPECT_EQ(run(5), 0);

  auto spinner = Spinner::make();
  spinner->x = spinner->y = 200;
  st.stage().insert(spinner);
  EXPECT_GE(run(10), 8) << "spinner";
  spinner->removeSelf();
  // One frame takes the removed spinner off the picture. That repaint is expected and is kept out
  // of the idle count that follows.
  run(1);
  EXPECT_EQ(run(5), 0);

  st.rt().transition(box, {.to = {.x = 200}, .time = 200});
  EXPECT_GE(run(10), 9) << "transition";
  // Lets the 200 ms transition reach its end before the window is expected to be idle again.
  run(10);
  EXPECT_EQ(run(5), 0);

  st.backend->system().setActivityIndicator(true);
  EXPECT_GE(run(5), 4) << "activity";
  st.backend->system().setActivityIndicator(false);
  run(1);
  EXPECT_EQ(run(5), 0);
}

}  // namespace
